/*
 * Tests the driver's file naming and include rewrite, the three include walks over a small
 * project, and two randomized checks of the translation passes. IncludeWalks translates a project,
 * then restores and deletes the marker copies, checking the files at each step. SourceGrammar
 * builds random sources from lines the passes react to. Translate runs the driver's steps on such
 * a source, and Outcome turns a run's lines, model and boxes into text. One random test compares
 * runs with and without the line shortcuts. The other compares member reports from the class
 * checks with the structures that StructureFields reads back out of the output.
 */
#include "preprocessor/driver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <utility>

#include "foundation/class_checks.h"
#include "foundation/class_model.h"
#include "foundation/member_uses.h"
#include "foundation/source_passes.h"
#include "foundation/source_walk.h"

#include "preprocessor/file_names.h"
#include "support/test_util.h"

namespace qblx {
namespace {

TEST(FileNames, BaseNamesAndMarkerCopies) {
  // Only the last extension is dropped: "name.tar.pb" has the base "name.tar", and a dot in a
  // folder name ("a.b") is ignored. The marker goes before the last extension. A name without an
  // extension still gains a trailing dot.
  const struct {
    const char* path;
    const char* base;
    const char* copy;
  } cases[] = {
      {"C:\\a.b\\name.tar.pb", "name.tar", "C:\\a.b\\name.tar_QBLX_INCLUDE.pb"},
      {"C:\\lib\\Shapes.pbi", "Shapes", "C:\\lib\\Shapes_QBLX_INCLUDE.pbi"},
      {"C:\\lib\\Shapes", "Shapes", "C:\\lib\\Shapes_QBLX_INCLUDE."},
      {"lib/b.pbi", "b", "lib/b_QBLX_INCLUDE.pbi"},
      {"x.pbi", "x", "x_QBLX_INCLUDE.pbi"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileBaseName(U(c.path)), U(c.base)) << c.path;
    EXPECT_EQ(MarkerCopyName(U(c.path)), U(c.copy)) << c.path;
    // The copy is recognised as a marker copy, the original is not, and the copy's name leads back
    // to the original.
    EXPECT_TRUE(IsMarkerCopy(U(c.copy))) << c.copy;
    EXPECT_FALSE(IsMarkerCopy(U(c.path))) << c.path;
    EXPECT_EQ(MarkerCopySource(U(c.copy)), U(c.path)) << c.copy;
  }
  EXPECT_FALSE(IsMarkerCopy(u"C:\\lib\\Shapes_qblx_include.pbi"));  // compared with case
  // The standalone destination follows the same rule with the shorter "_QBLX" marker.
  EXPECT_EQ(StandaloneDestination(u"C:\\work\\Game.pb"), u"C:\\work\\Game_QBLX.pb");
  EXPECT_EQ(StandaloneDestination(u"C:\\work\\Game"), u"C:\\work\\Game_QBLX.");
  EXPECT_EQ(StandaloneDestination(u"C:\\x\\Demo.pbi"), u"C:\\x\\Demo_QBLX.pbi");
}

TEST(Driver, RewritesTheLiteralOfEachIncludeStatement) {
  TestRun run;
  // Only the first two lines change. In the second line, the literal before ":" is the file name,
  // and the literal in the comment is left alone. A constant alone has no literal, so nothing
  // changes. IncludeBinary is not one of the two keywords. In the sixth line, "x" belongs to an
  // earlier statement, so the backward search stops at the keyword.
  run.SetLines({
      "IncludeFile \"lib\\Shapes.pbi\"",
      "XIncludeFile #PB_Compiler_Home + \"Include\\Tools.pbi\" : x = 1 ; \"c.pbi\"",
      "IncludeFile #OnlyConstant",
      "; IncludeFile \"comment.pbi\"",
      "IncludeBinary \"data.bin\"",
      "a$ = \"x\" : IncludeFile #Path",
      "XIncludeFile",
  });
  RewriteIncludeStatements(run.ctx);
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{
                             "IncludeFile \"lib\\Shapes_QBLX_INCLUDE.pbi\"",
                             "XIncludeFile #PB_Compiler_Home + \"Include\\Tools_QBLX_INCLUDE.pbi\" : "
                             "x = 1 ; \"c.pbi\"",
                             "IncludeFile #OnlyConstant",
                             "; IncludeFile \"comment.pbi\"",
                             "IncludeBinary \"data.bin\"",
                             "a$ = \"x\" : IncludeFile #Path",
                             "XIncludeFile",
                         }));
}

