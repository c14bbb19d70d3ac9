// What loading and saving a file through the line store must give: its bytes
// with every line break (CR, LF or CR LF) written as CR LF and a final one
// added. `unit` is the code unit size: 1, or 2 for UTF-16 LE.
#pragma once

#include <cstdint>
#include <string>

namespace qblx {

inline std::string NormalizedLineEnds(const std::string& body, size_t unit) {
  auto at = [&](size_t i) -> uint32_t {
    return unit == 1 ? uint8_t(body[i]) : uint32_t(uint8_t(body[i]) | (uint8_t(body[i + 1]) << 8));
  };
  const std::string crlf = unit == 1 ? "\r\n" : std::string("\r\0\n\0", 4);
  std::string out;
  size_t i = 0;
  while (i < body.size()) {
    size_t end = i;
    while (end < body.size() && at(end) != '\r' && at(end) != '\n') end += unit;
    out += body.substr(i, end - i) + crlf;
    if (end < body.size() && at(end) == '\r' && end + unit < body.size() && at(end + unit) == '\n')
      end += unit;
    i = end + unit;
  }
  return out;
}

}  // namespace qblx
