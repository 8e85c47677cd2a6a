/*
 * Holds the operations that expression trees point to: a sorted table of named functions, searched
 * by findFunction, and separate objects for the operators and for random. Each takes two doubles
 * and returns one, so the evaluator can call them all alike. Operations that need a 32-bit integer
 * convert through shared helpers, which raise an error when the number does not fit.
 */
#include "variables/expression/functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <numbers>

#include "variables/expression/tokenizer.h"

namespace LmExpression {

namespace {

constexpr int kRandomSteps = 32768;

// Exists for its side effect: rand is seeded once, during static initialization, and the comma
// expression then yields true.
[[maybe_unused]] const bool kIsSeeded = (std::srand(static_cast<unsigned>(std::time(nullptr))), true);

[[noreturn]] void cannotEvaluate() { raiseError(L"Can not evaluate expression"); }

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double degrees(double radians) { return radians / std::numbers::pi * 180; }
double sign(double x) { return (x > 0) - (x < 0); }

// The bounds lie one outside the 32-bit range and are exclusive, since the cast drops the
// fraction: 2147483647.9 passes and gives 2147483647. The condition is negated so that NaN, which
// fails every comparison, raises the error too.
std::int32_t truncated(double x) {
  if (!(x > INT32_MIN - 1.0 && x < INT32_MAX + 1.0)) cannotEvaluate();
  return static_cast<std::int32_t>(x);
}

// Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
std::int32_t rounded(double x) { return truncated(std::floor(x + 0.5)); }

// Both sides are rounded first, so 7.6 % 3 is 8 % 3 = 2, and a divisor of 0.4 counts as zero. The
// result has the sign of the dividend: -7 % 3 is -1. In 64 bits, the smallest 32-bit integer % -1
// cannot overflow.
double integerRemainder(double left, double right) {
  const std::int64_t dividend = rounded(left), divisor = rounded(right);
  if (divisor == 0) cannotEvaluate();
  return static_cast<double>(dividend % divisor);
}

// Trigonometric functions take and return degrees, hyperbolic ones plain numbers. round and trunc
// raise an error beyond 32 bits, while floor and ceil do not.
constexpr Operation kFunctions[] = {
    {L"abs", 1, [](double x, double) { return std::abs(x); }},
    {L"acos", 1, [](double x, double) { return degrees(std::acos(x)); }},
    {L"acosh", 1, [](double x, double) { return std::log(std::sqrt(x * x - 1) + x); }},
    {L"asin", 1, [](double x, double) { return degrees(std::asin(x)); }},
    {L"asinh", 1, [](double x, double) { return std::log(std::sqrt(x * x + 1) + std::abs(x)) * sign(x); }},
    {L"atan", 1, [](double x, double) { return degrees(std::atan(x)); }},
    {L"atanh", 1, [](double x, double) { return (std::log(x + 1) - std::log(1 - x)) * 0.5; }},
    {L"ceil", 1, [](double x, double) { return std::ceil(x); }},
    {L"cos", 1, [](double x, double) { return std::cos(radians(x)); }},
    {L"cosh", 1, [](double x, double) { return std::cosh(x); }},
    {L"d2r", 1, [](double x, double) { return radians(x); }},
    {L"exp", 1, [](double x, double) { return std::exp(x); }},
    {L"exp10", 1, [](double x, double) { return std::pow(10.0, x); }},
    {L"floor", 1, [](double x, double) { return std::floor(x); }},
    {L"ln", 1, [](double x, double) { return std::log(x); }},
    {L"log", 1, [](double x, double) { return std::log10(x); }},
    {L"max", 2, [](double x, double y) { return std::max(x, y); }},
    {L"min", 2, [](double x, double y) { return std::min(x, y); }},
    {L"pow", 2, [](double x, double y) { return std::pow(x, y); }},
    {L"r2d", 1, [](double x, double) { return degrees(x); }},
    {L"round", 1, [](double x, double) -> double { return rounded(x); }},
    {L"sign", 1, [](double x, double) { return sign(x); }},
    {L"sin", 1, [](double x, double) { return std::sin(radians(x)); }},
    {L"sinh", 1, [](double x, double) { return std::sinh(x); }},
    {L"sqrt", 1, [](double x, double) { return std::sqrt(x); }},
    {L"tan", 1, [](double x, double) { return std::tan(radians(x)); }},
    {L"tanh", 1, [](double x, double) { return std::tanh(x); }},
    {L"trunc", 1, [](double x, double) -> double { return truncated(x); }},
};
// The binary search in findFunction needs this order; a misplaced entry stops the build.
static_assert(std::ranges::is_sorted(kFunctions, {}, &Operation::name));

}  // namespace

const Operation* findFunction(std::wstring_view name) {
  const Operation* const found = std::ranges::lower_bound(kFunctions, name, {}, &Operation::name);
  // The search gives the first name not less than the wanted one, so "log1" lands on "max" and
  // must be compared.
  return found != std::end(kFunctions) && found->name == name ? found : nullptr;
}

// Negation and subtraction share the name "-", so operations are told apart by address, not by
// name.
constexpr Operation kNegation = {L"-", 1, [](double x, double) { return -x; }};
constexpr Operation kAddition = {L"+", 2, [](double x, double y) { return x + y; }};
constexpr Operation kSubtraction = {L"-", 2, [](double x, double y) { return x - y; }};
constexpr Operation kRemainder = {L"%", 2, integerRemainder};
constexpr Operation kMultiplication = {L"*", 2, [](double x, double y) { return x * y; }};
constexpr Operation kDivision = {L"/", 2, [](double x, double y) { return x / y; }};
constexpr Operation kPower = {L"^", 2, [](double x, double y) { return std::pow(x, y); }};
// Yields multiples of 1/32768 from 0 up to but not including 1: a remainder of 16384 gives 0.5.
// The factor 1.0 keeps the division from being an integer one.
constexpr Operation kRandom = {L"random", 0,
                               [](double, double) { return 1.0 * (std::rand() % kRandomSteps) / kRandomSteps; }};

}  // namespace LmExpression
