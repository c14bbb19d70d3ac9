// The two pictures built into the installer, as the bytes of their files:
// the banner of its window and the icon it writes out for the class viewer's
// toolbar button. Both are drawn by scripts/make-artwork.py.
#pragma once

#include <string_view>

namespace qblx {

// Windows bitmap file: 400 x 50 pixels, 24 bits, 60,054 bytes.
std::string_view BannerBitmap();
// Windows icon file with nine images (4, 8 and 32 bits; 256 x 256 as PNG).
std::string_view ViewerIcon();

}  // namespace qblx
