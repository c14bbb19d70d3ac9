// The language server on any sequence of messages: every request gets a
// response (a result or a JSON-RPC error), nothing crashes or hangs, and
// nothing is written to disk. The input is split at 0xFF bytes into
// segments; the first byte of a segment chooses what it becomes:
//   0 raw bytes for the framed input (headers and bodies as they come)
//   1 / 2 didOpen / didChange of Main.pb with the rest as its text
//   3 didOpen of lib/Inc.pbi (which Main.pb may include) with the rest
//   4 completion, 5 hover, 6 definition, 7 signatureHelp at the position
//     of the next two bytes (line, character) in Main.pb or lib/Inc.pbi
//   8 documentSymbol, 9 workspace/symbol with the rest as query
//   10 a body of the rest's bytes, framed
//   11 didClose, 12 shutdown
//   13 references, 14 documentHighlight, 15 prepareRename, 16 rename into
//     the rest, 17 foldingRange, 18 semanticTokens/full, 19 codeAction for
//     a diagnostic "Class not found: " or "Unknown member ..." + the rest
// After each segment the server works out its diagnostics, as when idle.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "lsp/framing.h"
#include "lsp/server.h"
#include "lsp/uri.h"
#include "support/fake_platform.h"

using namespace qblx;
using json = lsp::json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  FakePlatform platform;
  lsp::Server server(platform);
  const std::string folder = fuzz::WorkFolder();
  const std::string files[] = {lsp::UriFromPath(FromUtf8(folder + "Main.pb"), false),
                               lsp::UriFromPath(FromUtf8(folder + "lib/Inc.pbi"), false)};

  std::string stream;  // the framed input, fed through the reader at the end
  int id = 1;
  auto frame = [&](const json& message) {
    stream += lsp::Frame(message.dump(-1, ' ', false, json::error_handler_t::replace));
  };
  frame({{"jsonrpc", "2.0"}, {"id", id++}, {"method", "initialize"}, {"params", json::object()}});

  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\xFF', start);
    if (end == std::string::npos) end = input.size();
    const std::string segment = input.substr(start, end - start);
    start = end + 1;
    if (segment.empty()) continue;
    const int kind = uint8_t(segment[0]) % 20;
    const std::string rest = segment.substr(1);
    const std::string& uri = files[rest.size() > 2 && (uint8_t(rest[2]) & 1) ? 1 : 0];
    const int line = rest.size() > 0 ? uint8_t(rest[0]) % 40 : 0;
    const int character = rest.size() > 1 ? uint8_t(rest[1]) % 80 : 0;
    const json document{{"uri", kind == 3 ? files[1] : uri}};
    const json at{{"textDocument", document}, {"position", {{"line", line}, {"character", character}}}};
    auto request = [&](const char* method, const json& params) {
      frame({{"jsonrpc", "2.0"}, {"id", id++}, {"method", method}, {"params", params}});
        };
    auto notify = [&](const char* method, const json& params) {
      frame({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
    };
    switch (kind) {
      case 0: stream += rest; break;
      case 1:
      case 3:
        notify("textDocument/didOpen",
               {{"textDocument", {{"uri", kind == 3 ? files[1] : files[0]}, {"text", rest}}}});
        break;
      case 2:
        notify("textDocument/didChange", {{"textDocument", {{"uri", files[0]}}},
                                          {"contentChanges", json::array({{{"text", rest}}})}});
        break;
      case 4: request("textDocument/completion", at); break;
      case 5: request("textDocument/hover", at); break;
      case 6: request("textDocument/definition", at); break;
      case 7: request("textDocument/signatureHelp", at); break;
      case 8: request("textDocument/documentSymbol", {{"textDocument", document}}); break;
      case 9: request("workspace/symbol", {{"query", rest}}); break;
      case 10: stream += lsp::Frame(rest); break;
      case 11: notify("textDocument/didClose", {{"textDocument", document}}); break;
      case 12: request("shutdown", nullptr); break;
      case 13: request("textDocument/references", at); break;
      case 14: request("textDocument/documentHighlight", at); break;
      case 15: request("textDocument/prepareRename", at); break;
      case 16: {
        json params = at;
        params["newName"] = rest;
        request("textDocument/rename", params);
        break;
      }
      case 17: request("textDocument/foldingRange", {{"textDocument", document}}); break;
      case 18: request("textDocument/semanticTokens/full", {{"textDocument", document}}); break;
      case 19: {
        const std::string message = (character & 1 ? "Class not found: " : "Unknown member \"") + rest;
        const json range = {{"start", {{"line", line}, {"character", character}}},
                            {"end", {{"line", line}, {"character", character}}}};
        request("textDocument/codeAction",
                {{"textDocument", document},
                 {"range", range},
                 {"context", {{"diagnostics", json::array({{{"range", range}, {"message", message}}})}}}});
        break;
      }
    }
  }

  size_t at = 0;
  lsp::FrameReader reader([&](char* out, size_t wanted) {
    const size_t n = std::min(wanted, stream.size() - at);
    stream.copy(out, n, at);
    at += n;
    return n;
  });
  std::vector<std::string> out;
  std::string body;
  for (;;) {
    const lsp::FrameReader::Result result = reader.Next(body);
    if (result == lsp::FrameReader::Result::End) break;
    out.clear();
    // A request (an object with a method and an id) and a broken frame
    // must each get an answer.
    bool mustAnswer = false;
    json expectedId = nullptr;
    if (result == lsp::FrameReader::Result::Malformed) {
      mustAnswer = true;
      server.ReceiveMalformed(out);
    } else {
      const json sent = json::parse(body, nullptr, false);
      if (sent.is_object() && sent.contains("method") && sent.contains("id") &&
          (sent["id"].is_number_integer() || sent["id"].is_string() || sent["id"].is_null())) {
        mustAnswer = true;
        expectedId = sent["id"];
      }
      server.Receive(body, out);
    }
    bool answered = false;
    for (const std::string& reply : out) {
      const json message = json::parse(reply, nullptr, false);
      if (message.is_discarded()) fuzz::Fail("the server sends JSON", reply);
      if (message.contains("id") && message["id"] == expectedId &&
          (message.contains("result") || message.contains("error")))
        answered = true;
    }
    if (mustAnswer && !answered) fuzz::Fail("every request and broken frame is answered", body);
    out.clear();
    server.DoIdleWork(out);
    if (server.exited()) break;
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    fuzz::Fail("nothing is written", entry.path().string());
  return 0;
}
