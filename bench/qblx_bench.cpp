// Benchmarks of the preprocessor and the class viewer: the tokenizer, the
// line store, the shared passes with the class parser, whole translations of
// generated projects (time, peak memory, the floor of a plain copy), the
// programs' start-up, the viewer's model of a project behind a typed
// backslash, and the language server's answers right after an edit.
// Each figure is the best of several runs, each run in a child process so its
// peak memory is its own.
//
//   qblx_bench [--lines N] [--runs R] [--quorbelix PATH] [--lumenscopia PATH]
//              [--only NAME] [--programs N]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fnv1a.h"
#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "foundation/source_passes.h"
#include "language/class_tree.h"
#include "language/cursor_analysis.h"
#include "language/viewer_model.h"
#include "lsp/server.h"
#include "platform/platform.h"
#include "preprocessor/driver.h"
#include "project_generator.h"
#ifdef QBLX_SEMANTIC_BENCH
#include "semantic/differential.h"
#endif

extern char** environ;

namespace fs = std::filesystem;
using namespace qblx;
using namespace qblx::bench;

namespace {

// The digest of the translation of the 2,000 classes of deep hierarchies,
// taken before any change made for speed: the output must stay byte-exact.
constexpr uint64_t kDeepDigest2000 = 0xfe37bb7935d459a7ull;

struct Measure {
  double seconds = 0;
  double peakMb = 0;
};

// Runs `work` in a child process; returns the seconds the child reports for
// its timed part and its peak resident memory.
Measure InChild(const std::function<double()>& work) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFd[0]);
    const double seconds = work();
    if (write(pipeFd[1], &seconds, sizeof seconds) != sizeof seconds) _exit(2);
    _exit(0);
  }
  close(pipeFd[1]);
  double seconds = -1;
  if (read(pipeFd[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
  close(pipeFd[0]);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  return Measure{seconds, double(usage.ru_maxrss) / 1024.0};
}

// The best of `runs` runs of each work, the works run in turn (a, b, a, b,
// ...): on a machine whose speed drifts, the sizes of a doubling are timed in
// the same minutes, so their ratio shows the work and not the drift.
std::vector<Measure> BestInTurn(int runs, const std::vector<std::function<double()>>& works) {
  std::vector<Measure> best(works.size(), Measure{1e30, 0});
  for (int i = 0; i < runs; ++i) {
    for (size_t k = 0; k < works.size(); ++k) {
      const Measure m = InChild(works[k]);
      if (m.seconds >= 0 && m.seconds < best[k].seconds) best[k].seconds = m.seconds;
      best[k].peakMb = std::max(best[k].peakMb, m.peakMb);
    }
  }
  return best;
}

Measure Best(int runs, const std::function<double()>& work) { return BestInTurn(runs, {work})[0]; }

// "xR for 2x input": the time of doubled work k against the first one's.
std::string Ratio(const std::vector<Measure>& measures, size_t k) {
  return "x" + std::to_string(measures[k].seconds / measures[0].seconds).substr(0, 4) +
         " for 2x input";
}

// Times are the processor time of the measuring process, which other load
// on the machine does not inflate the way it does wall-clock time.
struct CpuClock {
  using time_point = double;
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
  }
};

double Since(double start) { return CpuClock::now() - start; }

// The timed translation of `top` into `output`, with `folder` as the current
// folder, as a work for a child process.
std::function<double()> Translation(Platform& platform, const fs::path& folder,
                                    const fs::path& top, const fs::path& output) {
  return [&platform, folder, top, output] {
    RunContext ctx(platform, kPreprocessorTitle);
    platform.SetCurrentFolder(folder.u16string());
    const double start = CpuClock::now();
    TranslateFile(ctx, top.u16string(), output.u16string(), 0, u"");
    return Since(start);
  };
}

double Mb(int64_t bytes) { return double(bytes) / 1e6; }

void Row(const char* what, const std::string& size, double mb, const Measure& m,
         const std::string& note) {
  std::printf("| %-34s | %10s | %9.3f s | %8.1f MB/s | %8.1f MB | %s\n", what, size.c_str(),
              m.seconds, mb / m.seconds, m.peakMb, note.c_str());
}

int64_t FolderBytes(const fs::path& folder) {
  int64_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) total += int64_t(e.file_size());
  return total;
}

// An IDE that drops what the viewer tells it.
struct NoIde : IdeLink {
  bool AppendLogLine(StrView) override { return true; }
  void InsertIntoEditor(StrView) override {}
};

// "LINExCOLUMN" right behind the backslash of the last "*main\" of a file:
// the viewer's heaviest cursor, after the whole top source.
std::string LastMemberAccessCursor(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line, cursor;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t at = line.find("*main\\");
    if (at != std::string::npos) cursor = std::to_string(number) + "x" + std::to_string(at + 7);
  }
  return cursor;
}

// Wall-clock and processor times (user + system) of `runs` starts of a
// program to its exit, each list sorted.
struct StartTimes {
  std::vector<double> wall, cpu;
};

