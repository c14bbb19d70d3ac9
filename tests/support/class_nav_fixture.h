// A workspace folder for the class navigation tests: a three-level
// hierarchy across include files (Shape, abstract Area, in lib/Shapes.pbi;
// Circle and Ring in lib/Round.pbi), a class exported by module Geo
// (lib/Geo.pbi), and two sources: Main.pb, whose procedures and main code
// call methods and procedures, and Other.pb, which nobody opens and which
// declares one more subclass of Shape.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx {

class ClassNavTest : public ::testing::Test {
 protected:
  using json = lsp::json;

  void SetUp() override;

  std::string Uri(const std::string& name) const;
  void Open(const std::string& name);
  json At(const std::string& method, const std::string& name, int line, int character);
  // The result of a request with these parameters.
  json Ask(const std::string& method, const json& params);
  // "file:line:start-end" of a range in a file given by its URI.
  static std::string Place(const std::string& uri, const json& range);
  // The places of a list of locations, in the order given.
  static std::vector<std::string> Places(const json& locations);
  // "name@file:line" of each hierarchy item, in the order given.
  static std::vector<std::string> Items(const json& items);
  // The first item that `prepare` gives at a position (null when none).
  json ItemAt(const std::string& prepare, const std::string& name, int line, int character);
  // "name@file:line line:start-end ..." of each call of a call hierarchy
  // answer, the item under `side` ("from" or "to").
  static std::vector<std::string> Calls(const json& calls, const char* side);

  TempFolder folder;
  FakePlatform platform;
  LspClient client{platform};
  json initialized;  // the response to initialize
};

}  // namespace qblx
