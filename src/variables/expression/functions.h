#pragma once

#include <string_view>

namespace LmExpression {

// A function or an operator of the language. One of one argument ignores the second.
struct Operation {
  std::wstring_view name;
  int argumentCount;
  double (*apply)(double, double);
};

// The function of that lower-case name, or null.
const Operation* findFunction(std::wstring_view name);

extern const Operation kNegation, kAddition, kSubtraction, kRemainder, kMultiplication, kDivision, kPower, kRandom;

}  // namespace LmExpression
