// A small language client for tests: it runs the server's loop on a thread
// of its own, writes framed messages into the server's input and collects
// what the server sends, with deadlines on every wait.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lsp/dispatch.h"
#include "lsp/server.h"

namespace qblx {

// Bytes written by one side and read by the other; Read waits for data and
// gives 0 once the pipe is closed and empty.
class BytePipe {
 public:
  void Write(std::string_view bytes);
  void Close();
  size_t Read(char* data, size_t size);

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::string bytes_;
  bool closed_ = false;
};

class LspClient {
 public:
  using json = lsp::json;

  explicit LspClient(Platform& platform);
  ~LspClient();

  // Sends a request and waits for its response (the whole message).
  json Request(const std::string& method, const json& params);
  void Notify(const std::string& method, const json& params);
  // Writes bytes as they are, framing included.
  void SendRaw(std::string_view bytes);
  void SendBody(std::string_view body);
  // The first message received (and not yet taken) that `match` accepts;
  // a null json after the deadline.
  json WaitFor(const std::function<bool(const json&)>& match,
               std::chrono::milliseconds deadline = std::chrono::seconds(20));
  // The diagnostics published for `uri` most recently once `match` accepts
  // them.
  json WaitForDiagnostics(const std::string& uri,
                          const std::function<bool(const json&)>& match = nullptr);
  // initialize + initialized.
  json Initialize();
  // Closes the input and waits for the loop to end; its exit code.
  int Finish();
  // The server, to look into once Finish has returned.
  lsp::Server& server() { return *server_; }

 private:
  void Collect();

  std::unique_ptr<lsp::Server> server_;
  std::shared_ptr<BytePipe> input_ = std::make_shared<BytePipe>();
  std::shared_ptr<BytePipe> output_ = std::make_shared<BytePipe>();
  std::thread loop_;
  std::thread collector_;
  int exitCode_ = -1;
  bool finished_ = false;
  int nextId_ = 1;

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<json> received_;
};

// A file URI for a path of the test's temporary folder.
std::string FileUri(const std::string& path);

// The lines of a small project with include files: Main.pb reaches
// lib/Shapes.pbi through a constant and lib/Extra.pbi through IncludePath.
// Shapes.pbi declares Shape (Init, an abstract Area, Draw) and Circle, which
// extends it and calls Parent\Draw(); Extra.pbi declares Point.
std::vector<std::string> MainLines();
std::vector<std::string> ShapesLines();
std::vector<std::string> ExtraLines();
// The lines joined with "\n" after each.
std::string Joined(const std::vector<std::string>& lines);

}  // namespace qblx