// The compile file includes lib\a.pbi, which includes lib\b.pbi; the three
// IDE walks: translate, restore the copies' untranslated text, delete them.
class IncludeWalks : public ::testing::Test {
 protected:
  // The project's include statements use relative "lib\..." paths, so the tests run inside the
  // folder; TearDown sets the previous folder back.
  void SetUp() override {
    WritePetProject(folder, "main.pb");
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    // The untranslated include sources are kept so the restore and delete steps can be checked
    // against them.
    sourceA = folder.Read("lib/a.pbi");
    sourceB = folder.Read("lib/b.pbi");
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  // Source and destination are the same main.pb at level 0, so the top file is translated in
  // place; no box may appear.
  void Translate() {
    TestRun run;
    TranslateFile(run.ctx, folder.File("main.pb"), folder.File("main.pb"), 0, u"");
    EXPECT_TRUE(run.platform.boxes.empty()) << run.platform.BoxLog();
  }

  TempFolder folder;
  std::filesystem::path previous;
  std::string sourceA, sourceB;
};

TEST_F(IncludeWalks, TranslateRestoreDelete) {
  Translate();
  ASSERT_TRUE(folder.Exists("lib/a_QBLX_INCLUDE.pbi"));
  ASSERT_TRUE(folder.Exists("lib/b_QBLX_INCLUDE.pbi"));
  // Both the top file and a's copy now name the copies; rfind with position 0 checks that a's copy
  // starts with the rewritten statement.
  EXPECT_NE(folder.Read("main.pb").find("IncludeFile \"lib\\a_QBLX_INCLUDE.pbi\""), std::string::npos);
  EXPECT_EQ(folder.Read("lib/a_QBLX_INCLUDE.pbi").rfind("XIncludeFile \"lib\\b_QBLX_INCLUDE.pbi\"", 0),
            0u);

  // A fresh run restores the copies, which then hold their sources' text again.
  TestRun walks;
  RestoreIncludeSources(walks.ctx, folder.File("main.pb"), u"");
  EXPECT_EQ(folder.Read("lib/a_QBLX_INCLUDE.pbi"), sourceA);
  EXPECT_EQ(folder.Read("lib/b_QBLX_INCLUDE.pbi"), sourceB);

  // The delete walk reuses the restore walk's context, so its IncludeFiles list is cleared first,
  // giving both walks the same start.
  walks.ctx.IncludeFiles.clear();
  DeleteIncludeCopies(walks.ctx, folder.File("main.pb"), u"");
  EXPECT_FALSE(folder.Exists("lib/a_QBLX_INCLUDE.pbi"));
  EXPECT_FALSE(folder.Exists("lib/b_QBLX_INCLUDE.pbi"));
  // Deleting the copies never touches the original include files.
  EXPECT_EQ(folder.Read("lib/a.pbi"), sourceA);
  EXPECT_EQ(folder.Read("lib/b.pbi"), sourceB);
  EXPECT_TRUE(walks.platform.boxes.empty()) << walks.platform.BoxLog();
}

// Deleting works straight after translation as well, while the copies still hold translated text.
TEST_F(IncludeWalks, DeleteWithoutRestoreRemovesEveryCopy) {
  Translate();
  TestRun walks;
  DeleteIncludeCopies(walks.ctx, folder.File("main.pb"), u"");
  EXPECT_FALSE(folder.Exists("lib/a_QBLX_INCLUDE.pbi"));
  EXPECT_FALSE(folder.Exists("lib/b_QBLX_INCLUDE.pbi"));
  EXPECT_EQ(folder.Read("lib/a.pbi"), sourceA);
}

// With b.pbi gone, the walk stops with ProgramExit before writing the top file, leaving main.pb as
// it was and one read-error box.
TEST_F(IncludeWalks, MissingIncludeEndsTheRunBeforeTheTopFileIsWritten) {
  folder.Write("lib/b.pbi", "");
  std::filesystem::remove(folder.path() / "lib" / "b.pbi");
  const std::string before = folder.Read("main.pb");
  TestRun run;
  EXPECT_THROW(TranslateFile(run.ctx, folder.File("main.pb"), folder.File("main.pb"), 0, u""),
               ProgramExit);
  EXPECT_EQ(folder.Read("main.pb"), before);
  ASSERT_EQ(run.platform.boxes.size(), 1u);
  EXPECT_EQ(ToUtf8(run.platform.boxes[0].text).rfind("Couldn't read source file! (", 0), 0u);
}

// Random small sources built from the lines the passes react to: class
// blocks with members, visibility words, declarations whose parentheses span
// lines, methods with This, Parent, With and object calls, procedures,
// NewObject and FreeObject, continuations, and the same words inside
// comments and strings, in any letter case, with blocks left open now and
// then.
class SourceGrammar {
 public:
  // A seeded Mersenne Twister makes each seed give the same source every time, so a failing seed
  // can be run again.
  explicit SourceGrammar(uint32_t seed) : random_(seed) {}

