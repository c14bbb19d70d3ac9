// Writes realistic PureBasic class projects of a chosen size for the
// benchmarks: a top file including a number of include files, classes with
// inheritance, attributes, methods, object variables and calls, and a good
// share of plain code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qblx::bench {

struct ProjectShape {
  int64_t totalLines = 1000000;
  int includeFiles = 50;
  int classes = 5000;
};

struct GeneratedProject {
  std::filesystem::path topFile;
  int64_t lines = 0;
  int64_t bytes = 0;  // all files together
};

GeneratedProject GenerateProject(const std::filesystem::path& folder, const ProjectShape& shape);

// A workspace of 100 sources where `includers` top sources (App1.pb ...)
// include the one shared file lib/Core.pbi, each with an include file of its
// own (lib/Part1.pbi ...) but the last; the other top sources stand alone.
struct SharedWorkspace {
  std::filesystem::path core;       // lib/Core.pbi
  std::filesystem::path firstApp;   // App1.pb, the first source including it
  std::string completionCursor;     // "line x column" behind the last "*obj\" of Core.pbi
  int64_t lines = 0;
};
SharedWorkspace GenerateSharedWorkspace(const std::filesystem::path& folder, int includers);

// One file holding `classes` classes and their usage, about `lines` long.
int64_t GenerateClassSource(const std::filesystem::path& file, int64_t lines, int classes);

// One file of `classes` classes in inheritance chains of 10 (a new root every
// 10th class), each class carrying its ancestors' members, followed by the
// use of every class: the workload of deep hierarchies.
GeneratedProject GenerateDeepHierarchy(const std::filesystem::path& file, int classes);

// One file of plain, class-free PureBasic lines (for the tokenizer and the
// line store), `lines` long.
int64_t GeneratePlainSource(const std::filesystem::path& file, int64_t lines);

}  // namespace qblx::bench
