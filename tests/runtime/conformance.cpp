// pbrun_conformance [--census] REFERENCE_DIR: runs the examples of the PureBasic
// reference whose output the text states (a line such as
// `Debug Len("abc") ; will display 3`) and reports, per file and in all, how
// many outputs the runtime agreed on, differed on, or could not run.
// Nothing of the reference is kept: it is read where it lies, at run time.
// Exit code 1 when an output differs, 77 (skipped) when the folder is absent. With --census, every
// example of every page is run and what stops them is ranked.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/pbrun.h"

namespace fs = std::filesystem;

namespace {

struct Statement {
  size_t line;           // in the example, from 0
  std::string expected;  // without its quotes; "..." at the end: a prefix
};

struct Example {
  std::string file;
  size_t firstLine;  // of the file, from 1
  std::vector<std::string> lines;
  std::vector<Statement> stated;
};

// The comment of a line: after the first ';' outside strings and characters.
std::string CommentOf(const std::string& line) {
  bool inString = false, escaped = false, inChar = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      if (escaped && c == '\\' && i + 1 < line.size()) ++i;
      else if (c == '"') inString = false;
    } else if (inChar) {
      if (c == '\'') inChar = false;
    } else if (c == '"') {
      inString = true;
      escaped = i > 0 && line[i - 1] == '~';
    } else if (c == '\'') {
      inChar = true;
    } else if (c == ';') {
      return line.substr(i + 1);
    }
  }
  return std::string();
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The output a comment states, if it states one as a literal.
bool StatedOutput(const std::string& comment, std::string& out) {
  const std::string low = Lower(comment);
  size_t at = std::string::npos, len = 0;
  for (const char* word : {"display", "will print", "will give", "will show", "will be", "will output"}) {
    const size_t n = std::string(word).size();
    for (size_t k = low.find(word); k != std::string::npos; k = low.find(word, k + 1)) {
      // A whole word ("displays" too), not "will become".
      const char after = k + n < low.size() ? low[k + n] : ' ';
      if (std::isalpha(static_cast<unsigned char>(after)) && !(after == 's' && word[0] == 'd')) continue;
      if (k < at) {
        at = k;
        len = n;
      }
      break;
    }
  }
  if (at == std::string::npos || low.find("approximately") != std::string::npos ||
      low.find("32-bit") != std::string::npos)
    return false;
  size_t i = at + len;
  while (i < comment.size() && std::isalpha(static_cast<unsigned char>(comment[i]))) ++i;  // "displays"
  while (i < comment.size() && (comment[i] == ' ' || comment[i] == ':')) ++i;
  if (i >= comment.size()) return false;
  const char q = comment[i];
  if (q == '"' || q == '\'') {
    const size_t end = comment.rfind(q);
    if (end <= i) return false;
    // The last quote of the same kind closes it (quotes may be inside).
    out = comment.substr(i + 1, end - i - 1);
    return true;
  }
  // A bare number; a name after it ("458 Italia") leaves the output unclear,
  // an explanation ("0 because ...", "0. Bits ...") does not.
  size_t end = i;
  while (end < comment.size() && comment[end] != ' ' && comment[end] != '\t') ++end;
  out = comment.substr(i, end - i);
  while (!out.empty() && (out.back() == '.' || out.back() == ',')) out.pop_back();
  const size_t more = comment.find_first_not_of(" \t", end);
  const bool sentenceEnds = out.size() < end - i;  // "0. Bits that ..."
  if (!sentenceEnds && more != std::string::npos && std::isupper(static_cast<unsigned char>(comment[more])))
    return false;
  return !out.empty() && (out[0] == '-' || out[0] == '+' || (out[0] >= '0' && out[0] <= '9'));
}

// The variable an assignment line sets, or the constant a line declares;
// empty for other lines (a Debug line states its own output).
std::string SubjectOf(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return std::string();
  const size_t start = i;
  if (line[i] == '#') ++i;
  while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_' || line[i] == '$')) ++i;
  std::string name = line.substr(start, i - start);
  if (name.empty() || name == "#" || Lower(name) == "debug") return std::string();
  if (name[0] == '#') {
    const size_t rest = line.find_first_not_of(" \t", i);
    return rest == std::string::npos || line[rest] == ';' || line[rest] == '=' ? name : std::string();
  }
  if (i < line.size() && line[i] == '.') {  // a type
    ++i;
    while (i < line.size() && std::isalpha(static_cast<unsigned char>(line[i]))) ++i;
  }
  const size_t eq = line.find_first_not_of(" \t", i);
  if (eq == std::string::npos || line[eq] != '=' || (eq + 1 < line.size() && line[eq + 1] == '='))
    return std::string();
  return name;
}

