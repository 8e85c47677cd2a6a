#include "entities/line.h"
#include "result_check.h"
#include "support/follower.h"

namespace {

enum class Shape { kChain, kFan, kIndependent };

// So many followers, evaluated once, and the edit that each iteration makes.
class Followers : public Drawing {
 public:
  Followers(Shape shape, std::int64_t count) {
    for (KvDbObjectId input = m_edited; std::ssize(m_outputs) < count;) {
      m_outputs.push_back(newLine());
      addFollower(*this, input, m_outputs.back());
      if (shape == Shape::kChain) input = m_outputs.back();
      if (shape == Shape::kIndependent) input = newLine();
    }
    evaluate();
  }

  // Out of line, so that a profiler can take the timed part alone (valgrind --toggle-collect='*editAndEvaluate*').
  [[gnu::noinline]] void editAndEvaluate() {
    edit<KvDbLine>(m_edited)->setEndPoint({++m_length, 0, 0});
    evaluate();
  }

  // Whether the output is as long as the edited line, and so many steps away from it.
  bool hasFollowed(std::size_t output, std::size_t steps) const {
    const KvGePoint3d expected = KvGePoint3d(m_length, 0, 0) + FollowerBody::kOffset * static_cast<double>(steps);
    return read<KvDbLine>(m_outputs[output])->endPoint().isEqualTo(expected);
  }

 private:
  KvDbObjectId newLine() { return line({0, 0, 0}, {1, 0, 0}); }

  KvDbObjectId m_edited = newLine();
  double m_length = 1;
  std::vector<KvDbObjectId> m_outputs;
};

void evaluateAfterEdits(benchmark::State& state, Shape shape) {
  Followers drawing(shape, state.range());
  for (auto _ : state) drawing.editAndEvaluate();

  const std::int64_t followers = shape == Shape::kIndependent ? 1 : state.range();
  bool haveAllFollowed = !drawing.evaluate();
  for (std::int64_t i = 0; i < followers; ++i) {
    haveAllFollowed &= drawing.hasFollowed(i, shape == Shape::kChain ? i + 1 : 1);
  }
  checkResult(state, haveAllFollowed, "a line has not followed the edit");
  state.SetItemsProcessed(state.iterations() * followers);
}

void ChainEvaluate(benchmark::State& state) { evaluateAfterEdits(state, Shape::kChain); }
void FanEvaluate(benchmark::State& state) { evaluateAfterEdits(state, Shape::kFan); }
void OneEdit(benchmark::State& state) { evaluateAfterEdits(state, Shape::kIndependent); }

BENCHMARK(ChainEvaluate)->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(FanEvaluate)->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(OneEdit)->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
