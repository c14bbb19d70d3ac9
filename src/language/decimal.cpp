/*
 * Reads a text's leading signed whole number; digits are appended only while the value is below
 * 2^40, so long digit runs cannot overflow.
 */
#include "language/decimal.h"

namespace qblx {

int64_t LeadingDecimal(StrView text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    if (value < (int64_t(1) << 40)) value = value * 10 + (text[i] - u'0');
  return negative ? -value : value;
}

}  // namespace qblx
