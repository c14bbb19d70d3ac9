// Benchmarks of the preprocessor and the class viewer: the tokenizer, the
// line store, the shared passes with the class parser, whole translations of
// generated projects (time, peak memory, the floor of a plain copy), the
// programs' start-up, and the viewer's model of a project behind a typed
// backslash.
// Each figure is the best of several runs, each run in a child process so its
// peak memory is its own.
//
//   qblx_bench [--lines N] [--runs R] [--quorbelix PATH] [--lumenscopia PATH]
//              [--only NAME]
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

#include "foundation/class_model.h"
#include "foundation/line_store.h"
#include "foundation/run_context.h"
#include "foundation/source_passes.h"
#include "platform/platform.h"
#include "preprocessor/driver.h"
#include "project_generator.h"
#include "viewer/viewer_model.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace qblx;
using namespace qblx::bench;

namespace {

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

Measure Best(int runs, const std::function<double()>& work) {
  Measure best{1e30, 0};
  for (int i = 0; i < runs; ++i) {
    const Measure m = InChild(work);
    if (m.seconds >= 0 && m.seconds < best.seconds) best.seconds = m.seconds;
    best.peakMb = std::max(best.peakMb, m.peakMb);
  }
  return best;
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

}  // namespace

int main(int argc, char** argv) {
  int64_t lines = 1000000;
  int runs = 3;
  std::string quorbelix;
  std::string lumenscopia;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--lines")) lines = std::atoll(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--quorbelix")) quorbelix = argv[i + 1];
    else if (!std::strcmp(argv[i], "--lumenscopia")) lumenscopia = argv[i + 1];
    else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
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
    double previous = 0;
    for (int64_t n : {lines, 2 * lines}) {
      const int classes = int(5000 * n / lines);
      const fs::path source = root / ("Classes" + std::to_string(n) + ".pb");
      const int64_t bytes = GenerateClassSource(source, n, classes);
      const Measure m = Best(runs, [&] {
        RunContext ctx(*platform, kPreprocessorTitle);
        LoadSourceLines(ctx, source.u16string());
        const double start = CpuClock::now();
        JoinContinuationLines(ctx);
        MarkPlainLines(ctx);
        CollectConstants(ctx);
        ParseClasses(ctx);
        CollectObjectVariables(ctx, 1);
        return Since(start);
      });
      Row("shared passes + ParseClasses", std::to_string(n), Mb(bytes), m,
          previous > 0 ? "x" + std::to_string(m.seconds / previous).substr(0, 4) + " for 2x input"
                       : "target >= 20 MB/s, " + std::to_string(classes) + " classes");
      previous = m.seconds;
    }
  }

  if (wanted("translate")) {
    double previous = 0;
    for (int64_t n : {lines, 2 * lines}) {
      const fs::path folder = root / ("Project" + std::to_string(n));
      const GeneratedProject project =
          GenerateProject(folder, ProjectShape{n, 50, int(5000 * n / lines)});
      const int64_t bytes = FolderBytes(folder);
      const Measure copy = Best(runs, [&] {
        const fs::path to = root / "copy";
        fs::remove_all(to);
        return CopyFolderFiles(folder, to);
      });
      const Measure m = Best(runs, [&] {
        RunContext ctx(*platform, kPreprocessorTitle);
        platform->SetCurrentFolder(folder.u16string());
        const double start = CpuClock::now();
        TranslateFile(ctx, project.topFile.u16string(), (folder / "Main_QBLX.pb").u16string(), 0,
                      u"");
        return Since(start);
      });
      const double budgetMb = 4.0 * Mb(bytes) + 50.0;
      char note[200];
      std::snprintf(note, sizeof note, "target >= 10 MB/s; memory budget %.0f MB; copy floor %.3f s (x%.1f)%s",
                    budgetMb, copy.seconds, m.seconds / copy.seconds,
                    previous > 0 ? ("; x" + std::to_string(m.seconds / previous).substr(0, 4) +
                                    " for 2x input").c_str()
                                 : "");
      Row("TranslateFile of a project", std::to_string(project.lines), Mb(bytes), m, note);
      previous = m.seconds;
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
  }
  fs::remove_all(root);
  return 0;
}
