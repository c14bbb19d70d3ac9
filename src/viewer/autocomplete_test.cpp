#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/test_util.h"
#include "support/viewer_print.h"
#include "viewer/viewer_model.h"

namespace qblx {
namespace {

// Line numbers below count from 1, as the editor's cursor does.
const std::vector<std::string> kSource = {
    R"(Class Base)",
    R"(  Private secret.i)",
    R"(  Protect guarded.i)",
    R"(  Public value.i)",
    R"(  Public Method Init())",
    R"(  EndMethod)",
    R"(EndClass)",
    R"(Class Node)",
    R"(  Public label.s)",
    R"(  Public Method Walk())",
    R"(    Parent\)",
    R"(  EndMethod)",
    R"(EndClass)",
    R"(Class Shape Extends Base)",
    R"(  Public *child.Node)",
    R"(  Protect *hidden.Node)",
    R"(  Private own.i)",
    R"(  Public Method Init(w.d, h.d))",
    R"(    This\)",
    R"(    *this\)",
    R"(    Parent\)",
    R"(  EndMethod)",
    R"(EndClass)",
    R"(Global *glob.shape)",
    R"(Define *shape.Shape)",
    R"(*shape\)",
    R"(*shape\child\)",
    R"(*shape\hidden\)",
    R"(With *shape)",
    R"(  \child\)",
    R"(EndWith)",
    R"(shape\)",
    R"(Procedure Other())",
    R"(  Protected *local.Shape)",
    R"(EndProcedure)",
    R"(Procedure Current())",
    R"(  *local\)",
    R"(  *glob\)",
    R"(EndProcedure)",
    R"(x = NewObject.Shape)",
    R"(x = NewObject.Base)",
    R"(x = NewObject.Node)",
    R"(x = NewObject.Nope)",
    R"(; *shape\)",
    R"(s$ = "*shape\")"};

std::string Line(size_t number) { return kSource.at(number - 1); }

// The cursor at the end of a line.
std::string AtEnd(size_t number) {
  return std::to_string(number) + "x" + std::to_string(Line(number).size() + 1);
}

// The print mode with the cursor given, or without one for an empty text.
ViewerPrint Print(const std::string& cursor) {
  std::vector<std::string> args;
  if (!cursor.empty()) args = {"--cursor", cursor};
  return RunViewerPrint({{"m.pb", JoinLines(kSource)}}, args);
}

const std::string kClassTree = "ROW\t0\t-2\tclass\tClass:~Base\n";

const std::string kShapeNonPublic = JoinLines({
    "ROW\t0\t-1\tclass\tAutocomplete - Class: Shape",
    "ROW\t1\t-1\tgroup\tAttributes",
    "ROW\t2\t0\tattribute\tguarded~(.i)~(Protect)",
    "ROW\t2\t0\tattribute\tvalue~(.i)~(Public)",
    "ROW\t2\t0\tattribute\tchild~(.Node)~(Public)",
    "ROW\t2\t0\tattribute\thidden~(.Node)~(Protect)",
    "ROW\t2\t0\tattribute\town~(.i)~(Private)",
    "ROW\t1\t-1\tgroup\tMethods",
    "ROW\t2\t0\tmethod\tInit(w.d, h.d)~(Public)",
    "SELECT\t2",
});

std::string ShapePublic(const std::string& name) {
  return JoinLines({
      "ROW\t0\t-1\tclass\tAutocomplete - Class: " + name,
      "ROW\t1\t-1\tgroup\tAttributes",
      "ROW\t2\t0\tattribute\tvalue~(.i)~(Public)",
      "ROW\t2\t0\tattribute\tchild~(.Node)~(Public)",
      "ROW\t1\t-1\tgroup\tMethods",
      "ROW\t2\t0\tmethod\tInit(w.d, h.d)~(Public)",
      "SELECT\t2",
  });
}

const std::string kNode = JoinLines({
    "ROW\t0\t-1\tclass\tAutocomplete - Class: Node",
    "ROW\t1\t-1\tgroup\tAttributes",
    "ROW\t2\t0\tattribute\tlabel~(.s)~(Public)",
    "ROW\t1\t-1\tgroup\tMethods",
    "ROW\t2\t0\tmethod\tWalk()~(Public)",
    "SELECT\t2",
});

const std::string kMessage = "MESSAGE\t>>>>>>>> Quorbelix - Lumenscopia - AutoComplete: ";

// An IDE that records what the analysis tells it.
struct RecordingIde : IdeLink {
  std::vector<Str> log, inserted;
  bool hasLog = true;
  bool AppendLogLine(StrView line) override {
    if (hasLog) log.emplace_back(line);
    return hasLog;
  }
  void InsertIntoEditor(StrView text) override { inserted.emplace_back(text); }
};

TEST(AnalyseCursor, WhatEachCursorLeadsTo) {
  struct Case {
    std::string cursor;
    std::string expected;  // the whole output; kClassTree: the class tree
  } cases[] = {
      // Pointer variable: public members only.
      {AtEnd(26), ShapePublic("Shape")},
      // This and *this inside a method of the class: every member but the
      // base's private ones.
      {AtEnd(19), kShapeNonPublic},
      {AtEnd(20), kShapeNonPublic},
      // Parent inside a class extending Base: all of Base's members.
      {AtEnd(21), JoinLines({
                      "ROW\t0\t-1\tclass\tAutocomplete - Class: Base",
                      "ROW\t1\t-1\tgroup\tAttributes",
                      "ROW\t2\t0\tattribute\tsecret~(.i)~(Private)",
                      "ROW\t2\t0\tattribute\tguarded~(.i)~(Protect)",
                      "ROW\t2\t0\tattribute\tvalue~(.i)~(Public)",
                      "ROW\t1\t-1\tgroup\tMethods",
                      "ROW\t2\t0\tmethod\tInit()~(Public)",
                      "SELECT\t2",
                  })},
      {AtEnd(11), kMessage + "Class \"Node\" has no extends class!\n"},
      // A typed attribute leads on to its class; a protected one outside
      // the class is reported.
      {AtEnd(27), kNode},
      {AtEnd(28), kMessage + "Object \"*shape\\hidden\" not found! Maybe private or protected?\n"},
      // Inside a With block: the With expression followed by the typed parts.
      {AtEnd(30), kNode},
      // A Global declared with the class name in other letter case, used in a
      // procedure; a variable of another procedure is not found.
      {AtEnd(38), ShapePublic("shape")},
      {AtEnd(37), kClassTree},
      // Behind a name without "*", in a comment, in a string: the class tree.
      {AtEnd(32), kClassTree},
      {AtEnd(44), kClassTree},
      {"45x13", kClassTree},
      // NewObject: the Init parameters, or why there are none.
      {AtEnd(40), "INSERT\t(w.d, h.d)\n"},
      {AtEnd(41), kMessage + "Init() of Class \"Base\" has no parameters!\n"},
      {AtEnd(42), kMessage + "Class \"Node\" has no Init() method! Maybe private or protected?\n"},
      {AtEnd(43), kMessage + "Class \"Nope\" doesn't exist!\n"},
      // No cursor.
      {"", kClassTree},
  };
  for (const Case& c : cases) {
    const ViewerPrint run = Print(c.cursor);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    if (c.expected == kClassTree)
      EXPECT_EQ(run.out.substr(0, kClassTree.size()), kClassTree) << "cursor " << c.cursor;
    else
      EXPECT_EQ(run.out, c.expected) << "cursor " << c.cursor;
  }
}

TEST(AnalyseCursor, ReadsTheIdesCursorVariableAndEndsOnlyInTheNewObjectCase) {
  TempFolder folder;
  folder.Write("m.pb", JoinLines(kSource));
  struct Case {
    std::string cursor;
    bool endProgram;
    bool accessReported;
    std::string target;
  } cases[] = {
      {AtEnd(26), false, false, "Shape"},
      {AtEnd(28), false, true, ""},
      {AtEnd(40), true, false, ""},
      {AtEnd(43), true, false, ""},
      // Cursors that point nowhere useful (the print mode refuses them, the
      // window shows the class tree).
      {"", false, false, ""},
      {"0x0", false, false, ""},
      {"1x0", false, false, ""},
      {"-3x-3", false, false, ""},
      {"26", false, false, ""},
      {"26x", false, false, ""},  // no column: the first token is the cursor's
      {"999x1", false, false, ""},
      {"99999999999999999999x99999999999999999999", false, false, ""},
      {"garbage", false, false, ""},
      {"26x8x9", false, false, "Shape"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.environment[u"PB_TOOL_Cursor"] = U(c.cursor);
    ViewerModel model(platform);
    WalkSource(model, folder.File("m.pb"), 0, -1, u"");
    RecordingIde ide;
    ide.hasLog = false;  // a lost message changes nothing
    const CursorAnalysis result = AnalyseCursor(model, ide);
    EXPECT_EQ(result.endProgram, c.endProgram) << c.cursor;
    EXPECT_EQ(result.AccessReported, c.accessReported) << c.cursor;
    EXPECT_EQ(result.TargetClass, U(c.target)) << c.cursor;
  }
}

// Everything one viewer run shows for a cursor, as text.
std::string Outcome(const TempFolder& folder, bool skipLines, const std::string& cursor) {
  FakePlatform platform;
  KeepCurrentFolder keep;
  platform.SetCurrentFolder(folder.File(""));
  ViewerModel model(platform);
  model.ctx.skipIrrelevantLines = skipLines;
  WalkSource(model, folder.File("m.pb"), 0, -1, u"");
  RecordingIde ide;
  const CursorAnalysis result = AnalyseCursor(model, ide, U(cursor));
  std::string out = ToUtf8(result.TargetClass) + "|" + std::to_string(result.ShowNonPublic) +
                    std::to_string(result.AccessReported) + std::to_string(result.endProgram);
  for (const Str& line : ide.log) out += "\n" + ToUtf8(line);
  for (const Str& text : ide.inserted) out += "\n" + ToUtf8(text);
  const TreeRows rows = result.TargetClass.empty()
                            ? FillClassTree(model, TreeOptions{true, true, false})
                            : FillMemberList(model, result.TargetClass, result.ShowNonPublic);
  for (const TreeRow& row : rows.rows)
    out += "\n" + std::to_string(row.level) + " " + std::to_string(row.RowNumber) + " " +
           ToUtf8(row.text);
  return out;
}

TEST(AnalyseCursor, SkippingLinesThatCannotMatterChangesNothing) {
  TempFolder folder;
  std::vector<std::string> lines = {R"(XIncludeFile "inc.pbi")"};
  lines.insert(lines.end(), kSource.begin(), kSource.end());
  for (const char* line : {"Define *q.Shape = _", "  NewObject.Shape(1, 2)", R"(*q\)",
                           R"(*e\s\child\)", "Procedure.i Last(a, _", "  b)", "EndProcedure"})
    lines.push_back(line);
  folder.Write("m.pb", JoinLines(lines));
  folder.Write("inc.pbi", JoinLines({"Class Extra", "  Public *s.Shape", "EndClass",
                                     "Global *e.Extra", "Procedure Inc()", "EndProcedure"}));
  for (size_t line = 1; line <= lines.size(); ++line) {
    for (size_t column : {size_t(1), size_t(4), lines[line - 1].size() + 1}) {
      const std::string cursor = std::to_string(line) + "x" + std::to_string(column);
      EXPECT_EQ(Outcome(folder, true, cursor), Outcome(folder, false, cursor)) << cursor;
    }
  }
}

TEST(FillMemberList, UnknownClassIsTheHeaderAloneAndKeepsArrayOfOne) {
  FakePlatform platform;
  ViewerModel model(platform);
  ClassEntry entry;
  entry.Name = u"C";
  MemberEntry member;
  member.Kind = u"Attribute";
  member.Name = u"one";
  member.Owner = u"C";
  member.TypeText = u"[1]";
  entry.AllMembers.push_back(member);
  entry.Members = entry.AllMembers;
  model.ctx.ClassEntries.push_back(entry);
  const TreeRows unknown = FillMemberList(model, u"Missing", true);
  ASSERT_EQ(unknown.rows.size(), 1u);
  EXPECT_EQ(unknown.selected, 0);
  EXPECT_TRUE(unknown.memberList);
  const TreeRows list = FillMemberList(model, u"c", false);
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.rows[2].text, u"one[]\u00A0([1])\u00A0(Public)");
  const TreeRows tree = FillClassTree(model, TreeOptions{});
  EXPECT_EQ(tree.rows.back().text, u"one\u00A0(Public)");  // the class tree drops "[1]"
  EXPECT_EQ(tree.selected, -1);
  EXPECT_FALSE(tree.memberList);
}

TEST(ShowIdeMessage, PrefixesTheLineAndTellsWhetherItWasPlaced) {
  RecordingIde ide;
  EXPECT_TRUE(ShowIdeMessage(ide, u"text"));
  EXPECT_EQ(ide.log.at(0), u">>>>>>>> text");
  ide.hasLog = false;
  EXPECT_FALSE(ShowIdeMessage(ide, u"text"));
}

}  // namespace
}  // namespace qblx
