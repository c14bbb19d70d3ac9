/*
 * Checks that the project cache, which keeps a walked model of a top source and its include files
 * from one edit to the next, gives what a fresh walk of the current texts gives. Three tests drive
 * scripted edits. The first edits an in-memory top source, checks whether the include files' walk
 * was reused, and checks that the messages match a fresh translation. The second applies the
 * EditSteps sequence to disk and overlay documents and compares model descriptions and cursor
 * answers. The third replays the same steps through the server's protocol against a server started
 * anew at each step.
 */
#include "lsp/project.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/run_context.h"
#include "language/class_tree.h"
#include "language/cursor_analysis.h"
#include "lsp/resolve.h"
#include "lsp/server.h"
#include "platform/overlay_platform.h"
#include "preprocessor/check_mode.h"
#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx::lsp {
namespace {

// Everything of a model the server reads, as text: the classes with all
// their records, the procedures, object variables, constants, include files
// and lines, and the class tree drawn from them.
std::vector<std::string> Describe(const ViewerModel& model) {
  std::vector<std::string> out;
  // The tree rows come first, with their row numbers, so that a change in the tree's layout shows
  // even when the class entries agree.
  const TreeRows tree = FillClassTree(model, TreeOptions{true, true, false});
  for (const TreeRow& row : tree.rows)
    out.push_back("row " + ToUtf8(row.text) + " @" + std::to_string(row.RowNumber));
  for (const ClassEntry& entry : model.ctx.ClassEntries) {
    out.push_back("class " + ToUtf8(entry.Name + u" " + entry.Parent) + " " +
                  std::to_string(entry.Singleton));
    for (const MemberEntry& m : entry.AllMembers)
      out.push_back("  member " + ToUtf8(PackMember(m, 8)));
  }
  for (const ProcedureEntry& p : model.Procedures)
    out.push_back("procedure " + ToUtf8(p.Name + p.ReturnType + u"(" + p.Parameters + u")") + " @" +
                  std::to_string(p.LineRef));
  // The flags are joined as digits with no separator; both sides of every comparison use this same
  // format, so only equality matters.
  for (const ObjectVariable& v : model.ctx.ObjectVariables)
    out.push_back("var " + ToUtf8(v.VarName + u"." + v.ClassName) + " " +
                  std::to_string(v.LineIndex) + ":" + std::to_string(v.TokenIndex) + " " +
                  std::to_string(v.InRoutine) + std::to_string(v.IsGlobal) +
                  std::to_string(v.Depth) + ToUtf8(v.EnclosingClass));
  for (const ConstantEntry& c : model.ctx.SourceConstants)
    out.push_back("constant " + ToUtf8(c.Name + u"=" + c.Value));
  for (const SourceLine& line : model.ctx.SourceLines)
    out.push_back("line " + std::to_string(int(line.Kind)) + " " + ToUtf8(line.Text));
  for (const Str& file : model.ctx.IncludeFiles) out.push_back("include " + ToUtf8(file));
  return out;
}

// The viewer's model of the project's top source as a walk of its texts as
// they stand gives it. Every test here builds a fresh model through this
// one function.
bool ReadModel(ViewerModel& model, StrView top) {
  // A walk can end by throwing ProgramExit; that is turned into false so callers can compare it
  // with the cache's own complete flag.
  try {
    WalkSource(model, top, 0, -1, u"");
  } catch (const ProgramExit&) {
    return false;
  }
  return true;
}

// After each change of the top source or an include file, the cached model
// equals a fresh walk of the viewer's, whether it took the include files'
// model over or walked them again.
TEST(ProjectCache, ModelAfterEveryEditEqualsAFreshWalk) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "lib");
  // Only the include files are written to disk; the top source's text reaches the walk through the
  // overlay document set in the loop.
  folder.Write("lib/Shapes.pbi", Joined(ShapesLines()));
  folder.Write("lib/Extra.pbi", Joined(ExtraLines()));
  FakePlatform system;
  OverlayPlatform platform(system);
  ProjectCache cache;
  const Str top = folder.File("Main.pb");
  // The include file is named by its full path name, the form under which its unsaved text is
  // later set in the overlay.
  const Str shapes = system.FullPathName(folder.File("lib/Shapes.pbi"));

  std::vector<std::string> main = MainLines();
  // reused says whether this step's Get should take the include files' earlier walk over; errors
  // says whether the fresh translation yields any message.
  const struct {
    const char* what;
    std::function<void()> edit;
    bool reused;
    bool errors = false;
  } steps[] = {
      {"first walk", [] {}, false},
      {"a line of code", [&] { main[7] = "*shape\\Width = 2 : Global *g.Point"; }, true},
      {"an object variable inside a procedure",
       [&] { main[5] = "Protected *in.Shape : EndProcedure"; }, true},
      {"the constant of an include path", [&] { main[0] = "#Lib = \"nowhere/\""; }, false, true},
      {"the constant back", [&] { main[0] = "#Lib = \"lib/\""; }, false},
      {"an include statement one line lower",
       [&] { main.insert(main.begin(), "; moved"); }, false},
      {"code only again", [&] { main.back() = "*p.Point = 0"; }, true},
      {"an include file's unsaved text",
       [&] {
         std::vector<std::string> lines = ShapesLines();
         lines[13] = "  Public Radius.d, Angle.d";
         platform.SetDocument(shapes, "\xEF\xBB\xBF" + Joined(lines));
       },
       false},
      {"a misspelt member in the include file",
       [&] {
         std::vector<std::string> lines = ShapesLines();
         lines[5] = "    This\\Widht = w";
         platform.SetDocument(shapes, "\xEF\xBB\xBF" + Joined(lines));
       },
       false, true},
      {"a misspelt member in the top source, the include file's message kept",
       [&] { main.back() = "*shape\\Radiu = 4"; }, true, true},
      {"an unclosed block in the top source",
       [&] { main.push_back("If *shape"); }, true, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit();
    // The top source is set at every step, even when the edit left it unchanged, so each Get sees
    // the current text.
    platform.SetDocument(top, Joined(main));
    // reusedIncludeWalks is a counter, so a rise across this one Get shows that this Get reused
    // the include walk.
    const int reusedBefore = cache.reusedIncludeWalks();
    Project& project = cache.Get(platform, top, 0);
    EXPECT_EQ(cache.reusedIncludeWalks() > reusedBefore, step.reused);

    // The fresh model reads through the same overlay, so it sees every unsaved text the cache saw.
    ViewerModel fresh(platform);
    const bool complete = ReadModel(fresh, top);
    EXPECT_EQ(project.complete, complete);
    // Models are compared only when the walk finished; for a step such as the include path
    // pointing at "nowhere/", only the complete flags are compared.
    if (complete) {
      EXPECT_EQ(Describe(*project.model), Describe(fresh));
    }
    // The messages, whether the include files' part was taken over or not,
    // are those of the translation run afresh.
    const std::vector<TranslationMessage> messages = project.Messages();
    std::vector<std::string> got, want;
    for (const TranslationMessage& m : messages)
      got.push_back(ToUtf8(m.file + u":" + NumberText(m.line) + u":" + NumberText(m.column) +
                           u" " + m.text));
    for (const TranslationMessage& m : TranslateInMemory(platform, top))
      want.push_back(ToUtf8(m.file + u":" + NumberText(m.line) + u":" + NumberText(m.column) +
                            u" " + m.text));
    EXPECT_EQ(got, want);
    // The misspelt top-source member step keeps the include file's misspelling in the overlay, so
    // its messages come from both files while the include walk is still reused.
    EXPECT_EQ(!got.empty(), step.errors);
  }
}

