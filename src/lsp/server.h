// The language server: the lifecycle (initialize, shutdown, exit), the
// document notifications and the requests of each capability, over one
// workspace. It takes message bodies and gives back the bodies to send;
// the diagnostics are worked out when no message is waiting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lsp/diagnostics.h"
#include "lsp/dispatch.h"
#include "lsp/workspace.h"

namespace qblx::lsp {

class Server {
 public:
  explicit Server(Platform& system);

  // Handles one body; appends the bodies to send to `out`.
  void Receive(std::string_view body, std::vector<std::string>& out);
  // Answers a message whose header could not be read.
  void ReceiveMalformed(std::vector<std::string>& out);

  // Whether the workspace's sources are still being indexed, or the
  // diagnostics are behind the documents' texts.
  bool HasIdleWork() const {
    return initialized_ && !exited_ &&
           (indexing_ || diagnosed_ != ws_.generation() || diagnosticsPending_);
  }
  // Indexes one more source of the workspace (with its progress
  // notifications), else takes one step towards up-to-date diagnostics
  // (one source analysed at most); appends the messages to send.
  void DoIdleWork(std::vector<std::string>& out);

  bool exited() const { return exited_; }
  // 0 after shutdown then exit, 1 for an exit without shutdown.
  int exitCode() const { return shutdown_ ? 0 : 1; }

  Workspace& workspace() { return ws_; }

 private:
  void Register();
  // Registers the request `method`, answered by `unit`.
  template <typename Request, typename Result>
  void Answer(const char* method, Result (*unit)(Workspace&, const Request&));
  void Initialize(const json& params);
  void Initialized(std::vector<std::string>& out);
  void IndexStep(std::vector<std::string>& out);
  // Warns once (window/showMessage) of an open include file whose includers
  // the workspace cannot see.
  void WarnOfUnseenIncluders(std::vector<std::string>& out);
  // A request of the server's own to the client.
  std::string ClientRequest(const std::string& method, const json& params);

  Workspace ws_;
  Dispatcher dispatcher_;
  DiagnosticsPublisher diagnostics_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
  uint64_t diagnosed_ = 0;
  bool diagnosticsPending_ = false;  // open sources are left to analyse
  bool pullClient_ = false;          // the client asks for diagnostics
  bool refreshSupported_ = false;    // ... and takes workspace/diagnostic/refresh
  bool refreshWanted_ = false;
  // Indexing the workspace: whether it goes on, whether the client shows
  // progress (window/workDoneProgress/create) and whether it was begun.
  bool indexing_ = false;
  bool progressSupported_ = false;
  bool progressBegun_ = false;
  bool watchSupported_ = false;
  bool welcomed_ = false;  // "initialized" was answered
  bool rootWarned_ = false;
  int nextRequestId_ = 1;
  std::vector<std::string> pending_;  // messages to send with the next answer
};

}  // namespace qblx::lsp
