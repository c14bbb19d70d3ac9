/*
 * Runs an lsp::Server in-process for tests, joined to the client by two BytePipes. The constructor
 * starts one thread that runs the server loop, reading the input pipe and writing the output pipe,
 * and a second thread (Collect) that splits the output into frames and queues each parsed message.
 * Requests and notifications are framed and written to the input pipe, and WaitFor takes the first
 * queued message a predicate accepts. Finish closes the input, which ends the loop; the loop then
 * closes the output, which ends the collector, and both threads are joined.
 */
#include "lsp_client.h"

#include "lsp/framing.h"
#include "lsp/server_loop.h"
#include "lsp/uri.h"

namespace qblx {

void BytePipe::Write(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  bytes_ += bytes;
  ready_.notify_all();
}

void BytePipe::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  ready_.notify_all();
}

size_t BytePipe::Read(char* data, size_t size) {
  std::unique_lock lock(mutex_);
  // The predicate also covers spurious wakeups; once the pipe is closed and drained, n is 0, which
  // the readers take as the end of the stream.
  ready_.wait(lock, [&] { return !bytes_.empty() || closed_; });
  const size_t n = std::min(size, bytes_.size());
  bytes_.copy(data, n);
  bytes_.erase(0, n);
  return n;
}

LspClient::LspClient(Platform& platform) : server_(std::make_unique<lsp::Server>(platform)) {
  // The lambdas capture copies of the shared_ptr pipes, so each thread holds its own references to
  // both pipes while it runs.
  loop_ = std::thread([this, input = input_, output = output_] {
    exitCode_ = lsp::RunServerLoop(
        *server_, [input](char* data, size_t size) { return input->Read(data, size); },
        [output](std::string_view bytes) { output->Write(bytes); });
    // Closing the output once the loop has returned lets Collect's FrameReader reach the end of
    // the stream, so its thread ends and Finish can join it.
    output->Close();
  });
  collector_ = std::thread([this] { Collect(); });
}

LspClient::~LspClient() { Finish(); }

void LspClient::Collect() {
  lsp::FrameReader frames(
      [output = output_](char* data, size_t size) { return output->Read(data, size); });
  std::string body;
  while (frames.Next(body) == lsp::FrameReader::Result::Message) {
    json message = json::parse(body, nullptr, false);
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(message));
    arrived_.notify_all();
  }
}

int LspClient::Finish() {
  // A second call returns the saved code without joining again, which lets the destructor call
  // Finish after a test already has.
  if (finished_) return exitCode_;
  finished_ = true;
  input_->Close();
  loop_.join();
  collector_.join();
  return exitCode_;
}

void LspClient::SendRaw(std::string_view bytes) { input_->Write(bytes); }
void LspClient::SendBody(std::string_view body) { SendRaw(lsp::Frame(body)); }

void LspClient::Notify(const std::string& method, const json& params) {
  SendBody(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
}

LspClient::json LspClient::Request(const std::string& method, const json& params) {
  const int id = nextId_++;
  SendBody(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump());
  // Responses are matched by id only; notifications that arrive in the meantime stay queued for
  // later WaitFor calls.
  return WaitFor([id](const json& m) { return m.contains("id") && m["id"] == id; });
}

LspClient::json LspClient::WaitFor(const std::function<bool(const json&)>& match,
                                   std::chrono::milliseconds deadline) {
  std::unique_lock lock(mutex_);
  json found;
  // The predicate runs once at the start and again on each notify, so a message queued before the
  // call is found at once; on timeout, found stays a null json.
  arrived_.wait_for(lock, deadline, [&] {
    for (auto it = received_.begin(); it != received_.end(); ++it) {
      if (!match(*it)) continue;
      found = std::move(*it);
      received_.erase(it);
      return true;
    }
    return false;
  });
  return found;
}

LspClient::json LspClient::WaitForDiagnostics(const std::string& uri,
                                              const std::function<bool(const json&)>& match) {
  // The lambda captures uri and match by reference, and they are used only during this WaitFor
  // call.
  return WaitFor([&](const json& m) {
    // Responses carry no method, so value() gives "" and they never match; a null match accepts
    // the first diagnostics for the uri, in arrival order.
    return m.value("method", "") == "textDocument/publishDiagnostics" &&
           m["params"]["uri"] == uri && (!match || match(m["params"]["diagnostics"]));
  });
}

LspClient::json LspClient::Initialize() {
  // The request sends a null processId and empty capabilities, and initialized is sent only after
  // the response has arrived.
  json response = Request("initialize", json{{"processId", nullptr}, {"capabilities", json::object()}});
  Notify("initialized", json::object());
  return response;
}

std::string FileUri(const std::string& path) {
#ifdef _WIN32
  return lsp::UriFromPath(FromUtf8(path), true);
#else
  return lsp::UriFromPath(FromUtf8(path), false);
#endif
}

// The trailing numbers are 0-based line indices, which tests use as protocol positions.
std::vector<std::string> MainLines() {
  return {
      "#Lib = \"lib/\"",                                   // 0
      "IncludeFile #Lib + \"Shapes.pbi\"",                 // 1
      "IncludePath \"lib\"",                               // 2
      "XIncludeFile \"Extra.pbi\"",                        // 3
      "Procedure Demo(n.l)",                               // 4
      "EndProcedure",                                      // 5
      "Define *shape.Circle = NewObject.Circle(1.0, 2.0)", // 6
      "*shape\\Radius = 3",                                // 7
      "*p.Point = NewObject.Point()",                      // 8
  };
}

std::vector<std::string> ShapesLines() {
  return {
      "; Shapes",                       // 0
      "Class Shape",                    // 1
      "  Public Width.d",               // 2
      "  Protect Hidden.l",             // 3
      "  Public Method Init(w.d, h.d)", // 4
      "    This\\Width = w",            // 5
      "  EndMethod",                    // 6
      "  Public Abstract Area()",       // 7
      "  Public Method Draw()",         // 8
      "  EndMethod",                    // 9
      "EndClass",                       // 10
      "",                               // 11
      "Class Circle Extends Shape",     // 12
      "  Public Radius.d",              // 13
      "  Public Method Area()",         // 14
      "    This\\Hidden = 1",           // 15
      "  EndMethod",                    // 16
      "  Public Method Draw()",         // 17
      "    Parent\\Draw()",             // 18
      "  EndMethod",                    // 19
      "EndClass",                       // 20
  };
}

std::vector<std::string> ExtraLines() {
  return {"Class Point", "  Public X.l", "  Public Y.l", "EndClass"};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // Every line, the last one included, gets its own "\n", so the text ends with a line break.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace qblx