// The files of a project as the editor and the disk hold them: a text per
// file on disk, and the unsaved text of each file open in the editor.
struct ProjectTexts {
  // Both maps are keyed by the path relative to the project folder, for example "lib/Shapes.pbi".
  std::map<std::string, std::vector<std::string>> disk;
  std::map<std::string, std::vector<std::string>> open;

  // The text the programs read: the editor's, else the disk's.
  const std::vector<std::string>& Current(const std::string& name) const {
    const auto it = open.find(name);
    // A name in neither map makes disk.at throw std::out_of_range.
    return it != open.end() ? it->second : disk.at(name);
  }
};

ProjectTexts FirstTexts() {
  ProjectTexts texts;
  const std::vector<std::string> main = {
      R"(#Lib = "lib/")",                            // 0
      R"(#Alt = "lib/")",                            // 1
      R"(IncludeFile #Lib + "Shapes.pbi")",          // 2
      R"(IncludePath "lib")",                        // 3
      R"(XIncludeFile "Extra.pbi")",                 // 4
      R"(Global *shape.Circle = NewObject.Circle(1, 2))",  // 5
      R"(Procedure Demo(n.l))",                      // 6
      R"(  Protected *in.Circle)",                   // 7
      R"(  *in\Radius = *shape\Width)",              // 8
      R"(EndProcedure)",                             // 9
      R"(*shape\Radius = 3)",                        // 10
      R"(*p.Point = NewObject.Point())",             // 11
      R"(*p\X = 1)",                                 // 12
      R"(*d.Deep = 0 : *d\Level = 2)",               // 13
      R"(*m.More = 0 : *m\Extra = 1)",               // 14
      R"(With *shape)",                              // 15
      R"(  \Width = 1)",                             // 16
      R"(EndWith)",                                  // 17
      R"(#DeepDir = "v1/")",                         // 18
      R"(Class Local)",                              // 19
      R"(  Public Count.l)",                         // 20
      R"(EndClass)",                                 // 21
      R"(*l.Local = 0 : *l\Count = 1)",              // 22
  };
  texts.disk["Main.pb"] = main;
  // Main.pb starts both on disk and open in the editor, so a later step can close it and leave the
  // disk text in force.
  texts.open["Main.pb"] = main;
  texts.disk["lib/Shapes.pbi"] = {
      "; Shapes",        "Class Shape",          "  Public Width.d",   "  Protect Hidden.l",
      "  Public Method Init(w.d, h.d)",          "  EndMethod",        "EndClass",
      "Class Circle Extends Shape",              "  Public Radius.d",  "  Public Method Area()",
      "  EndMethod",     "EndClass"};
  // This second Shapes.pbi is reached only after #Lib is changed from "lib/" to "alt/", which
  // switches the include at index 2 to it.
  texts.disk["alt/Shapes.pbi"] = {
      "Class Shape",     "  Public Height.d",    "EndClass",           "Class Circle Extends Shape",
      "  Public Method Init(r.d)",               "  EndMethod",        "  Public Diameter.d",
      "EndClass"};
  // The include path of Deep.pbi comes from #DeepDir, which Main.pb defines; changing "v1/" to
  // "v2/" there swaps lib/v1/Deep.pbi for lib/v2/Deep.pbi.
  texts.disk["lib/Extra.pbi"] = {R"(XIncludeFile #DeepDir + "Deep.pbi")", "Class Point", "  Public X.l",
                                 "  Public Y.l", "EndClass", "Procedure.l Helper(a.l)",
                                 "EndProcedure"};
  texts.disk["lib/v1/Deep.pbi"] = {"Class Deep", "  Public Level.l", "EndClass"};
  texts.disk["lib/v2/Deep.pbi"] = {"Class Deep", "  Public Depth.l", "  Public Width.l", "EndClass"};
  texts.disk["lib/More.pbi"] = {"Class More", "  Public Extra.l", "EndClass"};
  return texts;
}