  // Blocks are added until at least `lines` lines exist; the last block may go past that count. On
  // average, six draws in ten give a class, two a procedure and two a few top-level lines. A
  // procedure's EndProcedure is left out one time in twenty.
  std::vector<std::string> Source(size_t lines) {
    std::vector<std::string> out;
    while (out.size() < lines) {
      const int block = Below(10);
      if (block < 6) {
        ClassBlock(out);
      } else if (block < 8) {
        Add(out, Pick({"Procedure Use()", "Procedure.i Work(*p.@C)", "procedure Run(x = 1)"}));
        for (int n = Below(5); n > 0; --n) Add(out, Pick(kBody));
        if (Below(20) != 0) Add(out, "EndProcedure");
      } else {
        for (int n = 1 + Below(3); n > 0; --n) Add(out, Pick(kTopLevel));
      }
    }
    return out;
  }

 private:
  // "@C", "@M" and "@A" are filled with a class, method and member name; any other letter gets a
  // pointer name. Some lines are deliberately incomplete, such as a declaration continued on the
  // next line or an unclosed string.
  static inline const std::vector<std::string> kMembers = {
      "  @A.i = 5", "  Protect @A.l", "  Private *@A.@C", "  Public @A$ = \"Class x\"",
      "  List @A.s()", "  Array *@A.@C(10)", "  Map @A.i()", "  BeginPrivate", "  EndPrivate",
      "  BeginProtect", "  EndProtect", "  BeginPublic", "  EndPublic",
      "  Prototype.i @M(a.i, List l.s())", "  Abstract @M()", "  Public Abstract.d @M(x.d,",
      "    y.d)", "  Prototype @M(", "  )", "  Protect Prototype @M(*p.@C)", "  *@A.@C : @A.l",
      "  ; Method @M() in a comment", "  Debug 1", "  x64$[0]", "  Public List *@A.@C()",
      "  List @A.i", "  Array @A", "  @A.d = 1.e5", "  @A$ = \"a;b'c\"", "  @A.i = $FF + 12",
      "  @A$ = \"open", "  Protected.i = 1",
  };
  static inline const std::vector<std::string> kHeaders = {
      "  Method @M()", "  Public Method.i @M(a.i, b.i = 2)",
      "  Protect Method @M(*p.@C, Array arr.i(1))", "  Private Method.s @M(List l.@C())",
      "  Public Method Init(v.i, List q.s())", "  Public Method Release()", "  Method Run(",
      "  Method Protect()", "  Public Method\t@M()", "  Method.l @M(x.s = \"Class\")",
      "  Public Method Init(s.s = \"a;b\", Public.d = 1.e5)", "  Public  Method  @M()",
  };
  static inline const std::vector<std::string> kBody = {
      "    This\\@A = this\\@A + 1", "    *This\\@M()", "    MethodReturn This\\@A",
      "    MethodReturn", "    Parent\\@M(1, (2))", "    Parent\\@M()", "    parent \\ @M ( )",
      "    Protected *@V.@C = NewObject.@C(1)", "    Protected *@V.@C", "    @V\\@M(1)",
      "    Debug @V\\@A\\@M()", "    @V = FreeObject", "    With *This", "    With @V\\@A",
      "    \\@M(2)", "    \\@A = 1", "    EndWith", "    Prototype.l Cb(a.i,", "    b.i)",
      "    List l.s()", "    If a = b : x$ = \"EndMethod\" : EndIf", "    Debug \"This\\@A\"",
      "    x = 1 ; This EndClass Method", "    Define.@C *@V, *w", "    @V.@C = NewObject.@C",
      "    NewObject", "    FreeObject", "    #K = 3", "    y = F(1, _", "      2)",
      "    Static *@V.@C : *@V\\@M()", "    Debug 2", "    total + i * 2", "    )",
  };
  static inline const std::vector<std::string> kTopLevel = {
      "Global *@V.@C = NewObject.@C()", "@V\\@M(3)", "@V = FreeObject", "Define.@C *@V",
      "Debug x", "With @V", "EndWith", "\\@M()", "IncludeFile \"lib\\a.pbi\"",
      "; Constant = #Root = C:\\x", "*p.Point = 0", "EndMethod", "EndClass", "Method @M()",
      "Shared *@V", "This\\@A = 1", "x = 2 : Parent\\@M()", "Debug \"Class\" ; EndWith",
      "; Constant = Base = #Root", "x = #K : #J= 2", "#A$ = \"s\"", "Debug #K ; = 1", "#Z=1",
  };

