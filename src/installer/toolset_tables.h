// What the toolset registers with an editor: its keywords, its block words
// and the tool entries of the two editors' tool menus.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace qblx {

// The 21 custom keywords, in the order they are added.
inline constexpr std::array<std::u16string_view, 21> kToolsetKeywords = {
    u"Singleton",  u"Class",        u"EndClass",   u"Abstract",    u"Private",     u"BeginPrivate",
    u"EndPrivate", u"Protect",      u"BeginProtect", u"EndProtect", u"Public",     u"BeginPublic",
    u"EndPublic",  u"Method",       u"Parent",     u"MethodReturn", u"EndMethod",  u"This",
    u"NewObject",  u"FreeObject",   u"_"};

// The words that open and close a block, as pairs: opening word first.
inline constexpr std::array<std::u16string_view, 10> kBlockKeywords = {
    u"Class",       u"EndClass",   u"BeginPrivate", u"EndPrivate", u"BeginProtect",
    u"EndProtect",  u"BeginPublic", u"EndPublic",   u"Method",     u"EndMethod"};

// One key of a tool entry.
struct ToolKey {
  std::u16string_view key;
  std::u16string_view value;
};

// A tool entry: its keys in the order they are written.
using ToolEntry = std::span<const ToolKey>;

// The six tools of the PureBasic IDE's "Tools.prefs" and the five of jaPBe's
// "jaPBe-Tools", in the order they are added.
std::span<const ToolEntry> PureBasicTools();
std::span<const ToolEntry> JapbeTools();

// The MenuItemName of a tool entry.
std::u16string_view MenuItemName(ToolEntry tool);

// True when the lower-cased word is one of the list's lower-cased words.
bool IsToolsetWord(std::u16string_view word, std::span<const std::u16string_view> words);

}  // namespace qblx
