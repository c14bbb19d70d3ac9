/*
 * Saves and restores the whole clipboard around a paste, and offers text by delayed rendering so
 * the offering side learns when a reader took it. Take copies each copyable format into its own
 * storage, and Restore recreates fresh handles from that storage in the same order. OfferedText's
 * hidden window answers the render request, and WaitUntilRead pumps its messages until then.
 */
#include "viewer/clipboard_win32.h"

#include <cstring>

#include "platform/window_owner_win32.h"

namespace qblx {
namespace {

// Copies the block's full GlobalSize; an empty or unlockable block gives false and the format is
// skipped.
bool CopyMemoryFormat(HANDLE data, std::string& out) {
  const SIZE_T size = ::GlobalSize(data);
  const void* bytes = size ? ::GlobalLock(data) : nullptr;
  if (!bytes) return false;
  out.assign(static_cast<const char*>(bytes), size);
  ::GlobalUnlock(data);
  return true;
}

HGLOBAL MemoryOf(const std::string& bytes) {
  // At least one byte is allocated, so an empty format still gets a block that can be locked. On
  // success the caller owns the block until SetClipboardData accepts it.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
  if (!memory) return nullptr;
  if (void* p = ::GlobalLock(memory)) {
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    return memory;
  }
  ::GlobalFree(memory);
  return nullptr;
}

// Formats whose data is not a plain memory block anyone can copy.
bool IsOpaque(UINT format) {
  return format == CF_OWNERDISPLAY || format == CF_METAFILEPICT ||
         format == CF_DSPMETAFILEPICT || (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) ||
         (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
}

}  // namespace

bool OpenClipboardPatiently(HWND owner) {
  // Up to 50 tries, 10 ms apart: about half a second in all.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (::OpenClipboard(owner)) return true;
    ::Sleep(10);
  }
  return false;
}

OfferedText::OfferedText(std::wstring text) : text_(std::move(text)) {
  static constexpr wchar_t kClass[] = L"QuorbelixClipboardOffer";
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  info.lpfnWndProc = Procedure;
  info.hInstance = ::GetModuleHandleW(nullptr);
  info.lpszClassName = kClass;
  if (!::RegisterClassExW(&info) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;
  // A message-only window, with this passed as creation data so that Procedure can reach the
  // object.
  window_ = ::CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              ::GetModuleHandleW(nullptr), this);
  if (!window_ || !OpenClipboardPatiently(window_)) return;
  ::EmptyClipboard();
  ::SetClipboardData(CF_UNICODETEXT, nullptr);
  // A null handle for CF_UNICODETEXT makes the clipboard ask this window for the data later. The
  // offer counts only when the clipboard closes without error.
  offered_ = ::CloseClipboard() != 0;
}

OfferedText::~OfferedText() {
  if (window_) ::DestroyWindow(window_);
}

bool OfferedText::WaitUntilRead(unsigned timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  MSG message;
  // Returns false at once when nothing was offered; otherwise it waits in 10 ms slices, woken
  // early by input.
  while (offered_ && !read_ && ::GetTickCount64() < deadline) {
    while (::PeekMessageW(&message, window_, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    if (!read_) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return read_;
}

LRESULT CALLBACK OfferedText::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<OfferedText>(window, message, lParam);
  // The text goes over with its terminating null, so "ab" becomes 6 bytes; a block the clipboard
  // refuses is freed here.
  if (self && message == WM_RENDERFORMAT && wParam == CF_UNICODETEXT) {
    // Asked for while the reader has the clipboard open: hand the text over.
    const std::string bytes(reinterpret_cast<const char*>(self->text_.c_str()),
                            (self->text_.size() + 1) * sizeof(wchar_t));
    if (HGLOBAL memory = MemoryOf(bytes)) {
      if (::SetClipboardData(CF_UNICODETEXT, memory)) self->read_ = true;
      else ::GlobalFree(memory);
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

ClipboardSnapshot::~ClipboardSnapshot() {
  for (const Format& format : formats_) {
    // Only bitmap and metafile handles are separately owned copies; memory and palette data live
    // in strings.
    if (format.kind == Format::Kind::Bitmap && format.handle) ::DeleteObject(format.handle);
    if (format.kind == Format::Kind::EnhMetafile && format.handle)
      ::DeleteEnhMetaFile(static_cast<HENHMETAFILE>(format.handle));
  }
}

ClipboardSnapshot ClipboardSnapshot::Take(HWND owner) {
  ClipboardSnapshot snapshot;
  if (!OpenClipboardPatiently(owner)) return snapshot;
  // Formats are enumerated in clipboard order, which Restore keeps. A clipboard that cannot be
  // opened gives an empty snapshot.
  for (UINT id = ::EnumClipboardFormats(0); id; id = ::EnumClipboardFormats(id)) {
    if (IsOpaque(id)) continue;
    HANDLE data = ::GetClipboardData(id);
    if (!data) continue;
    Format format;
    format.id = id;
    bool copied = false;
    if (id == CF_BITMAP || id == CF_DSPBITMAP) {
      format.kind = Format::Kind::Bitmap;
      format.handle = ::CopyImage(data, IMAGE_BITMAP, 0, 0, 0);
      copied = format.handle != nullptr;
    } else if (id == CF_ENHMETAFILE || id == CF_DSPENHMETAFILE) {
      format.kind = Format::Kind::EnhMetafile;
      format.handle = ::CopyEnhMetaFileW(static_cast<HENHMETAFILE>(data), nullptr);
      copied = format.handle != nullptr;
    } else if (id == CF_PALETTE) {
      format.kind = Format::Kind::Palette;
      // The first call only counts the entries, and a palette with none is not kept.
      const UINT count = ::GetPaletteEntries(static_cast<HPALETTE>(data), 0, 0, nullptr);
      format.bytes.resize(count * sizeof(PALETTEENTRY));
      copied = count > 0 && ::GetPaletteEntries(static_cast<HPALETTE>(data), 0, count,
                                                reinterpret_cast<PALETTEENTRY*>(format.bytes.data())) == count;
    } else {
      copied = CopyMemoryFormat(data, format.bytes);
    }
    if (copied) snapshot.formats_.push_back(std::move(format));
  }
  ::CloseClipboard();
  return snapshot;
}

bool ClipboardSnapshot::Restore(HWND owner) const {
  if (!OpenClipboardPatiently(owner)) return false;
  ::EmptyClipboard();
  bool ok = true;
  for (const Format& format : formats_) {
    HANDLE data = nullptr;
    switch (format.kind) {
      case Format::Kind::Memory:
        data = MemoryOf(format.bytes);
        break;
      case Format::Kind::Bitmap:
        data = ::CopyImage(format.handle, IMAGE_BITMAP, 0, 0, 0);
        break;
      case Format::Kind::EnhMetafile:
        data = ::CopyEnhMetaFileW(static_cast<HENHMETAFILE>(format.handle), nullptr);
        break;
      case Format::Kind::Palette: {
        // Rebuilds a LOGPALETTE around the saved entries; 0x300 is the version value GDI palettes
        // use.
        const size_t count = format.bytes.size() / sizeof(PALETTEENTRY);
        std::string block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY), '\0');
        auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = WORD(count);
        std::memcpy(palette->palPalEntry, format.bytes.data(), format.bytes.size());
        data = ::CreatePalette(palette);
        break;
      }
    }
    // After a successful SetClipboardData the system owns the handle. On failure the handle is
    // freed here according to its kind, and ok turns false while the remaining formats are still
    // put back.
    if (!data || !::SetClipboardData(format.id, data)) {
      ok = false;
      if (data && format.kind == Format::Kind::Memory) ::GlobalFree(data);
      else if (data && format.kind == Format::Kind::EnhMetafile) ::DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data));
      else if (data) ::DeleteObject(data);
    }
  }
  ::CloseClipboard();
  return ok;
}

}  // namespace qblx
