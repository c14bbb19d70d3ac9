// Reading what the preference writer wrote gives the same items; the kept
// form writes back every byte it read.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "foundation/prefs_file.h"
#include "fuzz_support.h"
#include "support/fake_platform.h"

using namespace qblx;

// The input bytes go to a file that is opened and serialized. Parsing that serialization must give
// the same items in the same order, compared by kind, name and value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakePlatform platform;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::WorkFolder() + "test.prefs";
  std::ofstream(path, std::ios::binary) << bytes;
  auto file = PrefsFile::Open(platform, U(path));
  if (!file) fuzz::Fail("a written file opens", "");
  const std::vector<PrefsItem> again = PrefsFile::Parse(file->Serialize());
  const std::vector<PrefsItem>& items = file->Items();
  if (again.size() != items.size()) fuzz::Fail("same number of items", bytes);
  for (size_t i = 0; i < items.size(); ++i) {
    if (again[i].kind != items[i].kind || again[i].name != items[i].name ||
        again[i].value != items[i].value)
      fuzz::Fail("same items", ToUtf8(items[i].name) + " = " + ToUtf8(items[i].value));
  }
  // This check builds a second file from the same bytes through FromBytes in the kept form. Only
  // that form must give back the input byte for byte, since the check above compares parsed items
  // only.
  if (PrefsFile::FromBytes(platform, U(path), bytes, PrefsForm::Kept).Serialize() != bytes)
    fuzz::Fail("the kept form gives back the bytes read", bytes);
  return 0;
}