std::vector<Example> ExamplesOf(const fs::path& path, const std::string& name, bool all = false) {
  std::vector<Example> examples;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  size_t number = 0;
  Example* open = nullptr;
  bool after32Bit = false;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    const std::string word = first == std::string::npos ? std::string() : line.substr(first);
    if (!open && word.rfind("@Code", 0) == 0) {
      examples.push_back(Example{name, number + 1, {}, {}});
      open = &examples.back();
      continue;
    }
    if (open && word.rfind("@EndCode", 0) == 0) {
      open = nullptr;
      continue;
    }
    if (!open) {
      after32Bit = false;
      continue;
    }
    // A comment on its own line that goes on with a comment about 32-bit
    // compilers belongs to it.
    const std::string comment = CommentOf(line);
    const bool commentOnly = !word.empty() && word[0] == ';';
    std::string expected;
    if (!(after32Bit && commentOnly) && StatedOutput(comment, expected))
      open->stated.push_back(Statement{open->lines.size(), expected});
    after32Bit = Lower(comment).find("32-bit") != std::string::npos || (after32Bit && commentOnly);
    open->lines.push_back(line);
  }
  std::vector<Example> stated;
  for (Example& e : examples)
    if (all || !e.stated.empty()) stated.push_back(std::move(e));
  return stated;
}

struct Tally {
  int agreed = 0, differed = 0, unsupported = 0;
};

}  // namespace

// What stops a program first: the refusal's text, with the names of unknown
// functions and constants put together.
std::string StopKind(const std::string& err) {
  std::string why = err.substr(0, err.find('\n'));
  const size_t cut = why.find(": error: ");
  if (cut != std::string::npos) why = why.substr(cut + 9);
  if (why.find("() is not a function") != std::string::npos) return "unknown function " + why.substr(0, why.find("()") + 2);
  if (why.rfind("Constant not found: ", 0) == 0) return "unknown constant " + why.substr(20);
  return why;
}