  // Gives 0 to n - 1; n must be above zero.
  int Below(int n) { return int(random_() % uint32_t(n)); }
  // The pool must not be empty.
  std::string Pick(const std::vector<std::string>& pool) {
    return pool[size_t(Below(int(pool.size())))];
  }

  // A class block has 0–3 members and then 1–3 methods, each with 0–5 body lines and up to one
  // member after it. EndMethod and EndClass are each left out one time in twenty. The bare "Class"
  // header has no name.
  void ClassBlock(std::vector<std::string>& out) {
    Add(out, Pick({"Class @C", "Singleton Class @C", "Class @C Extends @C", "class @C extends Base",
                   "Class"}));
    for (int n = Below(4); n > 0; --n) Add(out, Pick(kMembers));
    for (int m = 1 + Below(3); m > 0; --m) {
      Add(out, Pick(kHeaders));
      for (int n = Below(6); n > 0; --n) Add(out, Pick(kBody));
      if (Below(20) != 0) Add(out, "  EndMethod");
      for (int n = Below(2); n > 0; --n) Add(out, Pick(kMembers));
    }
    if (Below(20) != 0) Add(out, "EndClass");
  }

  // Fills in the names, then now and then changes the letter case, adds a
  // comment full of keywords, puts a random line instead or joins two lines.
  void Add(std::vector<std::string>& out, std::string line) {
    // One line in twelve is replaced by a random body or member line before its names are filled
    // in.
    if (Below(12) == 0) line = Pick(Below(2) ? kBody : kMembers);
    std::string filled;
    for (size_t i = 0; i < line.size(); ++i) {
      // A "@" at the very end of a line is kept as it is.
      if (line[i] != '@' || i + 1 == line.size()) {
        filled += line[i];
        continue;
      }
      // The letter after "@" is consumed together with it.
      switch (line[++i]) {
        case 'C': filled += Pick({"Shape", "Circle", "Node", "Base"}); break;
        case 'M': filled += Pick({"Draw", "Init", "Release", "Run", "QBLX_FreeObject"}); break;
        case 'A': filled += Pick({"count", "Size", "next", "items"}); break;
        default: filled += Pick({"*a", "*b", "*obj", "*This"}); break;
      }
    }
    // Each of the four changes has a chance of one in sixteen. A join adds the line to the
    // previous one after " : ". With no previous line, the join falls through to a plain push.
    switch (Below(16)) {
      case 0:
        for (char& c : filled) c = char(std::toupper(static_cast<unsigned char>(c)));
        break;
      case 1:
        for (char& c : filled) c = char(std::tolower(static_cast<unsigned char>(c)));
        break;
      case 2:
        filled += " ; Class EndClass Method This Parent With \\ * NewObject";
        break;
      case 3:
        if (!out.empty()) {
          out.back() += " : " + filled;
          return;
        }
        break;
      default:
        break;
    }
    out.push_back(filled);
  }

