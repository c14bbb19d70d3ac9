// Diagnostics on a workspace whose sources share one include file: asked
// for by the editor (a file, the whole workspace), pushed with the
// document's version, and the analyses an edit of the shared file costs.
#include "lsp/pull_diagnostics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "lsp/framing.h"
#include "lsp/server.h"
#include "support/fake_platform.h"
#include "support/lsp_client.h"
#include "support/test_util.h"

namespace qblx {
namespace {

using json = lsp::json;

// lib/Core.pbi, included by A.pb to D.pb; D.pb also includes lib/Extra.pbi,
// which calls a method Counter does not have. Lone.pb makes an object of a
// class that does not exist.
const char* const kCore =
    "Class Counter\n"                                   // 0
    "  Public Method Init(start.i = 0)\n"               // 1
    "  EndMethod\n"                                     // 2
    "  Public Method Tick()\n"                          // 3
    "  EndMethod\n"                                     // 4
    "EndClass\n"                                        // 5
    "Procedure Use()\n"                                 // 6
    "  Protected *c.Counter = NewObject.Counter(1)\n"   // 7
    "  *c\\Tick()\n"                                    // 8
    "EndProcedure\n";                                   // 9
const char* const kUser =
    "XIncludeFile \"lib/Core.pbi\"\n"
    "Define *k.Counter = NewObject.Counter()\n"
    "*k\\Tick()\n";
const char* const kExtra = "Define *e.Counter\n*e\\Tack()\n";
// The one source with a message of its own; it includes nothing, so it shares no file with the
// others.
const char* const kLone = "Define *x.Missing = NewObject.Missing()\n";

// Core.pbi with the call of line 8 (`edited`) or the method of line 3
// (`renamed`) changed.
std::string Core(bool edited, bool renamed = false) {
  // Each replace swaps a name of the same length. `*c\Tick` is 7 characters and `Method Tick` is
  // 11, so no other line moves.
  std::string text = kCore;
  if (edited) text.replace(text.find("*c\\Tick"), 7, "*c\\Tock");
  if (renamed) text.replace(text.find("Method Tick"), 11, "Method Tack");
  return text;
}

class SharedIncludeTest : public ::testing::Test {
 protected:
  // Four tops share Core.pbi, D.pb alone reaches Extra.pbi, and Lone.pb stands apart; every test
  // starts from these files on disk.
  void SetUp() override {
    std::filesystem::create_directories(folder.path() / "lib");
    folder.Write("lib/Core.pbi", kCore);
    for (const char* name : {"A.pb", "B.pb", "C.pb"}) folder.Write(name, kUser);
    // D.pb is kUser plus one more include, so it gets the same Tick call and also Extra's Tack
    // call.
    folder.Write("D.pb", std::string(kUser) + "XIncludeFile \"lib/Extra.pbi\"\n");
    folder.Write("lib/Extra.pbi", kExtra);
    folder.Write("Lone.pb", kLone);
  }
  std::string Uri(const std::string& name) const { return FileUri(ToUtf8(folder.File(name))); }
  // rootUri makes the folder the workspace, so its .pb files become the tops that
  // workspace/diagnostic and references walk.
  json Initialize(LspClient& client, const json& capabilities = json::object()) {
    json response = client.Request(
        "initialize", json{{"processId", nullptr},
                           {"rootUri", FileUri(folder.path().string())},
                           {"capabilities", capabilities}});
    client.Notify("initialized", json::object());
    return response;
  }
  static json OpenMessage(const std::string& uri, const std::string& text, int version) {
    return json{{"textDocument", {{"uri", uri}, {"languageId", "purebasic"},
                                  {"version", version}, {"text", text}}}};
  }
  // A change with only "text" and no range replaces the whole document with the new version.
  static json ChangeMessage(const std::string& uri, const std::string& text, int version) {
    return json{{"textDocument", {{"uri", uri}, {"version", version}}},
                {"contentChanges", json::array({{{"text", text}}})}};
  }
  // The messages of a list of diagnostics.
  static std::vector<std::string> Messages(const json& list) {
    std::vector<std::string> out;
    for (const json& d : list) out.push_back(d["message"].get<std::string>());
    return out;
  }

