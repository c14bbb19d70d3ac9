// Program entry of Quorbelix: hands the command line to the preprocessor.
#include <vector>

#include "foundation/text.h"
#include "platform/platform.h"
#include "preprocessor/ide_events.h"

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
#else
int main(int argc, char** argv) {
  std::vector<qblx::Str> args;
  for (int i = 1; i < argc; ++i) args.push_back(qblx::FromUtf8(argv[i]));
#endif
  auto platform = qblx::CreateSystemPlatform();
  return qblx::RunPreprocessor(*platform, args);
}
