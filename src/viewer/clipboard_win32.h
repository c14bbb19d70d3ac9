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
// Replaces the clipboard's contents by `text` (CF_UNICODETEXT).
bool SetClipboardText(HWND owner, const std::wstring& text);

}  // namespace qblx
