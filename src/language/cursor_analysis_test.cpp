#include <gtest/gtest.h>

#include "language/class_tree.h"
#include "language/cursor_analysis.h"
#include "language/viewer_model.h"
#include "support/fake_platform.h"
#include "support/test_util.h"
#include "support/viewer_print.h"

namespace qblx {
namespace {

// Reads `file` and its include files into the model the way the viewer does
// before it analyses the cursor. Every test here builds its model through
// this one function.
void ReadModel(ViewerModel& model, StrView file) { WalkSource(model, file, 0, -1, u""); }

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

// One viewer run on m.pb of `folder` up to the cursor analysis.
struct CursorRun {
  CursorRun(const TempFolder& folder, bool skipLines, const std::string& cursor)
      : model(platform) {
    platform.SetCurrentFolder(folder.File(""));
    model.ctx.skipIrrelevantLines = skipLines;
    ReadModel(model, folder.File("m.pb"));
    result = AnalyseCursor(model, ide, U(cursor));
  }
  FakePlatform platform;
  KeepCurrentFolder keep;
  ViewerModel model;
  RecordingIde ide;
  CursorAnalysis result;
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
      {AtEnd(37), kMessage + "Object \"*local\" not found! Maybe private or protected?\n"},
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
    ReadModel(model, folder.File("m.pb"));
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
  const CursorRun run(folder, skipLines, cursor);
  const CursorAnalysis& result = run.result;
  const RecordingIde& ide = run.ide;
  const ViewerModel& model = run.model;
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

// The classes every case of the table below can use, from an include file.
const std::vector<std::string> kClassesInclude = {
    R"(Class Node)",
    R"(  Public label.s)",
    R"(  Public Method Walk())",
    R"(  EndMethod)",
    R"(EndClass)",
    R"(Class Shape)",
    R"(  Public value.i)",
    R"(  Public *child.Node)",
    R"(  Protect *hidden.Node)",
    R"(  Private own.i)",
    R"(  Public Method Init(w.d, h.d))",
    R"(  EndMethod)",
    R"(EndClass)",
    R"(Class Plain)",
    R"(  Public Method Init())",
    R"(  EndMethod)",
    R"(EndClass)",
};

// The lines every case's source starts with.
const std::vector<std::string> kCasePrelude = {
    R"(XIncludeFile "classes.pbi")",
    R"(Define *shape.Shape, *n.Node)",
};

// What one analysis leads to, in a few words: "list K" (the member list of
// class K, "all" when it shows non-public members too), "insert T" (pasted
// into the editor), "tell T" (a line in the IDE's log), "reported" and "end"
// for the two flags; "" when nothing is found and nothing said (the class
// tree, or nothing when the watcher started the viewer).
std::string Answer(const CursorAnalysis& result, const RecordingIde& ide) {
  std::vector<std::string> parts;
  if (!result.TargetClass.empty())
    parts.push_back("list " + ToUtf8(result.TargetClass) + (result.ShowNonPublic ? " all" : ""));
  if (result.AccessReported) parts.push_back("reported");
  if (result.endProgram) parts.push_back("end");
  const std::string prefix = ">>>>>>>> Quorbelix - Lumenscopia - AutoComplete: ";
  for (const Str& line : ide.log) {
    const std::string text = ToUtf8(line);
    parts.push_back("tell " + (text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text));
  }
  for (const Str& text : ide.inserted) parts.push_back("insert " + ToUtf8(text));
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : " | ") + part;
  return out;
}

// The cursor stands where "|" is written in the case's lines: after the
// prelude, as the IDE's "LINExCOLUMN", both from 1 (a tab is one column).
struct CursorSource {
  std::vector<std::string> lines;
  std::string cursor;
};

CursorSource PlaceCursor(const std::vector<std::string>& caseLines) {
  CursorSource source{kCasePrelude, ""};
  for (std::string line : caseLines) {
    const size_t bar = line.find('|');
    if (bar != std::string::npos) {
      line.erase(bar, 1);
      source.cursor =
          std::to_string(source.lines.size() + 1) + "x" + std::to_string(bar + 1);
    }
    source.lines.push_back(line);
  }
  return source;
}

// Each position is one the user reaches in ordinary code. The expected
// answers follow the rules of the cursor analysis: the walk state (current
// class, body, one With expression, whether the cursor is on the With line)
// at the cursor token, the expression walked back from it, and the lookups
// of its parts.
TEST(AnalyseCursor, PositionsOfEverydayCode) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string expected;
  } cases[] = {
      // Behind "\" inside a call or parentheses: the walk back stops at the
      // first pointer word outside parentheses.
      {"argument of a call", {R"(Debug Len(*shape\|)"}, "list Shape"},
      {"second argument, a typed member",
       {R"(x = Max(1, *shape\child\|)"}, "list Node"},
      {"after an earlier call on the line",
       {R"(Foo(*shape\child\Walk(), *shape\|)"}, "list Shape"},
      {"a pointer word inside the index does not stop the walk",
       {R"(Dim *arr.Shape(4))", R"(x = *arr(*n)\|)"}, "list Shape"},
      {"With: the walk back stops at a call's unclosed \"(\"",
       {R"(With *shape)", R"(  x = Len(\child\|)", R"(EndWith)"}, "list Node"},
      {"With: the innermost unclosed \"(\" of nested calls",
       {R"(With *shape)", R"(  x = Str(Len(Str(\|)", R"(EndWith)"}, "list Shape"},
      {"With: the walk back stops at Debug",
       {R"(With *shape)", R"(  Debug(\child\|)", R"(EndWith)"}, "list Node"},
      {"With: separators inside parentheses do not stop the walk",
       {R"(With *shape)", R"(  \child(a, b)\|)", R"(EndWith)"}, "list Node"},
      {"With: a blank outside parentheses stops it",
       {R"(With *shape)", R"(  Foo("x\y", \child\|)", R"(EndWith)"}, "list Node"},

      // On a line after a With block: the block's expression is gone.
      {"pointer after EndWith",
       {R"(With *shape)", R"(  \value = 1)", R"(EndWith)", R"(*shape\|)"}, "list Shape"},
      {"typed member after EndWith",
       {R"(With *shape)", R"(  \value = 1)", R"(EndWith)", R"(x = *shape\child\|)"}, "list Node"},
      {"a bare backslash after EndWith",
       {R"(With *shape)", R"(  \value = 1)", R"(endwith)", R"(y = \child\|)"}, ""},
      {"another variable after EndWith",
       {R"(With *shape)", R"(EndWith)", R"(*n\|)"}, "list Node"},
      {"a With block on one line",
       {R"(With *shape : \value = 1 : EndWith)", R"(Foo(*shape\child\|)"}, "list Node"},
      {"EndWith earlier on the cursor line",
       {R"(With *shape : EndWith : *shape\|)"}, "list Shape"},

      // Nested With blocks: one expression, the innermost With's, until the
      // first EndWith.
      {"inner With",
       {R"(With *shape)", R"(  With *n)", R"(    \|)"}, "list Node"},
      {"inner With relative to the outer",
       {R"(With *shape)", R"(  With \child)", R"(    \|)"}, ""},
      {"between the two EndWith",
       {R"(With *shape)", R"(  With *n)", R"(  EndWith)", R"(  \child\|)"}, ""},
      {"after both blocks, a typed member",
       {R"(With *shape)", R"(  With *n)", R"(  EndWith)", R"(EndWith)", R"(*shape\child\|)"},
       "list Node"},
      {"after both blocks, a bare backslash",
       {R"(With *shape)", R"(  With *n)", R"(  EndWith)", R"(EndWith)", R"(x = \|)"}, ""},

      // Behind ":" on a line: a new statement; on the With line it ends
      // the With line.
      {"With expression ends at \":\"", {R"(With *shape : \child\|)"}, "list Node"},
      {"bare backslash behind \":\" on the With line", {R"(With *shape : \|)"}, "list Shape"},
      {"on the With line itself", {R"(With *shape\|)"}, "list Shape"},
      {"on the With line, before its \":\"", {R"(With *shape\|child : x = 1)"}, "list Shape"},
      {"third statement of the With line",
       {R"(With *shape : x = 1 : Debug \child\|)"}, "list Node"},
      {"With as the second statement", {R"(x = 1 : With *shape : \child\|)"}, "list Node"},
      {"pointer behind \":\"", {R"(x = 1 : *shape\child\|)"}, "list Node"},
      {"another pointer inside a With block, an expression of its own",
       {R"(With *shape : *n\|)"}, "list Node"},
      {"\":\" inside the With line's comment",
       {R"(With *shape ; a : b)", R"(  \child\|)"}, "list Node"},

      // After line continuations: the statement joined into its first line,
      // the line numbers unchanged.
      {"variable declared over two lines",
       {R"(Define *q.Shape = _)", R"(  NewObject.Shape(1, 2))", R"(*q\|)"}, "list Shape"},
      {"variable on the continuation line",
       {R"(Define a = 1, _)", R"(  *z.Node)", R"(*z\|)"}, "list Node"},
      {"lines after a continued call",
       {R"(x = Foo(1, _)", R"(        2))", R"(*shape\child\|)"}, "list Node"},
      {"a With expression on the continuation line",
       {R"(With _)", R"(  *shape)", R"(  \child\|)", R"(EndWith)"}, "list Node"},
      {"cursor in the first line of a continued statement",
       {R"(Debug *shape\child\|label + _)", R"(  1)"}, "list Node"},
      {"procedure header over two lines",
       {R"(Procedure Go(a, _)", R"(  b))", R"(  Protected *loc.Shape)", R"(  *loc\|)",
        R"(EndProcedure)"},
       "list Shape"},

      // Backslashes and keywords inside strings and comments before the
      // cursor change nothing.
      {"path in a string before", {R"(s$ = "C:\dir\" : *shape\|)"}, "list Shape"},
      {"string before the expression", {R"(Debug "a\b" + *shape\child\|)"}, "list Node"},
      {"a lone backslash in a string", {R"(Debug "\" : *shape\|)"}, "list Shape"},
      {"comment line above", {R"(; *shape\child\)", R"(*shape\|)"}, "list Shape"},
      {"With in a comment opens no block", {R"(; With *shape)", R"(x = \child\|)"}, ""},
      {"EndWith in a comment closes none",
       {R"(With *shape)", R"(  ; EndWith)", R"(  \child\|)"}, "list Node"},
      {"EndWith in a string closes none",
       {R"(With *shape)", R"(  s$ = "EndWith\")", R"(  \child\|)"}, "list Node"},
      {"With: string with a backslash before the expression",
       {R"(With *shape)", R"(  s$ = "\" + \child\|)"}, "list Node"},
      {"Procedure in a string opens no body",
       {R"-(Debug "Procedure X()")-", R"(*shape\|)"}, "list Shape"},
      {"EndProcedure in a comment ends no body",
       {R"(Procedure P())", R"(  Protected *loc.Shape)", R"(  ; EndProcedure)", R"(  *loc\|)",
        R"(EndProcedure)"},
       "list Shape"},
      {"inside a string", {R"(s$ = "*shape\|")"}, ""},
      {"inside a comment", {R"(x = 1 ; *shape\|)"}, ""},
      {"tabs count one column each", {"\tx\t= *shape\\child\\|"}, "list Node"},

      // NewObject: the cursor on the class name.
      {"NewObject in the middle of a line",
       {R"(*s.Shape = NewObject.Shape|(1, 2))"}, "end | insert (w.d, h.d)"},
      {"NewObject inside a call", {R"(x = Foo(NewObject.Shape|)"}, "end | insert (w.d, h.d)"},
      {"cursor inside the class name", {R"(x = NewObject.Sha|pe)"}, "end | insert (w.d, h.d)"},
      {"blank after the dot", {R"(x = NewObject. Shape|)"}, "end | insert (w.d, h.d)"},
      {"NewObject behind \":\"",
       {R"(x = 1 : y = NewObject.Plain|)"}, R"(end | tell Init() of Class "Plain" has no parameters!)"},
      {"NewObject in a With block",
       {R"(With *shape : \child = NewObject.Node|)"},
       R"(end | tell Class "Node" has no Init() method! Maybe private or protected?)"},
      {"NewObject of an unknown class",
       {R"(x = NewObject.Nope|)"}, R"(end | tell Class "Nope" doesn't exist!)"},
      {"NewObject in a comment", {R"(; NewObject.Shape|)"}, ""},

      // This and Parent inside a method, also inside calls and With blocks.
      {"Parent inside a call",
       {R"(Class Circle Extends Shape)", R"(  Public Method Draw())", R"(    Foo(Parent\|)",
        R"(  EndMethod)", R"(EndClass)"},
       "list Shape all"},
      {"This inside a call, on to a typed member",
       {R"(Class Circle Extends Shape)", R"(  Public Method Draw())",
        R"(    x = Len(This\child\|)", R"(  EndMethod)", R"(EndClass)"},
       "list Node"},
      {"*this inside a call",
       {R"(Class Circle Extends Shape)", R"(  Public Method Draw())", R"(    Foo(1, *this\|)",
        R"(  EndMethod)", R"(EndClass)"},
       "list Circle all"},
      {"protected member through *this",
       {R"(Class Circle Extends Shape)", R"(  Public Method Draw())", R"(    *this\hidden\|)",
        R"(  EndMethod)", R"(EndClass)"},
       "list Node"},
      {"With This",
       {R"(Class Circle Extends Shape)", R"(  Public Method Draw())", R"(    With This)",
        R"(      \child\|)", R"(    EndWith)", R"(  EndMethod)", R"(EndClass)"},
       "list Node"},
      {"With *this, behind \":\"",
       {R"(Class Circle Extends Shape)", R"(  Public Method Draw())", R"(    With *this : \|)",
        R"(    EndWith)", R"(  EndMethod)", R"(EndClass)"},
       "list Circle all"},
      {"behind an attribute of a basic type",
       {R"(Class Box)", R"(  Public x.i)", R"(EndClass)", R"(Define *q.Box)", R"(*q\x\|)"},
       R"(reported | tell Object "*q\x" has the type ".i", which is no class!)"},
      {"a pointer declared without a class, or not at all",
       {R"(Define *q)", R"(*q\|)"}, R"(reported | tell Object "*q" not found! Maybe private or protected?)"},
      {"This after EndClass",
       {R"(Class Circle Extends Shape)", R"(EndClass)", R"(x = This\|)"}, ""},
      {"Parent in a class without Extends",
       {R"(Class Solo)", R"(  Public Method Go())", R"(    Parent\|)", R"(  EndMethod)",
        R"(EndClass)"},
       R"(reported | tell Class "Solo" has no extends class!)"},
  };
  TempFolder folder;
  folder.Write("classes.pbi", JoinLines(kClassesInclude));
  for (const Case& c : cases) {
    const CursorSource source = PlaceCursor(c.lines);
    ASSERT_FALSE(source.cursor.empty()) << c.what;
    folder.Write("m.pb", JoinLines(source.lines));
    for (const bool skipLines : {true, false}) {
      const CursorRun run(folder, skipLines, source.cursor);
      EXPECT_EQ(Answer(run.result, run.ide), c.expected)
          << c.what << " (cursor " << source.cursor << (skipLines ? "" : ", every line") << ")";
    }
  }
}

TEST(FillMemberList, UnknownClassIsTheHeaderAloneAndKeepsArrayOfOne) {
  FakePlatform platform;
  ViewerModel model(platform);
  ClassEntry entry;
  entry.Name = u"C";
  MemberEntry member;
  member.Kind = MemberKind::Attribute;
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
  const ClassEntry& inModel = model.ctx.ClassEntries[0];
  EXPECT_EQ(list.rows[2].member, &inModel.AllMembers[0]);  // the record itself
  EXPECT_EQ(list.rows[1].member, nullptr);  // the group row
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
