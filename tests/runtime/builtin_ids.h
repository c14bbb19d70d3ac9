// The numbers of the built-in functions and the reading of their arguments,
// shared by the files that carry them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/builtins.h"
#include "runtime/machine.h"
#include "runtime/nodes.h"

namespace qblx::pbrun {

enum BuiltinFunction : int {
  kFirstFunction = 100,
  // memory
  kAllocateMemory, kFreeMemory, kMemorySize, kFreeStructure, kCopyMemory, kMoveMemory,
  kFillMemory, kReAllocateMemory, kCompareMemory,
  kPeekB, kPeekA, kPeekW, kPeekU, kPeekC, kPeekL, kPeekI, kPeekQ, kPeekF, kPeekD,
  kPokeB, kPokeA, kPokeW, kPokeU, kPokeC, kPokeL, kPokeI, kPokeQ, kPokeF, kPokeD,
  // strings in memory
  kPeekS, kPokeS, kMemoryStringLength, kCompareMemoryString, kCopyMemoryString, kAscii, kUTF8,
  // strings
  kStr, kStrF, kStrD, kStrU, kVal, kValF, kValD, kLen, kLeft, kRight, kMid, kUCase, kLCase,
  kTrim, kLTrim, kRTrim, kFindString, kReplaceString, kSpace, kChr, kAsc, kStringField,
  kCountString, kReverseString, kLSet, kRSet, kHex, kBin, kRemoveString, kInsertString,
  kStringByteLength, kFormatNumber, kEscapeString, kUnescapeString,
  // numbers
  kAbs, kSqr, kPow, kInt, kIntQ, kRound, kMod, kSign, kRandom, kRandomSeed, kElapsed,
  kACos, kACosH, kASin, kASinH, kATan, kATan2, kATanH, kCos, kCosH, kDegree, kExp, kInfinity,
  kIsInfinity, kIsNaN, kLog, kLog10, kNaN, kRadian, kSin, kSinH, kTan, kTanH,
  // lists, maps, arrays
  kSortList, kSortArray, kChangeCurrentElement, kSwapElements,
  kAddElement, kInsertElement, kListSize, kClearList, kFirstElement, kLastElement,
  kNextElement, kPreviousElement, kDeleteElement, kResetList, kSelectElement, kListIndex,
  kAddMapElement, kFindMapElement, kDeleteMapElement, kMapSize, kClearMap, kMapKey,
  kResetMap, kNextMapElement, kArraySize, kFreeArray, kCopyArray, kCopyList, kCopyMap, kFreeList,
  kFreeMap, kCompareArray, kCompareList, kCompareMap, kMoveElement, kPushListPosition,
  kPopListPosition, kMergeLists, kSplitList, kPushMapPosition, kPopMapPosition, kRandomizeArray,
  kRandomizeList,
  // the console (its text joins the Debug output) and the debugger's tools
  kOpenConsole, kCloseConsole, kPrint, kPrintN, kInput, kInkey, kConsoleSetting, kDelay,
  kShowMemoryViewer,
};

// Flags of the string functions (the values of their constants).
enum StringFlag : int64_t {
  kNoCase = 1,
  kInPlace = 2,
  kFormatUtf8 = 12,  // #PB_Ascii and #PB_Unicode are the type numbers 2 and 4
  kByteLength = 0x100,
  kNoZero = 0x200,
  kEscapeXml = 1,
  kEscapeJson = 2,
};

struct Args {
  Machine& m;
  std::vector<Expr*>& a;
  bool Has(size_t k) const { return k < a.size(); }
  int64_t I(size_t k, int64_t fallback = 0) { return k < a.size() ? a[k]->I(m) : fallback; }
  double D(size_t k) { return k < a.size() ? a[k]->D(m) : 0; }
  std::string S(size_t k, const std::string& fallback = "") {
    return k < a.size() ? a[k]->S(m) : fallback;
  }
  uint64_t Slot(size_t k) { return uint64_t(m.LoadI(static_cast<Place*>(a[k])->Addr(m), Bt::I)); }
  ListObj& List(size_t k) { return m.List(int64_t(Slot(k))); }
  MapObj& Map(size_t k) { return m.Map(int64_t(Slot(k))); }
};

// The string and number functions (builtins_text.cpp): true when `id` is one.
bool TextInteger(int id, Args& a, int64_t& out);
bool TextReal(int id, Args& a, double& out);
bool TextString(int id, Args& a, std::string& out);

}  // namespace qblx::pbrun
