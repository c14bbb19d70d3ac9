// The platform of the Windows programs: the Win32 API behind the Platform
// interface. Text crosses the boundary as UTF-16, which is what the W
// functions take, so paths and registry names are handed over unchanged.
#include <windows.h>
// The rest of the Win32 headers need <windows.h> first.
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "text/text.h"

namespace qblx {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wchar_t expected");

// Str <-> the wide strings of the API. A copy gives the terminating NUL that
// a StrView lacks.
std::wstring Wide(StrView s) { return std::wstring(reinterpret_cast<const wchar_t*>(s.data()), s.size()); }
Str FromWide(const wchar_t* s) { return Str(reinterpret_cast<const char16_t*>(s)); }
Str FromWide(const wchar_t* s, size_t n) { return Str(reinterpret_cast<const char16_t*>(s), n); }

UINT IconFlags(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Information: return MB_ICONINFORMATION;
    case BoxIcon::Warning: return MB_ICONWARNING;
    case BoxIcon::Error: return MB_ICONERROR;
    case BoxIcon::Question: return MB_ICONQUESTION;
    case BoxIcon::None: break;
  }
  return 0;
}

UINT ButtonFlags(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::OkCancel: return MB_OKCANCEL;
    case BoxButtons::YesNo: return MB_YESNO;
    case BoxButtons::YesNoCancel: return MB_YESNOCANCEL;
    case BoxButtons::Ok: break;
  }
  return MB_OK;
}

HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users: return HKEY_USERS;
    case RegistryRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
  }
  return HKEY_CURRENT_USER;
}

// The API takes int lengths; text beyond that is converted piece by piece.
constexpr size_t kChunk = size_t(1) << 28;

// The process-status functions, looked up by name in "psapi.dll".
using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
using GetModuleNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);

