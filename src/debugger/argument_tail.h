// The part of a Windows command line after the program name, exactly as
// written: the separating blank and every quote and backslash stay, so a
// program that passes it on changes nothing of its arguments.
#pragma once

#include <string_view>

namespace qblx {

// The program name ends, as the C runtime reads it, at the closing quote
// when it begins with one, else at the first blank or tab.
template <typename Char>
std::basic_string_view<Char> ArgumentTail(std::basic_string_view<Char> commandLine) {
  size_t end = 0;
  if (!commandLine.empty() && commandLine[0] == Char('"')) {
    end = commandLine.find(Char('"'), 1);
    end = end == commandLine.npos ? commandLine.size() : end + 1;
  } else {
    while (end < commandLine.size() && commandLine[end] != Char(' ') && commandLine[end] != Char('\t')) ++end;
  }
  return commandLine.substr(end);
}

}  // namespace qblx
