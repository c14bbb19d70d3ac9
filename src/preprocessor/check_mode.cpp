/*
 * RunCheck resolves the argument to a full path, gives the run an OverlayPlatform over the
 * caller's platform, and lets TranslateInMemory hand back the source analysis's messages.
 * CheckLine then turns each message into the text appended to out.
 */
#include "preprocessor/check_mode.h"

#include <utility>

#include "platform/overlay_platform.h"
#include "platform/platform.h"

namespace qblx {
std::vector<TranslationMessage> TranslateInMemory(OverlayPlatform& platform, StrView file,
                                                  std::vector<Str>* files) {
  SourceAnalysis analysis = AnalyseSource(platform, file);
  if (files) *files = std::move(analysis.files);
  return analysis.Messages();
}

std::string CheckLine(const TranslationMessage& message) {
  const std::string place = ToUtf8(message.file) + ':' + std::to_string(message.line + 1) + ':' +
                            std::to_string(message.character > 0 ? message.character
                                                                 : message.column);
  std::string line = place + ": error: " + ToUtf8(message.text) + '\n';
  if (!message.note.empty()) line += place + ": note: " + ToUtf8(message.note) + '\n';
  return line;
}

int RunCheck(Platform& platform, const std::vector<Str>& args, std::string& out) {
  if (args.size() < 2 || args[1].empty()) {
    out += "usage: quorbelix --check File.pb\n";
    return 2;
  }
  // If FullPathName returns an empty string, the argument is translated as written.
  const Str file = platform.FullPathName(args[1]);
  OverlayPlatform overlay(platform);
  const std::vector<TranslationMessage> messages =
      TranslateInMemory(overlay, file.empty() ? args[1] : file);
  for (const TranslationMessage& message : messages) out += CheckLine(message);
  return messages.empty() ? 0 : 1;
}

}  // namespace qblx
