// Writes src/language/builtin_table.cpp from the PureBasic reference folder:
//   builtin_table_writer REFERENCE_FOLDER OUTPUT_FILE
// Run by scripts/update-builtins.sh; the output is committed.
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "support/pb_reference.h"

namespace {

using qblx::reference::Library;

// Maps each type word of the reference pages to a BuiltinType name; "" stands for no type, and
// Type's at() throws on any other word, ending the writer.
const std::map<std::string, std::string> kTypes = {
    {"", "None"},          {"integer", "Integer"}, {"string", "String"},
    {"float", "Float"},    {"double", "Double"},   {"float or double", "FloatOrDouble"},
    {"quad", "Quad"},      {"long", "Long"},       {"word", "Word"},
    {"byte", "Byte"},      {"ascii", "Ascii"},     {"character", "Character"},
    {"unicode", "Unicode"}, {"pointer", "Pointer"}, {"object", "Object"},
    {"array", "Array"},    {"list", "List"},       {"map", "Map"},
    {"procedure", "Procedure"},
};

// Emits a char16_t literal with quotes and backslashes escaped; every other byte is copied
// unchanged.
std::string Text(const std::string& text) {
  std::string out = "u\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Type(const std::string& word) { return "BuiltinType::" + kTypes.at(word); }

// Emits one flat parameter array and one flat field array; each function and structure records
// where its run starts and how long it is. Example: functions with 2, 3 and 1 parameters get first
// indexes 0, 2 and 5. Both passes walk the same vectors in the same order, which is what keeps
// these indexes valid.
void Write(const Library& library, std::ostream& out) {
  out << "// The built-in library of PureBasic: written by scripts/update-builtins.sh\n"
         "// from the reference folder; not edited by hand.\n"
         "#include \"language/builtins.h\"\n\n"
         "namespace qblx {\nnamespace {\n\n"
         "constexpr BuiltinParameter kParameters[] = {\n";
  size_t parameters = 0;
  for (const auto& function : library.functions)
    for (const auto& parameter : function.parameters) {
      out << "    {" << Text(parameter.name) << ", " << Type(parameter.type) << ", "
          << (parameter.optional ? "true" : "false") << ", " << parameter.offset << "},\n";
      ++parameters;
    }
  out << "};\n\nconstexpr BuiltinFunction kFunctions[] = {\n";
  size_t first = 0;
  for (const auto& function : library.functions) {
    out << "    {" << Text(function.name) << ", " << Text(function.library) << ", "
        << Text(function.result) << ", " << Type(function.returns) << ", " << Text(function.list)
        << ", " << first << ", " << function.parameters.size()
        << (function.variadic ? ", true" : "") << "},\n";
    first += function.parameters.size();
  }
  out << "};\n\nconstexpr BuiltinConstant kConstants[] = {\n";
  for (const auto& constant : library.constants)
    out << "    {" << Text(constant.name) << ", " << Text(constant.library) << "},\n";
  out << "};\n\nconstexpr StrView kFields[] = {\n";
  for (const auto& structure : library.structures)
    for (const auto& field : structure.fields) out << "    " << Text(field) << ",\n";
  out << "};\n\nconstexpr BuiltinStructure kStructures[] = {\n";
  first = 0;
  for (const auto& structure : library.structures) {
    out << "    {" << Text(structure.name) << ", " << Text(structure.library) << ", " << first
        << ", " << structure.fields.size() << "},\n";
    first += structure.fields.size();
  }
  out << "};\n\n}  // namespace\n\n"
         "std::span<const BuiltinFunction> BuiltinFunctions() { return kFunctions; }\n"
         "std::span<const BuiltinParameter> AllBuiltinParameters() { return kParameters; }\n"
         "std::span<const BuiltinConstant> BuiltinConstants() { return kConstants; }\n"
         "std::span<const BuiltinStructure> BuiltinStructures() { return kStructures; }\n"
         "std::span<const StrView> AllBuiltinFields() { return kFields; }\n\n"
         "}  // namespace qblx\n";
  // A summary goes to standard error so that standard output stays free.
  std::cerr << library.functions.size() << " functions (" << parameters << " parameters), "
            << library.constants.size() << " constants, " << library.structures.size()
            << " structures\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: builtin_table_writer REFERENCE_FOLDER OUTPUT_FILE\n";
    return 2;
  }
  const std::optional<Library> library = qblx::reference::ReadReference(argv[1]);
  if (!library) {
    std::cerr << "no library pages in " << argv[1] << "\n";
    return 1;
  }
  // The table indexes its parameters and fields with 16 bits.
  size_t parameters = 0, fields = 0;
  // Checked before the output is opened, so a rejected reference leaves an existing output file as
  // it was; 65536 parameters already fail.
  for (const auto& function : library->functions) parameters += function.parameters.size();
  for (const auto& structure : library->structures) fields += structure.fields.size();
  if (parameters > 0xFFFF || fields > 0xFFFF) {
    std::cerr << "too many parameters or fields for the table's indexes\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  Write(*library, out);
  // A file that could not be opened or written fails the stream, and the writer then exits with 1.
  return out ? 0 : 1;
}