// Replaces `from` by `to` in line `line` of `lines`; both of one length
// unless `anyLength`.
void Edit(std::vector<std::string>& lines, size_t line, const std::string& from,
          const std::string& to, bool anyLength = false) {
  std::string& text = lines.at(line);
  const size_t at = text.find(from);
  // On failure, ASSERT only returns from this function; ForEachEdit checks HasFatalFailure right
  // after the edit and stops the run.
  ASSERT_NE(at, std::string::npos) << text << " has no " << from;
  // Equal lengths keep a disk file's size unchanged; "Radius" to "Radial" are both six characters,
  // so only the content tells the edit apart.
  ASSERT_TRUE(anyLength || from.size() == to.size()) << from << " -> " << to;
  text.replace(at, from.size(), to);
}

// The kinds of change an editor and the disk make, in the order applied.
// After each, what a cache holds must be what a walk of the texts as they
// now stand gives.
struct EditStep {
  const char* what;
  std::function<void(ProjectTexts&)> edit;
};

std::vector<EditStep> EditSteps() {
  // A copy of the first texts that undo steps restore exactly; it is static, so it is built once
  // for all calls.
  static const ProjectTexts first = FirstTexts();
  // Each step edits the texts left by the step before it, so the order of steps matters.
  return {
      {"first walk", [](ProjectTexts&) {}},
      {"a member of an open include renamed, same length",
       [](ProjectTexts& t) {
         // The editor's copy starts as the disk text, as when a file is opened, and then index 8,
         // "  Public Radius.d", is edited.
         t.open["lib/Shapes.pbi"] = t.disk["lib/Shapes.pbi"];
         Edit(t.open["lib/Shapes.pbi"], 8, "Radius", "Radial");
       }},
      {"two letters of a class name swapped in the top source",
       [](ProjectTexts& t) { Edit(t.open["Main.pb"], 5, "Circle =", "Cirlce ="); }},
      {"the swap undone", [](ProjectTexts& t) { t.open["Main.pb"] = first.open.at("Main.pb"); }},
      {"Global turned into Define, same length",
       [](ProjectTexts& t) { Edit(t.open["Main.pb"], 5, "Global", "Define"); }},
      {"undo to the first text",
       [](ProjectTexts& t) { t.open["Main.pb"] = first.open.at("Main.pb"); }},
      {"an include on disk changed to the same size",
       [](ProjectTexts& t) { Edit(t.disk["lib/Extra.pbi"], 2, "X.l", "Z.l"); }},
      {"a nested include on disk changed to the same size",
       [](ProjectTexts& t) { Edit(t.disk["lib/v1/Deep.pbi"], 1, "Level", "Lever"); }},
      {"two lines of an include on disk swapped",
       [](ProjectTexts& t) { std::swap(t.disk["lib/Extra.pbi"][2], t.disk["lib/Extra.pbi"][3]); }},
      {"the open include closed: its text on disk again",
       [](ProjectTexts& t) { t.open.erase("lib/Shapes.pbi"); }},
      {"the includes on disk back to their first text",
       [](ProjectTexts& t) {
         t.disk["lib/Extra.pbi"] = first.disk.at("lib/Extra.pbi");
         t.disk["lib/v1/Deep.pbi"] = first.disk.at("lib/v1/Deep.pbi");
       }},
      {"an include added",
       [](ProjectTexts& t) {
         // The insertion shifts every later line down by one; the next step restores the first
         // text, so later indices such as 20, 18, 0 and 2 again refer to FirstTexts' numbering.
         t.open["Main.pb"].insert(t.open["Main.pb"].begin() + 5, R"(XIncludeFile "More.pbi")");
       }},
      {"the include removed again",
       [](ProjectTexts& t) { t.open["Main.pb"] = first.open.at("Main.pb"); }},
      {"a member of the top source's own class renamed, same length",
       [](ProjectTexts& t) { Edit(t.open["Main.pb"], 20, "Count", "Cound"); }},
      {"a constant that an include file's include statement uses changed, same length",
       [](ProjectTexts& t) { Edit(t.open["Main.pb"], 18, "v1/", "v2/"); }},
      {"the constant of an include statement changed, same length",
       [](ProjectTexts& t) { Edit(t.open["Main.pb"], 0, "lib/", "alt/"); }},
      {"the include statement names another constant, same length",
       [](ProjectTexts& t) { Edit(t.open["Main.pb"], 2, "#Lib", "#Alt"); }},
      {"a constant's value changed in a comment declaration",
       [](ProjectTexts& t) {
         // The definition of #Alt at index 1 is replaced by this comment line.
         t.open["Main.pb"][1] = R"(; Constant = #Alt = alt/)";
       }},
      {"an include statement one line lower",
       [](ProjectTexts& t) {
         // The first text is restored before the insertion, so that only the one-line shift
         // differs from it.
         t.open["Main.pb"] = first.open.at("Main.pb");
         t.open["Main.pb"].insert(t.open["Main.pb"].begin(), "; moved");
       }},
      {"the top source closed: its text on disk", [](ProjectTexts& t) { t.open.erase("Main.pb"); }},
      {"the top source on disk changed to the same size",
       [](ProjectTexts& t) { Edit(t.disk["Main.pb"], 5, "Circle =", "Shape  ="); }},
  };
}

