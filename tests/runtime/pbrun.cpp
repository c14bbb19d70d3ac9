/*
 * Runs a program in two phases: ParseProgram checks the whole source into a Program, and only if
 * that succeeds is a Machine built over it, its globals initialised, its data loaded and its main
 * block run. Any PbError or allocation failure from either phase becomes one "file:line: error:
 * text" line in RunResult.err with exit code 1, while the Debug output gathered before a runtime
 * stop is still returned.
 */
#include "runtime/pbrun.h"

#include <new>

#include "runtime/ast.h"
#include "runtime/lang_nodes.h"
#include "runtime/machine.h"
#include "runtime/parser.h"

namespace qblx::pbrun {

namespace {

std::string ErrorLine(const Program& program, const std::string& path, const PbError& e) {
  // e.file indexes program.files, which ParseProgram fills even when it throws. A negative or too
  // large index names the main path instead, and a line of 0 or below is shown as 1, so every
  // message carries a place.
  const std::string file = (e.file >= 0 && size_t(e.file) < program.files.size())
                               ? program.files[size_t(e.file)]
                               : path;
  return file + ":" + std::to_string(e.line > 0 ? e.line : 1) + ": error: " + e.text + "\n";
}

}  // namespace

RunResult RunFile(const std::string& path, const RunOptions& options) {
  RunResult result;
  Program program;
  try {
    ParseProgram(path, program);
  } catch (const PbError& e) {
    result.exitCode = 1;
    result.err = ErrorLine(program, path, e);
    return result;
  } catch (const std::bad_alloc&) {
    result.exitCode = 1;
    result.err = path + ":1: error: Out of memory while checking the program.\n";
    return result;
  }
  Machine machine(program, options.maxSteps);
  machine.onLine = options.onLine;
  machine.maxMemory = options.maxMemory;
  try {
    machine.Start();
    // Each listed global gets its typed starting value before the data section is loaded and
    // before the main block runs.
    for (const VarInfo* v : program.globalsToInit)
      machine.InitValue(Machine::kGlobals + v->offset, v->type);
    LoadDataSection(machine);
    RunBlock(machine, program.main);
  } catch (const PbError& e) {
    result.exitCode = 1;
    result.err = ErrorLine(program, path, e);
  } catch (Flow) {
    // End inside a procedure.
  } catch (const std::bad_alloc&) {
    result.exitCode = 1;
    result.err = ErrorLine(program, path, PbError{machine.file, machine.line, "Out of memory."});
  }
  result.out = std::move(machine.out);
  return result;
}

}  // namespace qblx::pbrun
