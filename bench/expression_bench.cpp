/*
 * Times the whole life of a parser: creation, two variables, parsing and evaluation.
 */
#include "result_check.h"
#include "variables/expression/parser.h"

static void ExpressionParseEvaluate(benchmark::State& state) {
  const KvString text = L"2*a+sqrt(b)/3";
  KvDbEvalVariant result;
  for (auto _ : state) {
    LmExpression::Parser parser;
    parser.setVariableValue(L"a", 1.25);
    parser.setVariableValue(L"b", 81);
    parser.setExpression(text);
    result = parser.evaluate();
  }
  // 2 * 1.25 + sqrt(81) / 3 = 2.5 + 3.
  checkResult(state, result == KvDbEvalVariant(5.5), "wrong value");
}
BENCHMARK(ExpressionParseEvaluate);