// --census: every example of every page, each run until it stops; the
// stops ranked.
int Census(const fs::path& root) {
  std::vector<fs::path> pages;
  for (const fs::path& dir : {root, root / "Reference"})
    if (fs::is_directory(dir))
      for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".txt") pages.push_back(entry.path());
  std::sort(pages.begin(), pages.end());
  const fs::path work = fs::temp_directory_path() / ("qblx_census_" + std::to_string(::getpid()));
  fs::create_directories(work);
  std::map<std::string, int> stops, functions;
  std::map<std::string, std::vector<std::string>> samples;  // the lines that stop, by kind
  int examples = 0, ran = 0;
  for (const fs::path& page : pages) {
    for (const Example& ex : ExamplesOf(page, page.filename().string(), true)) {
      ++examples;
      std::string source;
      for (const std::string& line : ex.lines) source += line + "\n";
      const fs::path file = work / "example.pb";
      std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" << source;
      qblx::pbrun::RunOptions options;
      options.maxSteps = 1'000'000;
      const qblx::pbrun::RunResult r = qblx::pbrun::RunFile(file.string(), options);
      if (r.exitCode == 0) {
        ++ran;
        continue;
      }
      std::string kind = StopKind(r.err);
      if (kind.rfind("unknown function ", 0) == 0) {
        ++functions[kind.substr(17)];
        kind = "unknown function (a library the runtime lacks)";
      } else if (kind.rfind("unknown constant ", 0) == 0) {
        kind = "unknown constant";
      }
      ++stops[kind];
      const size_t colon = r.err.find(".pb:");
      const size_t line = colon == std::string::npos ? 0 : size_t(std::atoi(r.err.c_str() + colon + 4));
      if (line >= 1 && line <= ex.lines.size()) {
        std::string code = ex.lines[line - 1];
        code.erase(0, code.find_first_not_of(" \t"));
        samples[kind].push_back(page.filename().string() + ":" + std::to_string(ex.firstLine + line - 1) + ": " + code);
      }
    }
  }
  fs::remove_all(work);
  std::vector<std::pair<int, std::string>> ranked;
  for (const auto& [kind, n] : stops) ranked.emplace_back(n, kind);
  std::sort(ranked.rbegin(), ranked.rend());
  std::printf("%d examples, %d ran to their end\n", examples, ran);
  for (const auto& [n, kind] : ranked) {
    std::printf("%6d  %s\n", n, kind.c_str());
    const std::vector<std::string>& lines = samples[kind];
    if (kind.rfind("unknown function", 0) == 0) continue;
    for (size_t k = 0; k < lines.size() && k < 4; ++k) std::printf("          %s\n", lines[k].c_str());
  }
  std::vector<std::pair<int, std::string>> fn;
  for (const auto& [name, n] : functions) fn.emplace_back(n, name);
  std::sort(fn.rbegin(), fn.rend());
  std::printf("\nunknown functions met first:");
  for (size_t k = 0; k < fn.size() && k < 40; ++k) std::printf(" %s %d,", fn[k].second.c_str(), fn[k].first);
  std::printf("\n");
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--census" && fs::is_directory(argv[2])) return Census(argv[2]);
  if (argc < 2 || !fs::is_directory(argv[1])) {
    std::printf("The reference is not here: the conformance run is skipped.\n");
    return 77;
  }
  const fs::path root = argv[1];
  std::vector<std::pair<fs::path, std::string>> files;
  for (const char* lib : {"String", "Math", "List", "Map", "Array", "Memory", "Sort"})
    files.emplace_back(root / (std::string(lib) + ".txt"), std::string(lib) + ".txt");
  std::vector<fs::path> language;
  if (fs::is_directory(root / "Reference"))
    for (const auto& entry : fs::directory_iterator(root / "Reference"))
      if (entry.path().extension() == ".txt") language.push_back(entry.path());
  std::sort(language.begin(), language.end());
  for (const fs::path& p : language) files.emplace_back(p, "Reference/" + p.filename().string());

  const fs::path work = fs::temp_directory_path() / ("qblx_conformance_" + std::to_string(::getpid()));
  fs::create_directories(work);
  std::map<std::string, Tally> perFile;
  Tally all;
  std::ostringstream details;
  for (const auto& [path, name] : files) {
    if (!fs::exists(path)) continue;
    for (const Example& ex : ExamplesOf(path, name)) {
      // Each stated line is preceded by a marker, so that its output is the
      // first line after the marker, also where the statement is on a line
      // before the Debug that prints it.
      // A statement on an assignment is about the variable: it is shown
      // after the line; one on a constant's line, at the end.
      std::string source, atEnd;
      size_t next = 0;
      for (size_t k = 0; k < ex.lines.size(); ++k) {
        const bool stated = next < ex.stated.size() && ex.stated[next].line == k;
        const std::string marker = stated ? "Debug \"@@marker" + std::to_string(next++) + "\"\n" : "";
        const std::string subject = stated ? SubjectOf(ex.lines[k]) : std::string();
        if (!subject.empty() && subject[0] == '#') {
          atEnd += marker + "Debug " + subject + "\n";
          source += ex.lines[k] + "\n";
          continue;
        }
        source += marker + ex.lines[k] + "\n";
        if (!subject.empty()) source += "Debug " + subject + "\n";
      }
      source += atEnd;
      const fs::path file = work / "example.pb";
      // Saved as UTF-8 with its mark, as the examples are written.
      std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" << source;
      qblx::pbrun::RunOptions options;
      options.maxSteps = 5'000'000;
      const qblx::pbrun::RunResult r = qblx::pbrun::RunFile(file.string(), options);
      std::vector<std::string> out;
      std::istringstream lines(r.out);
      for (std::string l; std::getline(lines, l);) out.push_back(l);
      Tally& tally = perFile[name];
      for (size_t k = 0; k < ex.stated.size(); ++k) {
        const Statement& st = ex.stated[k];
        const std::string where = name + ":" + std::to_string(ex.firstLine + st.line);
        std::string got;
        bool found = false;
        for (size_t i = 0; i < out.size(); ++i) {
          if (out[i] != "@@marker" + std::to_string(k)) continue;
          for (size_t j = i + 1; j < out.size(); ++j)
            if (out[j].rfind("@@marker", 0) != 0) {
              got = out[j];
              found = true;
              break;
            }
          break;
        }
        if (!found && r.exitCode != 0) {
          ++tally.unsupported;
          ++all.unsupported;
          std::string why = r.err;
          if (!why.empty() && why.back() == '\n') why.pop_back();
          const size_t cut = why.find(": error: ");
          details << "not supported  " << where << "  "
                  << (cut == std::string::npos ? why : why.substr(cut + 9)) << "\n";
          continue;
        }
        const bool prefix = st.expected.size() > 3 && st.expected.compare(st.expected.size() - 3, 3, "...") == 0;
        const std::string want = prefix ? st.expected.substr(0, st.expected.size() - 3) : st.expected;
        bool same = found && (prefix ? got.rfind(want, 0) == 0 : got == want);
        // "Debug "Label: " + value ; will print 2": the label is no part of it.
        if (found && !same && got.size() > want.size() &&
            got.compare(got.size() - want.size(), want.size(), want) == 0) {
          const std::string label = got.substr(0, got.size() - want.size());
          const std::string& code = ex.lines[st.line + 1 < ex.lines.size() && ex.lines[st.line].find("Debug") == std::string::npos ? st.line + 1 : st.line];
          same = code.find("\"" + label + "\"") != std::string::npos;
        }
        if (same) {
          ++tally.agreed;
          ++all.agreed;
        } else {
          ++tally.differed;
          ++all.differed;
          details << "differed       " << where << "  expected [" << st.expected << "] got ["
                  << (found ? got : "no output") << "]" << (r.exitCode ? "  " + r.err : "\n");
        }
      }
    }
  }
  fs::remove_all(work);
  std::printf("%-40s %7s %8s %13s\n", "file", "agreed", "differed", "not supported");
  for (const auto& [name, t] : perFile)
    std::printf("%-40s %7d %8d %13d\n", name.c_str(), t.agreed, t.differed, t.unsupported);
  std::printf("%-40s %7d %8d %13d\n\n", "all", all.agreed, all.differed, all.unsupported);
  std::fputs(details.str().c_str(), stdout);
  // A difference fails the run: each must be fixed or explained.
  return all.differed == 0 ? 0 : 1;
}
