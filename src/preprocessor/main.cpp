// Program entry of Quorbelix: hands the command line to the preprocessor.
// On Windows it is a GUI program, so the IDE running it as a tool shows no
// console window; its only windows are message boxes and the file dialog.
#ifdef _WIN32
#include <windows.h>
// After <windows.h>:
#include <shellapi.h>
#endif

#include <vector>

#include "foundation/text.h"
#include "platform/platform.h"
#include "preprocessor/ide_events.h"

#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  std::vector<qblx::Str> args;
  int argc = 0;
  if (wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc)) {
    for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    ::LocalFree(argv);
  }
#else
int main(int argc, char** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i) args.push_back(qblx::FromUtf8(argv[i]));
#endif
  auto platform = qblx::CreateSystemPlatform();
  return qblx::RunPreprocessor(*platform, args);
}
