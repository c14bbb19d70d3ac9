/*
 * Checks the viewer's settings and the IDE palette against real files in a temporary folder. Each
 * test points the fake platform's APPDATA at that folder, so the system settings place is its
 * "Purebasic" subfolder, where the tests write or read "Quorbelix Lumenscopia.ini" and
 * "PureBasic.prefs". The settings tests cover the defaults, key case and group rules, the exact
 * saved bytes with a read-back, silent failure where nothing can be written, and the fallback of
 * each key on its own. The palette tests cover the keys of the Editor group and their fallbacks.
 */
#include "viewer/viewer_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "language/class_tree.h"
#include "support/fake_platform.h"
#include "support/test_util.h"

namespace qblx {
namespace {

// One isolated run per test or loop case: a fresh temporary folder and a fresh fake platform, so
// no file from one case reaches the next.
struct SettingsRun {
  TempFolder folder;
  FakePlatform platform;
  // File("") gives the temporary folder's own path, which the loaders then take as the
  // application-data folder.
  SettingsRun() { platform.environment[u"APPDATA"] = folder.File("") ; }
};

TEST(ViewerSettings, MissingFileOrKeysGiveTheDefaults) {
  SettingsRun run;
  // No file yet: these four values are the defaults that every later fallback check relies on.
  ViewerSettings settings = LoadViewerSettings(run.platform);
  EXPECT_FALSE(settings.boxes.showProcedures);
  EXPECT_TRUE(settings.boxes.showInheritance);
  EXPECT_TRUE(settings.boxes.onlyPublic);
  EXPECT_EQ(settings.treeState, 0);

  // The first key is read although its case differs, and the key after the "[Other]" header is
  // ignored; CheckBoxGadget_Polymorphed is the key behind showInheritance.
  run.folder.Write("Purebasic/Quorbelix Lumenscopia.ini",
                   "checkboxgadget_showprocedures=1\n[Other]\nCheckBoxGadget_Polymorphed = 0\n");
  settings = LoadViewerSettings(run.platform);
  EXPECT_TRUE(settings.boxes.showProcedures);
  EXPECT_TRUE(settings.boxes.showInheritance);  // only keys outside any group count
  EXPECT_EQ(settings.treeState, 0);
}

TEST(ViewerSettings, SavedFileIsExactAndReadsBack) {
  SettingsRun run;
  ViewerSettings settings;
  // In field order: showProcedures, showInheritance, onlyPublic.
  settings.boxes = TreeOptions{true, false, true};
  settings.treeState = -1;
  SaveViewerSettings(run.platform, settings);  // creates the Purebasic folder
  // The exact bytes: three leading bytes and an empty line, then one "Key = value" line per
  // setting in this order, each ended by CRLF, with booleans written as 1 or 0.
  EXPECT_EQ(run.folder.Read("Purebasic/Quorbelix Lumenscopia.ini"),
            "\xEF\xBB\xBF\r\n"
            "CheckBoxGadget_ShowProcedures = 1\r\n"
            "CheckBoxGadget_Polymorphed = 0\r\n"
            "CheckBoxGadget_OnlyPublic = 1\r\n"
            "TreeGadget_State = -1\r\n");
  const ViewerSettings back = LoadViewerSettings(run.platform);
  EXPECT_TRUE(back.boxes.showProcedures);
  EXPECT_FALSE(back.boxes.showInheritance);
  EXPECT_TRUE(back.boxes.onlyPublic);
  EXPECT_EQ(back.treeState, -1);
  // Saving and loading must leave the fake platform's boxes empty.
  EXPECT_TRUE(run.platform.boxes.empty());
}

TEST(ViewerSettings, UnwritablePlaceSavesNothingAndSaysNothing) {
  SettingsRun run;
  // "Purebasic" is a file, so neither the folder nor the settings file can be made.
  run.folder.Write("Purebasic", "in the way");
  // Must leave the blocking file untouched.
  SaveViewerSettings(run.platform, ViewerSettings{});
  EXPECT_EQ(run.folder.Read("Purebasic"), "in the way");
  // Without an application-data folder nothing is written anywhere.
  FakePlatform bare;
  SaveViewerSettings(bare, ViewerSettings{});
  // Checked in the current directory: with no APPDATA the save must not fall back to a relative
  // folder.
  EXPECT_FALSE(std::filesystem::exists("Purebasic"));
  EXPECT_TRUE(run.platform.boxes.empty());
  EXPECT_TRUE(bare.boxes.empty());
}

TEST(EditorPalette, ColoursAndFontFromTheIdesEditorGroup) {
  SettingsRun run;
  EditorPalette palette = LoadEditorPalette(run.platform);  // no file: the defaults
  EXPECT_FALSE(palette.background.has_value());
  EXPECT_FALSE(palette.ColourOf(RowRole::Class).has_value());
  EXPECT_EQ(palette.ColourOf(RowRole::Attribute), 255u);
  EXPECT_EQ(palette.ColourOf(RowRole::Method), 16711680u);
  EXPECT_EQ(palette.ColourOf(RowRole::Group), 65280u);
  EXPECT_EQ(palette.fontSize, 10);
  EXPECT_EQ(palette.fontName, u"Courier");

  // NormalTextColor under "[Global]" is ignored while the lower-case key under "[Editor]" is
  // taken, so the group matters and the key case does not.
  run.folder.Write("Purebasic/PureBasic.prefs",
                   "[Global]\nNormalTextColor = 1\n[Editor]\nBackgroundColor = 16777215\n"
                   "BasicKeywordColor = 6710886\nnormaltextcolor = 2\nPureKeywordColor = 3\n"
                   "SeparatorColor = 4\nEditorFontSize = 12\nEditorFontName = Consolas\n");
  palette = LoadEditorPalette(run.platform);
  EXPECT_EQ(palette.background, 16777215u);
  // BasicKeywordColor colours class rows, NormalTextColor attribute rows, PureKeywordColor method
  // rows and SeparatorColor group rows.
  EXPECT_EQ(palette.ColourOf(RowRole::Class), 6710886u);
  EXPECT_EQ(palette.ColourOf(RowRole::Attribute), 2u);
  EXPECT_EQ(palette.ColourOf(RowRole::Method), 3u);
  EXPECT_EQ(palette.ColourOf(RowRole::Group), 4u);
  EXPECT_EQ(palette.fontSize, 12);
  EXPECT_EQ(palette.fontName, u"Consolas");
}

// A file that sets every key away from its default, but for one key, which
// is left out: that key alone falls back to its own default.
TEST(ViewerSettings, EachMissingKeyFallsBackToItsOwnDefault) {
  struct Key {
    const char* line;  // the key set away from its default
    const char* name;
  } keys[] = {
      {"CheckBoxGadget_ShowProcedures = 1", "CheckBoxGadget_ShowProcedures"},
      {"CheckBoxGadget_Polymorphed = 0", "CheckBoxGadget_Polymorphed"},
      {"CheckBoxGadget_OnlyPublic = 0", "CheckBoxGadget_OnlyPublic"},
      {"TreeGadget_State = 7", "TreeGadget_State"},
  };
  // "procedures inheritance public state" as loaded.
  const auto describe = [](const ViewerSettings& s) {
    // std::to_string of a bool gives 1 or 0, so the full file reads "100 7": procedures on,
    // inheritance off, public off, state 7.
    return std::to_string(s.boxes.showProcedures) + std::to_string(s.boxes.showInheritance) +
           std::to_string(s.boxes.onlyPublic) + " " + std::to_string(s.treeState);
  };
  const struct {
    const char* missing;
    std::string expected;
  } cases[] = {
      {"", "100 7"},  // every key present
      {"CheckBoxGadget_ShowProcedures", "000 7"},
      {"CheckBoxGadget_Polymorphed", "110 7"},
      {"CheckBoxGadget_OnlyPublic", "101 7"},
      {"TreeGadget_State", "100 0"},
  };
  // Each case's file holds every key except the missing one, and an empty name leaves none out.
  // Without CheckBoxGadget_Polymorphed, for example, showInheritance returns to its default of 1,
  // which gives "110 7".
  for (const auto& c : cases) {
    SettingsRun run;
    std::string file = "\xEF\xBB\xBF\r\n";
    for (const Key& key : keys)
      if (std::string(key.name) != c.missing) file += std::string(key.line) + "\r\n";
    run.folder.Write("Purebasic/Quorbelix Lumenscopia.ini", file);
    EXPECT_EQ(describe(LoadViewerSettings(run.platform)), c.expected) << "without " << c.missing;
  }
}

// The same for the IDE's editor settings the viewer takes its colours and
// font from.
TEST(EditorPalette, EachMissingKeyFallsBackToItsOwnDefault) {
  const struct {
    const char* name;
    const char* value;  // never the default
  } keys[] = {
      {"BackgroundColor", "11"}, {"BasicKeywordColor", "12"}, {"NormalTextColor", "13"},
      {"PureKeywordColor", "14"}, {"SeparatorColor", "15"},  {"EditorFontSize", "16"},
      {"EditorFontName", "Mono"},
  };
  // "own" stands for no colour, where the tree view keeps its own.
  const auto colour = [](std::optional<uint32_t> value) {
    return value ? std::to_string(*value) : std::string("own");
  };
  const auto describe = [&](const EditorPalette& p) {
    return colour(p.background) + " " + colour(p.ColourOf(RowRole::Class)) + " " +
           colour(p.ColourOf(RowRole::Attribute)) + " " + colour(p.ColourOf(RowRole::Method)) +
           " " + colour(p.ColourOf(RowRole::Group)) + " " + std::to_string(p.fontSize) + " " +
           ToUtf8(p.fontName);
  };
  const struct {
    const char* missing;
    std::string expected;
  } cases[] = {
      {"", "11 12 13 14 15 16 Mono"},
      {"BackgroundColor", "own 12 13 14 15 16 Mono"},
      {"BasicKeywordColor", "11 own 13 14 15 16 Mono"},
      {"NormalTextColor", "11 12 255 14 15 16 Mono"},
      {"PureKeywordColor", "11 12 13 16711680 15 16 Mono"},
      {"SeparatorColor", "11 12 13 14 65280 16 Mono"},
      {"EditorFontSize", "11 12 13 14 15 10 Mono"},
      {"EditorFontName", "11 12 13 14 15 16 Courier"},
  };
  for (const auto& c : cases) {
    SettingsRun run;
    // One [Editor] group with every key except the missing one, each set to a value unlike its
    // default so that any fallback shows in the string.
    std::string file = "[Editor]\n";
    for (const auto& key : keys)
      if (std::string(key.name) != c.missing)
        file += std::string(key.name) + " = " + key.value + "\n";
    run.folder.Write("Purebasic/PureBasic.prefs", file);
    // The streamed name tells which case failed.
    EXPECT_EQ(describe(LoadEditorPalette(run.platform)), c.expected) << "without " << c.missing;
  }
}

}  // namespace
}  // namespace qblx
