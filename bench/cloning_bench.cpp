/*
 * Times a deep clone of N pairs of lines, in each of which a follower action ties the output to
 * the input. Only the lines are passed to the clone, so the check moves a cloned input to see
 * whether its cloned output still follows.
 */
#include "database/cloning/deep_clone.h"
#include "entities/line.h"
#include "result_check.h"
#include "support/follower.h"

// Copies N independent actions with their lines.
static void DeepClone(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      Drawing drawing;
      KvDbObjectIdArray lines;
      for (int i = 0; i < state.range(0); ++i) {
        const KvDbObjectId input = drawing.line({0, 0, 0}, {1, 0, 0}), output = drawing.line({}, {});
        addFollower(drawing, input, output);
        // Input before output: the check takes the last two entries as one pair.
        lines.appendAll({input, output});
      }
      drawing.evaluate();
      KvDbIdMapping idMap(drawing.database());

      state.ResumeTiming();
      kvdbDeepCloneObjects(lines, drawing.modelSpace(), idMap);
      state.PauseTiming();

      edit<KvDbLine>(idMap.cloneOf(lines[lines.length() - 2]))->setEndPoint({7, 0, 0});
      drawing.evaluate();
      checkResult(state, read<KvDbLine>(idMap.cloneOf(lines.last()))->endPoint().x == 7,
                  "the last copy does not follow");
    }
    state.ResumeTiming();
  }
}
BENCHMARK(DeepClone)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
