/*
 * Builds PureBasic sources as text in memory and writes each to disk for the benchmarks.
 * PlainBlock supplies runs of whole ordinary statements. WriteClass with WriteUsage, and
 * WriteDeepClass, emit classes and the code that uses them. The public Generate functions put
 * these pieces together into files. Each writer appends to a caller's string and adds one to a
 * caller's counter for each newline it writes, so the line counts returned match the files.
 */
#include "project_generator.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace qblx::bench {
namespace {

// A block of ordinary code, the kind most lines of a real program are:
// whole statements (a For or Select block is never cut), `lines` long.
void PlainBlock(std::string& out, int64_t seed, int lines, int64_t& count) {
  // One statement as a run of lines; size is its line count, so a For or Select block is copied
  // whole or not at all.
  struct Statement {
    const char* const* lines;
    int size;
  };
  static const char* const kProtected[] = {"  Protected i.i, total.q = 0, name$ = \"item\""};
  static const char* const kFor[] = {
      "  For i = 0 To 99 Step 2",
      "    total + i * $1F - %1010 ; accumulate",
      "    If total > 1000 And i % 3 = 0 : Break : EndIf",
      "  Next",
  };
  static const char* const kDebug[] = {"  Debug \"Total: \" + Str(total) + \" for \" + name$"};
  static const char* const kSelect[] = {
      "  Select total",
      "    Case 0 To 10 : result = #Small",
      "    Default : result = #Large",
      "  EndSelect",
  };
  static const char* const kPoke[] = {
      "  *buffer = AllocateMemory(1024) : PokeS(*buffer, \"text\", -1, #PB_UTF8)"};
  static const char* const kWhile[] = {"  While x.d < 1.5e+3 : x * 1.01 : Wend"};
  static const Statement kStatements[] = {{kProtected, 1}, {kFor, 4},  {kDebug, 1},
                                          {kSelect, 4},    {kPoke, 1}, {kWhile, 1}};
  constexpr int64_t kCount = std::size(kStatements);
  for (int64_t k = seed % kCount; lines > 0; ++k) {
    const Statement& statement = kStatements[k % kCount];
    // A block longer than what is left is skipped. The loop still ends, because a one-line
    // statement is at most one step away.
    if (statement.size > lines) continue;  // a one-line statement follows
    for (int j = 0; j < statement.size; ++j) {
      out += statement.lines[j];
      out += '\n';
      ++count;
    }
    lines -= statement.size;
  }
}

struct ClassInfo {
  std::string name;
  std::string parent;
};

void WriteClass(std::string& out, const ClassInfo& c, int methodsPerClass, int bodyLines,
                int64_t& count) {
  auto line = [&](const std::string& text) {
    out += text;
    out += '\n';
    ++count;
  };
  // An empty parent makes a root class with no Extends clause.
  line("Class " + c.name + (c.parent.empty() ? "" : " Extends " + c.parent));
  // Attributes get the class's name: inherited ones must not clash.
  line("  Protect Count" + c.name + ".i = 0");
  line("  Label" + c.name + "$ = \"" + c.name + "\"");
  line("  Public *Next" + c.name + "." + c.name);
  line("  List Items" + c.name + ".s()");
  line("  Public Method Init(start.i = 1)");
  line("    This\\Count" + c.name + " = start");
  line("  EndMethod");
  for (int m = 0; m < methodsPerClass; ++m) {
    const std::string method = "Work" + std::to_string(m);
    line("  Public Method.i " + method + "(a.i, b.i = 2)");
    line("    Protected *other." + c.name + " = This\\Next" + c.name);
    line("    This\\Count" + c.name + " + a * b");
    line("    If *other : *other\\" + method + "(a, b) : EndIf");
    // The method body goes to a separate string with its own counter, added afterwards. The method
    // index seeds it, so neighbouring methods start at different statements.
    int64_t dummy = 0;
    std::string body;
    PlainBlock(body, m, bodyLines, dummy);
    out += body;
    count += dummy;
    line("    MethodReturn This\\Count" + c.name);
    line("  EndMethod");
  }
  line("EndClass");
}

void WriteUsage(std::string& out, const ClassInfo& c, int64_t& count) {
  auto line = [&](const std::string& text) {
    out += text;
    out += '\n';
    ++count;
  };
  line("Procedure Use" + c.name + "()");
  line("  Protected *obj." + c.name + " = NewObject." + c.name + "(5)");
  line("  *obj\\Work0(1, 2)");
  line("  Debug *obj\\Work1(3)");
  line("  *obj = FreeObject");
  line("EndProcedure");
}

// Class `k` of the deep hierarchies: a protected section of two attributes
// with defaults, a pointer to its own class, a public list, Init and five
// public methods each calling the next through *This\; a derived class also
// calls its parent's first method through Parent\.
void WriteDeepClass(std::string& out, int k, int64_t& count) {
  auto line = [&](const std::string& text) {
    out += text;
    out += '\n';
    ++count;
  };
  const std::string n = std::to_string(k);
  // Every tenth class (0, 10, 20, …) is a root; class 13 extends C12. For k = 0 the parent text is
  // "-1", but it is never written.
  const bool derived = k % 10 != 0;
  const std::string parent = std::to_string(k - 1);
  line("Class C" + n + (derived ? " Extends C" + parent : ""));
  line("  BeginProtect");
  line("    Counter" + n + ".l = " + n);
  line("    Caption" + n + "$ = \"Class " + n + "\"");
  line("  EndProtect");
  line("  *Next" + n + ".C" + n);
  line("  Public List Items" + n + ".s()");
  line("  Public Method Init(start.l = 0)");
  line("    This\\Counter" + n + " = start");
  line("  EndMethod");
  for (int m = 0; m < 5; ++m) {
    const std::string method = "M" + std::to_string(m) + "_" + n;
    // The next method wraps around, so M4 calls M0.
    const std::string next = "M" + std::to_string((m + 1) % 5) + "_" + n;
    line("  Public Method.l " + method + "(depth.l)");
    line("    This\\Counter" + n + " + depth");
    line("    If depth < 5 : *This\\" + next + "(depth + 1) : EndIf");
    line("    MethodReturn This\\Counter" + n);
    line("  EndMethod");
  }
  if (derived) {
    line("  Public Method.l Up" + n + "()");
    line("    MethodReturn Parent\\M0_" + parent + "(1)");
    line("  EndMethod");
  }
  line("EndClass");
  line("");
}

}  // namespace