  std::mt19937 random_;
};

// Everything a translation leaves behind, as text.
std::string Outcome(const TestRun& run) {
  // Alongside the lines, each class is written as its name, its parent and its singleton flag,
  // with its own and all members packed. Object variables come with every position field, and then
  // the constants and the box log, so any difference in the model shows up.
  std::ostringstream out;
  for (const std::string& line : run.Lines()) out << line << "\n";
  for (const ClassEntry& entry : run.ctx.ClassEntries) {
    out << "class " << ToUtf8(entry.Name) << " " << ToUtf8(entry.Parent) << " "
        << entry.Singleton << "\n";
    for (const auto* members : {&entry.Members, &entry.AllMembers})
      for (const MemberEntry& member : *members)
        out << "  " << ToUtf8(PackMember(member, 7)) << "\n";
  }
  for (const ObjectVariable& v : run.ctx.ObjectVariables)
    out << "variable " << ToUtf8(v.VarName) << " " << ToUtf8(v.ClassName) << " " << v.LineIndex
        << " " << v.TokenIndex << " " << v.InRoutine << " " << ToUtf8(v.EnclosingClass) << " "
        << v.IsGlobal << " " << v.Depth << "\n";
  for (const ConstantEntry& constant : run.ctx.SourceConstants)
    out << "constant " << ToUtf8(constant.Name) << " " << ToUtf8(constant.Value) << "\n";
  out << run.platform.BoxLog();
  return out.str();
}

// Reads the constants of a file and translates it, as the driver does with
// a file that includes none.
void Translate(TestRun& run, const std::vector<std::string>& lines, int64_t level,
               WalkObserver* observer = nullptr) {
  // The steps run in the driver's order for a file without includes: lines marked plain, constants
  // read, then the marked lines translated.
  run.SetLines(lines);
  MarkPlainLines(run.ctx);
  CollectConstants(run.ctx);
  TranslateMarkedLines(run.ctx, level, observer);
}

// Runs `modelled` with the file's level once its classes and object
// variables are in the model.
struct ModelledHook final : WalkObserver {
  // Lets a test run its own code at the moment the translation has modelled a file.
  explicit ModelledHook(std::function<void(int64_t)> hook) : modelled(std::move(hook)) {}
  void FileModelled(RunContext& /*ctx*/, const WalkedFile& file) override { modelled(file.level); }
  std::function<void(int64_t)> modelled;
};

// The passes leave out lines by a quick look at their text and use a line's
// tokens again while its text stays the same; translating an included file
// and then the file including it must come out the same with every line
// looked at and tokenized afresh.
TEST(Driver, SkippingLinesChangesNoTranslation) {
  // For each of 300 seeds, an included file at level 2 and then a top file at level 1 are
  // translated in the same run. This is done once with both shortcuts on and once with both off,
  // and outcomes[false] and outcomes[true] hold the two results.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SourceGrammar grammar(seed);
    const std::vector<std::string> included = grammar.Source(30);
    const std::vector<std::string> top = grammar.Source(30);
    std::string outcomes[2];
    for (const bool skip : {true, false}) {
      TestRun run;
      run.ctx.skipIrrelevantLines = skip;
      run.ctx.keepLineTokens = skip;
      Translate(run, included, 2);
      std::string text = Outcome(run);
      Translate(run, top, 1);
      outcomes[skip] = text + "----\n" + Outcome(run);
    }
    // At the first difference, both sources and both outcomes are reported, and the loop stops so
    // only one seed is printed.
    if (outcomes[0] == outcomes[1]) continue;
    std::string sources;
    for (const auto* lines : {&included, &top})
      for (const std::string& line : *lines) sources += line + "\n";
    ADD_FAILURE() << "seed " << seed << "\n" << sources << "\nwithout shortcuts:\n"
                  << outcomes[0] << "\nwith shortcuts:\n" << outcomes[1];
    break;
  }
}