StartTimes StartToExit(const std::vector<std::string>& command, int runs,
                       const std::function<void()>& between = {}) {
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  StartTimes times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) break;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    times.wall.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    times.cpu.push_back(double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6);
    if (between) between();
  }
  posix_spawn_file_actions_destroy(&actions);
  std::sort(times.wall.begin(), times.wall.end());
  std::sort(times.cpu.begin(), times.cpu.end());
  return times;
}

double CopyFolderFiles(const fs::path& from, const fs::path& to) {
  const double start = CpuClock::now();
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    if (!e.is_regular_file()) continue;
    const fs::path target = to / fs::relative(e.path(), from);
    fs::create_directories(target.parent_path());
    std::ifstream in(e.path(), std::ios::binary);
    std::ofstream out(target, std::ios::binary);
    out << in.rdbuf();
  }
  return Since(start);
}

// The messages the benchmark sends to the language server.
lsp::json Notification(const char* method, lsp::json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}
lsp::json OpenMessage(const std::string& uri, const std::string& text) {
  return Notification("textDocument/didOpen",
                      {{"textDocument", {{"uri", uri}, {"languageId", "purebasic"},
                                         {"version", 1}, {"text", text}}}});
}
lsp::json InitializeMessage() {
  return {{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", lsp::json::object()}};
}
// initialize with the workspace's folder, for a client that shows progress.
lsp::json WorkspaceInitializeMessage(const fs::path& folder) {
  return {{"jsonrpc", "2.0"},
          {"id", 0},
          {"method", "initialize"},
          {"params",
           {{"rootUri", "file://" + folder.string()},
            {"capabilities", {{"window", {{"workDoneProgress", true}}}}}}}};
}
// The source of round `round`: a comment at its end changes every round.
lsp::json ChangeMessage(const std::string& uri, const std::string& text, int round) {
  const std::string edited = text + "; edit " + std::to_string(round) + "\n";
  return Notification("textDocument/didChange",
                      {{"textDocument", {{"uri", uri}, {"version", round + 2}}},
                       {"contentChanges", lsp::json::array({{{"text", edited}}})}});
}

// The median time of 30 rounds of a change of the open source followed by
// `request`, each answer holding `answer`; -1 when one does not.
double MedianEditRound(lsp::Server& server, std::vector<std::string>& out, const std::string& uri,
                       const std::string& text, const lsp::json& request,
                       const std::string& answer) {
  std::vector<double> times;
  for (int round = 0; round < 30; ++round) {
    out.clear();
    const double start = CpuClock::now();
    server.Receive(ChangeMessage(uri, text, round).dump(), out);
    server.Receive(request.dump(), out);
    times.push_back(Since(start));
    if (out.empty() || out.back().find(answer) == std::string::npos) return -1.0;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int64_t lines = 1000000;
  int runs = 3;
  std::string quorbelix;
  std::string lumenscopia;
  std::string only;
  int programs = 10000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--lines")) lines = std::atoll(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--quorbelix")) quorbelix = argv[i + 1];
    else if (!std::strcmp(argv[i], "--lumenscopia")) lumenscopia = argv[i + 1];
    else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
    else if (!std::strcmp(argv[i], "--programs")) programs = std::atoi(argv[i + 1]);
  }
  const fs::path root = fs::temp_directory_path() / ("qblx_bench_" + std::to_string(getpid()));
  fs::create_directories(root);
  auto platform = CreateSystemPlatform();
  auto wanted = [&](const char* name) { return only.empty() || only == name; };

  std::printf("| %-34s | %10s | %11s | %13s | %11s | %s\n", "benchmark", "lines", "cpu time",
              "throughput", "peak memory", "note");
  std::printf("|%s|\n", std::string(110, '-').c_str());

  if (wanted("tokenizer") || wanted("linestore")) {
    const fs::path plain = root / "Plain.pb";
    const int64_t bytes = GeneratePlainSource(plain, lines);
    const Str file = plain.u16string();
    if (wanted("tokenizer")) {
      const Measure m = Best(runs, [&] {
        RunContext ctx(*platform, kPreprocessorTitle);
        LoadSourceLines(ctx, file);
        const double start = CpuClock::now();
        size_t tokens = 0;
        for (const auto& line : ctx.SourceLines) {
          TokenizeLine(ctx, line.Text);
          tokens += ctx.LineTokens.size();
        }
        const double s = Since(start);
        return tokens > 0 ? s : -1.0;
      });
      Row("TokenizeLine over every line", std::to_string(lines), Mb(bytes), m, "target >= 50 MB/s");
    }
    if (wanted("linestore")) {
      const Measure m = Best(runs, [&] {
        RunContext ctx(*platform, kPreprocessorTitle);
        const double start = CpuClock::now();
        const TextFormat format = LoadSourceLines(ctx, file);
        SaveSourceLines(ctx, (root / "Plain_out.pb").u16string(), format);
        return Since(start);
      });
      Row("LoadSourceLines + SaveSourceLines", std::to_string(lines), Mb(bytes), m,
          "target >= 200 MB/s");
    }
  }

  if (wanted("passes")) {
    struct Case {
      int64_t lines;
      fs::path source;
      int64_t bytes;
    };
    std::vector<Case> cases;
    std::vector<std::function<double()>> works;
    for (int64_t n : {lines, 2 * lines}) {
      const fs::path source = root / ("Classes" + std::to_string(n) + ".pb");
      cases.push_back({n, source, GenerateClassSource(source, n, int(5000 * n / lines))});
    }
    for (const Case& c : cases)
      works.push_back([&] {
        RunContext ctx(*platform, kPreprocessorTitle);
        LoadSourceLines(ctx, c.source.u16string());
        const double start = CpuClock::now();
        JoinContinuationLines(ctx);
        MarkPlainLines(ctx);
        CollectConstants(ctx);
        ParseClasses(ctx);
        CollectObjectVariables(ctx, 1);
        return Since(start);
      });
    const std::vector<Measure> measures = BestInTurn(runs, works);
    for (size_t k = 0; k < cases.size(); ++k)
      Row("shared passes + ParseClasses", std::to_string(cases[k].lines), Mb(cases[k].bytes),
          measures[k], k == 0 ? "target >= 20 MB/s, 5000 classes" : Ratio(measures, k));
  }

  if (wanted("translate")) {
    // The sources' size and the floor of copying them, taken before any
    // translation writes files beside them.
    struct Case {
      fs::path folder;
      GeneratedProject project;
      int64_t bytes;
      Measure copy;
    };
    std::vector<Case> cases;
    std::vector<std::function<double()>> works;
    for (int64_t n : {lines, 2 * lines}) {
      const fs::path folder = root / ("Project" + std::to_string(n));
      const GeneratedProject project =
          GenerateProject(folder, ProjectShape{n, 50, int(5000 * n / lines)});
      const Measure copy = Best(runs, [&] {
        const fs::path to = root / "copy";
        fs::remove_all(to);
        return CopyFolderFiles(folder, to);
      });
      cases.push_back({folder, project, FolderBytes(folder), copy});
    }
    for (const Case& c : cases)
      works.push_back(
          Translation(*platform, c.folder, c.project.topFile, c.folder / "Main_QBLX.pb"));
    const std::vector<Measure> measures = BestInTurn(runs, works);
    for (size_t k = 0; k < cases.size(); ++k) {
      const Case& c = cases[k];
      const Measure& m = measures[k];
      const double budgetMb = 4.0 * Mb(c.bytes) + 50.0;
      char note[200];
      std::snprintf(note, sizeof note,
                    "target >= 10 MB/s; memory budget %.0f MB; copy floor %.3f s (x%.1f)%s",
                    budgetMb, c.copy.seconds, m.seconds / c.copy.seconds,
                    (k == 0 ? "" : "; " + Ratio(measures, k)).c_str());
      Row("TranslateFile of a project", std::to_string(c.project.lines), Mb(c.bytes), m, note);
    }
  }

  if (wanted("deep")) {
    // 2,000 classes in chains of 10 (a multiple for more lines), one file.
    struct Case {
      int classes;
      fs::path folder;
      GeneratedProject project;
    };
    std::vector<Case> cases;
    std::vector<std::function<double()>> works;
    for (int classes : {int(2000 * lines / 1000000), int(4000 * lines / 1000000)}) {
      const fs::path folder = root / ("Deep" + std::to_string(classes));
      fs::create_directories(folder);
      cases.push_back({classes, folder, GenerateDeepHierarchy(folder / "Deep.pb", classes)});
    }
    for (const Case& c : cases)
      works.push_back(
          Translation(*platform, c.folder, c.project.topFile, c.folder / "Deep_QBLX.pb"));
    const std::vector<Measure> measures = BestInTurn(runs, works);
    for (size_t k = 0; k < cases.size(); ++k) {
      const Case& c = cases[k];
      std::string text;
      {
        std::ifstream in(c.folder / "Deep_QBLX.pb", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      const uint64_t digest = Fnv1a64(text);
      char note[200];
      std::snprintf(note, sizeof note, "%d classes, %.1f MB out, digest %016llx%s%s", c.classes,
                    Mb(int64_t(text.size())), (unsigned long long)digest,
                    c.classes == 2000 ? (digest == kDeepDigest2000 ? " (as stored)" : " (CHANGED)")
                                      : "",
                    (k == 0 ? "; target >= 12 MB/s, <= 64 MB" : "; " + Ratio(measures, k)).c_str());
      Row("TranslateFile of deep hierarchies", std::to_string(c.project.lines), Mb(c.project.bytes),
          measures[k], note);
    }
  }

  if (wanted("startup") && !quorbelix.empty()) {
    const fs::path folder = root / "Startup";
    const GeneratedProject project = GenerateProject(folder, ProjectShape{1000, 2, 4});
    const std::string top = project.topFile.string();
    const std::string folderArg = folder.string() + "/";
    const std::vector<double> times =
        StartToExit({quorbelix, "compilestart", top, top, folderArg}, 30,
                    [&] { GenerateProject(folder, ProjectShape{1000, 2, 4}); })  // fresh sources
            .wall;
    if (!times.empty()) {
      std::printf("| %-34s | %10lld | %9.1f ms | median of %zu runs, min %.1f ms, target < 20 ms\n",
                  "quorbelix compilestart start to exit", (long long)project.lines,
                  times[times.size() / 2] * 1000, times.size(), times.front() * 1000);
    }
  }
  if (wanted("viewer")) {
    // The viewer starts on every typed backslash: a 20,000-line project with
    // five include files and 200 classes, the cursor behind the last
    // "*main\" of the top source.
    const fs::path folder = root / "Viewer";
    const GeneratedProject project = GenerateProject(folder, ProjectShape{20000, 5, 200});
    const std::string cursor = LastMemberAccessCursor(project.topFile);
    const Measure m = Best(std::max(runs, 10), [&] {
      platform->SetCurrentFolder(folder.u16string());
      NoIde ide;
      const double start = CpuClock::now();
      ViewerModel model(*platform);
      WalkSource(model, project.topFile.u16string(), 0, -1, u"");
      const CursorAnalysis analysis = AnalyseCursor(model, ide, U(cursor));
      const TreeRows list = FillMemberList(model, analysis.TargetClass, analysis.ShowNonPublic);
      const double s = Since(start);
      return list.rows.size() > 1 ? s : -1.0;
    });
    std::printf("| %-34s | %10lld | %8.2f ms | best of %d runs, %.1f MB peak, cursor %s, target < 10 ms\n",
                "viewer: walk + cursor + member list", (long long)project.lines, m.seconds * 1000,
                std::max(runs, 10), m.peakMb, cursor.c_str());
    if (!lumenscopia.empty()) {
      const StartTimes times = StartToExit(
          {lumenscopia, "--print", project.topFile.string(), "--cursor", cursor}, 30);
      if (!times.wall.empty())
        std::printf("| %-34s | %10lld | %8.1f ms | median of %zu runs (min %.1f ms); processor time "
                    "median %.1f ms, min %.1f ms; target < 30 ms\n",
                    "quorbelix-lumenscopia --print", (long long)project.lines,
                    times.wall[times.wall.size() / 2] * 1000, times.wall.size(),
                    times.wall.front() * 1000, times.cpu[times.cpu.size() / 2] * 1000,
                    times.cpu.front() * 1000);
    }
    if (!quorbelix.empty()) {
      // The check of the whole project, as an editor's build task runs it.
      const StartTimes times = StartToExit({quorbelix, "--check", project.topFile.string()}, 30);
      if (!times.wall.empty())
        std::printf("| %-34s | %10lld | %8.1f ms | median of %zu runs (min %.1f ms); processor time "
                    "median %.1f ms, min %.1f ms\n",
                    "quorbelix --check", (long long)project.lines,
                    times.wall[times.wall.size() / 2] * 1000, times.wall.size(),
                    times.wall.front() * 1000, times.cpu[times.cpu.size() / 2] * 1000,
                    times.cpu.front() * 1000);
    }
  }
  if (wanted("lsp")) {
    // The language server on the viewer's project: each round changes the
    // open top source (didChange, full text) and then asks for
    // the completion behind the last "*main\\" or the hover on the member
    // after it; the time of the change and the answer together.
    const fs::path folder = root / "Lsp";
    const GeneratedProject project = GenerateProject(folder, ProjectShape{20000, 5, 200});
    const std::string cursor = LastMemberAccessCursor(project.topFile);
    const long long line = std::stoll(cursor.substr(0, cursor.find('x'))) - 1;
    const long long column = std::stoll(cursor.substr(cursor.find('x') + 1)) - 1;
    std::ifstream in(project.topFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string uri = "file://" + project.topFile.string();
    for (const char* method : {"textDocument/completion", "textDocument/hover"}) {
      const bool hover = std::string(method) == "textDocument/hover";
      const Measure m = InChild([&] {
        lsp::Server server(*platform);
        std::vector<std::string> out;
        auto send = [&](const lsp::json& message) { server.Receive(message.dump(), out); };
        send(InitializeMessage());
        send(OpenMessage(uri, text));
        const lsp::json request{
            {"jsonrpc", "2.0"}, {"id", 1}, {"method", method},
            {"params", {{"textDocument", {{"uri", uri}}},
                        {"position", {{"line", line}, {"character", column + (hover ? 1 : 0)}}}}}};
        send(request);  // the first walk, before any edit
        return MedianEditRound(server, out, uri, text, request,
                               hover ? "\"contents\"" : "\"label\"");
      });
      std::printf("| %-34s | %10lld | %8.2f ms | median of 30 edits, %.1f MB peak, target < 20 ms, "
                  "< 100 MB\n",
                  hover ? "lsp: didChange + hover" : "lsp: didChange + completion",
                  (long long)project.lines, m.seconds * 1000, m.peakMb);
    }
    {
      // The diagnostics the server works out after each change once no
      // message waits: the translation in memory and the class checks.
      const Measure m = InChild([&] {
        lsp::Server server(*platform);
        std::vector<std::string> out;
        auto send = [&](const lsp::json& message) { server.Receive(message.dump(), out); };
        send(InitializeMessage());
        send(Notification("initialized", lsp::json::object()));
        send(OpenMessage(uri, text));
        server.DoIdleWork(out);
        std::vector<double> times;
        for (int round = 0; round < 30; ++round) {
          const double start = CpuClock::now();
          send(ChangeMessage(uri, text, round));
          if (!server.HasIdleWork()) return -1.0;
          server.DoIdleWork(out);
          times.push_back(Since(start));
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
      });
      std::printf("| %-34s | %10lld | %8.2f ms | median of 30 edits, %.1f MB peak, target < 20 ms, "
                  "< 100 MB\n",
                  "lsp: didChange + diagnostics", (long long)project.lines, m.seconds * 1000,
                  m.peakMb);
    }
  }
  if (wanted("lspedit")) {
    // The language server's edits on the viewer's project: the references
    // of the method behind the last "*main\\" (its slot is shared along an
    // inheritance chain) and the rename of it into a new name, each after a
    // change of the open top source; then the semantic tokens of a
    // 5,000-line file after a change of it.
    const fs::path folder = root / "LspEdit";
    const GeneratedProject project = GenerateProject(folder, ProjectShape{20000, 5, 200});
    const std::string cursor = LastMemberAccessCursor(project.topFile);
    const long long line = std::stoll(cursor.substr(0, cursor.find('x'))) - 1;
    const long long column = std::stoll(cursor.substr(cursor.find('x') + 1));
    const fs::path single = folder / "Single.pb";
    GenerateClassSource(single, 5000, 25);
    int64_t singleLines = 0;
    {
      std::ifstream in(single, std::ios::binary);
      for (std::string text; std::getline(in, text);) ++singleLines;
    }
    struct Case {
      const char* what;
      fs::path file;
      std::string method;
      lsp::json params;
      const char* answer;  // a text the answer must hold
    };
    const Case cases[] = {
        {"lsp: didChange + references", project.topFile, "textDocument/references",
         {{"position", {{"line", line}, {"character", column}}},
          {"context", {{"includeDeclaration", true}}}},
         "\"uri\""},
        {"lsp: didChange + rename", project.topFile, "textDocument/rename",
         {{"position", {{"line", line}, {"character", column}}}, {"newName", "Labour"}},
         "\"newText\""},
        {"lsp: didChange + semantic tokens", single, "textDocument/semanticTokens/full",
         lsp::json::object(), "\"data\""},
    };
    for (const Case& c : cases) {
      std::ifstream in(c.file, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string uri = "file://" + c.file.string();
      lsp::json params = c.params;
      params["textDocument"] = {{"uri", uri}};
      const lsp::json request{{"jsonrpc", "2.0"}, {"id", 1}, {"method", c.method}, {"params", params}};
      // A server with the file open and its first answer, before any edit.
      auto openAndAsk = [&](lsp::Server& server, std::vector<std::string>& out) {
        auto send = [&](const lsp::json& message) { server.Receive(message.dump(), out); };
        send(InitializeMessage());
        send(OpenMessage(uri, text));
        send(request);
      };
      // How many places or tokens the answer holds, counted once here.
      size_t found = 0;
      {
        lsp::Server server(*platform);
        std::vector<std::string> out;
        openAndAsk(server, out);
        for (size_t at = out.back().find(c.answer); at != std::string::npos;
             at = out.back().find(c.answer, at + 1))
          ++found;
        if (c.file == single) {
          const lsp::json data = lsp::json::parse(out.back())["result"]["data"];
          found = data.size() / 5;
        }
      }
      const Measure m = InChild([&] {
        lsp::Server server(*platform);
        std::vector<std::string> out;
        openAndAsk(server, out);
        return MedianEditRound(server, out, uri, text, request, c.answer);
      });
      std::printf("| %-34s | %10lld | %8.2f ms | median of 30 edits, %zu %s, %.1f MB peak, "
                  "target < %s\n",
                  c.what, (long long)(c.file == single ? singleLines : project.lines),
                  m.seconds * 1000, found, c.file == single ? "tokens" : "places", m.peakMb,
                  c.file == single ? "20 ms" : "50 ms");
    }
  }
  if (wanted("lspedit")) {
    // The same references and rename with every file closed: the server
    // knows the project from its workspace folder alone, indexed at
    // initialize; 30 requests after the first.
    const fs::path folder = root / "LspClosed";
    const GeneratedProject project = GenerateProject(folder, ProjectShape{20000, 5, 200});
    const std::string cursor = LastMemberAccessCursor(project.topFile);
    const long long line = std::stoll(cursor.substr(0, cursor.find('x'))) - 1;
    const long long column = std::stoll(cursor.substr(cursor.find('x') + 1));
    const std::string uri = "file://" + project.topFile.string();
    for (const bool rename : {false, true}) {
      lsp::json params{{"textDocument", {{"uri", uri}}},
                       {"position", {{"line", line}, {"character", column}}}};
      if (rename) params["newName"] = "Labour";
      else params["context"] = {{"includeDeclaration", true}};
      const lsp::json request{{"jsonrpc", "2.0"}, {"id", 1},
                              {"method", rename ? "textDocument/rename" : "textDocument/references"},
                              {"params", params}};
      const char* answer = rename ? "\"newText\"" : "\"uri\"";
      size_t found = 0;
      const Measure m = InChild([&] {
        lsp::Server server(*platform);
        std::vector<std::string> out;
        server.Receive(WorkspaceInitializeMessage(folder).dump(), out);
        while (server.HasIdleWork()) server.DoIdleWork(out);
        std::vector<double> times;
        for (int round = 0; round < 31; ++round) {
          out.clear();
          const double start = CpuClock::now();
          server.Receive(request.dump(), out);
          if (round > 0) times.push_back(Since(start));
          if (out.empty() || out.back().find(answer) == std::string::npos) return -1.0;
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
      });
      {
        lsp::Server server(*platform);
        std::vector<std::string> out;
        server.Receive(WorkspaceInitializeMessage(folder).dump(), out);
        server.Receive(request.dump(), out);
        for (size_t at = out.back().find(answer); at != std::string::npos;
             at = out.back().find(answer, at + 1))
          ++found;
      }
      std::printf("| %-34s | %10lld | %8.2f ms | median of 30 requests, %zu places, every file "
                  "closed, %.1f MB peak, target < 50 ms\n",
                  rename ? "lsp: rename, files closed" : "lsp: references, files closed",
                  (long long)project.lines, m.seconds * 1000, found, m.peakMb);
    }
  }
  if (wanted("lspshared")) {
    // One shared include file: lib/Core.pbi, included by 50 of the 100
    // sources of a workspace, the one open file. Each
    // round makes a one-character edit in Core.pbi (a method name that turns
    // unknown and back, so its diagnostics change every round).
    const fs::path folder = root / "LspShared";
    const SharedWorkspace shared = GenerateSharedWorkspace(folder, 50);
    auto read = [](const fs::path& file) {
      std::ifstream in(file, std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string core = read(shared.core);
    const std::string coreUri = "file://" + shared.core.string();
    const size_t edit = core.find("*obj\\Work0") + 9;
    auto edited = [&](int round) {
      std::string text = core;
      if (round % 2 == 0) text[edit] = '9';
      return text;
    };
    auto change = [&](int round) {
      return Notification("textDocument/didChange",
                          {{"textDocument", {{"uri", coreUri}, {"version", round + 2}}},
                           {"contentChanges", lsp::json::array({{{"text", edited(round)}}})}});
    };
    const std::string& cursor = shared.completionCursor;
    const long long line = std::stoll(cursor.substr(0, cursor.find('x'))) - 1;
    const long long column = std::stoll(cursor.substr(cursor.find('x') + 1)) - 1;
    // A server with the workspace indexed, Core.pbi open, and nothing left
    // to do.
    auto start = [&](lsp::Server& server, std::vector<std::string>& out) {
      server.Receive(WorkspaceInitializeMessage(folder).dump(), out);
      server.Receive(Notification("initialized", lsp::json::object()).dump(), out);
      server.Receive(OpenMessage(coreUri, core).dump(), out);
      while (server.HasIdleWork()) server.DoIdleWork(out);
    };
    const lsp::json completion{
        {"jsonrpc", "2.0"}, {"id", 1}, {"method", "textDocument/completion"},
        {"params", {{"textDocument", {{"uri", coreUri}}},
                    {"position", {{"line", line}, {"character", column}}}}}};
    const Measure ask = InChild([&] {
      lsp::Server server(*platform);
      std::vector<std::string> out;
      start(server, out);
      std::vector<double> times;
      for (int round = 0; round < 30; ++round) {
        out.clear();
        const double began = CpuClock::now();
        server.Receive(change(round).dump(), out);
        server.Receive(completion.dump(), out);
        times.push_back(Since(began));
        if (out.empty() || out.back().find("\"label\"") == std::string::npos) return -1.0;
        while (server.HasIdleWork()) server.DoIdleWork(out);
      }
      std::sort(times.begin(), times.end());
      return times[times.size() / 2];
    });
    std::printf("| %-34s | %10lld | %8.2f ms | median of 30 edits of lib/Core.pbi (50 includers), "
                "%.1f MB peak, target < 20 ms\n",
                "lsp: shared include, completion", (long long)shared.lines, ask.seconds * 1000,
                ask.peakMb);
    // The open file's own diagnostics: the time from the change to the
    // publication for Core.pbi, the server working while no message waits.
    const Measure diagnose = InChild([&] {
      lsp::Server server(*platform);
      std::vector<std::string> out;
      start(server, out);
      std::vector<double> times;
      for (int round = 0; round < 30; ++round) {
        out.clear();
        const double began = CpuClock::now();
        server.Receive(change(round).dump(), out);
        auto published = [&] {
          for (const std::string& message : out)
            if (message.find("publishDiagnostics") != std::string::npos &&
                message.find(coreUri) != std::string::npos)
              return true;
          return false;
        };
        while (!published() && server.HasIdleWork()) server.DoIdleWork(out);
        times.push_back(Since(began));
        if (!published()) return -1.0;
        while (server.HasIdleWork()) server.DoIdleWork(out);
      }
      std::sort(times.begin(), times.end());
      return times[times.size() / 2];
    });
    std::printf("| %-34s | %10lld | %8.2f ms | median of 30 edits of lib/Core.pbi, to its "
                "publishDiagnostics, %.1f MB peak, target < 20 ms\n",
                "lsp: shared include, diagnostics", (long long)shared.lines,
                diagnose.seconds * 1000, diagnose.peakMb);
    // The processor time of the server for each keystroke: the change and
    // all the work it leads to before the server is idle again.
    const int edits = 60;
    const Measure keystroke = InChild([&] {
      lsp::Server server(*platform);
      std::vector<std::string> out;
      start(server, out);
      const double began = CpuClock::now();
      for (int round = 0; round < edits; ++round) {
        out.clear();
        server.Receive(change(round).dump(), out);
        while (server.HasIdleWork()) server.DoIdleWork(out);
      }
      return Since(began) / edits;
    });
    std::printf("| %-34s | %10lld | %8.2f ms | mean of %d edits of lib/Core.pbi, change and idle "
                "work, %.1f MB peak, target < 30 ms\n",
                "lsp: shared include, cpu/keystroke", (long long)shared.lines,
                keystroke.seconds * 1000, edits, keystroke.peakMb);
    // The whole workspace's diagnostics pulled after an edit of Core.pbi
    // (every source including it analysed again), then pulled again with
    // the result ids of the first answer (every report unchanged).
    for (const bool again : {false, true}) {
      const Measure pull = InChild([&] {
        lsp::Server server(*platform);
        std::vector<std::string> out;
        start(server, out);
        auto pullAll = [&](const lsp::json& ids) {
          out.clear();
          server.Receive(lsp::json{{"jsonrpc", "2.0"}, {"id", 2}, {"method", "workspace/diagnostic"},
                                   {"params", {{"previousResultIds", ids}}}}
                             .dump(),
                         out);
          return lsp::json::parse(out.back())["result"]["items"];
        };
        std::vector<double> times;
        for (int round = 0; round < 10; ++round) {
          server.Receive(change(round).dump(), out);
          while (server.HasIdleWork()) server.DoIdleWork(out);
          double began = CpuClock::now();
          const lsp::json items = pullAll(lsp::json::array());
          if (again) {
            lsp::json ids = lsp::json::array();
            for (const lsp::json& item : items)
              ids.push_back({{"uri", item["uri"]}, {"value", item["resultId"]}});
            began = CpuClock::now();
            for (const lsp::json& item : pullAll(ids))
              if (item["kind"] != "unchanged") return -1.0;
          }
          times.push_back(Since(began));
          if (items.size() != 100) return -1.0;
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
      });
      std::printf("| %-34s | %10lld | %8.2f ms | median of 10 edits of lib/Core.pbi, 100 reports%s, "
                  "%.1f MB peak\n",
                  again ? "lsp: workspace diagnostics, again" : "lsp: workspace diagnostics",
                  (long long)shared.lines, pull.seconds * 1000,
                  again ? " all unchanged" : ", 50 sources analysed again", pull.peakMb);
    }
  }
  if (wanted("lspnames")) {
    // The declared names on the 1M-line workspace: a procedure and a
    // structure in an include file of their own, the procedure called in
    // every file; with the top source open after the first index, the
    // completion of the procedure's name, hover and definition on a call,
    // and its references and rename (30 requests after the first).
    const fs::path folder = root / "LspNames";
    const GeneratedProject project = GenerateProject(folder, ProjectShape{lines, 50, 5000});
    {
      std::ofstream names(folder / "Names.pbi", std::ios::binary);
      names << "; Adds one to a point's x.\r\nProcedure.l NamesHelper(*v.NamesPoint)\r\n"
               "  ProcedureReturn *v\\x + 1\r\nEndProcedure\r\nStructure NamesPoint\r\n"
               "  x.l\r\nEndStructure\r\n";
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const fs::path& file = entry.path();
      if (!entry.is_regular_file() || file.filename() == "Names.pbi" ||
          (file.extension() != ".pb" && file.extension() != ".pbi"))
        continue;
      std::ofstream out(file, std::ios::binary | std::ios::app);
      out << "\r\nDefine namesAt.NamesPoint\r\nNamesHelper(@namesAt)\r\n";
      ++files;
    }
    std::ifstream in(project.topFile, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int64_t callLine = 0;
    for (const char c : text) callLine += c == '\n';
    callLine -= 1;  // the NamesHelper line, the last but the empty end
    text += "x = NamesHel";
    const std::string uri = "file://" + project.topFile.string();
    struct Case {
      const char* what;
      const char* method;
      lsp::json params;
      const char* answer;
      const char* target;
    };
    const Case cases[] = {
        {"lsp: completion of a procedure", "textDocument/completion",
         {{"position", {{"line", callLine + 1}, {"character", 12}}}}, "NamesHelper", "20 ms"},
        {"lsp: hover on a procedure", "textDocument/hover",
         {{"position", {{"line", callLine}, {"character", 3}}}}, "Procedure.l", "20 ms"},
        {"lsp: definition of a procedure", "textDocument/definition",
         {{"position", {{"line", callLine}, {"character", 3}}}}, "Names.pbi", "20 ms"},
        {"lsp: references of a procedure", "textDocument/references",
         {{"position", {{"line", callLine}, {"character", 3}}},
          {"context", {{"includeDeclaration", true}}}}, "\"uri\"", "50 ms"},
        {"lsp: rename of a procedure", "textDocument/rename",
         {{"position", {{"line", callLine}, {"character", 3}}}, {"newName", "NamesAid"}},
         "\"newText\"", "50 ms"},
    };
    for (const Case& c : cases) {
      lsp::json params = c.params;
      params["textDocument"] = {{"uri", uri}};
      const lsp::json request{{"jsonrpc", "2.0"}, {"id", 1}, {"method", c.method}, {"params", params}};
      size_t found = 0;
      const Measure m = InChild([&] {
        lsp::Server server(*platform);
        std::vector<std::string> out;
        server.Receive(WorkspaceInitializeMessage(folder).dump(), out);
        server.Receive(Notification("initialized", lsp::json::object()).dump(), out);
        while (server.HasIdleWork()) server.DoIdleWork(out);
        server.Receive(OpenMessage(uri, text).dump(), out);
        std::vector<double> times;
        for (int round = 0; round < 31; ++round) {
          out.clear();
          const double start = CpuClock::now();
          server.Receive(request.dump(), out);
          if (round > 0) times.push_back(Since(start));
          if (out.empty() || out.back().find(c.answer) == std::string::npos) return -1.0;
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
      });
      {
        lsp::Server server(*platform);
        std::vector<std::string> out;
        server.Receive(WorkspaceInitializeMessage(folder).dump(), out);
        while (server.HasIdleWork()) server.DoIdleWork(out);
        server.Receive(OpenMessage(uri, text).dump(), out);
        server.Receive(request.dump(), out);
        const std::string counted = std::string(c.method) == "textDocument/rename" ? "\"newText\""
                                    : std::string(c.method) == "textDocument/references" ? "\"uri\""
                                                                                         : c.answer;
        for (size_t at = out.back().find(counted); at != std::string::npos;
             at = out.back().find(counted, at + 1))
          ++found;
      }
      std::printf("| %-34s | %10lld | %8.2f ms | median of 30 requests, %zu found, called in %d "
                  "files, %.1f MB peak, target < %s\n",
                  c.what, (long long)project.lines, m.seconds * 1000, found, files, m.peakMb,
                  c.target);
    }
  }
  if (wanted("lspindex")) {
    // The first index of a workspace: from initialize with the folder to the
    // end of the $/progress notifications, the server walking every source
    // while no message waits.
    const fs::path folder = root / "LspIndex";
    const GeneratedProject project = GenerateProject(folder, ProjectShape{lines, 50, 5000});
    int progress = 0;
    const Measure m = InChild([&] {
      lsp::Server server(*platform);
      std::vector<std::string> out;
      const double start = CpuClock::now();
      server.Receive(WorkspaceInitializeMessage(folder).dump(), out);
      server.Receive(Notification("initialized", lsp::json::object()).dump(), out);
      while (server.HasIdleWork()) server.DoIdleWork(out);
      const double seconds = Since(start);
      const bool ended = !out.empty() && out.back().find("\"end\"") != std::string::npos;
      return ended ? seconds : -1.0;
    });
    {
      // The progress messages, counted in a run of their own.
      lsp::Server server(*platform);
      std::vector<std::string> out;
      server.Receive(WorkspaceInitializeMessage(folder).dump(), out);
      while (server.HasIdleWork()) server.DoIdleWork(out);
      for (const std::string& message : out)
        if (message.find("$/progress") != std::string::npos) ++progress;
    }
    std::printf("| %-34s | %10lld | %8.3f s  | initialize to the end of $/progress, %d progress "
                "messages, %.1f MB peak, target < 3 s\n",
                "lsp: first index of a workspace", (long long)project.lines, m.seconds, progress,
                m.peakMb);
  }
#ifdef QBLX_SEMANTIC_BENCH
  if (wanted("semantic")) {
    // The semantic differential: generated class programs translated and run
    // by the tests' runtime, each compared with what its classes mean; and
    // for each one that runs so, a variant with a planted mistake on which
    // the class checks must name the line the runtime stops at.
    const fs::path folder = root / "Semantic";
    fs::create_directories(folder);
    const double start = CpuClock::now();
    using semantic::Mistake;
    const semantic::Tally tally = semantic::RunSeeds(1, uint32_t(programs), *platform, folder);
    const double seconds = Since(start);
    std::printf("| %-34s | %10d | %9.3f s | %6.0f prog/s | %11s | %d differences; %d planted "
                "mistakes, %d stopped by the runtime, checks agree on %d (%.1f %%)\n",
                "semantic differential", tally.programs, seconds, tally.programs / seconds, "",
                tally.differences, tally.planted, tally.refused, tally.agreed,
                tally.planted ? 100.0 * tally.agreed / tally.planted : 0.0);
    std::printf("|   runtime stopped on the planted line: %d of %d;", tally.onPlantedLine, tally.planted);
    for (Mistake kind : {Mistake::kMisspelt, Mistake::kHidden, Mistake::kArgumentCount})
      std::printf(" %s: %d of %d agree;", semantic::MistakeName(kind), tally.agreedOf[int(kind)],
                  tally.plantedOf[int(kind)]);
    std::printf("\n");
    for (const std::string& line : tally.summaries) std::printf("|   %s\n", line.c_str());
  }
#endif
  fs::remove_all(root);
  return 0;
}
