// A copy of everything the clipboard holds, taken before the viewer pastes
// through it and put back afterwards, so that whatever the user had copied
// (text, images, files, a program's own formats) survives the insertion.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qblx {

class ClipboardSnapshot {
 public:
  ClipboardSnapshot() = default;
  ClipboardSnapshot(ClipboardSnapshot&&) = default;
  ClipboardSnapshot(const ClipboardSnapshot&) = delete;
  ClipboardSnapshot& operator=(const ClipboardSnapshot&) = delete;
  ClipboardSnapshot& operator=(ClipboardSnapshot&&) = delete;
  ~ClipboardSnapshot();

  // Copies every format that can be duplicated. Formats whose data is a
  // handle only their owner understands (owner display, private and GDI
  // object ranges) are left out, and so are the old metafile pictures,
  // which the system makes again from an enhanced metafile.
  static ClipboardSnapshot Take(HWND owner);
  // Empties the clipboard and puts the copied formats back, in their order.
  bool Restore(HWND owner) const;

  size_t FormatCount() const { return formats_.size(); }

 private:
  struct Format {
    UINT id = 0;
    enum class Kind { Memory, Bitmap, EnhMetafile, Palette } kind = Kind::Memory;
    std::string bytes;   // Memory: the HGLOBAL's bytes; Palette: the entries
    HANDLE handle = nullptr;  // Bitmap / EnhMetafile: our own copy
  };
  std::vector<Format> formats_;
};

// Opens the clipboard, retrying for a moment while another program has it.
bool OpenClipboardPatiently(HWND owner);
// Text on the clipboard that is handed over only when a program asks for it
// (delayed rendering), so the one who put it there knows when it was read.
class OfferedText {
 public:
  // Replaces the clipboard's contents by an offer of `text` (CF_UNICODETEXT).
  explicit OfferedText(std::wstring text);
  ~OfferedText();
  OfferedText(const OfferedText&) = delete;
  OfferedText& operator=(const OfferedText&) = delete;

  bool offered() const { return offered_; }
  // Answers requests for the text until one was served or `timeoutMs` passed;
  // true when the text was read.
  bool WaitUntilRead(unsigned timeoutMs);
  // The window that owns the offer, for restoring the clipboard afterwards.
  HWND owner() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  std::wstring text_;
  HWND window_ = nullptr;
  bool offered_ = false;
  bool read_ = false;
};

}  // namespace qblx