GeneratedProject GenerateDeepHierarchy(const std::filesystem::path& file, int classes) {
  std::string text;
  int64_t count = 0;
  // All class definitions come first, then four usage lines per class, which the count adds in one
  // step.
  for (int k = 0; k < classes; ++k) WriteDeepClass(text, k, count);
  for (int k = 0; k < classes; ++k) {
    const std::string n = std::to_string(k);
    text += "Define *o" + n + ".C" + n + " = NewObject.C" + n + "(" + n + ")\n";
    text += "*o" + n + "\\M0_" + n + "(1)\n";
    text += "For i = 1 To 3 : *o" + n + "\\M1_" + n + "(i) : Next\n";
    text += "*o" + n + " = FreeObject\n";
    count += 4;
  }
  // Binary mode keeps '\n' as written, so the byte count equals text.size().
  std::ofstream(file, std::ios::binary) << text;
  return GeneratedProject{file, count, int64_t(text.size())};
}

GeneratedProject GenerateProject(const std::filesystem::path& folder, const ProjectShape& shape) {
  std::filesystem::create_directories(folder / "inc");
  GeneratedProject project;
  project.topFile = folder / "Main.pb";
  // With the default shape, 5000 / 50 gives 100 classes per include file.
  const int classesPerFile = shape.classes / shape.includeFiles;
  // Lines a class takes: 9 fixed, 6 per method plus its plain body; usage 6.
  const int methodsPerClass = 4;
  // Worked example with the default shape: 1,000,000 / 51 = 19,607 lines per file and 196 per
  // class. Removing 9 + 6 + 24 fixed lines leaves 157, so bodyLines is 157 / 4 = 39. The result is
  // never below 1.
  const int64_t linesPerFile = shape.totalLines / (shape.includeFiles + 1);
  const int64_t linesPerClass = linesPerFile / classesPerFile;
  const int bodyLines =
      int(std::max<int64_t>(1, (linesPerClass - 9 - 6 - methodsPerClass * 6) / methodsPerClass));

  std::string top;
  int64_t topLines = 0;
  for (int f = 0; f < shape.includeFiles; ++f) {
    std::string text;
    int64_t lines = 0;
    for (int k = 0; k < classesPerFile; ++k) {
      ClassInfo c{"C" + std::to_string(f) + "_" + std::to_string(k), ""};
      // Classes form chains of four: C0_0 is a root, C0_1 to C0_3 each extend the one before, and
      // C0_4 starts a new chain.
      if (k % 4 != 0) c.parent = "C" + std::to_string(f) + "_" + std::to_string(k - 1);
      WriteClass(text, c, methodsPerClass, bodyLines, lines);
      WriteUsage(text, c, lines);
    }
    const std::string name = "Part" + std::to_string(f) + ".pbi";
    std::ofstream(folder / "inc" / name, std::ios::binary) << text;
    project.lines += lines;
    project.bytes += int64_t(text.size());
    top += "XIncludeFile \"inc\\" + name + "\"\n";
    ++topLines;
  }
  // The global object uses C0_0, the first class of Part0.pbi.
  top += "Global *main.C0_0 = NewObject.C0_0()\n";
  ++topLines;
  // Adds 23-line procedures until the top file reaches linesPerFile, so it can overshoot by up to
  // 22 lines. Each name comes from the running line count, which keeps the names distinct.
  while (topLines < linesPerFile) {
    top += "Procedure Main" + std::to_string(topLines) + "()\n";
    top += "  *main\\Work0(1, 2)\n";
    ++topLines;
    ++topLines;
    // The seed is passed by value, read before the counter it is given by reference goes up.
    PlainBlock(top, topLines, 20, topLines);
    top += "EndProcedure\n";
    ++topLines;
  }
  std::ofstream(project.topFile, std::ios::binary) << top;
  project.lines += topLines;
  project.bytes += int64_t(top.size());
  return project;
}

