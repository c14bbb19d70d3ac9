/*
 * Builds the class navigation workspace on disk and drives a language server client against it,
 * then turns its JSON answers into short strings that tests can compare. SetUp writes the three
 * include files under lib and the two sources, sends initialize with the folder as root, keeps the
 * response, and sends the initialized notification. Open sends a document's current disk text as
 * didOpen. At and Ask send requests and report any error answer as a test failure. Place, Places,
 * Items and Calls reduce locations, hierarchy items and call hierarchy answers to "file:line"
 * text, using the zero-based lines and characters that LSP positions use.
 */
#include "support/class_nav_fixture.h"

#include <filesystem>

namespace qblx {
namespace {

// Each text ends its lines with "\n" alone, and the trailing numbers give the zero-based line that
// positions in tests refer to. Shape declares Area abstract and Draw as an ordinary method, so
// Circle's Area implements Area while Circle's Draw overrides Draw.
const char* const kShapes =
    "Class Shape\n"                   // 0
    "  Public Abstract.d Area()\n"    // 1
    "  Public Method Draw()\n"        // 2
    "    Debug \"shape\"\n"           // 3
    "  EndMethod\n"                   // 4
    "EndClass\n";                     // 5
const char* const kRound =
    "Class Circle Extends Shape\n"        // 0
    "  Public r.d\n"                      // 1
    "  Public Method.d Area()\n"          // 2
    "    MethodReturn This\\r * This\\r\n"  // 3
    "  EndMethod\n"                       // 4
    "  Public Method Draw()\n"            // 5
    "    Parent\\Draw()\n"                // 6
    "  EndMethod\n"                       // 7
    "EndClass\n"                          // 8
    "Class Ring Extends Circle\n"         // 9
    "  Public Method Draw()\n"            // 10
    "    Parent\\Draw() : This\\Area()\n"   // 11
    "  EndMethod\n"                       // 12
    "EndClass\n";                         // 13
const char* const kGeo =
    "DeclareModule Geo\n"                     // 0
    "  Class Vec2\n"                          // 1
    "    Public x.d\n"                        // 2
    "    Public Declare.d Length()\n"         // 3
    "  EndClass\n"                            // 4
    "EndDeclareModule\n"                      // 5
    "Module Geo\n"                            // 6
    "  Class Vec2\n"                          // 7
    "    Method.d Length()\n"                 // 8
    "      MethodReturn Abs(This\\x)\n"       // 9
    "    EndMethod\n"                         // 10
    "  EndClass\n"                            // 11
    "EndModule\n";                            // 12
const char* const kMain =
    "XIncludeFile \"lib/Shapes.pbi\"\n"             // 0
    "XIncludeFile \"lib/Round.pbi\"\n"              // 1
    "XIncludeFile \"lib/Geo.pbi\"\n"                // 2
    "Class Disc Extends Geo::Vec2\n"                // 3
    "  Public Method.d Length()\n"                  // 4
    "    MethodReturn Parent\\Length() * 2\n"       // 5
    "  EndMethod\n"                                 // 6
    "EndClass\n"                                    // 7
    "Procedure Paint(*p.Shape)\n"                   // 8
    "  *p\\Draw()\n"                                // 9
    "  Debug *p\\Area() ; Paint(*p) in a comment\n"  // 10
    "EndProcedure\n"                                // 11
    "Procedure Twice(*p.Shape)\n"                   // 12
    "  Paint(*p) : Paint(*p)\n"                     // 13
    "EndProcedure\n"                                // 14
    "Define *c.Circle = NewObject.Circle()\n"       // 15
    "*c\\Draw()\n"                                  // 16
    "Twice(*c)\n"                                   // 17
    "Define *v.Geo::Vec2 = NewObject.Geo::Vec2()\n"  // 18
    "Debug *v\\Length()\n";                         // 19
// SetUp writes Other.pb but never opens it, and Main does not include it. It declares Square,
// another subclass of Shape.
const char* const kOther =
    "XIncludeFile \"lib/Shapes.pbi\"\n"      // 0
    "Class Square Extends Shape\n"           // 1
    "  Public Method.d Area()\n"             // 2
    "    MethodReturn 4\n"                   // 3
    "  EndMethod\n"                          // 4
    "EndClass\n";                            // 5

}  // namespace

// The lib folder must exist before files are written into it. All five files are written before
// initialize, so the root folder already holds them when the server receives it.
void ClassNavTest::SetUp() {
  std::filesystem::create_directories(folder.path() / "lib");
  folder.Write("lib/Shapes.pbi", kShapes);
  folder.Write("lib/Round.pbi", kRound);
  folder.Write("lib/Geo.pbi", kGeo);
  folder.Write("Main.pb", kMain);
  folder.Write("Other.pb", kOther);
  // initialize sends a null processId and no capabilities, and its response is kept in initialized
  // for tests to inspect. The initialized notification then follows, as the protocol requires
  // before other requests.
  initialized = client.Request("initialize", json{{"processId", nullptr},
                                    {"rootUri", FileUri(folder.path().string())},
                                    {"capabilities", json::object()}});
  client.Notify("initialized", json::object());
}

// The URI is built from the path converted to UTF-8, which is the form that Place and Items later
// cut down to the file name.
std::string ClassNavTest::Uri(const std::string& name) const {
  return FileUri(ToUtf8(folder.File(name)));
}

// Sends the file as it is on disk now, always at version 1, with the language id purebasic.
void ClassNavTest::Open(const std::string& name) {
  client.Notify("textDocument/didOpen",
                json{{"textDocument", {{"uri", Uri(name)}, {"languageId", "purebasic"},
                                       {"version", 1}, {"text", folder.Read(name)}}}});
}

// A positional request: the document by URI plus a zero-based line and character. The answer goes
// through Ask.
ClassNavTest::json ClassNavTest::At(const std::string& method, const std::string& name, int line,
                                    int character) {
  return Ask(method, json{{"textDocument", {{"uri", Uri(name)}}},
                          {"position", {{"line", line}, {"character", character}}}});
}

// An error answer fails the test without stopping it. In that case, or whenever the response has
// no result, null json is returned, so the list helpers below give empty lists.
ClassNavTest::json ClassNavTest::Ask(const std::string& method, const json& params) {
  const json response = client.Request(method, params);
  EXPECT_FALSE(response.contains("error")) << method << ": " << response.dump();
  return response.contains("result") ? response["result"] : json();
}

// Keeps only the text after the last '/', then appends the start line, start character and end
// character. The end line is dropped, so a range over several lines shows only where it starts.
// For example, a range from 11:4 to 11:10 in .../lib/Round.pbi gives "Round.pbi:11:4-10".
std::string ClassNavTest::Place(const std::string& uri, const json& range) {
  return uri.substr(uri.rfind('/') + 1) + ":" + std::to_string(range["start"]["line"].get<int>()) +
         ":" + std::to_string(range["start"]["character"].get<int>()) + "-" +
         std::to_string(range["end"]["character"].get<int>());
}

// A null or non-array answer, such as when nothing is found, gives an empty list.
std::vector<std::string> ClassNavTest::Places(const json& locations) {
  std::vector<std::string> out;
  if (!locations.is_array()) return out;
  for (const json& location : locations)
    out.push_back(Place(location["uri"].get<std::string>(), location["range"]));
  return out;
}

std::vector<std::string> ClassNavTest::Items(const json& items) {
  std::vector<std::string> out;
  if (!items.is_array()) return out;
  for (const json& item : items) {
    const std::string uri = item["uri"].get<std::string>();
    out.push_back(item["name"].get<std::string>() + "@" + uri.substr(uri.rfind('/') + 1) + ":" +
                  std::to_string(item["selectionRange"]["start"]["line"].get<int>()));
  }
  return out;
}

// Only the first prepared item is kept, and null json is returned when the answer is null or
// empty.
ClassNavTest::json ClassNavTest::ItemAt(const std::string& prepare, const std::string& name,
                                        int line, int character) {
  const json items = At(prepare, name, line, character);
  return items.is_array() && !items.empty() ? items[0] : json();
}

std::vector<std::string> ClassNavTest::Calls(const json& calls, const char* side) {
  std::vector<std::string> out;
  if (!calls.is_array()) return out;
  for (const json& call : calls) {
    std::string text = Items(json::array({call[side]}))[0];
    for (const json& range : call["fromRanges"])
      text += " " + std::to_string(range["start"]["line"].get<int>()) + ":" +
              std::to_string(range["start"]["character"].get<int>()) + "-" +
              std::to_string(range["end"]["character"].get<int>());
    out.push_back(text);
  }
  return out;
}

}  // namespace qblx
