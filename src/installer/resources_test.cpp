/*
 * Checks the two built-in pictures by reading their file-format header fields straight out of the
 * returned bytes. The banner test walks the bitmap's file header and info header. The icon test
 * walks the directory entry by entry: each image must start where the previous one ended, and the
 * last one must end exactly at the end of the data.
 */
#include "installer/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace qblx {
namespace {

// Assembles an unsigned little-endian integer of `size` bytes (1 to 4) starting at `at`, working
// from the highest byte down. For example, bytes 0x96 0xEA 0x00 0x00 give 0xEA96 = 60054. Because
// `at()` throws past the end, a truncated resource fails the test instead of being read beyond its
// end.
uint32_t Le(std::string_view bytes, size_t at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | uint8_t(bytes.at(at + size_t(i)));
  return v;
}

TEST(Resources, BannerIsA400By50BottomUpBitmapOf24Bits) {
  const std::string_view bmp = BannerBitmap();
  ASSERT_EQ(bmp.size(), 60054u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(Le(bmp, 2, 4), 60054u);  // file size
  EXPECT_EQ(Le(bmp, 10, 4), 54u);    // pixels start
  EXPECT_EQ(Le(bmp, 14, 4), 40u);    // BITMAPINFOHEADER
  EXPECT_EQ(Le(bmp, 18, 4), 400u);
  EXPECT_EQ(Le(bmp, 22, 4), 50u);  // positive: bottom-up
  EXPECT_EQ(Le(bmp, 26, 2), 1u);
  EXPECT_EQ(Le(bmp, 28, 2), 24u);
  EXPECT_EQ(Le(bmp, 30, 4), 0u);  // BI_RGB
  // Each of the 50 rows holds 400 * 3 = 1200 bytes, which is already a multiple of 4, so no
  // padding is needed: 54 + 60000 is the file size checked above.
  EXPECT_EQ(Le(bmp, 34, 4), 60000u);
  // White around the letters: the first pixel of the bottom row.
  EXPECT_EQ(bmp.substr(54, 3), "\xff\xff\xff");
}

TEST(Resources, ViewerIconHoldsTheNineImagesBackToBack) {
  const std::string_view ico = ViewerIcon();
  // The 6-byte header and nine 16-byte entries must all be present before any entry is read.
  ASSERT_GE(ico.size(), 6u + 9 * 16);
  EXPECT_EQ(Le(ico, 0, 2), 0u);
  EXPECT_EQ(Le(ico, 2, 2), 1u);  // icon, not cursor
  ASSERT_EQ(Le(ico, 4, 2), 9u);
  // Expected images in directory order: side in pixels, then bits per pixel.
  const struct {
    uint32_t side, bits;
  } images[] = {{32, 4}, {16, 4}, {48, 8}, {32, 8}, {16, 8}, {256, 32}, {48, 32}, {32, 32}, {16, 32}};
  size_t expectedOffset = 6 + 9 * 16;
  for (size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(testing::Message() << "image " << i);
    const size_t entry = 6 + 16 * i;
    const uint32_t side = images[i].side, bits = images[i].bits;
    // Width and height take one byte each, so a side of 256 is stored as 256 % 256 = 0.
    EXPECT_EQ(Le(ico, entry, 1), side % 256);
    EXPECT_EQ(Le(ico, entry + 1, 1), side % 256);
    EXPECT_EQ(Le(ico, entry + 2, 1), bits == 4 ? 16u : 0u);
    EXPECT_EQ(Le(ico, entry + 6, 2), bits);
    const uint32_t size = Le(ico, entry + 8, 4), offset = Le(ico, entry + 12, 4);
    // Images are packed with no gaps: the first starts right after the directory (6 + 9 * 16 =
    // 150), and each later one starts where the one before it ended.
    ASSERT_EQ(offset, expectedOffset);
    ASSERT_LE(size_t(offset) + size, ico.size());
    expectedOffset += size;
    const std::string_view image = ico.substr(offset, size);
    if (side == 256) {
      EXPECT_EQ(image.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
      EXPECT_EQ(image.substr(16, 8), std::string_view("\0\0\x01\0\0\0\x01\0", 8));  // 256 x 256
      continue;
    }
    EXPECT_EQ(Le(image, 0, 4), 40u);
    EXPECT_EQ(Le(image, 4, 4), side);
    // The doubled height counts the colour rows and the one-bit mask rows together.
    EXPECT_EQ(Le(image, 8, 4), side * 2);  // colour bits and mask
    EXPECT_EQ(Le(image, 14, 2), bits);
    const uint32_t palette = bits == 32 ? 0 : 1u << bits;
    // Rows are padded to 4 bytes. For 16 x 16 at 4 bits: the colour row is (64+31)/32*4 = 8 bytes,
    // the mask row (16+31)/32*4 = 4 bytes, and the palette has 16 entries, so size = 40 + 64 + 12
    // * 16 = 296.
    const uint32_t colourRow = (bits * side + 31) / 32 * 4, maskRow = (side + 31) / 32 * 4;
    EXPECT_EQ(size, 40 + palette * 4 + (colourRow + maskRow) * side);
  }
  // No bytes follow the last image.
  EXPECT_EQ(expectedOffset, ico.size());
}

}  // namespace
}  // namespace qblx
