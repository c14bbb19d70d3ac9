#include "lsp/implementation.h"

#include "support/class_nav_fixture.h"

namespace qblx {
namespace {

using ImplementationTest = ClassNavTest;

TEST_F(ImplementationTest, SubclassesAndOverrides) {
  Open("Main.pb");
  const std::vector<std::string> drawOverrides = {"Round.pbi:5:16-20", "Round.pbi:10:16-20"};
  const std::vector<std::string> areas = {"Round.pbi:2:18-22", "Other.pb:2:18-22"};
  const struct {
    const char* file;
    int line, character;
    std::vector<std::string> places;
  } cases[] = {
      // A class: every class below it, at all levels, in sources nobody opened too.
      {"lib/Shapes.pbi", 0, 8, {"Round.pbi:0:6-12", "Round.pbi:9:6-10", "Other.pb:1:6-12"}},
      {"Main.pb", 15, 12, {"Round.pbi:9:6-10"}},
      // A method at its declaration and at a call: the overrides below the
      // class asked about (the call's class for a call).
      {"lib/Shapes.pbi", 2, 17, drawOverrides},
      {"Main.pb", 9, 6, drawOverrides},
      {"Main.pb", 16, 4, {"Round.pbi:10:16-20"}},
      {"lib/Round.pbi", 10, 17, {}},
      // An abstract method: every implementation.
      {"lib/Shapes.pbi", 1, 21, areas},
      {"Main.pb", 10, 12, areas},
      // A method of a module's class, overridden outside the module.
      {"lib/Geo.pbi", 3, 23, {"Main.pb:4:18-24"}},
      {"lib/Geo.pbi", 8, 16, {"Main.pb:4:18-24"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Places(At("textDocument/implementation", c.file, c.line, c.character)), c.places)
        << c.file << ":" << c.line << ":" << c.character;
  // Nothing for an attribute or a procedure.
  EXPECT_TRUE(At("textDocument/implementation", "lib/Round.pbi", 1, 10).is_null());
  EXPECT_TRUE(At("textDocument/implementation", "Main.pb", 13, 3).is_null());
}

TEST_F(ImplementationTest, ReferencesStillHoldTheOverrides) {
  Open("Main.pb");
  const std::vector<std::string> references =
      Places(At("textDocument/references", "lib/Shapes.pbi", 2, 17));
  for (const char* overriding : {"Round.pbi:5:16-20", "Round.pbi:10:16-20"})
    EXPECT_NE(std::find(references.begin(), references.end(), overriding), references.end())
        << overriding;
}

TEST_F(ImplementationTest, NavigationCapabilitiesAreAnnounced) {
  const json& capabilities = initialized["result"]["capabilities"];
  for (const char* provider : {"typeHierarchyProvider", "implementationProvider",
                               "callHierarchyProvider"})
    EXPECT_EQ(capabilities[provider], true) << provider;
}

}  // namespace
}  // namespace qblx
