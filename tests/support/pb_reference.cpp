#include "support/pb_reference.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace qblx::reference {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool LessNoCase(const std::string& a, const std::string& b) {
  const std::string la = Lower(a), lb = Lower(b);
  // Names equal apart from case fall back to byte order, so "ABC" sorts before "abc" and the order
  // does not depend on the input.
  return la != lb ? la < lb : a < b;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Blank runs become one blank, none stands before "," or "]" or after "[",
// one after every ",",
// and the brackets are balanced: one missing at the end is added, one too
// many at the end dropped.
std::string TidyList(std::string_view raw) {
  // Example: "a ,  b [,c ]" becomes "a, b [, c]". The blank before "," is removed, a blank is put
  // after each ",", and the blank before "]" is dropped.
  std::string out;
  for (char c : Trim(raw)) {
    const bool blank = std::isspace(static_cast<unsigned char>(c));
    if (blank) {
      if (!out.empty() && out.back() != ' ' && out.back() != '[') out += ' ';
      continue;
    }
    if ((c == ',' || c == ']') && !out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty() && out.back() == ',') out += ' ';
    out += c;
  }
  // The unmatched-bracket count decides the ending. "[a, b" gives 1, so it becomes "[a, b]"; "a]]"
  // gives -2, so both trailing "]" are popped, but only "]" at the very end are ever removed.
  int open = 0;
  for (char c : out) open += c == '[' ? 1 : c == ']' ? -1 : 0;
  for (; open > 0; --open) out += ']';
  for (; open < 0 && !out.empty() && out.back() == ']'; ++open) out.pop_back();
  return out;
}

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // In binary mode getline keeps the CR of a CR LF ending, so it is removed here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr clamps to the text's size, so a text shorter than the prefix simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

// The quoted name of a "@Parameter" or "@OptionalParameter" line.
std::string ParameterHeading(std::string_view line) {
  // Returns "" unless both quotes are present; for example, @Parameter "FirstIndex, LastIndex"
  // gives "FirstIndex, LastIndex".
  const size_t open = line.find('"');
  if (open == std::string_view::npos) return {};
  const size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return {};
  return std::string(line.substr(open + 1, close - open - 1));
}

struct Page {
  std::string library;
  std::vector<std::string> lines;
};

// The kind of a collection parameter as its description links it: to the
// page of NewMap, NewList or Dim.
std::map<std::string, std::string> CollectionKinds(const std::vector<std::string>& lines,
                                                   size_t from) {
  std::map<std::string, std::string> kinds;
  std::string heading;
  // Scans only the lines after one function's line, up to the next "@Function"; heading names the
  // parameter section the scan is in.
  for (size_t i = from; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (StartsWith(line, "@Function")) break;
    if (StartsWith(line, "@Parameter") || StartsWith(line, "@OptionalParameter")) {
      heading = ParameterHeading(line);
      continue;
    }
    // Any other "@" word starting with a capital, such as @Description, ends the parameter's
    // section; lines that start with a link word do not end it.
    if (StartsWith(line, "@") && line.size() > 1 && std::isupper(static_cast<unsigned char>(line[1])) &&
        !StartsWith(line, "@ReferenceLink") && !StartsWith(line, "@LibraryLink"))
      heading.clear();
    if (heading.empty()) continue;
    const std::string lower = Lower(line);
    // The test runs on lower-cased text with the quotes included; when a line holds more than one
    // kind, map wins over list, and list over array.
    const char* kind = lower.find("\"newmap\"") != std::string::npos    ? "map"
                       : lower.find("\"newlist\"") != std::string::npos ? "list"
                       : lower.find("\"dim\"") != std::string::npos     ? "array"
                                                                        : nullptr;
    // Several names may share one heading: "FirstIndex, LastIndex".
    if (kind) {
      std::stringstream names(heading);
      // emplace keeps the first kind found for a name, so later lines never change it.
      for (std::string name; std::getline(names, name, ',');)
        kinds.emplace(std::string(Trim(name)), kind);
    }
  }
  return kinds;
}

}  // namespace

