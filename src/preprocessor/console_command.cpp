/*
 * Runs the translator from a console. It reads options from the arguments, checks that a plain
 * source file exists, and then passes the remaining parameters to HandleCommandLine. An error
 * callback counts each translation error and shows it in a window, or prints it when no window
 * opens. Windows open only when StartedByIdeOnDisplay holds, since otherwise WindowBoxPlatform
 * gets an empty WindowLauncher. Bad options or no parameters give kExitUsage, and failures give
 * kExitFailed.
 */
#include "preprocessor/console_command.h"

#include "foundation/contracts.h"
#include "foundation/run_context.h"
#include "platform/platform.h"
#include "preprocessor/ide_events.h"

namespace qblx {
namespace {

// Lowering first makes the match ignore case, so "DebugStart" and "DEBUGSTOP" are events.
bool IsEvent(StrView word) {
  const Str lower = Lower(word);
  return lower == u"debugstart" || lower == u"debugstop" || lower == u"compilestart" ||
         lower == u"compilestop";
}

// A lone "-" is one character long, so it counts as a parameter, not an option.
bool IsOption(StrView arg) { return arg.size() > 1 && arg[0] == u'-'; }

}  // namespace

std::string ConsoleUsage() {
  return "Usage: quorbelix [--] FILE.pb\n"
         "       quorbelix debugstart|compilestart SOURCE DESTINATION FOLDER [Format]\n"
         "       quorbelix debugstop SOURCE PROGRAM FOLDER [Format]\n"
         "       quorbelix compilestop SOURCE \"\" FOLDER\n"
         "       quorbelix --check FILE.pb\n"
         "\n"
         "Translates a PureBasic source with classes, and every file it includes,\n"
         "into plain PureBasic without adding or removing a line. With FILE.pb the\n"
         "translation is written beside it as FILE_QBLX.pb; the four events are the\n"
         "tool runs of the PureBasic IDE around a compile. --check translates in\n"
         "memory, writes nothing and prints each message, and each misused class\n"
         "member, as file:line:column.\n"
         "\n"
         "Options:\n"
         "  -h, --help   show this text and exit\n"
         "  --version    show the version and exit\n";
}

int RunConsoleCommand(Platform& system, const std::vector<Str>& args, std::ostream& out,
                      std::ostream& err, const WindowLauncher& windows) {
  WindowBoxPlatform platform(system, StartedByIdeOnDisplay(system) ? windows : WindowLauncher());
  std::vector<Str> parameters;
  bool optionsEnded = false;
  for (const Str& arg : args) {
    // After "--" every argument is a parameter, so a file named "-a.pb" can be given.
    if (optionsEnded || !IsOption(arg)) {
      parameters.push_back(arg);
    } else if (arg == u"--") {
      optionsEnded = true;
    } else if (arg == u"--help" || arg == u"-h") {
      out << ConsoleUsage();
      return kExitOk;
    } else if (arg == u"--version") {
      out << "quorbelix " << QBLX_VERSION << "\n";
      return kExitOk;
    } else {
      err << "quorbelix: unknown option '" << ToUtf8(arg) << "'\n" << ConsoleUsage();
      return kExitUsage;
    }
  }
  // Without a file the Windows program asks for one; a console has no dialog.
  if (parameters.empty()) {
    err << "quorbelix: no source file given\n" << ConsoleUsage();
    return kExitUsage;
  }
  // An event word is not a file, so only other first parameters are checked; a negative FileSize
  // counts as unreadable.
  if (!IsEvent(parameters[0]) && platform.FileSize(parameters[0]) < 0) {
    platform.MessageBox(kPreprocessorTitle, u"Couldn't read source file! (" + parameters[0] + u")",
                        BoxIcon::Error);
    return kExitFailed;
  }
  // Errors in the user's code are lines as the check mode prints them; by
  // hand they make the exit code 1 (the file is still written), while the
  // IDE's events keep 0, which the IDE expects of its tools.
  int errors = 0;
  auto onError = [&](const PlacedError& error) {
    ++errors;
    // When no window is shown, the error goes to err as a file:line:column line and is flushed at
    // once.
    if (!platform.ShowWindow(kTranslationErrorTitle, ErrorBoxText(error), BoxIcon::Error))
      err << ErrorLine(error) << std::flush;
  };
  // Any run that does not complete fails, however many errors were counted.
  if (HandleCommandLine(platform, parameters, onError) != RunEnd::Completed) return kExitFailed;
  return errors > 0 && !IsEvent(parameters[0]) ? kExitFailed : kExitOk;
}

}  // namespace qblx
