// The words that the second walk over a class block rewrites (Class,
// Method, the visibility words and the rest), and a test whether a text can
// hold one.
#pragma once

#include "text/text.h"

namespace qblx {

// The words the second walk rewrites.
enum class ClassWord {
  kNone,
  kSingleton,
  kClass,
  kEndClass,
  kMethod,
  kMethodReturn,
  kEndMethod,
  kVisibility,
};

// Classifies a word ignoring case; a word of another length than the
// keywords' is no keyword without any comparison.
ClassWord ClassifyWord(StrView word);

// Whether the scanner could find in `code` a word that the second walk
// rewrites, or a literal or comment that runs to the end of the line. Every
// word token lies in a run of word characters outside literals: a run that
// starts with a letter or "_" is one word (unless it is the exponent letter
// of a number such as "1.e5"), so its text decides; in any other run a
// number may end anywhere, so any text of such a word in it counts.
bool MayHoldClassWord(StrView code);

}  // namespace qblx
