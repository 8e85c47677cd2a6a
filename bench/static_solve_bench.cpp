#include "entities/line.h"
#include "result_check.h"
#include "support/solving.h"

namespace {

using enum KvGeomConstraint::GeomConstraintType;

// Counterclockwise from the bottom side.
std::array<KvDbObjectId, 4> addRectangle(Sketch& sketch, double left) {
  const KvGePoint3d corners[] = {{left, 0, 0}, {left + 10, 0, 0}, {left + 10, 5, 0}, {left, 5, 0}};
  std::array<KvDbObjectId, 4> sides;
  for (int i = 0; i < 4; ++i) {
    sides[i] = sketch.line(corners[i], corners[(i + 1) % 4]);
    sketch.constrain(i % 2 == 0 ? kHorizontal : kVertical, {edgeOf(sides[i])});
  }
  for (int i = 0; i < 4; ++i) {
    sketch.constrain(kCoincident,
                     {vertexOf(sides[i], kEndVertexIndex), vertexOf(sides[(i + 1) % 4], kStartVertexIndex)});
  }
  return sides;
}

// Out of line, so that a profiler can take the timed part alone (valgrind --toggle-collect='*moveCornerAndEvaluate*').
[[gnu::noinline]] void moveCornerAndEvaluate(SolvedSketch& sketch, KvDbObjectId side, const KvGePoint3d& corner) {
  edit<KvDbLine>(side)->setEndPoint(corner);
  sketch.evaluate();
}

// Moves a corner of the first of N rectangles in one group, and evaluates.
void StaticSolve(benchmark::State& state) {
  SolvedSketch sketch;
  const auto sides = addRectangle(sketch, 0);
  for (int i = 1; i < state.range(0); ++i) addRectangle(sketch, 20.0 * i);
  sketch.evaluate();

  KvGePoint3d corner(10, 0, 0);
  for (auto _ : state) {
    corner += KvGeVector3d(0.01, -0.01, 0);
    moveCornerAndEvaluate(sketch, sides[0], corner);
  }
  checkResult(state,
              read<KvDbLine>(sides[2])->startPoint().distanceTo({corner.x, 5, 0}) < 1e-6 &&
                  read<KvDbLine>(sides[3])->endPoint().distanceTo({0, corner.y, 0}) < 1e-6,
              "the rectangle did not follow its corner");
}
BENCHMARK(StaticSolve)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
