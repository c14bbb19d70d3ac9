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

  // Whether the diagnostics are behind the documents' texts.
  bool HasIdleWork() const { return initialized_ && !exited_ && diagnosed_ != ws_.generation(); }
  // Brings the diagnostics up to date; appends their notifications.
  void DoIdleWork(std::vector<std::string>& out);

  bool exited() const { return exited_; }
  // 0 after shutdown then exit, 1 for an exit without shutdown.
  int exitCode() const { return shutdown_ ? 0 : 1; }

  Workspace& workspace() { return ws_; }

 private:
  void Register();

  Workspace ws_;
  Dispatcher dispatcher_;
  DiagnosticsPublisher diagnostics_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
  uint64_t diagnosed_ = 0;
};

}  // namespace qblx::lsp
