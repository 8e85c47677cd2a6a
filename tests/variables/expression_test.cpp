/*
 * Tests the expression parser by itself, without a drawing. A Parser is given values for names and
 * then a text, which it turns into a tree, and it can evaluate that tree, list its variables or
 * write it out again with names replaced. Wrong syntax is reported by setExpression, while an
 * operation that has no result shows up later as an empty value from evaluate. The last tests
 * check that numbers and constants written as text keep their meaning when read again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/printers.h"
#include "variables/expression/parser.h"
#include "variables/expression/value_text.h"

namespace {

using LmExpression::Parser;

// With a = 3.
KvDbEvalVariant valueOf(const KvString& text, KvString* message = nullptr) {
  Parser parser;
  // The name is bound in upper case and the expressions use a, so lookups must ignore case.
  parser.setVariableValue(L"A", 3);
  EXPECT_EQ(parser.setExpression(text), Kvsys::eOk);
  return parser.evaluate(message);
}

KvString repeated(const KvString& text, int count) {
  KvString result;
  while (count-- > 0) result += text;
  return result;
}

// A minus before a number belongs to that number, so -2^2 is (-2)^2 = 4 and - 2+1 is -1. Before a
// name it covers the powers and sums that follow: -a^2 is -9 and -a+1 is -(3+1) = -4. An unbound
// name counts as 0.
TEST(Expression, Evaluates) {
  // Lengths come out in inches, so 1'6" is 18. Whole numbers joined by a slash without spaces form
  // a fraction, which a hyphen can attach to a whole number: 2-1/2 is 2.5 and a/1/2 is 3/(1/2) =
  // 6. A decimal point or an exponent breaks the pattern, so 2-1/2.5 is an ordinary difference,
  // 1.6.
  const std::pair<const wchar_t*, double> cases[] = {
      {L"1+2*3", 7},
      {L"(1+2)*3", 9},
      {L"2^3^2", 64},
      {L"-2^2", 4},
      {L"-a^2", -9},
      {L"-a+1", -4},
      {L"- 2+1", -1},
      {L"2*-3", -6},
      {L"2^-1", 0.5},
      {L"+a", 3},
      {L"unbound+1", 1},
      {L".5", 0.5},
      {L"1e2+1E-1", 100.1},
      {L"10%3", 1},
      {L"-7%3", -1},
      {L"7.6%3", 2},
      {L"-2147483648%-1", 0},
      // Lengths, and operators that look like a part of one.
      {L"1'6\"", 18},
      {L"1'-6 1/2\"", 18.5},
      {L"1/2'", 6},
      {L"2-1/2", 2.5},
      {L"a/1/2", 6},
      {L"5-1", 4},
      {L"10-2.5", 7.5},
      {L"1'-a", 9},
      {L"1'/2", 6},
      {L"6 / 2", 3},
      {L"1'6 / 2", 9},
      {L"a * 4 / 6", 2},
      {L"1/2.5", 0.4},
      {L"1/2e1", 0.05},
      {L"2-1/2.5", 1.6},
      {L"6/a", 2},
      // Functions.
      {L"COS(60)", 0.5},
      {L"sin(30)", 0.5},
      {L"tan(45)", 1},
      {L"acos(0)", 90},
      {L"asin(1)", 90},
      {L"atan(1)", 45},
      {L"cosh(ln(2))", 1.25},
      {L"sinh(ln(2))", 0.75},
      {L"tanh(ln(2))", 0.6},
      {L"exp(acosh(1.25))", 2},
      {L"exp(asinh(-0.75))", 0.5},
      {L"exp(atanh(0.6))", 2},
      {L"sqrt(16)", 4},
      {L"sign(-4)+sign(0)", -1},
      {L"round(2.5)", 3},
      {L"round(-2.5)", -2},
      {L"trunc(-2.7)", -2},
      {L"floor(-2.5)", -3},
      {L"ceil(2.1)", 3},
      {L"d2r(180)/pi", 1},
      {L"r2d(PI)", 180},
      {L"exp10(2)", 100},
      {L"abs(-2)", 2},
      {L"ln(e)", 1},
      {L"log(100)", 2},
      {L"pow(2,a)", 8},
      {L"max(2,-a)", 2},
      {L"min(2,a)", 2},
  };
  // The remainder works on rounded integers: 7.6%3 is 8%3 = 2. Halves round up, so round(-2.5) is
  // -2. The row -2147483648%-1 needs care in the evaluator, as the plain int operation overflows
  // in C++. Angles are in degrees.
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(KvString(text).toUtf8());
    EXPECT_NEAR(valueOf(text).toDouble().value(), expected, 1e-12);
  }
}

TEST(Expression, WholeResultsThatFitAreIntegers) {
  EXPECT_EQ(valueOf(L"3.5*2"), KvDbEvalVariant(7));
  EXPECT_EQ(valueOf(L"7/2"), KvDbEvalVariant(3.5));
  // One more than the largest 32-bit integer, so the result stays a real number.
  EXPECT_EQ(valueOf(L"2^31"), KvDbEvalVariant(2147483648.0));
  EXPECT_EQ(valueOf(L"1/0"), KvDbEvalVariant(HUGE_VAL));
  // Only the type is compared, because a NaN is not equal even to itself.
  EXPECT_EQ(valueOf(L"sqrt(-1)").getType(), KvDbEvalVariant::kReal);
}

TEST(Expression, BadTextGetsItsMessageAndLeavesNoTree) {
  const std::pair<KvString, KvString> cases[] = {
      {L"", L"Unexpected: "},
      {L"2+", L"Unexpected: "},
      {L"2*)+1", L"Unexpected: )+1"},
      {L"2a", L"Unexpected end of expression"},
      {L"2)", L"Unexpected end of expression"},
      {L"(1", L"Wrong sequence: "},
      {L"pow(2)", L"Wrong sequence: )"},
      {L"random(1)", L"Wrong sequence: 1)"},
      {L"Foo(1)", L"Function not found: foo"},
      {L"2*-a", L"Unexpected character: -"},
      {L"2$", L"Unexpected character: $"},
      {L"1.2.3", L"Bad number: 1.2.3"},
      {L"2 3", L"Bad number: 2 3"},
      {L"2e", L"Bad number: 2e"},
      {L"-.", L"Bad number: ."},
      {repeated(L"(", 100000), L"Expression is nested too deeply"},
  };
  for (const auto& [text, expected] : cases) {
    Parser parser;
    // Gives the parser a good tree first. If the bad text left it in place, the evaluation below
    // would give 5 and not 0.
    parser.setExpression(L"5");
    KvString message;
    EXPECT_EQ(parser.setExpression(text, &message), Kvsys::eInvalidInput);
    EXPECT_EQ(message, expected);
    EXPECT_EQ(parser.evaluate(), KvDbEvalVariant(0));
  }
}

TEST(Expression, IntegerOperationsOutOfRangeHaveNoValue) {
  // These texts parse, since valueOf expects eOk, and fail when evaluated. In 5%0.4 the divisor
  // rounds to 0; 1e10 does not fit into a 32-bit integer.
  for (const wchar_t* text : {L"5%0", L"5%0.4", L"1e10%3", L"round(1e10)", L"trunc(sqrt(-1))"}) {
    KvString message;
    EXPECT_TRUE(valueOf(text, &message).isEmpty());
    EXPECT_EQ(message, L"Can not evaluate expression");
  }
}

// The sum is 100000*3+1. Its length must not count as nesting, unlike the 100000 open parentheses
// refused above.
TEST(Expression, LongSumsEvaluate) { EXPECT_EQ(valueOf(repeated(L"a+", 100000) + L"1"), KvDbEvalVariant(300001)); }

TEST(Expression, RandomVariesWithinTheUnitInterval) {
  std::set<double> seen;
  // Alternates between the bare name and the call, which must both work.
  for (int i = 0; i < 100; ++i) seen.insert(valueOf(i % 2 ? L"random" : L"Random()").toDouble().value());
  EXPECT_GT(seen.size(), 50u);
  EXPECT_GE(*seen.begin(), 0);
  EXPECT_LT(*seen.rbegin(), 1);
}

TEST(Expression, ChecksAndListsNames) {
  Parser parser;
  parser.setVariableValue(L"bound", 1);
  for (const wchar_t* name : {L"", L"1x", L"a-b"}) EXPECT_EQ(parser.setName(name), Kvsys::eInvalidInput);
  // PI, e and random have a meaning without parentheses, so a variable can't take their names. A
  // function such as sin is told apart by its parentheses, and its name is free.
  for (const wchar_t* name : {L"PI", L"e", L"random", L"Bound"}) EXPECT_EQ(parser.setName(name), Kvsys::eDuplicateKey);
  EXPECT_EQ(parser.setName(L"sin"), Kvsys::eOk);
  EXPECT_EQ(parser.setName(L"HÖHE_1"), Kvsys::eOk);
  // Case is ignored beyond ASCII too, so this is the name set just before.
  EXPECT_EQ(parser.setVariableValue(L"höhe_1", 1), Kvsys::eDuplicateKey);

  parser.setExpression(L"z + B*pi + b + sin(e) + k");
  // The list already holds k, which must not be added twice. B and b count once, and the constants
  // pi and e are left out.
  KvArray<KvString> names = {L"k"};
  parser.getVariables(names);
  EXPECT_THAT(names, testing::ElementsAre(L"k", L"b", L"z"));
}

TEST(Expression, EchoShowsDisplayNames) {
  Parser parser;
  parser.setDisplayName(L"A", L"Len");
  parser.setExpression(L" a + ab*A ");
  // Spaces survive and whole names are replaced, so ab is not touched.
  EXPECT_EQ(parser.echo(), L" Len + ab*Len ");
}

// Parentheses appear where the bare number would be read differently. 5-2/4 would be the mixed
// number 5.5, so x/4 becomes (2)/4; c/2/2 would divide c by the fraction 2/2, so the second x
// becomes (2). Infinity has no literal and is written as (1/0).
TEST(Expression, ConstantsEnterTheEchoWithoutChangingItsMeaning) {
  const struct {
    const wchar_t* text;
    double x;
    const wchar_t* echo;
  } cases[] = {
      {L"x*c", 2, L"2*c"},
      {L"c - X", -2, L"c - -2"},
      {L"x+c", 12.3456789, L"12.3456789+c"},
      {L"-x+c", 2, L"-(2)+c"},
      {L"5-x/4+c*x", 2, L"5-(2)/4+c*2"},
      {L"c/x/x", 2, L"c/2/(2)"},
      {L"c/x", HUGE_VAL, L"c/(1/0)"},
  };
  for (const auto& [text, x, echo] : cases) {
    Parser parser;
    parser.defineConstant(L"x", x);
    parser.setExpression(text);
    EXPECT_EQ(parser.echo(), echo);
    EXPECT_FALSE(parser.isConstantExpression());
  }

  Parser parser;
  parser.defineConstant(L"x", 2);
  parser.setExpression(L"x*3");
  EXPECT_TRUE(parser.isConstantExpression());
  parser.setExpression(L"x*random");
  // There is no variable left, but random gives a new result each time, so the text can't be
  // folded into a number.
  EXPECT_FALSE(parser.isConstantExpression());
}

TEST(Expression, ValuesAsText) {
  EXPECT_EQ(formatEvalVariant(12.3456789), L"12.3457");
  EXPECT_EQ(formatEvalVariant(std::int16_t{7}), L"7");
  EXPECT_EQ(formatEvalVariant(L"text"), L"text");
  EXPECT_EQ(formatEvalVariant({}), L"");
  // formatEvalVariant shortens 12.3456789 to six digits for display, whereas expressionOfNumber
  // must give text that reads back as exactly the same number, infinity included.
  for (const double number : {0.1 + 0.2, -1e-7, 1e6, 1234567.0, 1.7976931348623157e308, -HUGE_VAL}) {
    EXPECT_EQ(valueOf(expressionOfNumber(number)).toDouble(), number);
  }
}

}  // namespace
