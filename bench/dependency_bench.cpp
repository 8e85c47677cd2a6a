/*
 * Times attaching 2N dependencies to a single line, half of which are erased at once. The
 * survivors must then form a chain in the order they were attached.
 */
#include "database/compound_object_id.h"
#include "dependencies/dependency.h"
#include "result_check.h"
#include "support/drawing.h"

namespace {

// Attaches N dependencies to one line, each after a trial one that is attached and erased again.
void AttachToOneObject(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Drawing drawing;
    const KvDbObjectId line = drawing.line({0, 0, 0}, {1, 0, 0});
    const auto attach = [&] {
      auto dependency = edit<KvDbAssocDependency>(drawing.addObject<KvDbAssocDependency>());
      dependency->attachToObject(line);
      return dependency;
    };
    KvDbObjectIdArray attached;
    for (int i = 0; i < count; ++i) {
      // The trial's pointer lasts until the end of this statement, so the trial is erased and
      // released before the next one attaches.
      attach()->erase();
      attached.append(attach().id());
    }
    KvDbObjectIdArray chain;
    KvDbAssocDependency::getDependenciesOnObject(read(line).get(), true, true, chain);
    checkResult(state, chain == attached, "the chain is not in the order of attachment");
  }
}
BENCHMARK(AttachToOneObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