std::string TypeOf(std::string_view written) {
  written = Trim(written);
  if (written.empty()) return {};
  // The order of the checks matters: "@" and the "()" suffix are tested before "*", "#", "$" and
  // the dot suffix. For example, "Array()" gives array, "List()" gives list, "*Buffer" gives
  // pointer, "Text$" gives string and "Value.q" gives quad.
  if (written.front() == '@') return "procedure";
  // Requiring a size above 2 means a bare "()" is not taken as a collection.
  if (written.size() > 2 && written.substr(written.size() - 2) == "()") {
    const std::string lower = Lower(written);
    if (lower.find("list") != std::string::npos) return "list";
    if (lower.find("map") != std::string::npos) return "map";
    return "array";
  }
  if (written.front() == '*') return "pointer";
  if (written.front() == '#') return "object";
  if (written.find(".f(.d)") != std::string_view::npos) return "float or double";
  if (written.back() == '$') return "string";
  const size_t dot = written.rfind('.');
  // dot + 2 equal to the size means exactly one letter follows the last dot; "Value.ab", or any
  // unknown letter, falls through to integer.
  if (dot != std::string_view::npos && dot + 2 == written.size()) {
    switch (written.back()) {
      case 's': return "string";
      case 'f': return "float";
      case 'd': return "double";
      case 'q': return "quad";
      case 'l': return "long";
      case 'w': return "word";
      case 'b': return "byte";
      case 'a': return "ascii";
      case 'c': return "character";
      case 'u': return "unicode";
      case 'i': return "integer";
      default: break;
    }
  }
  return "integer";
}

std::optional<Function> ParseSyntax(std::string_view syntax, std::string_view library) {
  syntax = Trim(syntax);
  Function function;
  function.library = std::string(library);
  // "Result$ = Mid(...)": the result up to the "=" (no parameter list
  // holds one), the name up to the "(" after it.
  const size_t equals = syntax.find('=');
  if (equals != std::string_view::npos) {
    function.result = std::string(Trim(syntax.substr(0, equals)));
    function.returns = TypeOf(function.result);
    syntax = Trim(syntax.substr(equals + 1));
  }
  const size_t open = syntax.find('(');
  // A syntax without "(" names no function.
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view head = Trim(syntax.substr(0, open));
  // The name must be letters, digits and underscores only, so a head such as "If x" is refused.
  if (head.empty() || !std::all_of(head.begin(), head.end(), IsNameChar)) return std::nullopt;
  function.name = std::string(head);
  // rfind keeps nested parentheses, as in "OffsetOf(Structure\Field)", inside the list.
  const size_t close = syntax.rfind(')');
  if (close == std::string_view::npos || close < open) return std::nullopt;
  function.list = TidyList(syntax.substr(open + 1, close - open - 1));
  // The parameters: the names between commas and brackets outside
  // parentheses ("OffsetOf(Structure\Field)" is one), each optional when a
  // "[" is still open at its start.
  const std::string& list = function.list;
  int brackets = 0;
  for (size_t i = 0; i < list.size();) {
    const char c = list[i];
    // Separators only update the bracket depth. In "String$, StartPosition [, Length]", String$
    // starts at offset 0 and StartPosition at 9 with depth 0, while Length starts at 26 with depth
    // 1, so only Length is optional.
    if (c == ' ' || c == ',' || c == '[' || c == ']') {
      brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
      ++i;
      continue;
    }
    const size_t first = i;
    // parens starts at 0 for each piece, so a comma or bracket inside parentheses does not end it.
    for (int parens = 0; i < list.size(); ++i) {
      const char d = list[i];
      if (d == '(') ++parens;
      else if (d == ')') --parens;
      else if (parens <= 0 && (d == ',' || d == '[' || d == ']')) break;
    }
    // Only trailing blanks need trimming, because the loop above already skipped the leading ones.
    size_t last = i;
    while (last > first && list[last - 1] == ' ') --last;
    // "Parameter2..." and a lone "...": any number of further arguments.
    const std::string_view piece(list.data() + first, last - first);
    const bool dots = piece.size() >= 3 && piece.substr(piece.size() - 3) == "...";
    function.variadic = function.variadic || dots;
    // A lone "..." marks the function variadic but adds no parameter; "Parameter2..." keeps its
    // dots in the name and is typed without them.
    if (piece == "...") continue;
    Parameter parameter;
    parameter.name = list.substr(first, last - first);
    parameter.type = TypeOf(dots ? piece.substr(0, piece.size() - 3) : piece);
    parameter.optional = brackets > 0;
    // The offset indexes the tidied function.list, not the raw syntax.
    parameter.offset = first;
    function.parameters.push_back(std::move(parameter));
  }
  return function;
}

