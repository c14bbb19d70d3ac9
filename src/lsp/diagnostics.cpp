#include "lsp/diagnostics.h"

#include <algorithm>
#include <set>

#include "foundation/scanner.h"
#include "lsp/protocol_json.h"
#include "lsp/protocol_kinds.h"
#include "lsp/project.h"
#include "lsp/resolve.h"

namespace qblx::lsp {
namespace {

// A name, with the "*" of a pointer.
bool IsNameChar(char16_t c) { return c == u'*' || IsWordChar(c); }

}  // namespace

json DiagnosticJson(Workspace& ws, const Project& project, const TranslationMessage& message) {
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
  json diagnostic{{"range", RangeJson(LineRange{message.line, start, std::max(start, end)})},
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

json FileDiagnostics(Workspace& ws, Project& project, StrView path) {
  json list = json::array();
  for (const TranslationMessage& message : project.Messages()) {
    if (!ws.SamePath(message.file, path)) continue;
    json diagnostic = DiagnosticJson(ws, project, message);
    if (std::find(list.begin(), list.end(), diagnostic) == list.end())
      list.push_back(std::move(diagnostic));
  }
  return list;
}

bool DiagnosticsPublisher::Step(Workspace& ws, std::vector<json>& out) {
  struct Run {
    Str top;
    std::vector<Str> files;
    Project* project = nullptr;  // null while the source is behind its files
  };
  // Paths as the editor names its open files, so that one file has one key.
  auto key = [&](StrView path) { return ws.EditorPath(path); };
  auto keys = [&](const std::vector<Str>& files) {
    std::vector<Str> named;
    for (const Str& file : files) named.push_back(key(file));
    return named;
  };
  auto holds = [](const std::vector<Str>& files, const Str& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
  };
  // The files each run covers are those of its last analysis while it is
  // behind: what the source included when it was last analysed.
  std::vector<Run> runs;
  std::set<Str> covered;
  for (const Str& path : ws.OpenPaths()) {
    if (covered.count(path)) continue;
    // An include file is translated as a part of the first top source of
    // the workspace that includes it; on its own only when none does.
    const std::vector<Str> includers = ws.IncludersOf(path);
    const Str top = includers.empty() ? path : key(includers.front());
    if (covered.count(top)) continue;
    Run run{top, {}, nullptr};
    if (Project* ready = ws.ReadyProjectOf(top)) {
      run.project = ready;
      run.files = keys(run.project->files);
    } else if (const Project* last = ws.LastProjectOf(top)) {
      run.files = keys(last->files);
    } else {
      run.files = {top};
    }
    if (!holds(run.files, path)) run.files.push_back(path);
    covered.insert(run.files.begin(), run.files.end());
    runs.push_back(std::move(run));
  }
  // The one source analysed now: the run of the document changed last.
  Run* next = nullptr;
  for (const Str& path : ws.OpenPathsByChange()) {
    const auto run = std::find_if(runs.begin(), runs.end(),
                                  [&](const Run& r) { return holds(r.files, path); });
    if (run != runs.end() && !run->project) {
      next = &*run;
      break;
    }
  }
  if (!next)
    for (Run& run : runs)
      if (!run.project && !next) next = &run;
  if (next) {
    next->project = &ws.ProjectOf(next->top);
    next->files = keys(next->project->files);
  }
  const bool more = std::any_of(runs.begin(), runs.end(), [](const Run& r) { return !r.project; });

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
  std::set<Str> held;     // files whose source is still behind: their last diagnostics stay
  std::vector<Str> done;  // a file shared by two runs has the first one's messages
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    const Run& run = **it;
    if (!run.project) {
      for (const Str& file : run.files)
        if (!holds(done, file)) held.insert(file);
      done.insert(done.end(), run.files.begin(), run.files.end());
      continue;
    }
    ws.NoteSeen(run.files);
    for (const Str& file : run.files)
      if (!holds(done, file) && !now.count(file)) now[file] = json::array();
    // An include file of two sources has the first one's messages, each
    // listed once.
    for (const TranslationMessage& message : run.project->Messages()) {
      const Str file = key(message.file);
      if (holds(done, file)) continue;
      json diagnostic = DiagnosticJson(ws, *run.project, message);
      json& list = now[file];
      if (std::find(list.begin(), list.end(), diagnostic) == list.end())
        list.push_back(std::move(diagnostic));
    }
    done.insert(done.end(), run.files.begin(), run.files.end());
  }
  // Files no longer translated lose their diagnostics.
  for (const auto& [file, list] : published_)
    if (!now.count(file) && !held.count(file) && !list.empty()) now[file] = json::array();

  for (const auto& [file, list] : now) {
    auto old = published_.find(file);
    if (old != published_.end() && old->second == list) continue;
    published_[file] = list;
    json params{{"uri", ws.UriOf(file)}, {"diagnostics", list}};
    if (const std::optional<int64_t> version = ws.VersionOf(file)) params["version"] = *version;
    out.push_back(json{{"jsonrpc", "2.0"},
                       {"method", "textDocument/publishDiagnostics"},
                       {"params", std::move(params)}});
  }
  return more;
}

}  // namespace qblx::lsp
