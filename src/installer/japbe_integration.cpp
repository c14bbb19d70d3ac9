/*
 * Installs and removes the toolset for jaPBe. InstallJapbeFiles checks every file and folder it
 * needs, then swaps the debugger in the PureBasic folder that jaPBe.pref names and copies the two
 * programs; UninstallJapbeFiles undoes those two steps. UpdateJapbeSyntaxFiles rewrites the
 * keyword, folding and indentation files one after another. Each file is decoded by its byte-order
 * mark, loses every line that is ours, gains the toolset's lines unless uninstalling, and is
 * encoded back in its own format. A file is written only when its bytes change, and the first
 * failure stops the run, so files handled before it stay rewritten.
 */
#include "installer/japbe_integration.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/prefs_file.h"
#include "foundation/text_file.h"
#include "installer/installer_files.h"
#include "language/keyword_tables.h"

namespace qblx {
namespace {

// The PureBasic folder jaPBe uses, as stored in its settings; "" when the
// file, the group or the key is missing.
Str JapbePureBasicFolder(Platform& platform, StrView japbeFolder) {
  // japbeFolder is joined to the file name as it is, so it must already end in a backslash; an
  // empty optional and a missing General group both give the empty path.
  std::optional<PrefsFile> prefs = PrefsFile::Open(platform, Str(japbeFolder) + u"jaPBe.pref");
  if (!prefs || !prefs->SelectGroup(u"General")) return Str();
  return prefs->ReadKey(u"PureBasicPath");
}

// A syntax file's lines, read and written in the encoding its byte-order
// mark names.
struct SyntaxText {
  // Stays Ansi unless DetectFormat finds a mark; Encode writes this format and its mark back, so a
  // file keeps its encoding through a rewrite.
  TextFormat format = TextFormat::Ansi;
  std::vector<Str> lines;
  std::string tail;  // an odd last byte of a UTF-16 file, kept as it was
};

// DetectFormat reports the mark's length through `mark`, and that prefix is cut off before
// splitting, so the lines hold text only. For example, a UTF-16 body of 7 bytes keeps its last
// byte in tail and splits the first 6 bytes as three code units.
SyntaxText Decode(Platform& platform, std::string_view bytes) {
  SyntaxText result;
  size_t mark = 0;
  result.format = DetectFormat(bytes, &mark);
  bytes.remove_prefix(mark);
  if (result.format == TextFormat::Utf16 && bytes.size() % 2) {
    result.tail = bytes.substr(bytes.size() - 1);
    bytes.remove_suffix(1);
  }
  ForEachLine(platform, bytes, result.format, [&](Str&& line) { result.lines.push_back(std::move(line)); });
  return result;
}

// Rebuilds the bytes in Decode's order: the mark, then each line through AppendLine in the file's
// format, then the kept odd UTF-16 byte, which therefore stays at the very end.
std::string Encode(Platform& platform, const SyntaxText& syntax) {
  std::string out;
  AppendMark(out, syntax.format);
  for (const Str& line : syntax.lines) AppendLine(platform, out, line, syntax.format);
  return out + syntax.tail;
}

// Keywords and Folding files start with a count line; the Indentation file has none, so its first
// line is treated as an ordinary entry.
enum class SyntaxKind { Keywords, Folding, Indentation };

struct SyntaxFile {
  std::u16string_view name;
  SyntaxKind kind;
};

// UpdateJapbeSyntaxFiles visits the files in this order, so a failure in one leaves the files
// before it already rewritten.
constexpr SyntaxFile kSyntaxFiles[] = {
    {u"Syntax\\jaPBe_Keywords.pref", SyntaxKind::Keywords},
    {u"Syntax\\jaPBe_FoldingKeywords.pref", SyntaxKind::Folding},
    {u"Syntax\\jaPBe_Indentation.pref", SyntaxKind::Indentation},
};

// Each line is a word followed by fields split at '|'. IsToolsetLine compares only the word before
// the first '|', so a user's line for the same word is replaced by these whatever its fields.
constexpr std::u16string_view kFoldingLines[] = {
    u"Class|1|0|0||0",       u"EndClass|-1|0|0||0",  u"BeginPrivate|1|0|0||0",
    u"EndPrivate|-1|0|0||0", u"BeginProtect|1|0|0||0", u"EndProtect|-1|0|0||0",
    u"BeginPublic|1|0|0||0", u"EndPublic|-1|0|0||0", u"Method|1|0|0||0",
    u"EndMethod|-1|0|0||0"};

// Appended in exactly this order and never sorted, because the indentation file has no count. Each
// word ends at the first space, which is where IsToolsetLine cuts.
constexpr std::u16string_view kIndentationLines[] = {
    u"Class 1 0 EndClass",       u"EndClass 0 1 ",  u"BeginPrivate 1 0 EndPrivate",
    u"EndPrivate 0 1 ",          u"BeginProtect 1 0 EndProtect", u"EndProtect 0 1 ",
    u"BeginPublic 1 0 EndPublic", u"EndPublic 0 1 ", u"Method 1 0 EndMethod",
    u"EndMethod 0 1 "};

// When the separator is absent, find gives npos and substr keeps the whole line, so a bare word is
// still compared.
bool IsToolsetLine(StrView line, SyntaxKind kind) {
  switch (kind) {
    case SyntaxKind::Keywords: return IsToolsetWord(line, kToolsetKeywords);
    case SyntaxKind::Folding: return IsToolsetWord(line.substr(0, line.find(u'|')), kBlockKeywords);
    case SyntaxKind::Indentation:
      return IsToolsetWord(line.substr(0, line.find(u' ')), kBlockKeywords);
  }
  return false;
}

// The lines to append on install; for keywords the toolset's word list serves as the lines
// themselves.
std::span<const std::u16string_view> ToolsetLines(SyntaxKind kind) {
  switch (kind) {
    case SyntaxKind::Keywords: return kToolsetKeywords;
    case SyntaxKind::Folding: return kFoldingLines;
    case SyntaxKind::Indentation: return kIndentationLines;
  }
  return {};
}

// Example, a keywords file "9, MyWord, class, été, Enumeration": the "9" is dropped unread and
// "class" is taken out as a toolset word. The toolset keywords are then added, every line is
// sorted, and the new total (24) goes first. On uninstall with something removed, the same steps
// run without adding, which leaves a count of 3.
bool UpdateSyntaxFile(Platform& platform, const Str& path, SyntaxKind kind, bool uninstall) {
  std::string before;
  if (!platform.ReadWholeFile(path, before))
    return InstallerError(platform, u"Error! Couldn't open file: \"" + path + u"\"");
  SyntaxText syntax = Decode(platform, before);
  std::vector<Str>& lines = syntax.lines;
  const bool counted = kind != SyntaxKind::Indentation;
  // The old count is discarded rather than trusted, so a wrong count is corrected whenever the
  // file is rewritten.
  if (counted && !lines.empty()) lines.erase(lines.begin());
  const size_t removed = std::erase_if(lines, [&](const Str& line) { return IsToolsetLine(line, kind); });
  // Nothing of ours to take out: the file stays exactly as it is.
  if (uninstall && removed == 0) return true;
  // Because every line of ours was removed first, a repeated install ends with the same lines as
  // the first one and adds no duplicates.
  if (!uninstall)
    for (std::u16string_view line : ToolsetLines(kind)) lines.emplace_back(line);
  if (counted) {
    // Sorting reorders the user's lines too. The order is by UTF-16 code unit, so "_" falls after
    // the capital letters and "été" after every ASCII word.
    std::sort(lines.begin(), lines.end());
    lines.insert(lines.begin(), NumberText(int64_t(lines.size())));
  }
  const std::string after = Encode(platform, syntax);
  // Byte-equal output, as on a repeated install, leaves the file untouched.
  if (after == before) return true;
  if (!platform.ReplaceFile(path, after))
    return InstallerError(platform, u"Error! Couldn't save file: \"" + path + u"\"");
  return true;
}

}  // namespace

// Every check comes before SwapInDebugger, so a missing file or folder returns with nothing
// changed. The syntax files are only checked for here; UpdateJapbeSyntaxFiles is what rewrites
// them.
bool InstallJapbeFiles(Platform& platform, StrView japbeFolder) {
  const Str j(japbeFolder);
  if (!IsFile(platform, j + u"jaPBe.pref")) {
    return InstallerError(platform, u"Error! Couldn't find \"" + j +
                                        u"jaPBe.pref\". This file does not exist until the first "
                                        u"start of the IDE.");
  }
  for (const Str name : {u"Syntax\\jaPBe_FoldingKeywords.pref", u"Syntax\\jaPBe_Keywords.pref",
                         u"Syntax\\jaPBe_Indentation.pref"}) {
    if (!IsFile(platform, j + name)) {
      return InstallerError(platform, u"Error! Couldn't find the preference file in \"" + j +
                                          u"Syntax\\\". Please enable the \"Custom keywords\" in jaPBe.");
    }
  }
  const Str in = InstallerFolder(platform);
  if (!CheckToolsetFiles(platform, in)) return false;
  // A jaPBe.pref without a PureBasicPath key also ends at the IsFolder check, with the same
  // message as a folder that is missing.
  const Str p = JapbePureBasicFolder(platform, j);
  if (!IsFolder(platform, p)) {
    return InstallerError(platform, u"Error! Couldn't read the Purebasic path from \"" + j +
                                        u"jaPBe.pref\". This file does not exist until the first "
                                        u"start of the IDE.");
  }
  const Str warning = u"Warning! \"_PBDebugger.exe\" already exsists in \"" + p +
                      u"Compilers\\\". This should only happen If you already installed "
                      u"Quorbelix For the Purebasic IDE!";
  // SwapInDebugger shows the warning when _PBDebugger.exe is already there; a repeated install
  // therefore shows it and still succeeds.
  if (!SwapInDebugger(platform, in, p, warning)) return false;
  // && stops at the first failed copy, so the viewer is not copied when copying the preprocessor
  // fails.
  return CopyInto(platform, in, u"Quorbelix.exe", j) &&
         CopyInto(platform, in, u"Quorbelix Lumenscopia.exe", j);
}

// The debugger goes back before the programs are deleted; a swap that fails returns false and
// leaves both programs in place.
bool UninstallJapbeFiles(Platform& platform, StrView japbeFolder) {
  const Str j(japbeFolder);
  const Str p = JapbePureBasicFolder(platform, j);
  if (!IsFolder(platform, p))
    return InstallerError(platform, u"Error! Couldn't read the Purebasic path from \"" + j + u"jaPBe.pref\".");
  if (!SwapOutDebugger(platform, p, OtherEditor::PureBasic)) return false;
  // The second delete is attempted only when the first one succeeds.
  return DeleteIfPresent(platform, j + u"Quorbelix.exe",
                         u"Error! Couldn't delete \"Quorbelix.exe\" in \"" + j + u"\".") &&
         DeleteIfPresent(platform, j + u"Quorbelix Lumenscopia.exe",
                         u"Error! Couldn't delete \"Quorbelix Lumenscopia.exe\" in \"" + j + u"\".");
}

bool UpdateJapbeSyntaxFiles(Platform& platform, StrView japbeFolder, bool uninstall) {
  for (const SyntaxFile& file : kSyntaxFiles)
    if (!UpdateSyntaxFile(platform, Str(japbeFolder) + Str(file.name), file.kind, uninstall)) return false;
  return true;
}

}  // namespace qblx
