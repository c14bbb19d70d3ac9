/*
 * Implements the built-in functions of the test runtime. A name table maps each lower-case name to
 * its id, result kind and argument letters, and the evaluators BuiltinCall::I, D and S run a call.
 * Each evaluator first checks the call's result kind and hands off to the Expr base when the kind
 * is not its own. For its own kind it switches on the id, and ids it doesn't handle fall to
 * TextInteger, TextReal or TextString, then to Expr. Lists, maps and arrays are reached through
 * the Machine and Args, and their cursors live in the current fields, where -1 means no current
 * element.
 */
#include "runtime/builtins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "runtime/builtin_ids.h"
#include "runtime/nodes.h"
#include "runtime/text.h"

namespace qblx::pbrun {

namespace {

// Searched through FindBuiltin. The args letters follow BuiltinSignature, so "lnNN" is a list, a
// number and two optional numbers. Several console names share kConsoleSetting, so their id alone
// does not tell them apart; their arguments are only evaluated.
const BuiltinSignature kBuiltins[] = {
    {"sizeof", kSizeOf, Et::Int, "t"},
    {"initializestructure", kInitializeStructure, Et::Int, "nt"},
    {"clearstructure", kClearStructure, Et::Int, "nt"},
    {"allocatestructure", kAllocateStructure, Et::Int, "t"},
    {"bool", kBool, Et::Int, "n"},
    {"offsetof", kOffsetOf, Et::Int, "o"},
    {"copystructure", kCopyStructure, Et::Int, "nnt"},
    {"sortlist", kSortList, Et::Int, "lnNN"},
    {"sortstructuredlist", kSortStructuredList, Et::Int, "lnnnNN"},
    {"sortarray", kSortArray, Et::Int, "anNN"},
    {"sortstructuredarray", kSortStructuredArray, Et::Int, "annnNN"},
    {"changecurrentelement", kChangeCurrentElement, Et::Int, "ln"},
    {"swapelements", kSwapElements, Et::Int, "lnn"},
    {"allocatememory", kAllocateMemory, Et::Int, "nN"},
    {"freememory", kFreeMemory, Et::Int, "n"},
    {"memorysize", kMemorySize, Et::Int, "n"},
    {"freestructure", kFreeStructure, Et::Int, "n"},
    {"copymemory", kCopyMemory, Et::Int, "nnn"},
    {"movememory", kMoveMemory, Et::Int, "nnn"},
    {"fillmemory", kFillMemory, Et::Int, "nnNN"},
    {"reallocatememory", kReAllocateMemory, Et::Int, "nnN"},
    {"comparememory", kCompareMemory, Et::Int, "nnn"},
    {"pokes", kPokeS, Et::Int, "nsNN"},
    {"memorystringlength", kMemoryStringLength, Et::Int, "nN"},
    {"comparememorystring", kCompareMemoryString, Et::Int, "nnNNN"},
    {"copymemorystring", kCopyMemoryString, Et::Int, "xN"},
    {"ascii", kAscii, Et::Int, "s"},
    {"utf8", kUTF8, Et::Int, "s"},
    {"peekb", kPeekB, Et::Int, "n"}, {"peeka", kPeekA, Et::Int, "n"},
    {"peekw", kPeekW, Et::Int, "n"}, {"peeku", kPeekU, Et::Int, "n"},
    {"peekc", kPeekC, Et::Int, "n"}, {"peekl", kPeekL, Et::Int, "n"},
    {"peeki", kPeekI, Et::Int, "n"}, {"peekq", kPeekQ, Et::Int, "n"},
    {"peekf", kPeekF, Et::Float, "n"}, {"peekd", kPeekD, Et::Float, "n"},
    {"peeks", kPeekS, Et::Str, "nNN"},
    {"pokeb", kPokeB, Et::Int, "nn"}, {"pokea", kPokeA, Et::Int, "nn"},
    {"pokew", kPokeW, Et::Int, "nn"}, {"pokeu", kPokeU, Et::Int, "nn"},
    {"pokec", kPokeC, Et::Int, "nn"}, {"pokel", kPokeL, Et::Int, "nn"},
    {"pokei", kPokeI, Et::Int, "nn"}, {"pokeq", kPokeQ, Et::Int, "nn"},
    {"pokef", kPokeF, Et::Int, "nn"}, {"poked", kPokeD, Et::Int, "nn"},
    {"str", kStr, Et::Str, "n"},
    {"strf", kStrF, Et::Str, "nN"},
    {"strd", kStrD, Et::Str, "nN"},
    {"stru", kStrU, Et::Str, "nN"},
    {"val", kVal, Et::Int, "s"},
    {"valf", kValF, Et::Float, "s"},
    {"vald", kValD, Et::Float, "s"},
    {"len", kLen, Et::Int, "s"},
    {"left", kLeft, Et::Str, "sn"},
    {"right", kRight, Et::Str, "sn"},
    {"mid", kMid, Et::Str, "snN"},
    {"ucase", kUCase, Et::Str, "s"},
    {"lcase", kLCase, Et::Str, "s"},
    {"trim", kTrim, Et::Str, "sS"},
    {"ltrim", kLTrim, Et::Str, "sS"},
    {"rtrim", kRTrim, Et::Str, "sS"},
    {"findstring", kFindString, Et::Int, "ssNN"},
    {"stringbytelength", kStringByteLength, Et::Int, "sN"},
    {"formatnumber", kFormatNumber, Et::Str, "nNSS"},
    {"escapestring", kEscapeString, Et::Str, "sN"},
    {"unescapestring", kUnescapeString, Et::Str, "sN"},
    {"replacestring", kReplaceString, Et::Str, "sssNNN"},
    {"space", kSpace, Et::Str, "n"},
    {"chr", kChr, Et::Str, "n"},
    {"asc", kAsc, Et::Int, "s"},
    {"stringfield", kStringField, Et::Str, "sns"},
    {"countstring", kCountString, Et::Int, "ss"},
    {"reversestring", kReverseString, Et::Str, "s"},
    {"removestring", kRemoveString, Et::Str, "ssNNN"},
    {"insertstring", kInsertString, Et::Str, "ssn"},
    {"lset", kLSet, Et::Str, "snS"},
    {"rset", kRSet, Et::Str, "snS"},
    {"hex", kHex, Et::Str, "nN"},
    {"bin", kBin, Et::Str, "nN"},
    {"abs", kAbs, Et::Float, "n"},
    {"sqr", kSqr, Et::Float, "n"},
    {"pow", kPow, Et::Float, "nn"},
    {"int", kInt, Et::Int, "n"},
    {"intq", kIntQ, Et::Int, "n"},
    {"acos", kACos, Et::Float, "n"}, {"acosh", kACosH, Et::Float, "n"},
    {"asin", kASin, Et::Float, "n"}, {"asinh", kASinH, Et::Float, "n"},
    {"atan", kATan, Et::Float, "n"}, {"atan2", kATan2, Et::Float, "nn"},
    {"atanh", kATanH, Et::Float, "n"}, {"cos", kCos, Et::Float, "n"},
    {"cosh", kCosH, Et::Float, "n"}, {"degree", kDegree, Et::Float, "n"},
    {"exp", kExp, Et::Float, "n"}, {"infinity", kInfinity, Et::Float, ""},
    {"isinfinity", kIsInfinity, Et::Float, "n"}, {"isnan", kIsNaN, Et::Float, "n"},
    {"log", kLog, Et::Float, "n"}, {"log10", kLog10, Et::Float, "n"},
    {"nan", kNaN, Et::Float, ""}, {"radian", kRadian, Et::Float, "n"},
    {"sin", kSin, Et::Float, "n"}, {"sinh", kSinH, Et::Float, "n"},
    {"tan", kTan, Et::Float, "n"}, {"tanh", kTanH, Et::Float, "n"},
    {"round", kRound, Et::Float, "nn"},
    {"mod", kMod, Et::Float, "nn"},
    {"sign", kSign, Et::Int, "n"},
    {"random", kRandom, Et::Int, "nN"},
    {"randomseed", kRandomSeed, Et::Int, "n"},
    {"elapsedmilliseconds", kElapsed, Et::Int, ""},
    {"addelement", kAddElement, Et::Int, "l"},
    {"insertelement", kInsertElement, Et::Int, "l"},
    {"listsize", kListSize, Et::Int, "l"},
    {"clearlist", kClearList, Et::Int, "l"},
    {"firstelement", kFirstElement, Et::Int, "l"},
    {"lastelement", kLastElement, Et::Int, "l"},
    {"nextelement", kNextElement, Et::Int, "l"},
    {"previouselement", kPreviousElement, Et::Int, "l"},
    {"deleteelement", kDeleteElement, Et::Int, "lN"},
    {"resetlist", kResetList, Et::Int, "l"},
    {"selectelement", kSelectElement, Et::Int, "ln"},
    {"listindex", kListIndex, Et::Int, "l"},
    {"addmapelement", kAddMapElement, Et::Int, "msN"},
    {"findmapelement", kFindMapElement, Et::Int, "ms"},
    {"deletemapelement", kDeleteMapElement, Et::Int, "mS"},
    {"mapsize", kMapSize, Et::Int, "m"},
    {"clearmap", kClearMap, Et::Int, "m"},
    {"mapkey", kMapKey, Et::Str, "m"},
    {"resetmap", kResetMap, Et::Int, "m"},
    {"nextmapelement", kNextMapElement, Et::Int, "m"},
    {"arraysize", kArraySize, Et::Int, "aN"},
    {"freearray", kFreeArray, Et::Int, "a"},
    {"copyarray", kCopyArray, Et::Int, "aa"},
    {"copylist", kCopyList, Et::Int, "ll"},
    {"copymap", kCopyMap, Et::Int, "mm"},
    {"freelist", kFreeList, Et::Int, "l"},
    {"freemap", kFreeMap, Et::Int, "m"},
    {"comparearray", kCompareArray, Et::Int, "aaN"},
    {"comparelist", kCompareList, Et::Int, "llN"},
    {"comparemap", kCompareMap, Et::Int, "mmN"},
    {"moveelement", kMoveElement, Et::Int, "lnN"},
    {"pushlistposition", kPushListPosition, Et::Int, "l"},
    {"poplistposition", kPopListPosition, Et::Int, "l"},
    {"mergelists", kMergeLists, Et::Int, "llN"},
    {"splitlist", kSplitList, Et::Int, "llN"},
    {"pushmapposition", kPushMapPosition, Et::Int, "m"},
    {"popmapposition", kPopMapPosition, Et::Int, "m"},
    {"randomizearray", kRandomizeArray, Et::Int, "aNN"},
    {"randomizelist", kRandomizeList, Et::Int, "lNN"},
    {"openconsole", kOpenConsole, Et::Int, "SN"},
    {"closeconsole", kCloseConsole, Et::Int, ""},
    {"print", kPrint, Et::Int, "s"},
    {"printn", kPrintN, Et::Int, "s"},
    {"input", kInput, Et::Str, ""},
    {"inkey", kInkey, Et::Str, ""},
    {"rawkey", kConsoleSetting, Et::Int, ""},
    {"consoletitle", kConsoleSetting, Et::Int, "s"},
    {"consolecolor", kConsoleSetting, Et::Int, "nn"},
    {"consolelocate", kConsoleSetting, Et::Int, "nn"},
    {"consolecursor", kConsoleSetting, Et::Int, "n"},
    {"clearconsole", kConsoleSetting, Et::Int, ""},
    {"enablegraphicalconsole", kConsoleSetting, Et::Int, "n"},
    {"delay", kDelay, Et::Int, "n"},
    {"showmemoryviewer", kShowMemoryViewer, Et::Int, "nn"},
};

// Gives the address of the current list element, or 0 when current is -1 or past the end. Many
// list functions return this, so 0 also serves as the "no element" result.
int64_t CurrentOrZero(const ListObj& l) {
  return l.current >= 0 && size_t(l.current) < l.items.size() ? int64_t(l.items[size_t(l.current)]) : 0;
}

// Maps each Peek/Poke id to the basic type it reads or writes. PeekI, PokeI, PeekQ and PokeQ have
// no case of their own, so they fall to the default and use Bt::Q.
Bt PeekType(int id) {
  switch (id) {
    case kPeekB: case kPokeB: return Bt::B;
    case kPeekA: case kPokeA: return Bt::A;
    case kPeekW: case kPokeW: return Bt::W;
    case kPeekU: case kPokeU: return Bt::U;
    case kPeekC: case kPokeC: return Bt::C;
    case kPeekL: case kPokeL: return Bt::L;
    case kPeekF: case kPokeF: return Bt::F;
    case kPeekD: case kPokeD: return Bt::D;
    default: return Bt::Q;
  }
}

// Sorts the values at `items` (each `offset` into it, of type `bt`):
// options 1 descending, 2 letter case ignored; start and end by index.
void SortValues(Machine& m, std::vector<uint64_t>& items, size_t offset, Bt bt, int64_t options,
                int64_t first, int64_t last) {
  if (items.empty()) return;
  // A negative or too large last means the end: with five items, last -1 becomes 4.
  if (last < 0 || last >= int64_t(items.size())) last = int64_t(items.size()) - 1;
  if (first < 0) first = 0;
  // A range of fewer than two items needs no sorting; this also covers a first beyond the end.
  if (first >= last) return;
  const bool descending = options & 1, noCase = options & 2;
  // Compares the values stored at each element address plus offset, not the addresses themselves.
  // Descending swaps the operands rather than negating the result, so equal values still compare
  // as not less.
  auto less = [&](uint64_t a, uint64_t b) {
    if (bt == Bt::S) {
      const int c = CompareText(m.LoadS(a + offset), m.LoadS(b + offset), noCase);
      return descending ? c > 0 : c < 0;
    }
    if (bt == Bt::F || bt == Bt::D) {
      const double x = m.LoadD(a + offset, bt), y = m.LoadD(b + offset, bt);
      return descending ? y < x : x < y;
    }
    const int64_t x = m.LoadI(a + offset, bt), y = m.LoadI(b + offset, bt);
    return descending ? y < x : x < y;
  };
  // stable_sort keeps equal elements in their earlier order; last is inclusive, hence the + 1.
  std::stable_sort(items.begin() + first, items.begin() + last + 1, less);
}


// Declared ahead because SameList, SameMap and SameArray call it, and it calls them back for
// containers held inside structures.
bool SameValue(Machine& m, uint64_t a, uint64_t b, const Type& t, bool noCase);

bool SameList(Machine& m, ListObj& x, ListObj& y, bool noCase) {
  // Lists match only with equal lengths and pairwise equal elements in order; x's element type is
  // used for both.
  if (x.items.size() != y.items.size()) return false;
  for (size_t k = 0; k < x.items.size(); ++k)
    if (!SameValue(m, x.items[k], y.items[k], x.elem, noCase)) return false;
  return true;
}

bool SameMap(Machine& m, MapObj& x, MapObj& y, bool noCase) {
  if (x.items.size() != y.items.size()) return false;
  // Map order doesn't matter: each key of x is looked up in y's index, and the two values are
  // compared.
  for (const auto& [key, item] : x.items) {
    const auto found = y.index.find(key);
    if (found == y.index.end() || !SameValue(m, item, y.items[found->second].second, x.elem, noCase))
      return false;
  }
  return true;
}

bool SameArray(Machine& m, ArrayObj& x, ArrayObj& y, bool noCase) {
  // Arrays must have the same dimension sizes; then their count elements are compared by position.
  if (x.sizes != y.sizes) return false;
  for (size_t k = 0; k < x.count; ++k)
    if (!SameValue(m, x.block + k * x.elemSize, y.block + k * y.elemSize, x.elem, noCase)) return false;
  return true;
}

// CompareList and its kind: the values, strings by their text and
// structures field by field, the lists, maps and arrays in them too.
bool SameValue(Machine& m, uint64_t a, uint64_t b, const Type& t, bool noCase) {
  // Fixed-length strings are read in place with their fixed length, other non-pointer strings
  // through LoadS; in both cases noCase can ignore letter case.
  if (t.bt == Bt::S && !t.ptr && t.fixed)
    return CompareText(m.LoadFixed(a, t.fixed), m.LoadFixed(b, t.fixed), noCase) == 0;
  if (t.bt == Bt::S && !t.ptr) return CompareText(m.LoadS(a), m.LoadS(b), noCase) == 0;
  // Pointers and plain scalar types compare byte for byte over their type's size; only structures
  // are walked field by field below.
  if (t.bt != Bt::Struct || t.ptr) {
    const size_t size = m.SizeOfType(t);
    return std::memcmp(m.At(a, size), m.At(b, size), size) == 0;
  }
  for (const Field& f : m.program.structs[size_t(t.sid)].fields) {
    const uint64_t x = a + f.offset, y = b + f.offset;
    switch (f.kind) {
      case Kind::List:
        // Container fields hold a handle stored as an integer. The handles are resolved and the
        // containers compared by content, not by handle value.
        if (!SameList(m, m.List(m.LoadI(x, Bt::I)), m.List(m.LoadI(y, Bt::I)), noCase)) return false;
        break;
      case Kind::Map:
        if (!SameMap(m, m.Map(m.LoadI(x, Bt::I)), m.Map(m.LoadI(y, Bt::I)), noCase)) return false;
        break;
      case Kind::Array:
        if (!SameArray(m, m.Array(m.LoadI(x, Bt::I)), m.Array(m.LoadI(y, Bt::I)), noCase)) return false;
        break;
      case Kind::Scalar: {
        const size_t size = m.SizeOfType(f.type);
        // A count below zero marks a single value; otherwise the field is count elements, each
        // size bytes apart. With count 3 and size 8, the offsets are 0, 8 and 16.
        for (int64_t i = 0; i < (f.count < 0 ? 1 : f.count); ++i)
          if (!SameValue(m, x + size_t(i) * size, y + size_t(i) * size, f.type, noCase)) return false;
        break;
      }
    }
  }
  return true;
}

// Containers of one element type: the copy functions work on those only.
bool SameElements(const Type& a, const Type& b) {
  // The copy functions check this first: the element types must agree on basic type, structure id,
  // pointer flag and fixed length.
  return a.bt == b.bt && a.sid == b.sid && a.ptr == b.ptr && a.fixed == b.fixed;
}

// The place of the element at `element` in the list; stops when it is none.
size_t IndexOf(Machine& m, const ListObj& l, uint64_t element) {
  // Linear search by address, so the cost grows with the list length.
  for (size_t k = 0; k < l.items.size(); ++k)
    if (l.items[k] == element) return k;
  // A missing element ends the run through Fail.
  m.Fail("The element is not in the list.");
}

uint64_t NextRandom(Machine& m) {
  // The seed lives in the Machine, so RandomSeed, Random and the shuffles share one sequence. Each
  // call advances it one linear congruential step modulo 2^64 and returns the upper 31 bits.
  uint64_t& seed = m.randomSeed;
  seed = seed * 6364136223846793005ull + 1442695040888963407ull;
  return seed >> 33;
}

}  // namespace

// Values outside 1 to 11 give Bt::None, which SortList, SortArray and FillMemory reject through
// Fail.
Bt SortType(int64_t constant) {
  switch (constant) {
    case 1: return Bt::B;
    case 2: return Bt::A;
    case 3: return Bt::W;
    case 4: return Bt::U;
    case 5: return Bt::C;
    case 6: return Bt::L;
    case 7: return Bt::I;
    case 8: return Bt::Q;
    case 9: return Bt::F;
    case 10: return Bt::D;
    case 11: return Bt::S;
    default: return Bt::None;
  }
}

const BuiltinSignature* FindBuiltin(std::string_view low) {
  // The index is built once, on the first call, from kBuiltins; emplace keeps the first entry if a
  // name were to repeat.
  static const std::unordered_map<std::string_view, const BuiltinSignature*> kIndex = [] {
    std::unordered_map<std::string_view, const BuiltinSignature*> index;
    for (const BuiltinSignature& s : kBuiltins) index.emplace(s.name, &s);
    return index;
  }();
  // Lookup is exact, so the name must already be lower case; unknown names give nullptr.
  const auto found = kIndex.find(low);
  return found == kIndex.end() ? nullptr : found->second;
}

// Only SizeOf and OffsetOf count as constant; their value is already held in n.
bool BuiltinCall::IsConst() const { return id == kSizeOf || id == kOffsetOf; }

int64_t BuiltinCall::I(Machine& m) {
  // Float calls take their integer form from Expr::I. String calls are run through S for their
  // effects and give 0.
  if (et == Et::Float) return Expr::I(m);
  if (et == Et::Str) {
    S(m);
    return 0;
  }
  Args a{m, args};
  switch (id) {
    // n holds the size already worked out for the type argument.
    case kSizeOf: return n;
    case kInitializeStructure: {
      const uint64_t p = uint64_t(a.I(0));
      // Structures marked dynamic need InitStruct to set up what they hold. For the others the
      // range is only requested through At, and nothing is written here.
      if (m.program.structs[size_t(type.sid)].dynamic) m.InitStruct(p, type.sid);
      else m.At(p, m.program.structs[size_t(type.sid)].size);
      return 0;
    }
    case kClearStructure: {
      const uint64_t p = uint64_t(a.I(0));
      if (m.program.structs[size_t(type.sid)].dynamic) m.ClearStruct(p, type.sid);
      else m.At(p, m.program.structs[size_t(type.sid)].size);
      return 0;
    }
    case kAllocateStructure: {
      // n is the structure's size; the new block is then initialised for the type.
      const uint64_t p = m.NewBlock(size_t(n));
      m.InitValue(p, type);
      return int64_t(p);
    }
    // A float argument is tested as a double, so 0.5 gives 1.
    case kBool: return args[0]->et == Et::Float ? args[0]->D(m) != 0 : args[0]->I(m) != 0;
    case kMinMax: {
      const int64_t x = a.I(0), y = a.I(1);
      // n chooses the direction: nonzero gives the larger value, zero the smaller.
      return n ? std::max(x, y) : std::min(x, y);
    }
    case kOffsetOf: return n;
    case kCopyStructure: {
      const uint64_t from = uint64_t(a.I(0)), to = uint64_t(a.I(1));
      m.CopyValue(from, to, type);
      return 0;
    }
    case kSortList:
    case kSortStructuredList: {
      ListObj& l = a.List(0);
      const bool structured = id == kSortStructuredList;
      // A structured sort takes the field offset from argument 2 and the sort type from argument
      // 3. A plain sort uses the list's own element type at offset 0.
      const Bt bt = structured ? SortType(a.I(3)) : l.elem.bt;
      if (bt == Bt::None || bt == Bt::Struct) m.Fail("The list can't be sorted by this type.");
      // The current element's address is remembered so the cursor can follow that element to its
      // new place after sorting.
      const uint64_t current = uint64_t(CurrentOrZero(l));
      SortValues(m, l.items, structured ? size_t(a.I(2)) : 0, bt, a.I(1),
                 a.I(structured ? 4 : 2, 0), a.I(structured ? 5 : 3, -1));
      // Each item is checked against the remembered address, and a match moves current to that
      // item's new index.
      for (size_t k = 0; k < l.items.size(); ++k)
        if (l.items[k] == current) l.current = int64_t(k);
      return 0;
    }
    case kSortArray:
    case kSortStructuredArray: {
      ArrayObj& arr = m.Array(int64_t(a.Slot(0)));
      const bool structured = id == kSortStructuredArray;
      const Bt bt = structured ? SortType(a.I(3)) : arr.elem.bt;
      if (bt == Bt::None || bt == Bt::Struct) m.Fail("The array can't be sorted by this type.");
      if (arr.sizes.size() != 1) m.Fail("Only arrays of one dimension can be sorted.");
      std::vector<uint64_t> items;
      // The sort works on element addresses; the values stay in the block until their bytes are
      // copied back below.
      for (size_t k = 0; k < arr.count; ++k) items.push_back(arr.block + k * arr.elemSize);
      SortValues(m, items, structured ? size_t(a.I(2)) : 0, bt, a.I(1), a.I(structured ? 4 : 2, 0),
                 a.I(structured ? 5 : 3, -1));
      // Elements are first gathered into a buffer in sorted order. Copying them straight into the
      // block would overwrite elements not yet moved.
      std::vector<uint8_t> sorted;
      for (uint64_t item : items) {
        const uint8_t* p = m.At(item, arr.elemSize);
        sorted.insert(sorted.end(), p, p + arr.elemSize);
      }
      // A single memcpy writes the whole sorted buffer back over the array's block.
      if (!sorted.empty()) std::memcpy(m.At(arr.block, sorted.size()), sorted.data(), sorted.size());
      return 0;
    }
    case kChangeCurrentElement: {
      ListObj& l = a.List(0);
      const uint64_t element = uint64_t(a.I(1));
      for (size_t k = 0; k < l.items.size(); ++k)
        if (l.items[k] == element) {
          l.current = int64_t(k);
          return 0;
        }
      m.Fail("The element is not in the list.");
    }
    case kSwapElements: {
      ListObj& l = a.List(0);
      const uint64_t x = uint64_t(a.I(1)), y = uint64_t(a.I(2));
      // An index equal to the size means that element was not found.
      size_t i = l.items.size(), j = l.items.size();
      for (size_t k = 0; k < l.items.size(); ++k) {
        if (l.items[k] == x) i = k;
        if (l.items[k] == y) j = k;
      }
      if (i == l.items.size() || j == l.items.size()) m.Fail("The element is not in the list.");
      // Only the addresses trade places. current keeps its index, so afterwards it names the other
      // element.
      std::swap(l.items[i], l.items[j]);
      return 0;
    }
    case kAllocateMemory: {
      const int64_t size = a.I(0);
      // A size of zero or less, or above 2^28 bytes, gives 0 instead of a block.
      if (size <= 0 || size > (int64_t(1) << 28)) return 0;
      return int64_t(m.NewBlock(size_t(size)));
    }
    case kFreeMemory: m.FreeMemory(uint64_t(a.I(0))); return 0;
    // FreeStructure releases its block through the same FreeMemory call as FreeMemory.
    case kFreeStructure: m.FreeMemory(uint64_t(a.I(0))); return 0;
    case kMemorySize: return int64_t(m.BlockSize(uint64_t(a.I(0))));
    case kCopyMemory: {
      const uint64_t src = uint64_t(a.I(0)), dst = uint64_t(a.I(1));
      const int64_t size = a.I(2);
      if (size <= 0) return 0;
      // memmove copies correctly even when the source and destination overlap; a size of zero or
      // less does nothing.
      std::memmove(m.At(dst, size_t(size)), m.At(src, size_t(size)), size_t(size));
      return 0;
    }
    case kMoveMemory: {
      const uint64_t src = uint64_t(a.I(0)), dst = uint64_t(a.I(1));
      const int64_t size = a.I(2);
      if (size <= 0) return 0;
      // Works the same way as CopyMemory, with memmove handling overlap.
      std::memmove(m.At(dst, size_t(size)), m.At(src, size_t(size)), size_t(size));
      return 0;
    }
    case kFillMemory: {
      const uint64_t dst = uint64_t(a.I(0));
      const int64_t size = a.I(1), value = a.I(2, 0);
      // The type defaults to byte. Byte k takes bits 8*(k mod width) of value, low byte first;
      // with a width of 2 and value 0x1234, the bytes run 34 12 34 12 and so on.
      Bt bt = a.Has(3) ? SortType(a.I(3)) : Bt::B;
      // Floats, doubles and strings can't serve as fill patterns.
      if (bt == Bt::None || bt == Bt::F || bt == Bt::D || bt == Bt::S) m.Fail("FillMemory: this type can't fill memory.");
      const size_t width = BasicSize(bt);
      if (size <= 0) return 0;
      uint8_t* p = m.At(dst, size_t(size));
      for (size_t k = 0; k < size_t(size); ++k) p[k] = uint8_t(uint64_t(value) >> (8 * (k % width)));
      return 0;
    }
    case kReAllocateMemory: {
      const uint64_t old = uint64_t(a.I(0));
      const int64_t size = a.I(1);
      // A bad size returns 0 and leaves the old block as it was.
      if (size <= 0 || size > (int64_t(1) << 28)) return 0;
      // A new block is made, and as many bytes as both sizes allow are copied before the old one
      // is freed. An old address of 0 just allocates.
      const uint64_t p = m.NewBlock(size_t(size));
      if (old) {
        const size_t keep = std::min(m.BlockSize(old), size_t(size));
        if (keep) std::memcpy(m.At(p, keep), m.At(old, keep), keep);
        m.FreeMemory(old);
      }
      return int64_t(p);
    }
    case kCompareMemory: {
      const int64_t size = a.I(2);
      // A size of zero or less counts as equal and gives 1; otherwise the result is 1 when the
      // bytes match and 0 when they don't.
      if (size <= 0) return 1;
      return std::memcmp(m.At(uint64_t(a.I(0)), size_t(size)), m.At(uint64_t(a.I(1)), size_t(size)), size_t(size)) == 0;
    }
    case kPeekB: case kPeekA: case kPeekW: case kPeekU: case kPeekC: case kPeekL:
    case kPeekI: case kPeekQ:
      return m.LoadI(uint64_t(a.I(0)), PeekType(id));
    case kPokeB: case kPokeA: case kPokeW: case kPokeU: case kPokeC: case kPokeL:
    case kPokeI: case kPokeQ: case kPokeF: case kPokeD: {
      const uint64_t p = uint64_t(a.I(0));
      // PokeF and PokeD store the second argument as a double, the rest as an integer, each at the
      // width PeekType gives.
      if (id == kPokeF || id == kPokeD) m.StoreD(p, PeekType(id), a.D(1));
      else m.StoreI(p, PeekType(id), a.I(1));
      return 0;
    }
    case kAddElement:
    case kInsertElement: {
      ListObj& l = a.List(0);
      // The new element is made first, then placed. AddElement puts it after the current element
      // and InsertElement before it; with no current element, both put it at the front.
      const uint64_t e = m.NewElement(l.elem, l.elemSize);
      size_t at;
      if (id == kAddElement) at = l.current < 0 ? (l.items.empty() ? 0 : size_t(l.current + 1)) : size_t(l.current + 1);
      else at = l.current < 0 ? 0 : size_t(l.current);
      if (id == kAddElement && l.current < 0) at = 0;
      // The position is clamped to the list's end.
      if (at > l.items.size()) at = l.items.size();
      l.items.insert(l.items.begin() + int64_t(at), e);
      // The new element becomes the current one.
      l.current = int64_t(at);
      return int64_t(e);
    }
    case kListSize: return int64_t(a.List(0).items.size());
    case kClearList: m.ClearList(a.List(0)); return 0;
    case kFirstElement: {
      ListObj& l = a.List(0);
      // An empty list gets -1, so 0 is returned.
      l.current = l.items.empty() ? -1 : 0;
      return CurrentOrZero(l);
    }
    case kLastElement: {
      ListObj& l = a.List(0);
      // On an empty list this yields -1 and a result of 0.
      l.current = int64_t(l.items.size()) - 1;
      return CurrentOrZero(l);
    }
    case kNextElement: {
      ListObj& l = a.List(0);
      // At the last element, or on an empty list, this returns 0 and leaves current unchanged;
      // from -1 it moves to the first element.
      if (l.current + 1 >= int64_t(l.items.size())) return 0;
      ++l.current;
      return CurrentOrZero(l);
    }
    case kPreviousElement: {
      ListObj& l = a.List(0);
      // At the first element, or with none, this returns 0 without moving, so it never steps back
      // to -1.
      if (l.current <= 0) return 0;
      --l.current;
      return CurrentOrZero(l);
    }
    case kDeleteElement: {
      ListObj& l = a.List(0);
      if (l.current < 0 || size_t(l.current) >= l.items.size())
        m.Fail("The list has no current element.");
      // The element's storage is freed before its address leaves the list.
      m.FreeElement(l.items[size_t(l.current)], l.elem);
      l.items.erase(l.items.begin() + l.current);
      // current steps back to the previous element. At the front it stays at index 0, now the
      // following element, only when the optional flag is nonzero; otherwise it becomes -1.
      if (l.current > 0 || (l.current == 0 && a.I(1, 0) == 0)) --l.current;
      // If the list became empty while current was 0, this clamps current to -1.
      if (l.current >= int64_t(l.items.size())) l.current = int64_t(l.items.size()) - 1;
      return CurrentOrZero(l);
    }
    case kResetList: a.List(0).current = -1; return 0;
    case kSelectElement: {
      ListObj& l = a.List(0);
      const int64_t i = a.I(1);
      // An out-of-range index returns 0 and keeps current.
      if (i < 0 || i >= int64_t(l.items.size())) return 0;
      l.current = i;
      return CurrentOrZero(l);
    }
    // Gives -1 when the list has no current element.
    case kListIndex: return a.List(0).current;
    case kAddMapElement:
    case kFindMapElement: {
      MapObj& map = a.Map(0);
      std::string key = a.S(1);
      auto found = map.index.find(key);
      if (found != map.index.end()) {
        if (id == kAddMapElement) {
          // AddMapElement on an existing key clears and reinitialises that value in place, keeping
          // its address and its position.
          m.ClearValue(map.items[found->second].second, map.elem);
          m.InitValue(map.items[found->second].second, map.elem);
        }
        map.current = int64_t(found->second);
        return int64_t(map.items[found->second].second);
      }
      if (id == kFindMapElement) return 0;
      const uint64_t e = m.NewElement(map.elem, map.elemSize);
      // index maps each key to its position in items, and items keeps the insertion order.
      map.index.emplace(key, map.items.size());
      map.items.emplace_back(std::move(key), e);
      map.current = int64_t(map.items.size()) - 1;
      return int64_t(e);
    }
    case kDeleteMapElement: {
      MapObj& map = a.Map(0);
      size_t at;
      // With a key, the named element is deleted; without one, the current element. A missing key
      // or no current element gives 0.
      if (args.size() > 1) {
        auto found = map.index.find(a.S(1));
        if (found == map.index.end()) return 0;
        at = found->second;
      } else {
        if (map.current < 0 || size_t(map.current) >= map.items.size()) return 0;
        at = size_t(map.current);
      }
      m.FreeElement(map.items[at].second, map.elem);
      map.items.erase(map.items.begin() + int64_t(at));
      // Erasing shifts every later position down, so the index is rebuilt from items.
      map.index.clear();
      for (size_t k = 0; k < map.items.size(); ++k) map.index.emplace(map.items[k].first, k);
      // current moves to the element before the deleted one, or to -1 when the first was deleted,
      // so NextMapElement goes on with the element that followed it.
      map.current = int64_t(at) - 1;
      return 1;
    }
    case kMapSize: return int64_t(a.Map(0).items.size());
    case kClearMap: m.ClearMap(a.Map(0)); return 0;
    case kResetMap: a.Map(0).current = -1; return 0;
    case kNextMapElement: {
      MapObj& map = a.Map(0);
      if (map.current + 1 >= int64_t(map.items.size())) return 0;
      ++map.current;
      return int64_t(map.items[size_t(map.current)].second);
    }
    case kArraySize: {
      ArrayObj& arr = m.Array(int64_t(a.Slot(0)));
      // Dimensions count from 1. The result is that dimension's size minus 1, its last valid
      // index, so a dimension of size 0 gives -1.
      const int64_t dim = a.I(1, 1);
      if (dim < 1 || size_t(dim) > arr.sizes.size()) m.Fail("ArraySize: no such dimension.");
      return arr.sizes[size_t(dim - 1)] - 1;
    }
    case kFreeArray: {
      ArrayObj& arr = m.Array(int64_t(a.Slot(0)));
      // Freeing resizes every dimension to 0.
      m.ResizeArray(arr, std::vector<int64_t>(arr.sizes.size(), 0), false);
      return 0;
    }
    case kCopyArray: {
      // The destination takes the source's sizes and a copy of each element.
      ArrayObj& src = m.Array(int64_t(a.Slot(0)));
      ArrayObj& dst = m.Array(int64_t(a.Slot(1)));
      // Copying an array onto itself does nothing and reports 1. Mismatched element types or
      // dimension counts give 0.
      if (&src == &dst) return 1;
      if (!SameElements(src.elem, dst.elem) || src.sizes.size() != dst.sizes.size()) return 0;
      m.ResizeArray(dst, src.sizes, false);
      for (size_t k = 0; k < src.count; ++k)
        m.CopyValue(src.block + k * src.elemSize, dst.block + k * dst.elemSize, dst.elem);
      return 1;
    }
    case kCopyList: {
      ListObj& src = a.List(0);
      ListObj& dst = a.List(1);
      if (&src == &dst) return 1;
      if (!SameElements(src.elem, dst.elem)) return 0;
      // The destination is cleared, then refilled with new elements holding copies, and its cursor
      // is reset.
      m.ClearList(dst);
      for (uint64_t item : src.items) {
        const uint64_t copy = m.NewElement(dst.elem, dst.elemSize);
        m.CopyValue(item, copy, dst.elem);
        dst.items.push_back(copy);
      }
      dst.current = -1;
      return 1;
    }
    case kCopyMap: {
      MapObj& src = a.Map(0);
      MapObj& dst = a.Map(1);
      if (&src == &dst) return 1;
      if (!SameElements(src.elem, dst.elem)) return 0;
      m.ClearMap(dst);
      // Keys are copied in the source's insertion order, and the index is built alongside.
      for (const auto& [key, item] : src.items) {
        const uint64_t copy = m.NewElement(dst.elem, dst.elemSize);
        m.CopyValue(item, copy, dst.elem);
        dst.index.emplace(key, dst.items.size());
        dst.items.emplace_back(key, copy);
      }
      dst.current = -1;
      return 1;
    }
    case kCompareArray:
      // Only bit 1 of the optional flags is used, and it makes string comparisons ignore letter
      // case.
      return SameArray(m, m.Array(int64_t(a.Slot(0))), m.Array(int64_t(a.Slot(1))), (a.I(2, 0) & 1) != 0);
    case kCompareList: return SameList(m, a.List(0), a.List(1), (a.I(2, 0) & 1) != 0);
    case kCompareMap: return SameMap(m, a.Map(0), a.Map(1), (a.I(2, 0) & 1) != 0);
    case kMoveElement: {
      ListObj& l = a.List(0);
      if (l.current < 0 || size_t(l.current) >= l.items.size()) m.Fail("The list has no current element.");
      const int64_t location = a.I(1);
      const uint64_t moved = l.items[size_t(l.current)];
      // Locations 3 and 4 place the element before or after another element given as argument 2.
      // Location 1 is the front, and any other value the end.
      const uint64_t relative = location == 3 || location == 4 ? uint64_t(a.I(2)) : 0;
      // The relative element is checked before anything is erased, so a missing one fails with the
      // list untouched.
      if (relative) IndexOf(m, l, relative);
      // Moving an element relative to itself does nothing.
      if (relative == moved) return 0;
      l.items.erase(l.items.begin() + l.current);
      size_t at = location == 1 ? 0 : l.items.size();
      // The relative element's index is looked up again after the erase, since elements after the
      // moved one shifted down by one.
      if (relative) at = IndexOf(m, l, relative) + (location == 4 ? 1 : 0);
      l.items.insert(l.items.begin() + int64_t(at), moved);
      l.current = int64_t(at);
      return 0;
    }
    case kPushListPosition: {
      ListObj& l = a.List(0);
      // Stores the element address, not the index, so the position survives sorts and moves; 0
      // stands for no current element.
      l.pushed.push_back(uint64_t(CurrentOrZero(l)));
      return 0;
    }
    case kPopListPosition: {
      ListObj& l = a.List(0);
      if (l.pushed.empty()) m.Fail("PopListPosition without PushListPosition.");
      const uint64_t element = l.pushed.back();
      l.pushed.pop_back();
      // IndexOf fails if the remembered element is no longer in the list.
      l.current = element ? int64_t(IndexOf(m, l, element)) : -1;
      return 0;
    }
    case kMergeLists: {
      ListObj& src = a.List(0);
      ListObj& dst = a.List(1);
      if (&src == &dst) return 0;
      // Location defaults to 2, the end. Locations 3 and 4 insert before or after dst's current
      // element, or at the end when dst has none.
      const int64_t location = a.I(2, 2);
      const uint64_t current = uint64_t(CurrentOrZero(dst));
      size_t at = location == 1 ? 0 : dst.items.size();
      if ((location == 3 || location == 4) && current) at = size_t(dst.current) + (location == 4 ? 1 : 0);
      // Elements move rather than copy: src is emptied and loses its cursor, and dst finds its
      // cursor again by address.
      dst.items.insert(dst.items.begin() + int64_t(at), src.items.begin(), src.items.end());
      src.items.clear();
      src.current = -1;
      if (current) dst.current = int64_t(IndexOf(m, dst, current));
      return 0;
    }
    case kSplitList: {
      ListObj& src = a.List(0);
      ListObj& dst = a.List(1);
      if (&src == &dst) return 0;
      // dst is cleared first, even when src has no current element and nothing is split off.
      m.ClearList(dst);
      if (src.current < 0 || size_t(src.current) >= src.items.size()) return 0;
      // The split starts at the current element, or after it when the flag is nonzero. With 5
      // items, current 2 and flag 0, items 2 to 4 move to dst, and src keeps 0 and 1 with current
      // 1.
      const size_t from = size_t(src.current) + (a.I(2, 0) ? 1 : 0);
      dst.items.assign(src.items.begin() + int64_t(from), src.items.end());
      src.items.resize(from);
      src.current = int64_t(from) - 1;
      return 0;
    }
    case kPushMapPosition: {
      MapObj& map = a.Map(0);
      const bool has = map.current >= 0 && size_t(map.current) < map.items.size();
      // Map positions are kept by key, with a flag for no current element, so they survive the
      // index rebuild after a deletion.
      map.pushed.emplace_back(has, has ? map.items[size_t(map.current)].first : std::string());
      return 0;
    }
    case kPopMapPosition: {
      MapObj& map = a.Map(0);
      if (map.pushed.empty()) m.Fail("PopMapPosition without PushMapPosition.");
      const auto [has, key] = map.pushed.back();
      map.pushed.pop_back();
      map.current = -1;
      if (has) {
        const auto found = map.index.find(key);
        // Popping fails if the remembered key was deleted in the meantime.
        if (found == map.index.end()) m.Fail("The remembered map element was deleted.");
        map.current = int64_t(found->second);
      }
      return 0;
    }
    case kRandomizeList:
    case kRandomizeArray: {
      std::vector<uint64_t> items;
      ArrayObj* arr = nullptr;
      if (id == kRandomizeList) {
        // A list shuffles a copy of its addresses; an array, the addresses of its elements, as
        // sorting does.
        items = a.List(0).items;
      } else {
        arr = &m.Array(int64_t(a.Slot(0)));
        for (size_t k = 0; k < arr->count; ++k) items.push_back(arr->block + k * arr->elemSize);
      }
      // The range defaults to all elements; a negative first or a too large last is clamped.
      int64_t first = a.I(1, 0), last = a.I(2, int64_t(items.size()) - 1);
      if (first < 0) first = 0;
      if (last >= int64_t(items.size())) last = int64_t(items.size()) - 1;
      // Fisher–Yates over first..last: each k swaps with a position from first to k, taken as
      // NextRandom modulo the range length.
      for (int64_t k = last; k > first; --k)
        std::swap(items[size_t(k)], items[size_t(first + int64_t(NextRandom(m) % uint64_t(k - first + 1)))]);
      if (!arr) {
        ListObj& l = a.List(0);
        // The cursor follows its element by address after the shuffle.
        const uint64_t current = uint64_t(CurrentOrZero(l));
        l.items = std::move(items);
        if (current) l.current = int64_t(IndexOf(m, l, current));
        return 0;
      }
      // The shuffled elements go through a buffer for the same reason as in sorting.
      std::vector<uint8_t> shuffled;
      for (uint64_t item : items) {
        const uint8_t* p = m.At(item, arr->elemSize);
        shuffled.insert(shuffled.end(), p, p + arr->elemSize);
      }
      if (!shuffled.empty()) std::memcpy(m.At(arr->block, shuffled.size()), shuffled.data(), shuffled.size());
      return 0;
    }
    case kFreeList: m.ClearList(a.List(0)); return 0;
    case kFreeMap: m.ClearMap(a.Map(0)); return 0;
    // No real console exists; OpenConsole just reports success.
    case kOpenConsole: return 1;
    case kCloseConsole:
    case kConsoleSetting:
    case kDelay:
      // Console settings and Delay have no effect. Their arguments are still evaluated, each in
      // its own kind, so calls inside them still run.
      for (size_t k = 0; k < args.size(); ++k) args[k]->et == Et::Str ? (void)a.S(k) : (void)a.I(k);
      return 0;
    case kPrint:
    case kPrintN:
      // PrintN appends a newline; Print writes the text as it is.
      m.Write(id == kPrintN ? a.S(0) + '\n' : a.S(0));
      return 0;
    case kShowMemoryViewer: {
      const int64_t size = a.I(1);
      // The range is only requested through At; nothing is shown.
      if (size > 0) m.At(uint64_t(a.I(0)), size_t(size));
      return 0;
    }
  }
  int64_t out = 0;
  if (TextInteger(id, a, out)) return out;
  return Expr::I(m);
}

double BuiltinCall::D(Machine& m) {
  // Calls whose result is not a float defer to Expr::D.
  if (et != Et::Float) return Expr::D(m);
  Args a{m, args};
  switch (id) {
    case kPeekF: case kPeekD: return m.LoadD(uint64_t(a.I(0)), PeekType(id));
    case kMinMax: {
      const double x = a.D(0), y = a.D(1);
      // As in I, a nonzero n gives the larger value and zero the smaller.
      return n ? std::max(x, y) : std::min(x, y);
    }
  }
  double out = 0;
  // Unhandled ids try TextReal before Expr::D.
  if (TextReal(id, a, out)) return out;
  return Expr::D(m);
}

std::string BuiltinCall::S(Machine& m) {
  // Calls whose result is not a string defer to Expr::S.
  if (et != Et::Str) return Expr::S(m);
  Args a{m, args};
  switch (id) {
    case kInput:
    case kInkey:
      return std::string();  // no keyboard: an empty line, no key
    case kMapKey: {
      MapObj& map = a.Map(0);
      // MapKey needs a current element, such as one set by NextMapElement or FindMapElement.
      if (map.current < 0 || size_t(map.current) >= map.items.size())
        m.Fail("The map has no current element.");
      return map.items[size_t(map.current)].first;
    }
  }
  std::string out;
  // Unhandled ids try TextString before Expr::S.
  if (TextString(id, a, out)) return out;
  return Expr::S(m);
}

}  // namespace qblx::pbrun
