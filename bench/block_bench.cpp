/*
 * Times the upkeep of blocks in bulk: which references point to a block, and how a block is found
 * by name. Nothing pauses the clock here, so each figure includes creating the drawing, checking
 * it and destroying it.
 */
#include "database/block_table.h"
#include "entities/block_reference.h"
#include "result_check.h"
#include "support/drawing.h"

namespace {

// Appends N references to one block, points each at another block, and erases every second one.
void BlockReferences(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Drawing drawing;
    const KvDbObjectId first = drawing.block();
    const KvDbObjectId second = drawing.block();
    std::vector<KvDbObjectId> references(count);
    for (KvDbObjectId& id : references) id = drawing.insert(first);
    for (const KvDbObjectId id : references) edit<KvDbBlockReference>(id)->setBlockTableRecord(second);
    // Erases indices 0, 2, 4 and so on, which leaves count / 2 references even for an odd count:
    // of 5, indices 1 and 3 stay.
    for (int i = 0; i < count; i += 2) edit(references[i])->erase();
    checkResult(state,
                read<KvDbBlockTableRecord>(first)->getBlockReferenceIds().isEmpty() &&
                    read<KvDbBlockTableRecord>(second)->getBlockReferenceIds().length() == count / 2,
                "the blocks have the wrong references");
  }
}
BENCHMARK(BlockReferences)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Adds N blocks to a new drawing, then goes from the last block's id to its name and back to the
// id.
void AnonymousBlocks(benchmark::State& state) {
  for (auto _ : state) {
    Drawing drawing;
    KvDbObjectId last;
    for (int i = 0; i < state.range(0); ++i) last = drawing.block();
    checkResult(state, KvDbSymbolUtilities::getBlockId(drawing.database(), KvDbSymbolUtilities::nameOf(last)) == last,
                "the last block is not found by its name");
  }
}
BENCHMARK(AnonymousBlocks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