  // Each test gets a fresh folder; the platform is passed to every client and server a test makes.
  TempFolder folder;
  FakePlatform platform;
};

// Only a prefix: the message may go on, and the tests match it with rfind(kTock, 0) == 0, which is
// a starts-with check.
const std::string kTock = "Unknown member \"Tock\" in class \"Counter\"";

TEST_F(SharedIncludeTest, DocumentReportIsFullThenUnchangedUntilItsDiagnosticsChange) {
  LspClient client(platform);
  const json init = Initialize(client);
  // The server announces both pull requests, and that a file's diagnostics can depend on other
  // files.
  EXPECT_EQ(init["result"]["capabilities"]["diagnosticProvider"],
            (json{{"interFileDependencies", true}, {"workspaceDiagnostics", true}}));
  client.Notify("textDocument/didOpen", OpenMessage(Uri("lib/Core.pbi"), kCore, 1));
  auto pull = [&](const std::string& previous) {
    json params{{"textDocument", {{"uri", Uri("lib/Core.pbi")}}}};
    // The first pull sends no previousResultId, so it always gets a full report.
    if (!previous.empty()) params["previousResultId"] = previous;
    return client.Request("textDocument/diagnostic", params)["result"];
  };
  const json clean = pull("");
  ASSERT_EQ(clean["kind"], "full") << clean;
  EXPECT_EQ(clean["items"], json::array());
  const std::string cleanId = clean["resultId"];
  // Sending the id back unchanged, with no edit in between, gives the same digest, so the answer
  // is "unchanged" and keeps that id.
  EXPECT_EQ(pull(cleanId), (json{{"kind", "unchanged"}, {"resultId", cleanId}}));

  client.Notify("textDocument/didChange", ChangeMessage(Uri("lib/Core.pbi"), Core(true), 2));
  const json broken = pull(cleanId);
  ASSERT_EQ(broken["kind"], "full") << broken;
  ASSERT_EQ(Messages(broken["items"]).size(), 1u) << broken;
  EXPECT_EQ(Messages(broken["items"])[0].rfind(kTock, 0), 0u) << broken;
  EXPECT_EQ(broken["items"][0]["range"]["start"], (json{{"line", 8}, {"character", 5}}));
  // The new list has a different text, so its digest differs from the clean one.
  EXPECT_NE(broken["resultId"], cleanId);
}

// Every source of the workspace has a report, an include file's messages
// its own; with the ids of the first answer, the second is all unchanged.
TEST_F(SharedIncludeTest, WorkspaceReportListsEverySourceOpenOrNot) {
  LspClient client(platform);
  Initialize(client);
  // An empty previousResultIds list holds no ids, so every report in the first answer is full.
  const json first = client.Request("workspace/diagnostic", json{{"previousResultIds", json::array()}});
  std::map<std::string, json> reports;
  for (const json& report : first["result"]["items"]) reports[report["uri"]] = report;
  // Core.pbi reports nothing, because it is clean in A.pb's translation. Extra.pbi carries D.pb's
  // message about Tack as its own.
  const std::map<std::string, std::vector<std::string>> expected{
      {"A.pb", {}}, {"B.pb", {}}, {"C.pb", {}}, {"D.pb", {}}, {"lib/Core.pbi", {}},
      {"lib/Extra.pbi", {"Unknown member \"Tack\" in class \"Counter\""}},
      {"Lone.pb", {"Class not found: Missing"}}};
  ASSERT_EQ(reports.size(), expected.size()) << first;
  json previous = json::array();
  for (const auto& [name, messages] : expected) {
    SCOPED_TRACE(name);
    const json& report = reports[Uri(name)];
    ASSERT_EQ(report["kind"], "full") << first;
    // No document is open in this test, so no report has a version.
    EXPECT_TRUE(report["version"].is_null());
    std::vector<std::string> got = Messages(report["items"]);
    // Cuts off any suggestion the message adds, so the test compares only the part before it.
    for (std::string& message : got) message = message.substr(0, message.find(" (did you mean"));
    EXPECT_EQ(got, messages);
    // Builds the ids the editor would hold, one per uri, for the second request.
    previous.push_back(json{{"uri", Uri(name)}, {"value", report["resultId"]}});
  }
  // Nothing changed on disk or in the editor, so each digest equals the one sent back.
  const json second = client.Request("workspace/diagnostic", json{{"previousResultIds", previous}});
  ASSERT_EQ(second["result"]["items"].size(), expected.size());
  for (const json& report : second["result"]["items"]) EXPECT_EQ(report["kind"], "unchanged") << report;
}

TEST_F(SharedIncludeTest, PushedDiagnosticsCarryTheDocumentVersion) {
  LspClient client(platform);
  Initialize(client);
  client.Notify("textDocument/didOpen", OpenMessage(Uri("lib/Core.pbi"), kCore, 3));
  const json opened = client.WaitForDiagnostics(Uri("lib/Core.pbi"));
  ASSERT_FALSE(opened.is_null());
  EXPECT_EQ(opened["params"]["version"], 3);
  client.Notify("textDocument/didChange", ChangeMessage(Uri("lib/Core.pbi"), Core(true), 4));
  const json changed =
      client.WaitForDiagnostics(Uri("lib/Core.pbi"), [](const json& d) { return !d.empty(); });
  ASSERT_FALSE(changed.is_null());
  EXPECT_EQ(changed["params"]["version"], 4);
}

// A client that pulls gets nothing pushed; when an edit of the include file
// changes another open file's diagnostics, it is told to pull again.
TEST_F(SharedIncludeTest, PullingClientIsAskedToRefreshInsteadOfPushedTo) {
  LspClient client(platform);
  // Declaring pull diagnostics and refresh support makes the server ask for a pull instead of
  // publishing.
  Initialize(client, json{{"textDocument", {{"diagnostic", json::object()}}},
                          {"workspace", {{"diagnostics", {{"refreshSupport", true}}}}}});
  client.Notify("textDocument/didOpen", OpenMessage(Uri("A.pb"), kUser, 1));
  client.Notify("textDocument/didOpen", OpenMessage(Uri("lib/Core.pbi"), kCore, 1));
  auto isRefresh = [](const json& m) { return m.value("method", "") == "workspace/diagnostic/refresh"; };
  // Waits up to 500 ms for a refresh the two opens may cause, so the refresh awaited below is the
  // one caused by the edit.
  client.WaitFor(isRefresh, std::chrono::milliseconds(500));  // after the first analyses, if any
  // Renaming Tick to Tack leaves A.pb's `*k\Tick()` calling a method that no longer exists, so an
  // open file other than the edited one changes.
  client.Notify("textDocument/didChange", ChangeMessage(Uri("lib/Core.pbi"), Core(false, true), 2));
  const json refresh = client.WaitFor(isRefresh);
  ASSERT_FALSE(refresh.is_null());
  // The refresh request carries no params at all.
  EXPECT_FALSE(refresh.contains("params"));
  const json report = client.Request("textDocument/diagnostic",
                                     json{{"textDocument", {{"uri", Uri("A.pb")}}}})["result"];
  ASSERT_EQ(report["items"].size(), 1u) << report;
  EXPECT_EQ(report["items"][0]["range"]["start"], (json{{"line", 2}, {"character", 3}}));
  // In 200 ms no publishDiagnostics arrives: a pulling client is never pushed to.
  EXPECT_TRUE(client
                  .WaitFor([](const json& m) {
                    return m.value("method", "") == "textDocument/publishDiagnostics";
                  }, std::chrono::milliseconds(200))
                  .is_null());
}

// An edit of the shared file analyses the sources holding open documents,
// the edited document's first (A.pb, the first source including it), and
// no other; a completion in it needs one (C.pb, the open one including it).
// References still reach every source.
TEST_F(SharedIncludeTest, AnEditOfTheSharedFileAnalysesOnlyTheOpenIncluders) {
  // The server is driven by hand here: Receive handles one message, DoIdleWork runs one piece of
  // deferred work, and both append what they send to out.
  lsp::Server server(platform);
  std::vector<std::string> out;
  auto send = [&](const json& message) { server.Receive(message.dump(), out); };
  auto notify = [&](const char* method, const json& params) {
    send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  };
  send(json{{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"},
            {"params", {{"rootUri", FileUri(folder.path().string())}}}});
  notify("initialized", json::object());
  notify("textDocument/didOpen", OpenMessage(Uri("lib/Core.pbi"), kCore, 1));
  notify("textDocument/didOpen", OpenMessage(Uri("C.pb"), kUser, 1));
  while (server.HasIdleWork()) server.DoIdleWork(out);

  // AnalysesOf counts how often each source has been analysed, so the test can see which
  // translations an edit triggers.
  const lsp::ProjectCache& projects = server.workspace().projects();
  auto counts = [&] {
    std::map<std::string, int> by;
    for (const char* name : {"A.pb", "B.pb", "C.pb", "D.pb", "Lone.pb"})
      by[name] = projects.AnalysesOf(folder.File(name));
    return by;
  };
  std::map<std::string, int> before = counts();
  ASSERT_EQ(before["A.pb"], 1);  // the index
  // Returns each count's growth since the previous call, then makes the current counts the new
  // baseline.
  auto since = [&] {
    std::map<std::string, int> now = counts();
    for (auto& [name, count] : now) count -= before[name];
    before = counts();
    return now;
  };

  // Clearing out after the change lets the next assertions see only what the first idle step
  // sends.
  notify("textDocument/didChange", ChangeMessage(Uri("lib/Core.pbi"), Core(true), 2));
  out.clear();
  ASSERT_TRUE(server.HasIdleWork());
  server.DoIdleWork(out);  // Core.pbi's diagnostics come from A.pb, its first includer
  // One idle step produces exactly one message: Core.pbi's diagnostics, taken from A.pb's
  // translation, with the Tock error.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(Uri("lib/Core.pbi")), std::string::npos) << out[0];
  EXPECT_NE(out[0].find("Tock"), std::string::npos) << out[0];
  while (server.HasIdleWork()) server.DoIdleWork(out);
  // A.pb is analysed as Core.pbi's first includer and C.pb because it is open; B.pb and D.pb are
  // not open, so they are not analysed.
  EXPECT_EQ(since(), (std::map<std::string, int>{
                         {"A.pb", 1}, {"B.pb", 0}, {"C.pb", 1}, {"D.pb", 0}, {"Lone.pb", 0}}));

  notify("textDocument/didChange", ChangeMessage(Uri("lib/Core.pbi"), Core(false), 3));
  send(json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "textDocument/completion"},
            {"params", {{"textDocument", {{"uri", Uri("lib/Core.pbi")}}},
                        {"position", {{"line", 8}, {"character", 5}}}}}});
  EXPECT_NE(out.back().find("\"Tick\""), std::string::npos) << out.back();
  // Only C.pb, the open includer, is analysed for the completion; A.pb is not analysed again.
  EXPECT_EQ(since(), (std::map<std::string, int>{
                         {"A.pb", 0}, {"B.pb", 0}, {"C.pb", 1}, {"D.pb", 0}, {"Lone.pb", 0}}));