int64_t GenerateClassSource(const std::filesystem::path& file, int64_t lines, int classes) {
  const int methodsPerClass = 4;
  const int64_t linesPerClass = lines / classes;
  const int bodyLines =
      int(std::max<int64_t>(1, (linesPerClass - 9 - 6 - methodsPerClass * 6) / methodsPerClass));
  std::string text;
  int64_t count = 0;
  for (int k = 0; k < classes; ++k) {
    // The same chains of four as in GenerateProject, named K0, K1, and so on.
    ClassInfo c{"K" + std::to_string(k), k % 4 != 0 ? "K" + std::to_string(k - 1) : ""};
    WriteClass(text, c, methodsPerClass, bodyLines, count);
    WriteUsage(text, c, count);
  }
  std::ofstream(file, std::ios::binary) << text;
  return int64_t(text.size());
}

SharedWorkspace GenerateSharedWorkspace(const std::filesystem::path& folder, int includers) {
  namespace fs = std::filesystem;
  fs::create_directories(folder / "lib");
  SharedWorkspace ws;
  ws.core = folder / "lib" / "Core.pbi";
  ws.firstApp = folder / "App1.pb";
  auto write = [&](const fs::path& file, const std::string& text, int64_t lines) {
    std::ofstream(file, std::ios::binary) << text;
    ws.lines += lines;
  };
  {
    std::string text;
    int64_t lines = 0;
    for (int k = 0; k < 8; ++k) {
      // Core0 to Core3 form one chain and Core4 to Core7 another.
      const ClassInfo c{"Core" + std::to_string(k), k % 4 ? "Core" + std::to_string(k - 1) : ""};
      WriteClass(text, c, 3, 6, lines);
      WriteUsage(text, c, lines);
    }
    // The cursor behind the last "*obj\" of the file.
    size_t at = text.rfind("*obj\\");
    const int64_t line = std::count(text.begin(), text.begin() + int64_t(at), '\n');
    const size_t column = at - (text.rfind('\n', at) + 1) + 5;
    ws.completionCursor = std::to_string(line + 1) + "x" + std::to_string(column + 1);
    write(ws.core, text, lines);
  }
  const int sources = 100;
  // Counts sources written so far; Core.pbi is the first.
  int files = 1;
  for (int n = 1; n <= includers; ++n) {
    const std::string id = std::to_string(n);
    std::string app = "XIncludeFile \"lib/Core.pbi\"\n";
    int64_t lines = 1;
    // Gives each includer except the last its own include file, as long as two more files still
    // fit under 100.
    if (n < includers && files + 2 <= sources) {
      std::string part;
      int64_t partLines = 0;
      for (int k = 0; k < 2; ++k) {
        // The second class of each part extends Core0 from the shared file.
        const ClassInfo c{"P" + id + "_" + std::to_string(k), k ? "Core0" : ""};
        WriteClass(part, c, 3, 6, partLines);
        WriteUsage(part, c, partLines);
      }
      write(folder / "lib" / ("Part" + id + ".pbi"), part, partLines);
      app += "XIncludeFile \"lib/Part" + id + ".pbi\"\n";
      ++lines;
      ++files;
    }
    for (int k = 0; k < 6; ++k) {
      app += "Procedure App" + id + "_" + std::to_string(k) + "()\n";
      // k runs from 0 to 5, and each Core class named here exists among the eight written above.
      app += "  Protected *c.Core" + std::to_string(k) + " = NewObject.Core" + std::to_string(k) + "(2)\n";
      app += "  *c\\Work0(1, 2)\n";
      lines += 3;
      PlainBlock(app, k, 20, lines);
      app += "  *c = FreeObject\nEndProcedure\n";
      lines += 2;
    }
    write(folder / ("App" + id + ".pb"), app, lines);
    ++files;
  }
  // Sources of their own fill the workspace up to 100 files.
  for (int n = 1; files < sources; ++n, ++files) {
    const std::filesystem::path file = folder / ("Alone" + std::to_string(n) + ".pb");
    GenerateClassSource(file, 200, 2);
    std::ifstream in(file, std::ios::binary);
    for (std::string row; std::getline(in, row);) ++ws.lines;
  }
  return ws;
}

int64_t GeneratePlainSource(const std::filesystem::path& file, int64_t lines) {
  std::string text;
  int64_t count = 0;
  int64_t seed = 0;
  while (count < lines) {
    text += "Procedure P" + std::to_string(seed) + "(*p.Point, x.l = 5)\n";
    ++count;
    PlainBlock(text, seed++, int(std::min<int64_t>(30, std::max<int64_t>(1, lines - count))), count);
    if (count < lines) {
      text += "EndProcedure\n";
      ++count;
    }
  }
  std::ofstream(file, std::ios::binary) << text;
  return int64_t(text.size());
}

}  // namespace qblx::bench
