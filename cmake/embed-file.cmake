# Writes a C++ source that holds a file's bytes and a function returning them:
#   cmake -DINPUT=file -DOUTPUT=out.cpp -DFUNCTION=Name -DHEADER=dir/name.h -P embed-file.cmake
# The function is qblx::Name() -> std::string_view, declared in HEADER.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Lines of 16 bytes keep the generated file readable for a compiler's errors.
string(REGEX REPLACE "(('[^']*',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by cmake/embed-file.cmake; do not edit.
#include \"${HEADER}\"

namespace qblx {
namespace {
const char kBytes[${size} + 1] = {
    ${bytes}'\\0'};
}  // namespace

std::string_view ${FUNCTION}() { return std::string_view(kBytes, ${size}); }

}  // namespace qblx
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