  send(json{{"jsonrpc", "2.0"}, {"id", 2}, {"method", "textDocument/references"},
            {"params", {{"textDocument", {{"uri", Uri("lib/Core.pbi")}}},
                        {"position", {{"line", 3}, {"character", 16}}},
                        {"context", {{"includeDeclaration", true}}}}}});
  const json places = json::parse(out.back())["result"];
  std::set<std::string> files;
  for (const json& place : places) files.insert(place["uri"]);
  // Every source that calls Tick, open or not, is reached. Extra.pbi calls Tack and Lone.pb makes
  // no Counter, so neither is listed.
  EXPECT_EQ(files, (std::set<std::string>{Uri("A.pb"), Uri("B.pb"), Uri("C.pb"), Uri("D.pb"),
                                          Uri("lib/Core.pbi")}));
}

// Changes that arrive together make one analysis.
TEST_F(SharedIncludeTest, ChangesArrivingTogetherMakeOneAnalysis) {
  LspClient client(platform);
  // No rootUri here, so A.pb is opened with no workspace folder.
  client.Request("initialize", json{{"processId", nullptr}, {"capabilities", json::object()}});
  client.Notify("initialized", json::object());
  client.Notify("textDocument/didOpen", OpenMessage(Uri("A.pb"), kUser, 1));
  // Waiting for the first publication first keeps the open's analysis apart from the burst.
  ASSERT_FALSE(client.WaitForDiagnostics(Uri("A.pb")).is_null());
  std::string burst;
  for (int version = 2; version <= 6; ++version) {
    const std::string text = std::string(kUser) + "; edit " + std::to_string(version) +
                             (version == 6 ? "\nNewObject.Missing()\n" : "\n");
    burst += lsp::Frame(json{{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                             {"params", ChangeMessage(Uri("A.pb"), text, version)}}
                            .dump());
  }
  // All five changes reach the server in one write.
  client.SendRaw(burst);
  const json last = client.WaitForDiagnostics(Uri("A.pb"), [](const json& d) { return !d.empty(); });
  ASSERT_FALSE(last.is_null());
  EXPECT_EQ(last["params"]["version"], 6);
  client.Finish();
  // Two analyses in all: one for the open and one for the whole burst, done on version 6.
  EXPECT_EQ(client.server().workspace().projects().AnalysesOf(folder.File("A.pb")), 2);
}

}  // namespace
}  // namespace qblx