// Writes the disk texts that differ from `before`. A file that existed keeps
// its modification time, as on a file system whose times are coarse.
void WriteDisk(const TempFolder& folder, const ProjectTexts& before, const ProjectTexts& now) {
  // Files whose lines are equal to those in `before` are left untouched, so their modification
  // times never change.
  for (const auto& [name, lines] : now.disk) {
    const auto old = before.disk.find(name);
    if (old != before.disk.end() && old->second == lines) continue;
    const std::filesystem::path path = folder.path() / name;
    std::filesystem::create_directories(path.parent_path());
    // Restoring an existing file's old time after the write leaves only its content changed, since
    // same-size edits also keep the size, so a cache cannot detect the change from size and time
    // alone.
    const bool existed = std::filesystem::exists(path);
    const auto time = existed ? std::filesystem::last_write_time(path)
                              : std::filesystem::file_time_type();
    folder.Write(name, Joined(lines));
    if (existed) std::filesystem::last_write_time(path, time);
  }
}

// The places of the top source where an editor asks for completion: behind
// each backslash and behind the class name after "NewObject.".
std::vector<std::pair<size_t, size_t>> CompletionPlaces(const std::vector<std::string>& lines) {
  // Each place is a zero-based line and the column just past the character; in "*p\X = 1" the
  // backslash is at index 2, so the place is column 3.
  std::vector<std::pair<size_t, size_t>> places;
  for (size_t line = 0; line < lines.size(); ++line) {
    const std::string& text = lines[line];
    for (size_t column = 1; column <= text.size(); ++column)
      if (text[column - 1] == '\\') places.emplace_back(line, column);
    for (size_t at = text.find("NewObject."); at != std::string::npos;
         at = text.find("NewObject.", at + 1)) {
      // The 10 is the length of "NewObject."; in "Global *shape.Circle = NewObject.Circle(1, 2)",
      // at is 23 and end moves from 33 past "Circle" to 39, the "(".
      size_t end = at + 10;
      while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
      places.emplace_back(line, end);
    }
  }
  return places;
}

