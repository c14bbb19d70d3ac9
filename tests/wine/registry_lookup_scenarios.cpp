// ReadRegistryValue on Windows, against the values of registry-values.sh.
#include <gtest/gtest.h>

#include "foundation/lookups.h"
#include "ide_driver.h"
#include "text/text.h"

namespace qblx::wine {
namespace {

TEST(Registry, ReadRegistryValueGivesText) {
  auto platform = CreateSystemPlatform();
  // Each row names a key below HKCU, a value and the text ReadRegistryValue must give. Leading and
  // trailing backslashes on the key make no difference, and DWORDs come back in decimal (all bits
  // set reads 4294967295). An expandable string, a missing value and a missing key all give empty
  // text.
  const struct {
    const char16_t* key;
    const char16_t* value;
    const char16_t* text;
  } cases[] = {
      {u"Software\\QuorbelixTest", u"Text", u"C:\\Grüße ✓"},
      {u"\\Software\\QuorbelixTest\\", u"Text", u"C:\\Grüße ✓"},
      {u"Software\\QuorbelixTest\\", u"Text", u"C:\\Grüße ✓"},
      {u"Software\\QuorbelixTest", u"Empty", u""},
      {u"Software\\QuorbelixTest", u"Zero", u"0"},
      {u"Software\\QuorbelixTest", u"AllBits", u"4294967295"},
      {u"Software\\QuorbelixTest", u"Expand", u""},
      {u"Software\\QuorbelixTest", u"Missing", u""},
      {u"Software\\QuorbelixTest\\Missing", u"Text", u""},
  };
  for (const auto& c : cases) {
    // Labels any failure with the row's key and value.
    SCOPED_TRACE(testing::Message() << ToUtf8(c.key) << " " << ToUtf8(c.value));
    EXPECT_EQ(ToUtf8(ReadRegistryValue(*platform, RegistryRoot::CurrentUser, c.key, c.value)),
              ToUtf8(c.text));
  }
}

}  // namespace
}  // namespace qblx::wine
