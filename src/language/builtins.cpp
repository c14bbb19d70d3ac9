/*
 * Looks names up in the built-in table by binary search, ignoring ASCII letter case, and derives
 * argument ranges and signatures from a function's parameters. Find works only because each list
 * is sorted by LessNoCase. Parameters and fields sit in shared flat arrays, which each function or
 * structure indexes by its first position and its count.
 */
#include "language/builtins.h"

#include <algorithm>

namespace qblx {
namespace {

// Only A to Z are folded; every other character compares by its code unit.
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// The order of the table's lists: by name, ASCII letters ignoring case.
bool LessNoCase(StrView a, StrView b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) {
                                        return LowerAscii(x) < LowerAscii(y);
                                      });
}

template <typename Entry>
const Entry* Find(std::span<const Entry> entries, StrView name) {
  // lower_bound gives the first entry not less than the name. SameText then rejects a near miss,
  // so a prefix such as "Mi" lands on a longer name and yields nullptr.
  auto it = std::lower_bound(entries.begin(), entries.end(), name,
                             [](const Entry& entry, StrView key) { return LessNoCase(entry.name, key); });
  return it != entries.end() && SameText(it->name, name) ? &*it : nullptr;
}

}  // namespace

StrView BuiltinTypeWord(BuiltinType type) {
  switch (type) {
    case BuiltinType::None: return u"";
    case BuiltinType::Integer: return u"integer";
    case BuiltinType::String: return u"string";
    case BuiltinType::Float: return u"float";
    case BuiltinType::Double: return u"double";
    case BuiltinType::FloatOrDouble: return u"float or double";
    case BuiltinType::Quad: return u"quad";
    case BuiltinType::Long: return u"long";
    case BuiltinType::Word: return u"word";
    case BuiltinType::Byte: return u"byte";
    case BuiltinType::Ascii: return u"ascii";
    case BuiltinType::Character: return u"character";
    case BuiltinType::Unicode: return u"unicode";
    case BuiltinType::Pointer: return u"pointer";
    case BuiltinType::Object: return u"object";
    case BuiltinType::Array: return u"array";
    case BuiltinType::List: return u"list";
    case BuiltinType::Map: return u"map";
    case BuiltinType::Procedure: return u"procedure";
  }
  return u"";
}

const BuiltinFunction* FindBuiltinFunction(StrView name) { return Find(BuiltinFunctions(), name); }
const BuiltinConstant* FindBuiltinConstant(StrView name) { return Find(BuiltinConstants(), name); }
const BuiltinStructure* FindBuiltinStructure(StrView name) {
  return Find(BuiltinStructures(), name);
}

std::span<const BuiltinParameter> ParametersOf(const BuiltinFunction& function) {
  return AllBuiltinParameters().subspan(function.firstParameter, function.parameterCount);
}

std::span<const StrView> FieldsOf(const BuiltinStructure& structure) {
  return AllBuiltinFields().subspan(structure.firstField, structure.fieldCount);
}

BuiltinArgumentRange ArgumentRange(const BuiltinFunction& function) {
  BuiltinArgumentRange range;
  // Each parameter raises most, and only required ones raise least. For Mid(String$, StartPosition
  // [, Length]) this gives least 2 and most 3.
  for (const BuiltinParameter& parameter : ParametersOf(function)) {
    ++range.most;
    if (!parameter.optional) ++range.least;
  }
  // A variadic function keeps its least but has no upper bound.
  if (function.variadic) range.most = kAnyNumber;
  return range;
}

Str BuiltinSignature(const BuiltinFunction& function) {
  return Str(function.name) + u"(" + Str(function.parameterList) + u")";
}

}  // namespace qblx
