#include "result_check.h"
#include "support/variables.h"

namespace {

// Each variable is the one before plus 1.
void VariableChain(benchmark::State& state) {
  Drawing drawing;
  const KvDbObjectId networkId = drawing.spaceNetwork();
  const KvDbObjectId firstId = addVariable(networkId, L"v0", 0.0);
  KvDbObjectId lastId = firstId;
  for (int i = 1; i < state.range(); ++i) {
    lastId = addVariable(networkId, KvString::format(L"v%d", i), nameOf(lastId) + L"+1");
  }
  drawing.evaluate();

  double first = 0;
  for (auto _ : state) {
    setValue(firstId, ++first);
    drawing.evaluate();
  }
  const double expected = first + static_cast<double>(state.range() - 1);
  checkResult(state, valueOf(lastId).toDouble() == expected && !drawing.evaluate(), "the chain has not followed");
  state.SetItemsProcessed(state.iterations() * state.range());
}

// Layers of two variables that each take the mean of the layer before, so that the ways through double with each layer.
// One cycle check climbs all of them from the root, and the other descends from the top.
void VariableLattice(benchmark::State& state) {
  Drawing drawing;
  const KvDbObjectId networkId = drawing.spaceNetwork();
  addVariable(networkId, L"seed", 7.0);
  const KvDbObjectId rootId = addVariable(networkId, L"root", 1.0);
  KvString mean = L"root";
  for (int layer = 0; layer < state.range(); ++layer) {
    for (const wchar_t* const side : {L"l%d", L"r%d"}) addVariable(networkId, KvString::format(side, layer), mean);
    mean = KvString::format(L"(l%d+r%d)/2", layer, layer);
  }
  const KvDbObjectId topId = addVariable(networkId, L"top", mean);

  bool isAccepted = true;
  KvString message;
  for (auto _ : state) {
    isAccepted &= setExpression(rootId, L"seed") == Kvsys::eOk;
    isAccepted &= read<KvDbAssocVariable>(topId)->validateNameAndExpression({}, mean, message) == Kvsys::eOk;
  }
  drawing.evaluate();
  checkResult(state, isAccepted && valueOf(topId) == 7 && setExpression(rootId, L"top") == Kvsys::eCyclicVariables,
              "a cycle check has given the wrong answer");
}

BENCHMARK(VariableChain)->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(VariableLattice)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
