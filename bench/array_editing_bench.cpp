/*
 * Times an array growing from N to 2N items and shrinking back, both through the editing service.
 * Building, checking and destroying the drawing happen with the clock stopped; the inner braces
 * end the drawing's life before the clock resumes for the next round.
 */
#include "arrays/array_body.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "database/block_table.h"
#include "database/constraints_tools.h"
#include "entities/block_reference.h"
#include "result_check.h"
#include "support/drawing.h"

namespace {

// Doubles the rows of an array of N items through the editing service, and halves them again. Erased references stay
// in their block, so every round has a new drawing.
void ArrayResize(benchmark::State& state) {
  constexpr int kColumns = 100;
  const int rows = static_cast<int>(state.range(0)) / kColumns;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Drawing drawing;
      const auto parameters = makeCounted<KvDbAssocArrayRectangularParameters>(1, 1, 1, kColumns, rows);
      KvDbObjectId arrayId, bodyId;
      KvDbAssocArrayActionBody::createInstance({drawing.line({}, {2, 1, 0})}, KvDbVertexRef(), parameters.get(),
                                               arrayId, bodyId);
      drawing.evaluate();
      ConstraintsTools& tools = *extensionOf<ConstraintsTools>(read(arrayId).get());
      const KvDbObjectId blockId = read<KvDbBlockReference>(arrayId)->blockTableRecord();
      // Taken after the evaluation, which is to have filled the block, and before the edits, as
      // the state to come back to.
      const KvDbObjectIdArray before = read<KvDbBlockTableRecord>(blockId)->entityIds();

      state.ResumeTiming();
      tools.setArrayRowCount(arrayId, 2 * rows);
      tools.setArrayRowCount(arrayId, rows);
      state.PauseTiming();

      const auto block = read<KvDbBlockTableRecord>(blockId);
      // Counts erased references too, since the second edit has already removed the added rows:
      // 1000 items must have left 2000 entries, of which 1000 are still alive.
      checkResult(state, block->entityIds(kOpenErased).length() == 2 * kColumns * rows, "the rows were not doubled");
      checkResult(state, block->entityIds() == before, "other references are left than the first ones");
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ArrayResize)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