// Everything the cursor analysis and the member list give at each place.
std::vector<std::string> Answers(ViewerModel& model, const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& [line, column] : CompletionPlaces(lines)) {
    CollectingIde ide;
    // The position is passed as text of a one-based line and column, hence the +1 on both
    // zero-based values.
    const CursorAnalysis result = AnalyseCursor(
        model, ide, NumberText(int64_t(line) + 1) + u"x" + NumberText(int64_t(column) + 1));
    // The target class, the three flags, the inserted text, the messages and the member list rows
    // all go into one string, so any difference between cached and fresh models shows.
    std::string answer = std::to_string(line) + ":" + std::to_string(column) + " " +
                         ToUtf8(result.TargetClass) + std::to_string(result.ShowNonPublic) +
                         std::to_string(result.AccessReported) + std::to_string(result.endProgram) +
                         " " + ToUtf8(ide.inserted);
    for (const Str& message : ide.messages) answer += " " + ToUtf8(message);
    for (const TreeRow& row : FillMemberList(model, result.TargetClass, result.ShowNonPublic).rows)
      answer += " / " + ToUtf8(row.text);
    out.push_back(answer);
  }
  return out;
}

// Makes the edit steps one after the other, each written to the disk of
// `folder`; `check` sees the texts before and after each step.
template <class Check>
void ForEachEdit(const TempFolder& folder, Check check) {
  // before stays empty for the first step, so WriteDisk then writes every file; texts is filled
  // from FirstTexts only once.
  ProjectTexts texts, before;
  for (const EditStep& step : EditSteps()) {
    SCOPED_TRACE(step.what);
    if (texts.disk.empty()) texts = FirstTexts();
    step.edit(texts);
    // A failed Edit assertion stops the run, rather than writing and checking a half-applied step.
    if (testing::Test::HasFatalFailure()) return;
    WriteDisk(folder, before, texts);
    check(before, texts);
    if (testing::Test::HasFatalFailure()) return;
    // before is updated only after the check, so each check sees exactly one step's change.
    before = texts;
  }
}