// The names of the fields of the structure the translation declares for
// class `className` in `lines`; empty when it declares none.
std::vector<Str> StructureFields(const SourceLineList& lines, StrView className) {
  // The lines are joined with line feeds, and a lowercased copy is searched for "structure " plus
  // the class name.
  Str text;
  for (const SourceLine& line : lines) text += line.Text + u"\n";
  const Str lower = Lower(text);
  const Str header = u"structure " + Lower(className);
  std::vector<Str> fields;
  for (size_t at = lower.find(header); at != Str::npos; at = lower.find(header, at + 1)) {
    const size_t after = at + header.size();
    // The header must be followed by a line feed or a space, so "structure node" does not match
    // "structure nodes".
    if (after >= lower.size() || (lower[after] != u'\n' && lower[after] != u' ')) continue;
    const size_t end = lower.find(u"endstructure", after);
    // Without a closing EndStructure, no fields are returned.
    if (end == Str::npos) break;
    const StrView body = StrView(text).substr(after, end - after);
    size_t start = 0;
    while (start < body.size()) {
      // Fields end at ":" or a line feed, since several may share one line.
      size_t stop = body.find_first_of(u":\n", start);
      if (stop == StrView::npos) stop = body.size();
      Str field = TrimBlanks(body.substr(start, stop - start));
      for (StrView keyword : {StrView(u"list "), StrView(u"array "), StrView(u"map ")})
        if (StartsWithNoCase(field, keyword)) field = TrimBlanks(DropLeft(field, int64_t(keyword.size())));
      // For example, "  List *next.Node()" loses "List " and "*", then is cut at ".", giving
      // "next".
      if (!field.empty() && field[0] == u'*') field.erase(0, 1);
      const size_t cut = field.find_first_of(u".[($ ");
      if (!field.empty()) fields.push_back(field.substr(0, cut));
      start = stop + 1;
    }
    // Only the first structure that matches is read.
    break;
  }
  return fields;
}

// An unknown or hidden member reported by the class checks is one the
// compiler would not find: the structure the translation declares for the
// object's class has no field of the name as written. The random programs
// are full of such mistakes; none of the reports may name a field that is
// there.
TEST(Driver, ClassChecksAgreeWithTheGeneratedStructures) {
  // Counts the reports that met a structure, so the final check can show the comparison was not
  // empty.
  int compared = 0;
  for (uint32_t seed = 1; seed <= 800; ++seed) {
    SourceGrammar grammar(seed);
    const std::vector<std::string> lines = grammar.Source(16);
    TestRun run;
    std::vector<MemberUse> flagged;
    // The checks run inside the translation, at the point where the file is modelled, as the check
    // mode does.
    ModelledHook checks([&](int64_t level) {
      // As in the check mode: no checks where the class declarations drew a message.
      if (!run.platform.boxes.empty()) return;
      const std::vector<MemberUse> uses = FindMemberUses(run.ctx, u"Main.pb", level);
      for (const ClassCheckMessage& message : CheckMemberUses(run.ctx, uses)) {
        if (message.text.find(u"member \"") == Str::npos) continue;  // argument counts
        // A report is tied to a use by line and by column; the reported column is the use's column
        // plus one.
        for (const MemberUse& use : uses)
          if (use.line == message.line && use.column + 1 == message.column) flagged.push_back(use);
      }
    });
    Translate(run, lines, 1, &checks);
    for (const MemberUse& use : flagged) {
      const std::vector<Str> fields = StructureFields(run.ctx.SourceLines, use.className);
      // A class with no structure in the output gives nothing to compare.
      if (fields.empty()) continue;
      ++compared;
      Str name = use.name;
      // The structure fields are cut before "$", so a trailing "$" is dropped from the name as
      // written.
      if (!name.empty() && name.back() == u'$') name.pop_back();
      for (const Str& field : fields)
        EXPECT_FALSE(SameText(field, name)) << "seed " << seed << ", line " << use.line + 1 << ": "
                                            << ToUtf8(name) << " of " << ToUtf8(use.className);
    }
  }
  // Across 800 seeds, at least 40 reports must have been compared with a structure.
  EXPECT_GE(compared, 40);  // the comparison did take place
}

}  // namespace
}  // namespace qblx