template <typename Fn>
Fn Lookup(HMODULE module, const char* name) {
  // GetProcAddress returns a generic function pointer; the cast through
  // void* gives it its real signature.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

class Win32Platform final : public Platform {
 public:
  Win32Platform() = default;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  ~Win32Platform() override {
    if (psapi_) ::FreeLibrary(psapi_);
    if (comReady_) ::CoUninitialize();
  }

  BoxAnswer MessageBox(StrView title, StrView text, BoxIcon icon, BoxButtons buttons) override {
    const std::wstring t = Wide(title), m = Wide(text);
    const int answer = ::MessageBoxW(::GetActiveWindow(), m.c_str(), t.c_str(),
                                     IconFlags(icon) | ButtonFlags(buttons));
    switch (answer) {
      case IDOK: return BoxAnswer::Ok;
      case IDYES: return BoxAnswer::Yes;
      case IDNO: return BoxAnswer::No;
      case IDCANCEL: return BoxAnswer::Cancel;
      default: break;
    }
    // The box could not be shown: the answer that changes least.
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Cancel;
  }

  Str OpenFileDialog(StrView title, StrView proposedFile, StrView filter, int filterIndex) override {
    EnsureCom();
    // "Name|pattern|Name|pattern" becomes "Name\0pattern\0Name\0pattern\0\0".
    std::wstring filters = Wide(filter);
    std::replace(filters.begin(), filters.end(), L'|', L'\0');
    filters.push_back(L'\0');
    filters.push_back(L'\0');
    std::vector<wchar_t> file(32768, L'\0');
    const size_t proposed = std::min(proposedFile.size(), file.size() - 1);
    std::copy_n(reinterpret_cast<const wchar_t*>(proposedFile.data()), proposed, file.data());
    const std::wstring caption = Wide(title);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ::GetActiveWindow();
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = DWORD(std::max(filterIndex, 0) + 1);  // the dialog counts from 1
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = DWORD(file.size());
    ofn.lpstrTitle = caption.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!::GetOpenFileNameW(&ofn)) return Str();
    return FromWide(file.data());
  }

  // Code page 1252 and UTF-8 as the ANSI code page use the project's own
  // conversions, which give every byte back unchanged; the system's would
  // replace the bytes that have no character.
  Str AnsiToText(std::string_view bytes) override {
    const UINT codePage = ::GetACP();
    if (codePage == 1252) return FromCp1252(bytes);
    if (codePage == CP_UTF8) return FromUtf8(bytes);
    Str out;
    while (!bytes.empty()) {
      const std::string_view piece = bytes.substr(0, kChunk);
      bytes.remove_prefix(piece.size());
      const int n = ::MultiByteToWideChar(CP_ACP, 0, piece.data(), int(piece.size()), nullptr, 0);
      if (n <= 0) continue;
      const size_t at = out.size();
      out.resize(at + size_t(n));
      ::MultiByteToWideChar(CP_ACP, 0, piece.data(), int(piece.size()),
                            reinterpret_cast<wchar_t*>(out.data() + at), n);
    }
    return out;
  }

  void AppendAnsi(std::string& out, StrView text) override {
    const UINT codePage = ::GetACP();
    if (codePage == 1252) {
      AppendCp1252(out, text);
      return;
    }
    if (codePage == CP_UTF8) {
      AppendUtf8(out, text);
      return;
    }
    while (!text.empty()) {
      StrView piece = text.substr(0, kChunk);
      // Keep a surrogate pair together.
      if (piece.size() < text.size() && piece.back() >= 0xD800 && piece.back() <= 0xDBFF)
        piece.remove_suffix(1);
      text.remove_prefix(piece.size());
      const auto* w = reinterpret_cast<const wchar_t*>(piece.data());
      const int n = ::WideCharToMultiByte(CP_ACP, 0, w, int(piece.size()), nullptr, 0, nullptr, nullptr);
      if (n <= 0) continue;
      const size_t at = out.size();
      out.resize(at + size_t(n));
      ::WideCharToMultiByte(CP_ACP, 0, w, int(piece.size()), out.data() + at, n, nullptr, nullptr);
    }
  }

  bool ReadWholeFile(StrView path, std::string& bytes) override {
    bytes.clear();
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0) bytes.reserve(size_t(size.QuadPart));
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(file, buffer.data(), DWORD(buffer.size()), &got, nullptr)) {
        ok = false;
        break;
      }
      if (got == 0) break;
      bytes.append(buffer.data(), got);
    }
    ::CloseHandle(file);
    if (!ok) bytes.clear();
    return ok;
  }

  bool ReplaceFile(StrView path, std::string_view bytes) override {
    const std::wstring target = Wide(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    std::wstring folder = Wide(FolderPart(path));
    if (folder.empty()) folder = L".";
    // A uniquely named file beside the target, so the rename stays on one volume.
    wchar_t temp[MAX_PATH];
    if (!::GetTempFileNameW(folder.c_str(), L"qbx", 0, temp)) return false;
    bool ok = false;
    const HANDLE file = ::CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ok = true;
      while (ok && !bytes.empty()) {
        const DWORD piece = DWORD(std::min<size_t>(bytes.size(), kChunk));
        DWORD written = 0;
        ok = ::WriteFile(file, bytes.data(), piece, &written, nullptr) && written == piece;
        bytes.remove_prefix(piece);
      }
      ok = ::CloseHandle(file) && ok;
    }
    if (ok)
      ok = ::MoveFileExW(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) ::DeleteFileW(temp);
    return ok;
  }

  int64_t FileSize(StrView path) override {
    if (path.empty()) return -1;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -2;
    return int64_t((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  }

  bool CopyFile(StrView from, StrView to) override {
    return ::CopyFileW(Wide(from).c_str(), Wide(to).c_str(), FALSE) != 0;
  }

  bool DeleteFile(StrView path) override { return ::DeleteFileW(Wide(path).c_str()) != 0; }

  bool RenameFile(StrView from, StrView to) override {
    return ::MoveFileW(Wide(from).c_str(), Wide(to).c_str()) != 0;
  }

  bool CreateFolder(StrView path) override {
    return ::CreateDirectoryW(Wide(path).c_str(), nullptr) != 0;
  }

  Str FullPathName(StrView path) override {
    if (path.empty()) return Str();
    wchar_t buffer[MAX_PATH];
    const DWORD n = ::GetFullPathNameW(Wide(path).c_str(), MAX_PATH, buffer, nullptr);
    if (n == 0 || n >= MAX_PATH) return Str();  // failed, or longer than 259 characters
    return FromWide(buffer, n);
  }

  std::optional<Str> StoredName(StrView path) override {
    // Only the one name asked for: a pattern would report some other file.
    if (path.empty() || path.find_first_of(u"*?") != StrView::npos) return std::nullopt;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(Wide(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    ::FindClose(search);
    return FromWide(found.cFileName);
  }

  Str TempFolder() override {
    wchar_t shortForm[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, shortForm);
    if (n == 0 || n > MAX_PATH) return Str();
    Str folder = FromWide(shortForm, n);
    const DWORD needed = ::GetLongPathNameW(shortForm, nullptr, 0);
    if (needed > 0) {
      std::vector<wchar_t> longForm(needed);
      const DWORD got = ::GetLongPathNameW(shortForm, longForm.data(), needed);
      if (got > 0 && got < needed) folder = FromWide(longForm.data(), got);
    }
    if (!folder.empty() && folder.back() != u'\\') folder += u'\\';
    return folder;
  }

  bool SetCurrentFolder(StrView path) override {
    return ::SetCurrentDirectoryW(Wide(path).c_str()) != 0;
  }

  bool OpenDocument(StrView path) override {
    EnsureCom();
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
  }

  char16_t Separator() const override { return u'\\'; }

  Str GetEnv(StrView name) override {
    const std::wstring key = Wide(name);
    std::vector<wchar_t> value(256);
    for (;;) {
      const DWORD n = ::GetEnvironmentVariableW(key.c_str(), value.data(), DWORD(value.size()));
      if (n == 0) return Str();
      if (n < value.size()) return FromWide(value.data(), n);
      value.resize(n);  // n counts the terminating NUL when the buffer was too small
    }
  }

  Str AppDataFolder() override {
    LPITEMIDLIST items = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &items)) || !items) return Str();
    wchar_t path[MAX_PATH] = {};
    const bool found = ::SHGetPathFromIDListW(items, path) != 0;
    ::CoTaskMemFree(items);
    if (!found || path[0] == 0) return Str();
    ::PathAddBackslashW(path);  // leaves the path alone when it already ends in one
    return FromWide(path);
  }

  std::optional<RegistryData> QueryRegistry(RegistryRoot root, StrView keyPath,
                                            StrView valueName) override {
    // Read access is all that is needed, and all that a user without
    // administrator rights gets below HKEY_LOCAL_MACHINE.
    HKEY key = nullptr;
    if (::RegOpenKeyExW(RootKey(root), Wide(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::nullopt;
    const std::wstring name = Wide(valueName);
    std::optional<RegistryData> result;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      RegistryData data;
      data.bytes.assign(size, '\0');
      DWORD got = size;
      if (::RegQueryValueExW(key, name.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(data.bytes.data()), &got) == ERROR_SUCCESS &&
          got <= size) {
        data.type = type;
        data.bytes.resize(got);
        result = std::move(data);
      }
    }
    ::RegCloseKey(key);
    return result;
  }

  uint32_t FindProcessId(StrView name, bool byFullPath) override {
    if (!LoadPsapi()) return 0;  // without the library no process is seen as running
    // Grow the id buffer until it is not filled up, so every process is seen.
    std::vector<DWORD> ids(1024);
    DWORD bytes = 0;
    for (;;) {
      const DWORD capacity = DWORD(ids.size() * sizeof(DWORD));
      if (!enumProcesses_(ids.data(), capacity, &bytes)) return 0;
      if (bytes < capacity || ids.size() >= (size_t(1) << 22)) break;
      ids.resize(ids.size() * 2);
    }
    const size_t count = bytes / sizeof(DWORD);
    const GetModuleNameFn getName = byFullPath ? getModuleFileName_ : getModuleBaseName_;
    const Str wanted = Lower(TrimBlanks(name));
    std::vector<wchar_t> buffer(32768);
    for (size_t i = 0; i < count; ++i) {
      const HANDLE process =
          ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
      if (!process) continue;
      HMODULE first = nullptr;
      DWORD needed = 0;
      DWORD length = 0;
      if (enumProcessModules_(process, &first, sizeof first, &needed) && first)
        length = getName(process, first, buffer.data(), DWORD(buffer.size()));
      ::CloseHandle(process);
      if (length == 0) continue;
      if (Lower(TrimBlanks(FromWide(buffer.data(), std::min<size_t>(length, buffer.size())))) == wanted)
        return ids[i];
    }
    return 0;
  }

  void SleepMs(int milliseconds) override { ::Sleep(DWORD(std::max(milliseconds, 0))); }
  int64_t NowMs() override { return int64_t(::GetTickCount64()); }
  bool IsKeyDown(int virtualKey) override { return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

 private:
  // The dialogs and the shell want COM on the calling thread.
  void EnsureCom() {
    if (comTried_) return;
    comTried_ = true;
    const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    comReady_ = SUCCEEDED(hr);
  }

  // Loads "psapi.dll" from the system folder on first use (never from the
  // current directory, which is the user's source folder) and looks up the
  // four functions; the library stays loaded until the platform goes.
  bool LoadPsapi() {
    if (psapiTried_) return psapi_ != nullptr;
    psapiTried_ = true;
    HMODULE module = ::LoadLibraryExW(L"psapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module && ::GetLastError() == ERROR_INVALID_PARAMETER)  // flag not known to this system
      module = ::LoadLibraryW(L"psapi.dll");
    if (!module) return false;
    enumProcesses_ = Lookup<EnumProcessesFn>(module, "EnumProcesses");
    enumProcessModules_ = Lookup<EnumProcessModulesFn>(module, "EnumProcessModules");
    // The wide forms, so that paths outside the ANSI code page still match.
    getModuleFileName_ = Lookup<GetModuleNameFn>(module, "GetModuleFileNameExW");
    getModuleBaseName_ = Lookup<GetModuleNameFn>(module, "GetModuleBaseNameW");
    if (!enumProcesses_ || !enumProcessModules_ || !getModuleFileName_ || !getModuleBaseName_) {
      ::FreeLibrary(module);
      return false;
    }
    psapi_ = module;
    return true;
  }

  bool comTried_ = false;
  bool comReady_ = false;
  bool psapiTried_ = false;
  HMODULE psapi_ = nullptr;
  EnumProcessesFn enumProcesses_ = nullptr;
  EnumProcessModulesFn enumProcessModules_ = nullptr;
  GetModuleNameFn getModuleFileName_ = nullptr;
  GetModuleNameFn getModuleBaseName_ = nullptr;
};

}  // namespace

std::unique_ptr<Platform> CreateSystemPlatform() { return std::make_unique<Win32Platform>(); }

}  // namespace qblx
