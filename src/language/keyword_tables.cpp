/*
 * Holds the language's word tables and the case-insensitive lookups over them. The PureBasic
 * reserved words and indentation steps live in file-local constant arrays that are handed out
 * read-only as spans, while the toolset keywords come from the header. IsPureBasicKeyword and
 * IsToolsetKeyword run the same linear Holds scan, and IsIdentifier joins the scanner's character
 * tests with both lookups to decide whether a text can be a name.
 */
#include "language/keyword_tables.h"

#include <algorithm>

#include "foundation/scanner.h"

namespace qblx {

// Compares lengths first, then walks both words through LowerChar until a character differs; only
// a walk that reaches the end counts as a match, and an empty list gives false.
bool IsToolsetWord(std::u16string_view word, std::span<const std::u16string_view> words) {
  for (std::u16string_view w : words) {
    if (w.size() != word.size()) continue;
    size_t i = 0;
    while (i < w.size() && LowerChar(w[i]) == LowerChar(word[i])) ++i;
    if (i == w.size()) return true;
  }
  return false;
}

namespace {

// Lookups scan this table in full with any_of, so its order matters only to readers of
// PureBasicWords; the closer pairs an opener with its end word, e.g. For and ForEach both with
// Next.
constexpr std::array<ReservedWord, 111> kPureBasicWords = {{
    {u"Align", u""}, {u"And", u""}, {u"Array", u""}, {u"As", u""}, {u"Break", u""},
    {u"CallDebugger", u""}, {u"Case", u""}, {u"CompilerCase", u""}, {u"CompilerDefault", u""},
    {u"CompilerElse", u""}, {u"CompilerElseIf", u""}, {u"CompilerEndIf", u""},
    {u"CompilerEndSelect", u""}, {u"CompilerError", u""}, {u"CompilerIf", u"CompilerEndIf"},
    {u"CompilerSelect", u"CompilerEndSelect"}, {u"CompilerWarning", u""}, {u"Continue", u""},
    {u"Data", u""}, {u"DataSection", u"EndDataSection"}, {u"Debug", u""}, {u"DebugLevel", u""},
    {u"Declare", u""}, {u"DeclareC", u""}, {u"DeclareCDLL", u""}, {u"DeclareDLL", u""},
    {u"DeclareModule", u"EndDeclareModule"}, {u"Default", u""}, {u"Define", u""}, {u"Dim", u""},
    {u"DisableASM", u""}, {u"DisableDebugger", u""}, {u"DisableExplicit", u""}, {u"Else", u""},
    {u"ElseIf", u""}, {u"EnableASM", u""}, {u"EnableDebugger", u""}, {u"EnableExplicit", u""},
    {u"End", u""}, {u"EndDataSection", u""}, {u"EndDeclareModule", u""}, {u"EndEnumeration", u""},
    {u"EndIf", u""}, {u"EndImport", u""}, {u"EndInterface", u""}, {u"EndMacro", u""},
    {u"EndModule", u""}, {u"EndProcedure", u""}, {u"EndSelect", u""}, {u"EndStructure", u""},
    {u"EndStructureUnion", u""}, {u"EndWith", u""}, {u"Enumeration", u"EndEnumeration"},
    {u"EnumerationBinary", u"EndEnumeration"}, {u"Extends", u""}, {u"FakeReturn", u""},
    {u"For", u"Next"}, {u"ForEach", u"Next"}, {u"ForEver", u""}, {u"Global", u""},
    {u"Gosub", u""}, {u"Goto", u""}, {u"If", u"EndIf"}, {u"Import", u"EndImport"},
    {u"ImportC", u"EndImport"}, {u"IncludeBinary", u""}, {u"IncludeFile", u""},
    {u"IncludePath", u""}, {u"Interface", u"EndInterface"}, {u"List", u""},
    {u"Macro", u"EndMacro"}, {u"MacroExpandedCount", u""}, {u"Map", u""},
    {u"Module", u"EndModule"}, {u"NewList", u""}, {u"NewMap", u""}, {u"Next", u""}, {u"Not", u""},
    {u"Or", u""}, {u"Procedure", u"EndProcedure"}, {u"ProcedureC", u"EndProcedure"},
    {u"ProcedureCDLL", u"EndProcedure"}, {u"ProcedureDLL", u"EndProcedure"},
    {u"ProcedureReturn", u""}, {u"Protected", u""}, {u"Prototype", u""}, {u"PrototypeC", u""},
    {u"Read", u""}, {u"ReDim", u""}, {u"Repeat", u"Until"}, {u"Restore", u""}, {u"Return", u""},
    {u"Runtime", u""}, {u"Select", u"EndSelect"}, {u"Shared", u""}, {u"Static", u""},
    {u"Step", u""}, {u"Structure", u"EndStructure"}, {u"StructureUnion", u"EndStructureUnion"},
    {u"Swap", u""}, {u"Threaded", u""}, {u"To", u""}, {u"UndefineMacro", u""}, {u"Until", u""},
    {u"UnuseModule", u""}, {u"UseModule", u""}, {u"Wend", u""}, {u"While", u"Wend"},
    {u"With", u"EndWith"}, {u"XIncludeFile", u""}, {u"XOr", u""}
}};

// Worked example for Select at level L: its own line stays at L (before 0) and the lines below sit
// at L+2; a Case line goes to L+1, the lines after it back to L+2; EndSelect steps -2 to L,
// closing both levels at once.
constexpr IndentationStep kPureBasicIndentation[] = {
    {u"If", 0, 1},           {u"ElseIf", -1, 1},          {u"Else", -1, 1},
    {u"EndIf", -1, 0},       {u"Select", 0, 2},           {u"Case", -1, 1},
    {u"Default", -1, 1},     {u"EndSelect", -2, 0},       {u"For", 0, 1},
    {u"ForEach", 0, 1},      {u"Next", -1, 0},            {u"While", 0, 1},
    {u"Wend", -1, 0},        {u"Repeat", 0, 1},           {u"Until", -1, 0},
    {u"ForEver", -1, 0},     {u"With", 0, 1},             {u"EndWith", -1, 0},
    {u"Procedure", 0, 1},    {u"ProcedureC", 0, 1},       {u"ProcedureDLL", 0, 1},
    {u"ProcedureCDLL", 0, 1}, {u"EndProcedure", -1, 0},   {u"Macro", 0, 1},
    {u"EndMacro", -1, 0},    {u"Structure", 0, 1},        {u"EndStructure", -1, 0},
    {u"StructureUnion", 0, 1}, {u"EndStructureUnion", -1, 0}, {u"Interface", 0, 1},
    {u"EndInterface", -1, 0}, {u"Enumeration", 0, 1},     {u"EnumerationBinary", 0, 1},
    {u"EndEnumeration", -1, 0}, {u"DataSection", 0, 1},   {u"EndDataSection", -1, 0},
    {u"Import", 0, 1},       {u"ImportC", 0, 1},          {u"EndImport", -1, 0},
    {u"DeclareModule", 0, 1}, {u"EndDeclareModule", -1, 0}, {u"Module", 0, 1},
    {u"EndModule", -1, 0},   {u"CompilerIf", 0, 1},       {u"CompilerElseIf", -1, 1},
    {u"CompilerElse", -1, 1}, {u"CompilerEndIf", -1, 0},  {u"CompilerSelect", 0, 2},
    {u"CompilerCase", -1, 1}, {u"CompilerDefault", -1, 1}, {u"CompilerEndSelect", -2, 0},
};

// True when any entry's word, taken out by the accessor, matches name under SameText; the scan is
// linear and an empty list gives false. The accessor lets one template serve the ReservedWord
// table and the plain string array alike.
template <typename List, typename Word>
bool Holds(const List& list, StrView name, Word word) {
  return std::any_of(list.begin(), list.end(),
                     [&](const auto& entry) { return SameText(word(entry), name); });
}

}  // namespace

// Both accessors view namespace-scope constexpr arrays with static storage, so the spans stay
// valid for the whole run.
std::span<const ReservedWord> PureBasicWords() { return kPureBasicWords; }

std::span<const IndentationStep> PureBasicIndentation() { return kPureBasicIndentation; }

bool IsPureBasicKeyword(StrView word) {
  return Holds(kPureBasicWords, word, [](const ReservedWord& w) { return w.word; });
}

bool IsToolsetKeyword(StrView word) {
  return Holds(kToolsetKeywords, word, [](std::u16string_view w) { return w; });
}

// A '$' passes only in the last position, so "A$b" fails at its middle character whatever the
// scanner says of '$', and an empty text fails at once. A text that passes these checks is still
// refused when it is a keyword of either kind, such as "Class" or "If".
bool IsIdentifier(StrView name) {
  if (name.empty() || !IsWordStart(name[0])) return false;
  for (size_t i = 1; i < name.size(); ++i)
    if (!IsWordChar(name[i]) || (name[i] == u'$' && i + 1 != name.size())) return false;
  // "_" is among the toolset keywords, so a lone underscore is never an identifier.
  return !IsPureBasicKeyword(name) && !IsToolsetKeyword(name);
}

}  // namespace qblx
