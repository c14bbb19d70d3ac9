#include "lsp/project.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/run_context.h"
#include "platform/overlay_platform.h"
#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx::lsp {
namespace {

// Everything of a model the server reads, as text.
std::vector<std::string> Describe(const ViewerModel& model) {
  std::vector<std::string> out;
  const TreeRows tree = FillClassTree(model, TreeOptions{true, true, false});
  for (const TreeRow& row : tree.rows)
    out.push_back("row " + ToUtf8(row.text) + " @" + std::to_string(row.RowNumber));
  for (const ObjectVariable& v : model.ctx.ObjectVariables)
    out.push_back("var " + ToUtf8(v.VarName + u"." + v.ClassName) + " " +
                  std::to_string(v.LineIndex) + ":" + std::to_string(v.TokenIndex) + " " +
                  std::to_string(v.InRoutine) + std::to_string(v.IsGlobal) +
                  std::to_string(v.Depth) + ToUtf8(v.EnclosingClass));
  for (const SourceLine& line : model.ctx.SourceLines)
    out.push_back("line " + std::to_string(int(line.Kind)) + " " + ToUtf8(line.Text));
  for (const Str& file : model.ctx.IncludeFiles) out.push_back("include " + ToUtf8(file));
  return out;
}

// After each change of the top source or an include file, the cached model
// equals a fresh walk of the viewer's, whether it took the include files'
// model over or walked them again.
TEST(ProjectCache, ModelAfterEveryEditEqualsAFreshWalk) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "lib");
  folder.Write("lib/Shapes.pbi", Joined(ShapesLines()));
  folder.Write("lib/Extra.pbi", Joined(ExtraLines()));
  FakePlatform system;
  OverlayPlatform platform(system);
  ProjectCache cache;
  const Str top = folder.File("Main.pb");
  const Str shapes = system.FullPathName(folder.File("lib/Shapes.pbi"));

  std::vector<std::string> main = MainLines();
  const struct {
    const char* what;
    std::function<void()> edit;
    bool reused;
  } steps[] = {
      {"first walk", [] {}, false},
      {"a line of code", [&] { main[7] = "*shape\\Width = 2 : Global *g.Point"; }, true},
      {"an object variable inside a procedure",
       [&] { main[5] = "Protected *in.Shape : EndProcedure"; }, true},
      {"the constant of an include path", [&] { main[0] = "#Lib = \"nowhere/\""; }, false},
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
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit();
    platform.SetDocument(top, Joined(main));
    const int reusedBefore = cache.reusedIncludeWalks();
    const Project& project = cache.Get(platform, top);
    EXPECT_EQ(cache.reusedIncludeWalks() > reusedBefore, step.reused);

    ViewerModel fresh(platform);
    bool complete = true;
    try {
      WalkSource(fresh, top, 0, -1, u"");
    } catch (const ProgramExit&) {
      complete = false;
    }
    EXPECT_EQ(project.complete, complete);
    if (complete) {
      EXPECT_EQ(Describe(*project.model), Describe(fresh));
    }
  }
}

}  // namespace
}  // namespace qblx::lsp
