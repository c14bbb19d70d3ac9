// The open-file dialog of the Windows platform, answered from a second
// thread the way a user would: the filter shown, the proposed name, the
// chosen file, and cancelling.
#include <windows.h>
// After <windows.h>:
#include <dlgs.h>

#include <gtest/gtest.h>

#include <thread>

#include "ide_driver.h"
#include "platform/platform.h"
#include "text/text.h"

namespace qblx::wine {
namespace {

constexpr char16_t kTitle[] = u"Quorbelix - Quelldatei wählen";
constexpr char16_t kFilter[] = u"PureBasic (*.pb, *.pbi)|*.pb;*.pbi|Alle Dateien (*.*)|*.*";

// What the user saw in the dialog.
struct SeenDialog {
  bool found = false;
  std::wstring filter;    // the selected file type
  std::wstring fileName;  // the proposed name
};

// The file name field: a combo box in dialogs with a history, else an edit.
HWND FileNameField(HWND dialog) {
  HWND field = ::GetDlgItem(dialog, cmb13);
  return field ? field : ::GetDlgItem(dialog, edt1);
}

// Waits for the dialog, reads it, then types `choice` and confirms it, or
// cancels when `choice` is empty.
SeenDialog AnswerDialog(const std::wstring& choice) {
  SeenDialog seen;
  HWND dialog = nullptr;
  const bool shown = WaitUntil([&] {
    dialog = FindWindowOf(::GetCurrentProcessId(), [](HWND window) {
      return ::IsWindowVisible(window) && WindowText(window) == reinterpret_cast<const wchar_t*>(kTitle);
    });
    return dialog != nullptr;
  }, 30000);
  if (!shown) return seen;
  seen.found = true;
  const HWND types = ::GetDlgItem(dialog, cmb1);
  const LRESULT selected = ::SendMessageW(types, CB_GETCURSEL, 0, 0);
  if (selected >= 0) {
    wchar_t text[256] = {};
    if (::SendMessageW(types, CB_GETLBTEXTLEN, WPARAM(selected), 0) < 256)
      ::SendMessageW(types, CB_GETLBTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(text));
    seen.filter = text;
  }
  const HWND field = FileNameField(dialog);
  seen.fileName = WindowText(field);
  if (choice.empty()) {
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  } else {
    ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(choice.c_str()));
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }
  return seen;
}

TEST(Dialog, OpenFileDialogShowsFiltersAndGivesTheChosenFile) {
  auto platform = CreateSystemPlatform();
  const std::wstring chosen = WindowsPath(Env(L"QBLX_WORK_DIR")) + L"\\Game.pb";
  ::CreateDirectoryW(WindowsPath(Env(L"QBLX_WORK_DIR")).c_str(), nullptr);
  ASSERT_TRUE(WriteFileBytes(chosen, "a = 1\r\n"));

  const struct {
    int filterIndex;
    std::wstring choice;
    const wchar_t* filter;
  } cases[] = {
      {0, chosen, L"PureBasic (*.pb, *.pbi)"},
      {1, chosen, L"Alle Dateien (*.*)"},
      {0, L"", L"PureBasic (*.pb, *.pbi)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "filter " << c.filterIndex << ", choice " << c.choice);
    SeenDialog seen;
    std::thread user([&] { seen = AnswerDialog(c.choice); });
    const Str result = platform->OpenFileDialog(kTitle, u"*.pb", kFilter, c.filterIndex);
    user.join();
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.filter, c.filter);
    EXPECT_EQ(seen.fileName, L"*.pb");
    EXPECT_EQ(ToUtf8(result), ToUtf8(reinterpret_cast<const char16_t*>(c.choice.c_str())));
  }
}

}  // namespace
}  // namespace qblx::wine
