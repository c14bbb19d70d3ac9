// The Windows language server spoken to through pipes, as an editor starts
// it: a whole session from initialize to exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ide_driver.h"
#include "lsp/framing.h"
#include "lsp/uri.h"

namespace qblx::wine {
namespace {

using json = nlohmann::json;

// The limit for each wait, both on the server's output and on its exit.
constexpr DWORD kDeadlineMs = 60000;

// Adds the jsonrpc field every message carries and frames the dump, so a whole session can be
// written as one string of messages joined together.
std::string Message(json message) {
  message["jsonrpc"] = "2.0";
  return lsp::Frame(message.dump());
}

// The bodies of the framed messages in `bytes`, in order.
std::vector<json> Messages(const std::string& bytes) {
  // The offset of the next unread byte; the callback hands out up to size bytes from there and
  // returns 0 once everything is handed out.
  size_t at = 0;
  lsp::FrameReader frames([&](char* data, size_t size) {
    const size_t n = std::min(size, bytes.size() - at);
    std::copy_n(bytes.data() + at, n, data);
    at += n;
    return n;
  });
  std::vector<json> out;
  std::string body;
  // Stops at the first result that is not a whole message; bodies that fail to parse are kept as
  // discarded values, since parse is called without exceptions.
  while (frames.Next(body) == lsp::FrameReader::Result::Message)
    out.push_back(json::parse(body, nullptr, false));
  return out;
}

TEST(LanguageServer, SessionOverPipes) {
  const std::wstring server = WindowsPath(Env(L"QBLX_LSP"));
  ASSERT_FALSE(server.empty()) << "QBLX_LSP is not set";
  // Named in the work folder; the editor's text is all the server reads.
  const std::wstring folder = WindowsPath(Env(L"QBLX_WORK_DIR"));
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring source = folder + L"\\Session.pb";
  const std::string uri = lsp::UriFromPath(Str(source.begin(), source.end()), true);
  const std::string text =
      "Class Shape\r\n"
      "  Public Width.d\r\n"
      "  Public Method Area()\r\n"
      "  EndMethod\r\n"
      "EndClass\r\n"
      "Define *s.Shape = NewObject.Shape()\r\n"
      "*s\\\r\n";

  ProgramRun run;
  // The whole session, up to shutdown and exit, is given to the server's input at once; the
  // request ids 1 to 3 are matched with the answers below.
  run.PipeInputOutput(
      Message({{"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}}) +
      Message({{"method", "initialized"}, {"params", json::object()}}) +
      Message({{"method", "textDocument/didOpen"},
               {"params",
                {{"textDocument",
                  {{"uri", uri}, {"languageId", "purebasic"}, {"version", 1}, {"text", text}}}}}}) +
      Message({{"id", 2},
               {"method", "textDocument/completion"},
               {"params",
                {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 6}, {"character", 3}}}}}}) +
      Message({{"id", 3}, {"method", "shutdown"}}) + Message({{"method", "exit"}}));
  ASSERT_TRUE(run.Start(server, {}));
  const std::optional<std::string> output = run.ReadOutput(kDeadlineMs);
  ASSERT_TRUE(output.has_value()) << "no end of the server's output";
  // A server that got shutdown before exit ends with exit code 0.
  EXPECT_EQ(run.WaitForExit(kDeadlineMs), std::optional<DWORD>(0));

  // The answers by id; notifications (diagnostics) may come between them.
  std::map<int, json> answers;
  for (const json& message : Messages(*output))
    if (message.contains("id")) answers[message["id"].get<int>()] = message;
  ASSERT_EQ(answers.size(), 3u) << *output;
  EXPECT_TRUE(answers[1]["result"]["capabilities"].contains("completionProvider"));
  std::vector<std::string> labels;
  for (const json& item : answers[2]["result"]["items"]) labels.push_back(item["label"]);
  // The members come in declaration order: the field Width, then the method Area.
  EXPECT_EQ(labels, (std::vector<std::string>{"Width", "Area"})) << answers[2].dump();
  // The answer to shutdown has a null result.
  EXPECT_TRUE(answers[3]["result"].is_null());
}

}  // namespace
}  // namespace qblx::wine
