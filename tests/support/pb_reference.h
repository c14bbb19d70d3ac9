// Reads the facts of PureBasic's built-in library out of the manual's
// reference folder (one .txt per library in its own markup, Reference/*.txt
// for the language): each function's syntax line, the constants the pages
// name and the structures they lay out. The built-in table of
// src/language is written from what this reads (builtin_table_writer), and
// a unit test compares the two, so the table follows the reference.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qblx::reference {

// Types are the words BuiltinTypeWord gives: "integer", "string", "float
// or double", "array", ... and "" for a function that returns nothing.
struct Parameter {
  std::string name;  // as written: "String$", "#Window", "*Buffer", "Value.q", "Array()"
  std::string type;
  bool optional = false;
  size_t offset = 0;  // where the name starts in the function's parameter list
};

struct Function {
  std::string name;
  std::string library;
  std::string result;   // the result as written ("Result$"), "" when none
  std::string returns;  // its type word
  std::string list;     // the parameter list, blanks tidied, brackets balanced
  std::vector<Parameter> parameters;
  bool variadic = false;  // takes any number of arguments after its parameters
};

struct Constant {
  std::string name;  // with its "#" (and "$" for a string constant)
  std::string library;  // "" for a constant of the compiler itself
};

struct Structure {
  std::string name;
  std::string library;
  std::vector<std::string> fields;  // as written: "x.f", "*Buffer"
};

struct Library {
  std::vector<Function> functions;  // ordered by name, ignoring letter case
  std::vector<Constant> constants;  // ordered by name, ignoring letter case
  std::vector<Structure> structures;
};

// Everything the folder holds; nothing when it holds no library page.
std::optional<Library> ReadReference(const std::filesystem::path& folder);

// One syntax line after its "@Function" word, such as
// "Result$ = Mid(String$, StartPosition [, Length])"; nothing when it names
// no function. Array, list and map parameters are told apart by their
// names only here.
std::optional<Function> ParseSyntax(std::string_view syntax, std::string_view library);

// The type word of a parameter or result written as `written`.
std::string TypeOf(std::string_view written);

}  // namespace qblx::reference
