// One step of a drag in the solver alone: the end of the first line goes a further (0.5, 0.5), its start is asked to
// stay, and then every other point.

#include "result_check.h"
#include "solver2d/core/solver.h"
#include "solver2d/drawn_sketch.h"

namespace {

using namespace solver2d;
using Segments = std::vector<DrawnSketch::Segment>;

// The drag starts again after this many steps, so that the figure does not depend on how long it runs.
constexpr int kStepsPerDrag = 8;

bool isNear(Vec2 a, Vec2 b) { return length(a - b) < 1e-7; }

// Answers how far the end has gone.
Vec2 drag(benchmark::State& state, DrawnSketch& sketch, const Segments& lines) {
  const std::vector<Shape> base = sketch.shapes();
  Request request{.wishes = {sketch.stay(lines[0].end)}, .homes = base};
  for (const auto& [line, start, end] : lines) {
    request.wishes.insert(request.wishes.end(), {sketch.stay(start), sketch.stay(end)});
  }

  Solver solver(sketch);
  solver.solve(sketch, request);
  Vec2 total;
  int step = 0;
  for (auto _ : state) {
    total = (1 + step++ % kStepsPerDrag) * Vec2{0.5, 0.5};
    request.wishes.front().goal.position = base[lines[0].end].position + total;
    solver.solve(sketch, request);
  }
  return total;
}

void SolverRectangles(benchmark::State& state) {
  DrawnSketch sketch;
  Segments lines;
  for (int i = 0; i < state.range(0); ++i) {
    for (const auto& side : sketch.rectangle({20.0 * i, 0}, {20.0 * i + 10, 5})) lines.push_back(side);
  }
  const Vec2 total = drag(state, sketch, lines);
  checkResult(
      state,
      isNear(sketch.at(lines[0].start), {0, total.y}) && isNear(sketch.at(lines[1].start), Vec2{10, 0} + total) &&
          isNear(sketch.at(lines[4].start), {20, 0}) && isNear({sketch.at(lines[2].start).x, 0}, {10 + total.x, 0}),
      "the first rectangle did not follow");
}
BENCHMARK(SolverRectangles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void SolverStaircase(benchmark::State& state) {
  DrawnSketch sketch;
  const Segments lines = sketch.staircase(static_cast<int>(state.range(0)));
  const DrawnSketch before = sketch;

  // Each corner is the foot of its old place on the line through the corner before.
  Vec2 corner = Vec2{10, 0} + drag(state, sketch, lines);
  Vec2 along = unit(corner);
  bool isRight = isNear(sketch.at(lines[0].start), {0, 0});
  for (const auto& line : lines) {
    if (&line != lines.data()) corner = corner + dot(before.at(line.end) - corner, along) * along;
    isRight = isRight && isNear(sketch.at(line.end), corner);
    along = leftOf(along);
  }
  checkResult(state, isRight, "a corner is not as near to its old place as it could be");
}
BENCHMARK(SolverStaircase)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
