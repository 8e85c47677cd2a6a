/*
 * Turns values into text, either brief for reading or exact enough to be stored in an expression
 * and evaluated again.
 */
#include "variables/expression/value_text.h"

#include <charconv>
#include <cmath>

KvString formatEvalVariant(const KvDbEvalVariant& value) {
  const auto number = value.toDouble();
  return number ? KvString::format(L"%g", *number) : value.toString().value_or(KvString());
}

KvString expressionOfNumber(double number) {
  // The language has no words for these.
  if (std::isnan(number)) return L"0/0";
  if (std::isinf(number)) return number > 0 ? L"1/0" : L"-1/0";

  // "%g" keeps six digits, so it serves for 0.5 but not for 1234567, which it gives as
  // 1.23457e+06; to_chars then writes the shortest text that reads back exactly.
  if (KvString brief = KvString::format(L"%g", number); kvStrToD(brief.c_str()) == number) return brief;
  char shortest[32];
  return std::wstring(shortest, std::to_chars(shortest, std::end(shortest), number).ptr);
}

KvString expressionOfValue(const KvDbEvalVariant& value) {
  const auto number = value.toDouble();
  return number ? expressionOfNumber(*number) : formatEvalVariant(value);
}