std::optional<Library> ReadReference(const fs::path& folder) {
  std::error_code error;
  // The error_code overloads make a missing or unreadable folder give nullopt instead of throwing.
  if (!fs::is_directory(folder, error)) return std::nullopt;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  // Sorting fixes the page order, and with it which page wins on duplicates, whatever order the
  // directory listing gives.
  std::sort(files.begin(), files.end());
  std::vector<Page> pages;
  for (const fs::path& file : files) {
    Page page;
    page.lines = ReadLines(file);
    for (const std::string& line : page.lines)
      if (StartsWith(line, "@Library ")) page.library = std::string(Trim(line.substr(9)));
    if (page.library.empty()) continue;  // no library page (the folder's README is no .txt)
    pages.push_back(std::move(page));
  }
  if (pages.empty()) return std::nullopt;
  std::vector<Page> language;
  const fs::path languageFolder = folder / "Reference";
  if (fs::is_directory(languageFolder, error)) {
    std::vector<fs::path> languageFiles;
    for (const auto& entry : fs::directory_iterator(languageFolder, error))
      if (entry.is_regular_file() && entry.path().extension() == ".txt")
        languageFiles.push_back(entry.path());
    std::sort(languageFiles.begin(), languageFiles.end());
    // Language pages carry no library name.
    for (const fs::path& file : languageFiles) language.push_back(Page{"", ReadLines(file)});
  }

  Library out;
  std::set<std::string> placeholders;  // "#Window" and its like, lower-cased
  for (const Page& page : pages) {
    for (size_t i = 0; i < page.lines.size(); ++i) {
      const std::string& line = page.lines[i];
      if (!StartsWith(line, "@Function ")) continue;
      // substr(10) skips "@Function ".
      std::optional<Function> function = ParseSyntax(std::string_view(line).substr(10), page.library);
      if (!function) continue;
      // The scan starts at i + 1 and stops at the next function, so only this function's parameter
      // sections count.
      const std::map<std::string, std::string> kinds = CollectionKinds(page.lines, i + 1);
      for (Parameter& parameter : function->parameters) {
        if (parameter.type == "list" || parameter.type == "map" || parameter.type == "array") {
          auto found = kinds.find(parameter.name);
          if (found != kinds.end()) parameter.type = found->second;
        }
        // Object names such as "#Window" are recorded here, so the constant pass below skips them.
        if (parameter.name.front() == '#') placeholders.insert(Lower(parameter.name));
      }
      out.functions.push_back(std::move(*function));
    }
  }
  std::sort(out.functions.begin(), out.functions.end(),
            [](const Function& a, const Function& b) { return LessNoCase(a.name, b.name); });

  // Constants: what the pages mark as one, "@#Name" or @ConstantColor
  // "#Name$", but no object placeholder of a syntax line and no prefix
  // standing for a family ("#SCI_"). A "#PB_" constant belongs to the
  // library that lists it with its meaning ("@#Name : ..."); the others are
  // the compiler's own. The language's pages add what they list that way
  // and their "#PB_" names.
  const std::regex marked(R"((?:@#|@ConstantColor "[-+]?#)([A-Za-z_][A-Za-z0-9_]*\$?))");
  std::map<std::string, Constant> constants;  // by lower-cased name
  std::set<std::string> listed;
  auto take = [&](const Page& page, bool languagePage) {
    for (const std::string& line : page.lines) {
      if (line.find('#') == std::string::npos) continue;
      const std::string_view trimmed = Trim(line);
      for (auto it = std::sregex_iterator(line.begin(), line.end(), marked);
           it != std::sregex_iterator(); ++it) {
        const std::string name = "#" + (*it)[1].str();
        // A name ending in "_" stands for a family prefix such as "#SCI_", and is skipped along
        // with object placeholders.
        if (name.back() == '_' || placeholders.count(Lower(name))) continue;
        const bool own = StartsWith(name, "#PB_");
        // A line starting with "@#Name" followed by ":" lists the constant with its meaning;
        // size() + 1 steps over the "@" and the name.
        const std::string_view after = StartsWith(trimmed, "@" + name)
                                           ? Trim(trimmed.substr(name.size() + 1))
                                           : std::string_view();
        const bool listing = StartsWith(after, ":");
        // Language pages add every "#PB_" name, but other names only when they list them.
        if (languagePage && !own && !listing) continue;
        const std::string key = Lower(name);
        // Only "#PB_" names seen on a library page take that page's library; every other name gets
        // "".
        const std::string library = own && !languagePage ? page.library : std::string();
        auto found = constants.find(key);
        // The first sighting creates the entry. A later listing on a library page sets the library
        // of an entry that is not yet listed, so the first listing wins.
        if (found == constants.end()) {
          constants.emplace(key, Constant{name, library});
          if (listing) listed.insert(key);
        } else if (listing && !listed.count(key) && !languagePage) {
          found->second.library = library;
          listed.insert(key);
        }
      }
    }
  };
  for (const Page& page : pages) take(page, false);
  for (const Page& page : language) take(page, true);
  // One no library lists belongs to the library its name starts with
  // ("#PB_Window_..."), else to none (#PB_Any serves them all).
  for (auto& [key, constant] : constants) {
    // An unlisted "#PB_" name gets the library whose prefix it starts with, compared ignoring
    // case. For example, "#PB_Window_..." goes to Window, while "#PB_Any" matches no page and
    // keeps "". When several pages match, the last in sorted order wins.
    if (listed.count(key) || !StartsWith(constant.name, "#PB_")) continue;
    constant.library.clear();
    for (const Page& page : pages)
      if (StartsWith(key, Lower("#PB_" + page.library + "_"))) constant.library = page.library;
  }
  // The map is ordered by lower-cased key, so the list is sorted again to match the order used for
  // functions.
  for (auto& [key, constant] : constants) out.constants.push_back(constant);
  std::sort(out.constants.begin(), out.constants.end(),
            [](const Constant& a, const Constant& b) { return LessNoCase(a.name, b.name); });

  // Structures: laid out in a library page outside its examples, as
  // "Structure Name" (or "@Keyword Structure Name") up to EndStructure.
  std::set<std::string> seen;
  // The whole line must be the opening alone, which leaves out mentions of Structure in running
  // text.
  const std::regex opening(R"(^\s*(?:@Keyword\s+)?Structure\s+([A-Za-z_][A-Za-z0-9_]*)\s*$)");
  for (const Page& page : pages) {
    bool example = false;
    for (size_t i = 0; i < page.lines.size(); ++i) {
      const std::string& line = page.lines[i];
      // "@Example" starts an example section, and any of the listed section words ends it.
      if (StartsWith(line, "@Example")) example = true;
      else if (StartsWith(line, "@Function") || StartsWith(line, "@Parameter") ||
               StartsWith(line, "@OptionalParameter") || StartsWith(line, "@Description") ||
               StartsWith(line, "@Remarks") || StartsWith(line, "@ReturnValue"))
        example = false;
      std::smatch match;
      if (example || line.find("Structure") == std::string::npos ||
          !std::regex_match(line, match, opening))
        continue;
      Structure structure{match[1].str(), page.library, {}};
      for (++i; i < page.lines.size(); ++i) {
        std::string_view field = Trim(page.lines[i]);
        // A "@Keyword " prefix is stripped from each field, and text after ";" is dropped as a
        // comment.
        if (StartsWith(field, "@Keyword ")) field = Trim(field.substr(9));
        if (StartsWith(field, "EndStructure")) break;
        field = Trim(field.substr(0, field.find(';')));
        if (!field.empty()) structure.fields.emplace_back(field);
      }
      // Only the first structure of a name, ignoring case, is kept; pages are taken in sorted file
      // order.
      if (seen.insert(Lower(structure.name)).second) out.structures.push_back(std::move(structure));
    }
  }
  std::sort(out.structures.begin(), out.structures.end(),
            [](const Structure& a, const Structure& b) { return LessNoCase(a.name, b.name); });
  return out;
}

}  // namespace qblx::reference
