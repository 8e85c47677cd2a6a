// One step of a grip drag through the whole module, after the first: the end of the first line goes a further
// (0.5, 0.5). The sketches are those of solver_bench.cpp, as entities in one group.

#include "commands/drags.h"
#include "drag/converters/grip_converter.h"
#include "entities/line.h"
#include "result_check.h"
#include "support/solving.h"

namespace {

using Type = KvGeomConstraint;
using Lines = std::vector<const KvDbLine*>;

// The drag starts again after this many steps, so that the figure does not depend on how long it runs.
constexpr int kStepsPerDrag = 8;
constexpr KvGePoint3d kGrip{10, 0, 0};

bool isNear(const KvGePoint3d& a, const KvGePoint3d& b) { return a.distanceTo(b) < 1e-6; }

void join(Sketch& sketch, KvDbObjectId from, KvDbObjectId to) {
  sketch.constrain(Type::kCoincident, {vertexOf(from, kEndVertexIndex), vertexOf(to, kStartVertexIndex)});
}

// `isRight` gets the lines as the last step shows them, and the cursor.
template <class Check>
void drag(benchmark::State& state, Sketch& sketch, KvDbObjectId firstLine, Check isRight) {
  sketch.evaluate();
  commands::GripDrag drag({firstLine}, kGrip);
  drag.step(kGrip);
  KvGePoint3d cursor;
  int step = 0;
  for (auto _ : state) {
    cursor = kGrip + (1 + step++ % kStepsPerDrag) * KvGeVector3d(0.5, 0.5, 0);
    drag.step(cursor);
  }
  Lines lines;
  for (const KvDbEntity* const entity : drag.preview()) lines.push_back(KvDbLine::cast(entity));
  checkResult(state, !lines.empty() && isNear(lines[0]->endPoint(), cursor) && isRight(lines, cursor),
              "the sketch did not follow the grip");
}

void DragRectangles(benchmark::State& state) {
  SolvedSketch sketch;
  std::vector<KvDbObjectId> ids;
  for (int i = 0; i < state.range(0); ++i) {
    const double x = 20.0 * i;
    const KvGePoint3d corners[] = {{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 5, 0}, {x, 5, 0}};
    for (int side = 0; side < 4; ++side) {
      ids.push_back(sketch.line(corners[side], corners[(side + 1) % 4]));
      sketch.constrain(side % 2 ? Type::kVertical : Type::kHorizontal, {edgeOf(ids.back())});
    }
    for (int side = 0; side < 4; ++side) join(sketch, ids[4 * i + side], ids[4 * i + (side + 1) % 4]);
  }
  // Only the rectangle that is connected to the grip takes part in the drag.
  drag(state, sketch, ids.front(), [](const Lines& lines, const KvGePoint3d& cursor) {
    return lines.size() == 4 && isNear(lines[0]->startPoint(), {0, cursor.y, 0}) &&
           isNear(lines[1]->startPoint(), cursor) && std::abs(lines[2]->startPoint().x - cursor.x) < 1e-6;
  });
}
BENCHMARK(DragRectangles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void DragStaircase(benchmark::State& state) {
  SolvedSketch sketch;
  std::vector<KvDbObjectId> ids;
  KvGePoint3d corner;
  for (int i = 0; i < state.range(0); ++i) {
    const KvGePoint3d next = corner + (i % 2 ? KvGeVector3d(0, 10, 0) : KvGeVector3d(10, 0, 0));
    ids.push_back(sketch.line(std::exchange(corner, next), next));
    if (i == 0) continue;
    sketch.constrain(Type::kPerpendicular, {edgeOf(ids[i - 1]), edgeOf(ids[i])});
    join(sketch, ids[i - 1], ids[i]);
  }
  drag(state, sketch, ids.front(), [&](const Lines& lines, const KvGePoint3d&) {
    const auto direction = [](const KvDbLine* line) { return (line->endPoint() - line->startPoint()).normal(); };
    const auto isBroken = [&](const KvDbLine* line, const KvDbLine* next) {
      return !isNear(line->endPoint(), next->startPoint()) ||
             std::abs(direction(line).dotProduct(direction(next))) > 1e-6;
    };
    return lines.size() == ids.size() && std::ranges::adjacent_find(lines, isBroken) == lines.end();
  });
}
BENCHMARK(DragStaircase)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The start of a grip drag of many constrained lines: the converter records the nodes of each.
void RecordGrips(benchmark::State& state) {
  SolvedSketch sketch;
  KvDbObjectIdArray ids;
  KvArray<KvDbEntity*> entities;
  for (int i = 0; i < state.range(0); ++i) {
    ids.append(sketch.line({20.0 * i, 0, 0}, {20.0 * i + 10, 0, 0}));
    sketch.bind(edgeOf(ids.last()));
    entities.append(nullptr);
  }
  SdEvaDataConverterGripEdit converter;
  for (auto _ : state) converter.collectAllEntsInfo(ids, entities, kGrip);
  checkResult(state, converter.getEvaOriginalDatas().length() == ids.length(), "an entity was not recorded");
}
BENCHMARK(RecordGrips)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
