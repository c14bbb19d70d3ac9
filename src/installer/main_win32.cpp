// Quorbelix Installer: the window, or, with /install or /uninstall, the
// unattended mode for deployment scripts.
#include <windows.h>
// After <windows.h>:
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "installer/installer_window_win32.h"
#include "installer/unattended.h"
#include "platform/console_output_win32.h"
#include "platform/platform.h"
#include "platform/program_folder_win32.h"
#include "text/text.h"

namespace {

using qblx::Str;

// The arguments after the program name.
std::vector<Str> Arguments() {
  std::vector<Str> args;
  int count = 0;
  wchar_t** list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!list) return args;
  for (int i = 1; i < count; ++i) {
    const std::wstring arg = list[i];
    args.emplace_back(arg.begin(), arg.end());
  }
  ::LocalFree(list);
  return args;
}

// Folders given to the unattended mode are taken against the directory the
// program was started in, before it moves into its own folder.
void MakeFoldersAbsolute(qblx::Platform& platform, std::vector<Str>& args) {
  for (Str& arg : args) {
    for (const std::u16string_view option : {u"/folder:", u"/prefs:"}) {
      if (!qblx::StartsWithNoCase(arg, option) || arg.size() == option.size()) continue;
      const Str full = platform.FullPathName(Str(arg.substr(option.size())));
      if (!full.empty()) arg = arg.substr(0, option.size()) + full;
    }
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  auto platform = qblx::CreateSystemPlatform();
  std::vector<Str> args = Arguments();
  MakeFoldersAbsolute(*platform, args);

  // The toolset's files are named relative to the installer's own folder.
  const std::wstring folder = qblx::ProgramFolder();
  platform->SetCurrentFolder(Str(folder.begin(), folder.end()));

  if (!args.empty()) {
    qblx::HandleStream out(STD_OUTPUT_HANDLE), err(STD_ERROR_HANDLE);
    const int code = qblx::RunUnattended(*platform, args, out, err);
    if (code != qblx::kOpenInstallerWindow) return code;
  }

  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const int code = qblx::RunInstallerWindow(*platform, instance);
  ::CoUninitialize();
  return code;
}
