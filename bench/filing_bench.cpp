#include "database/audit_info.h"
#include "database/block_table.h"
#include "dependencies/dependency_impl.h"
#include "entities/line.h"
#include "result_check.h"
#include "support/drawing.h"
#include "support/follower.h"

namespace {

// One open of a line as a line, for reading, and its close.
void OpenClose(benchmark::State& state) {
  Drawing drawing;
  KvDbObjectId id = drawing.line({0, 0, 0}, {1, 0, 0});
  benchmark::IterationCount opens = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(id);
    const auto line = open<KvDbLine>(id);
    benchmark::ClobberMemory();
    opens += line && line->isReadEnabled();
  }
  checkResult(state, opens == state.iterations(), "the line did not open");
}
BENCHMARK(OpenClose);

KvGePoint3d endOfLine(int index) { return {index / 7.0, index / 3.0, 1}; }

// Saves N lines to memory, loads them, and destroys the loaded drawing.
void saveAndLoad(benchmark::State& state, FileFormat format) {
  const int count = static_cast<int>(state.range(0));
  Drawing drawing;
  for (int i = 0; i < count; ++i) drawing.line({0.1 * i, 0, 0}, endOfLine(i));
  for (auto _ : state) {
    const Drawing loaded = drawing.savedAndLoaded(format);
    const KvDbObjectIdArray lines = read<KvDbBlockTableRecord>(loaded.modelSpace())->entityIds();
    checkResult(state, lines.length() == count && read<KvDbLine>(lines.last())->endPoint() == endOfLine(count - 1),
                "the lines did not come back");
  }
}

void SaveLoadDwg(benchmark::State& state) { saveAndLoad(state, dwgFormat()); }
void SaveLoadDxf(benchmark::State& state) { saveAndLoad(state, dxfFormat()); }
BENCHMARK(SaveLoadDwg)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveLoadDxf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Audits N lines of a drawing, which climbs from each object to its owners once, and finds nothing.
void Audit(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Drawing drawing;
  for (int i = 0; i < count; ++i) drawing.line({0.1 * i, 0, 0}, endOfLine(i));
  for (auto _ : state) {
    KvDbAuditInfo auditInfo;
    drawing.database().audit(auditInfo);
    checkResult(state, auditInfo.numErrors() == 0, "the audit found an error");
  }
}
BENCHMARK(Audit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Audits N actions that read one line, each of whose dependencies links the chain on to the line itself. The chain is
// laid anew once, and the others find it whole.
void AuditChainsThatLeadAstray(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Drawing drawing;
  const KvDbObjectId input = drawing.line({}, {1, 0, 0});
  std::vector<KvDbObjectId> dependencies;
  for (int i = 0; i < count; ++i) {
    dependencies.push_back(addDependency(addFollowerAction(drawing.spaceNetwork()), input, Access::kRead));
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (const KvDbObjectId id : dependencies) edit<KvDbAssocDependency>(id)->imp().setNextDependencyOnObject(input);
    state.ResumeTiming();
    KvDbAuditInfo auditInfo(KvDbAuditInfo::kFixErrors);
    drawing.database().audit(auditInfo);
    KvDbObjectIdArray chain;
    KvDbAssocDependency::getDependenciesOnObject(read(input).get(), false, false, chain);
    checkResult(state, chain.length() == count, "the chain was not laid anew");
  }
}
BENCHMARK(AuditChainsThatLeadAstray)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
