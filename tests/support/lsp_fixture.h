// A test of the language server through its protocol, on the small project
// of lsp_client.h in a temporary folder, plus an editing project: Edit.pb
// includes lib/Shapes.pbi and lib/Scene.pbi, whose class reaches the
// shapes' members through a parameter, a With block and a typed attribute.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx {

std::vector<std::string> SceneLines();
std::vector<std::string> EditLines();

class LspProjectTest : public ::testing::Test {
 protected:
  using json = lsp::json;

  void SetUp() override;

  std::string Uri(const std::string& name) const;
  void Open(const std::string& name, const std::string& text);
  void Open(const std::string& name) { Open(name, folder.Read(name)); }
  void Change(const std::string& name, const std::string& text);
  // A request at a position of a file; the whole response.
  json At(const std::string& method, const std::string& name, int line, int character,
          const json& extra = json::object());
  // A request about a whole file; the whole response.
  json Whole(const std::string& method, const std::string& name,
             const json& extra = json::object());

  TempFolder folder;
  FakePlatform platform;
  LspClient client{platform};
  json initialized;  // the response to initialize
};

}  // namespace qblx
