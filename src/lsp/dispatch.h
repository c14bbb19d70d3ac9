// JSON-RPC 2.0 over the framed bodies: requests go to their handlers and
// come back as responses; anything that is not a well-formed message is
// answered with the protocol's error codes, never with a crash.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lsp/protocol.h"

namespace qblx::lsp {

using json = nlohmann::json;

class Dispatcher {
 public:
  using RequestHandler = std::function<json(const json& params)>;
  using NotificationHandler = std::function<void(const json& params)>;
  // Decides before each message whether it may run now: nothing when it may,
  // else the error a request gets (a notification is then dropped).
  using Gate = std::function<std::optional<RpcError>(const std::string& method)>;

  void OnRequest(const std::string& method, RequestHandler handler) {
    requests_[method] = std::move(handler);
  }
  void OnNotification(const std::string& method, NotificationHandler handler) {
    notifications_[method] = std::move(handler);
  }
  void SetGate(Gate gate) { gate_ = std::move(gate); }

  // Handles one body; the response to send, if any.
  std::optional<json> Handle(std::string_view body);
  // The response for a body that the framing could not deliver.
  static json MalformedFrame();

  static json ErrorResponse(const json& id, int code, const std::string& message);

 private:
  std::map<std::string, RequestHandler, std::less<>> requests_;
  std::map<std::string, NotificationHandler, std::less<>> notifications_;
  Gate gate_;
};

// The member `key` of `object`, or RpcError(kInvalidParams) when it has none.
const json& Field(const json& object, const char* key);

}  // namespace qblx::lsp