TEST(ProjectCache, EveryKindOfEditGivesWhatAFreshWalkGives) {
  TempFolder folder;
  FakePlatform system;
  OverlayPlatform platform(system);
  ProjectCache cache;
  const Str top = folder.File("Main.pb");
  std::vector<std::string> previous;
  ForEachEdit(folder, [&](const ProjectTexts& before, const ProjectTexts& texts) {
    // The overlay mirrors the editor: closed files are removed, so their disk text is read again,
    // and every open file is set anew at each step.
    for (const auto& [name, lines] : before.open)
      if (!texts.open.count(name)) platform.RemoveDocument(system.FullPathName(folder.File(name)));
    for (const auto& [name, lines] : texts.open)
      platform.SetDocument(system.FullPathName(folder.File(name)), "\xEF\xBB\xBF" + Joined(lines));

    Project& project = cache.Get(platform, top, 0);
    const std::vector<std::string> cachedAnswers =
        Answers(*project.model, texts.Current("Main.pb"));
    const std::vector<std::string> cached = Describe(*project.model);

    ViewerModel fresh(platform);
    platform.SetCurrentFolder(folder.File(""));
    const bool complete = ReadModel(fresh, top);
    // A fatal failure here returns from the lambda only; ForEachEdit then sees it and ends the
    // loop.
    ASSERT_TRUE(complete);
    EXPECT_TRUE(project.complete);
    EXPECT_EQ(cached, Describe(fresh));
    EXPECT_EQ(cachedAnswers, Answers(fresh, texts.Current("Main.pb")));
    // This guards the test itself: every step must change the model, or a cache that ignored that
    // kind of edit could pass by matching an unchanged model.
    EXPECT_NE(cached, previous) << "the edit changes nothing in the model";
    previous = cached;
    // The cache's file list must be the top source followed by the fresh walk's include files, in
    // the same order.
    std::vector<Str> files{top};
    files.insert(files.end(), fresh.ctx.IncludeFiles.begin(), fresh.ctx.IncludeFiles.end());
    EXPECT_EQ(project.files, files);
  });
}

// The same edits through the server's protocol: after each, a server that
// saw every earlier text answers as a new server that sees only the texts
// as they stand (completion, hover, definition, document symbols).
class ProtocolRun {
 public:
  ProtocolRun(Platform& platform, const TempFolder& folder)
      : server_(platform), folder_(folder) {
    // initialize is sent once, at construction, before any document notification.
    Send("initialize", json{{"processId", nullptr}, {"capabilities", json::object()}});
  }

  // Requests all carry id 1; the first outgoing message that has an id is the reply, returned as
  // its result, or whole when it has none; id-less messages are skipped, and null means no reply.
  json Send(const std::string& method, const json& params) {
    std::vector<std::string> out;
    server_.Receive(json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", params}}.dump(),
                    out);
    for (const std::string& message : out) {
      const json parsed = json::parse(message);
      if (parsed.contains("id")) return parsed.contains("result") ? parsed["result"] : parsed;
    }
    return nullptr;
  }
  // Whatever the server sends back for a notification is dropped.
  void Notify(const std::string& method, const json& params) {
    std::vector<std::string> out;
    server_.Receive(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump(), out);
  }
  std::string Uri(const std::string& name) const { return FileUri(ToUtf8(folder_.File(name))); }

