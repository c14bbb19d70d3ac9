#include "lsp/pull_diagnostics.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "lsp/diagnostics.h"
#include "lsp/protocol_json.h"
#include "lsp/resolve.h"
#include "lsp/uri.h"

namespace qblx::lsp {
namespace {

// The result id of a list of diagnostics: a digest of its text (FNV-1a), the
// same for the same diagnostics.
std::string ResultId(const json& list) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const unsigned char c : list.dump(-1, ' ', false, json::error_handler_t::replace)) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

json Report(json list, const std::string& previous) {
  const std::string id = ResultId(list);
  if (id == previous) return json{{"kind", "unchanged"}, {"resultId", id}};
  return json{{"kind", "full"}, {"resultId", id}, {"items", std::move(list)}};
}

}  // namespace

json DocumentDiagnosticReport(Workspace& ws, const json& params) {
  const Str path = DocumentPath(ws, params);
  std::string previous;
  if (const auto it = params.find("previousResultId"); it != params.end() && it->is_string())
    previous = it->get<std::string>();
  Project& project = ProjectContaining(ws, path);
  return Report(FileDiagnostics(ws, project, path), previous);
}

json WorkspaceDiagnosticReport(Workspace& ws, const json& params) {
  // The ids the editor holds, by file.
  std::map<Str, std::string> previous;
  if (const auto it = params.find("previousResultIds"); it != params.end() && it->is_array())
    for (const json& entry : *it) {
      if (!entry.is_object() || !entry.contains("uri") || !entry["uri"].is_string() ||
          !entry.contains("value") || !entry["value"].is_string())
        continue;
      const Str path = PathFromUri(entry["uri"].get<std::string>(), ws.windows());
      if (!path.empty()) previous[ws.Key(path)] = entry["value"].get<std::string>();
    }

  std::map<Str, json> lists;  // by Key
  std::vector<Str> order;
  auto add = [&](const Str& file, json list) {
    if (lists.emplace(ws.Key(file), std::move(list)).second) order.push_back(file);
  };
  // Every top source, its include files' messages from the first that
  // includes them.
  for (const Str& top : ws.Tops()) {
    Project& project = ws.ProjectOf(top);
    for (const Str& file : project.files)
      if (!lists.count(ws.Key(file))) add(file, FileDiagnostics(ws, project, file));
  }
  // Open documents outside the workspace's folders.
  for (const Str& open : ws.OpenPaths())
    if (!lists.count(ws.Key(open))) add(open, FileDiagnostics(ws, ProjectContaining(ws, open), open));
  // Sources no top source reached have nothing to report.
  for (const Str& file : ws.Sources())
    if (!lists.count(ws.Key(file))) add(file, json::array());

  json items = json::array();
  for (const Str& file : order) {
    const auto known = previous.find(ws.Key(file));
    json report = Report(std::move(lists[ws.Key(file)]),
                         known == previous.end() ? std::string() : known->second);
    report["uri"] = ws.UriOf(file);
    const std::optional<int64_t> version = ws.VersionOf(file);
    report["version"] = version ? json(*version) : json(nullptr);
    items.push_back(std::move(report));
  }
  return json{{"items", std::move(items)}};
}

}  // namespace qblx::lsp
