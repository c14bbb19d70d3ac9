// Registry reads on Windows, against values that registry-values.sh wrote
// with the system's own "reg" tool below HKCU\Software\QuorbelixTest.
#include <gtest/gtest.h>

#include "ide_driver.h"
#include "platform/platform.h"
#include "text/text.h"

namespace qblx::wine {
namespace {

constexpr char16_t kKey[] = u"Software\\QuorbelixTest";

// Lays out each UTF-16 unit little-endian, low byte first, as the registry stores string data; for
// example, u"C" becomes the bytes 0x43 0x00.
std::string Utf16Bytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  return bytes;
}

TEST(Registry, PlatformReturnsTypeAndStoredBytes) {
  auto platform = CreateSystemPlatform();
  // The expected bytes keep the stored terminator: two zero bytes end each string, so "Empty" is
  // just those two. REG_EXPAND_SZ comes back unexpanded, still holding %TEMP%.
  const struct {
    const char16_t* value;
    uint32_t type;
    std::string bytes;
  } cases[] = {
      {u"Text", kRegSz, Utf16Bytes(u"C:\\Grüße ✓") + std::string(2, '\0')},
      {u"Empty", kRegSz, std::string(2, '\0')},
      {u"Zero", kRegDword, std::string(4, '\0')},
      {u"AllBits", kRegDword, std::string(4, '\xFF')},
      {u"Expand", kRegExpandSz, Utf16Bytes(u"%TEMP%\\x") + std::string(2, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << ToUtf8(c.value));
    const auto data = platform->QueryRegistry(RegistryRoot::CurrentUser, kKey, c.value);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->type, c.type);
    EXPECT_EQ(data->bytes, c.bytes);
  }
  // A missing value and a missing key both give an empty optional rather than data.
  EXPECT_FALSE(platform->QueryRegistry(RegistryRoot::CurrentUser, kKey, u"Missing"));
  EXPECT_FALSE(platform->QueryRegistry(RegistryRoot::CurrentUser, u"Software\\QuorbelixTest\\Missing",
                                       u"Text"));
}

}  // namespace
}  // namespace qblx::wine