  // Tells the server what changed in the editor between `before` and `now`.
  void Follow(const ProjectTexts& before, const ProjectTexts& now) {
    for (const auto& [name, lines] : before.open)
      if (!now.open.count(name))
        Notify("textDocument/didClose", json{{"textDocument", {{"uri", Uri(name)}}}});
    for (const auto& [name, lines] : now.open) {
      const auto old = before.open.find(name);
      if (old == before.open.end())
        Notify("textDocument/didOpen",
               json{{"textDocument",
                     {{"uri", Uri(name)}, {"languageId", "purebasic"}, {"version", 1},
                      {"text", Joined(lines)}}}});
      else if (old->second != lines)
        Notify("textDocument/didChange",
               json{{"textDocument", {{"uri", Uri(name)}, {"version", ++version_}}},
                    {"contentChanges", json::array({json{{"text", Joined(lines)}}})}});
    }
  }

  std::vector<std::string> Answers(const ProjectTexts& texts) {
    std::vector<std::string> out;
    const std::string main = Uri("Main.pb");
    const auto at = [&](const std::string& method, size_t line, size_t character) {
      return Send(method, json{{"textDocument", {{"uri", main}}},
                               {"position", {{"line", line}, {"character", character}}}});
    };
    const std::vector<std::string>& lines = texts.Current("Main.pb");
    for (const auto& [line, column] : CompletionPlaces(lines))
      out.push_back("completion " + std::to_string(line) + ":" + std::to_string(column) + " " +
                    at("textDocument/completion", line, column).dump());
    // Hover and definition on each word behind a backslash or a dot: the
    // members and classes, declared in the include files.
    for (size_t line = 0; line < lines.size(); ++line) {
      // column starts at 1 so that column - 1 is a valid index; the request goes to column + 1,
      // inside the word just after its first letter.
      for (size_t column = 1; column < lines[line].size(); ++column) {
        if (!std::isalpha(static_cast<unsigned char>(lines[line][column])) ||
            (lines[line][column - 1] != '\\' && lines[line][column - 1] != '.'))
          continue;
        const std::string place = std::to_string(line) + ":" + std::to_string(column) + " ";
        out.push_back("hover " + place + at("textDocument/hover", line, column + 1).dump());
        out.push_back("definition " + place + at("textDocument/definition", line, column + 1).dump());
      }
    }
    // These four files are asked for at every step, whether or not the current texts include them;
    // lib/v1/Deep.pbi, for example, is not reached once #DeepDir becomes "v2/".
    for (const std::string name : {"Main.pb", "lib/Shapes.pbi", "lib/Extra.pbi", "lib/v1/Deep.pbi"})
      out.push_back("symbols " + name + " " +
                    Send("textDocument/documentSymbol", json{{"textDocument", {{"uri", Uri(name)}}}})
                        .dump());
    return out;
  }

 private:
  Server server_;
  // Only a reference is held, so the TempFolder must outlive this run; both tests declare it
  // first.
  const TempFolder& folder_;
  int version_ = 1;
};

TEST(ProjectCache, ServerAnswersAfterEveryKindOfEditAsANewServerDoes) {
  TempFolder folder;
  FakePlatform platform;
  // This server is kept across all steps and learns of each edit only as a change from the step
  // before.
  ProtocolRun kept(platform, folder);
  std::vector<std::string> previous;
  ForEachEdit(folder, [&](const ProjectTexts& before, const ProjectTexts& texts) {
    kept.Follow(before, texts);

    // A new server per step, told of every open file as newly opened, is the reference that the
    // kept server's answers must equal.
    ProtocolRun fresh(platform, folder);
    fresh.Follow(ProjectTexts{}, texts);
    const std::vector<std::string> answers = kept.Answers(texts);
    EXPECT_EQ(answers, fresh.Answers(texts));
    // As in the cache test, a step that changes no answer would make the comparison prove nothing.
    EXPECT_NE(answers, previous) << "the edit changes no answer";
    previous = answers;
  });
}

}  // namespace
}  // namespace qblx::lsp
