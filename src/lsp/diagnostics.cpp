#include "lsp/diagnostics.h"

#include <algorithm>
#include <set>

#include "foundation/scanner.h"
#include "lsp/protocol_kinds.h"
#include "lsp/project.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

// A name, with the "*" of a pointer.
bool IsNameChar(char16_t c) { return c == u'*' || IsWordChar(c); }

json Diagnostic(Workspace& ws, const Project& project, const TranslationMessage& message) {
  const int64_t start = std::max<int64_t>(0, message.column - 1);
  int64_t end = start + 1;
  // The word the message starts at, when the line has one there.
  const SourceLineList& lines = WrittenLines(project, message.file, ws.windows());
  if (message.line >= 0 && size_t(message.line) < lines.size()) {
    const Str& text = lines[size_t(message.line)].Text;
    size_t stop = size_t(start);
    while (stop < text.size() && IsNameChar(text[stop])) ++stop;
    end = std::max<int64_t>(int64_t(stop), std::min<int64_t>(start + 1, int64_t(text.size())));
  }
  json diagnostic{{"range", RangeJson(message.line, start, std::max(start, end))},
                  {"severity", kSeverityError},
                  {"source", "quorbelix"},
                  {"message", ToUtf8(message.text)}};
  // A suggestion beside a message of the translation, at the same place.
  if (!message.note.empty())
    diagnostic["relatedInformation"] = json::array(
        {json{{"location", {{"uri", ws.UriOf(message.file)}, {"range", diagnostic["range"]}}},
              {"message", ToUtf8(message.note)}}});
  return diagnostic;
}

}  // namespace

std::vector<json> DiagnosticsPublisher::Refresh(Workspace& ws) {
  struct Run {
    Str top;
    std::vector<Str> files;
    Project* project = nullptr;
  };
  // Paths as the editor names its open files, so that one file has one key.
  auto key = [&](StrView path) { return ws.EditorPath(path); };
  std::vector<Run> runs;
  std::set<Str> covered;
  for (const Str& path : ws.OpenPaths()) {
    if (covered.count(path)) continue;
    // An include file is translated as a part of the first top source of
    // the workspace that includes it; on its own only when none does.
    const std::vector<Str> includers = ws.IncludersOf(path);
    const Str top = includers.empty() ? path : key(includers.front());
    if (covered.count(top)) continue;
    Run run{top, {}, &ws.ProjectOf(top)};
    for (const Str& file : run.project->files) run.files.push_back(key(file));
    covered.insert(run.files.begin(), run.files.end());
    runs.push_back(std::move(run));
  }
  // A top file that a later one includes gets its messages from that one.
  std::vector<const Run*> kept;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    const bool included = std::any_of(kept.begin(), kept.end(), [&](const Run* other) {
      return std::find(other->files.begin() + 1, other->files.end(), run->top) !=
             other->files.end();
    });
    if (!included) kept.push_back(&*run);
  }
  std::map<Str, json> now;
  std::vector<Str> done;  // a file shared by two runs has the first one's messages
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    const Run& run = **it;
    ws.NoteSeen(run.files);
    for (const Str& file : run.files)
      if (!now.count(file)) now[file] = json::array();
    // An include file of two sources has the first one's messages, each
    // listed once.
    for (const TranslationMessage& message : run.project->Messages()) {
      const Str file = key(message.file);
      if (std::find(done.begin(), done.end(), file) != done.end()) continue;
      json diagnostic = Diagnostic(ws, *run.project, message);
      json& list = now[file];
      if (std::find(list.begin(), list.end(), diagnostic) == list.end())
        list.push_back(std::move(diagnostic));
    }
    done.insert(done.end(), run.files.begin(), run.files.end());
  }
  // Files no longer translated lose their diagnostics.
  for (const auto& [file, list] : published_)
    if (!now.count(file) && !list.empty()) now[file] = json::array();

  std::vector<json> notifications;
  for (const auto& [file, list] : now) {
    auto old = published_.find(file);
    if (old != published_.end() && old->second == list) continue;
    published_[file] = list;
    notifications.push_back(json{{"jsonrpc", "2.0"},
                                 {"method", "textDocument/publishDiagnostics"},
                                 {"params", {{"uri", ws.UriOf(file)}, {"diagnostics", list}}}});
  }
  return notifications;
}

}  // namespace qblx::lsp
