/*
 * Turns one JSON-RPC body into at most one reply, in a fixed order: parse, check that the message
 * is an object, check the id, find the method, ask the gate, then run the registered request or
 * notification handler. A message with an "id" member is a request and always gets a response; one
 * without is a notification and gets nothing once its method is known, whether it is refused,
 * unknown or fails. Errors found before the id is known are sent with a null id.
 */
#include "lsp/dispatch.h"

namespace qblx::lsp {

json Dispatcher::ErrorResponse(const json& id, int code, const std::string& message) {
  return json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json Dispatcher::MalformedFrame() {
  return ErrorResponse(nullptr, error::kParseError, "Malformed message header");
}

std::optional<json> Dispatcher::Handle(std::string_view body) {
  json message = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) return ErrorResponse(nullptr, error::kParseError, "Parse error");
  if (!message.is_object())
    return ErrorResponse(nullptr, error::kInvalidRequest, "A message must be an object");

  const auto idIt = message.find("id");
  const bool hasId = idIt != message.end();
  // A present `"id": null` still counts as a request, so hasId, not the id's value, separates
  // requests from notifications.
  json id = hasId ? *idIt : json(nullptr);
  // Only strings, integers and null are accepted; for `"id": 1.5` the reply carries a null id,
  // since the given one is not echoed.
  if (hasId && !id.is_string() && !id.is_number_integer() && !id.is_null())
    return ErrorResponse(nullptr, error::kInvalidRequest, "Invalid id");

  const auto methodIt = message.find("method");
  if (methodIt == message.end()) {
    // A response to a request of ours (the server sends none that need one).
    if (message.contains("result") || message.contains("error")) return std::nullopt;
    return ErrorResponse(id, error::kInvalidRequest, "No method");
  }
  if (!methodIt->is_string()) return ErrorResponse(id, error::kInvalidRequest, "Invalid method");
  const std::string method = methodIt->get<std::string>();
  // Static, so the `params` reference below never dangles; a missing "params" reads as an empty
  // object, and Field then reports "missing <key>" rather than "params must be an object".
  static const json kNoParams = json::object();
  const auto paramsIt = message.find("params");
  const json& params = paramsIt == message.end() ? kNoParams : *paramsIt;

  // The gate runs before any handler, so a refused method never reaches its handler.
  if (gate_) {
    if (std::optional<RpcError> refused = gate_(method)) {
      if (!hasId) return std::nullopt;
      return ErrorResponse(id, refused->code, refused->what());
    }
  }
  // Handler failures become error responses: RpcError keeps its own code, a json::exception (a
  // wrong type or missing member read in a handler) becomes kInvalidParams, and anything else
  // becomes kInternalError.
  try {
    if (!hasId) {
      // Unknown notifications, "$/" ones included, are dropped.
      if (auto it = notifications_.find(method); it != notifications_.end()) it->second(params);
      return std::nullopt;
    }
    auto it = requests_.find(method);
    if (it == requests_.end())
      return ErrorResponse(id, error::kMethodNotFound, "Unknown method: " + method);
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"result", it->second(params)}};
  } catch (const RpcError& failure) {
    if (!hasId) return std::nullopt;
    return ErrorResponse(id, failure.code, failure.what());
  } catch (const json::exception& failure) {
    if (!hasId) return std::nullopt;
    return ErrorResponse(id, error::kInvalidParams, std::string("Invalid params: ") + failure.what());
  } catch (const std::exception& failure) {
    if (!hasId) return std::nullopt;
    return ErrorResponse(id, error::kInternalError, failure.what());
  } catch (...) {
    if (!hasId) return std::nullopt;
    return ErrorResponse(id, error::kInternalError, "Internal error");
  }
}

// The RpcError thrown here reaches Dispatcher::Handle's catch and is answered with kInvalidParams.
const json& Field(const json& object, const char* key) {
  if (!object.is_object()) throw RpcError(error::kInvalidParams, "params must be an object");
  const auto it = object.find(key);
  if (it == object.end()) throw RpcError(error::kInvalidParams, std::string("missing ") + key);
  return *it;
}

}  // namespace qblx::lsp
