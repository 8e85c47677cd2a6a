#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/geometry.h"
#include "entities/polyline.h"
#include "result_check.h"
#include "support/sketch.h"

namespace {

KvGePoint3d zigzag(int i) { return {double(i), double(i % 2), 0}; }

KvDbObjectIdArray addLines(Sketch& sketch, int count) {
  KvDbObjectIdArray lines;
  for (int i = 0; i < count; ++i) lines.append(sketch.line(zigzag(i), zigzag(i + 1)));
  return lines;
}

KvDbObjectId addPolyline(Sketch& sketch, int segmentCount) {
  std::vector<KvDbPolyline::Vertex> vertices;
  for (int i = 0; i <= segmentCount; ++i) vertices.push_back({{zigzag(i).x, zigzag(i).y}});
  return sketch.add<KvDbPolyline>(std::move(vertices));
}

void joinEndToEnd(Sketch& sketch, const KvDbObjectIdArray& lines) {
  for (const KvDbObjectId line : lines) sketch.bind(edgeOf(line));
  for (int i = 1; i < lines.length(); ++i) {
    sketch.constrain(KvGeomConstraint::kCoincident,
                     {vertexOf(lines[i - 1], kEndVertexIndex), vertexOf(lines[i], kStartVertexIndex)});
  }
}

// As a command would, it keeps the polyline open meanwhile: its dependencies then hear of the new vertex identifiers
// once, when it is closed, and not after each segment.
void bindSegments(Sketch& sketch, KvDbObjectId polyline, int count) {
  const auto numbered = edit(polyline);
  for (int segment = 1; segment <= count; ++segment) sketch.bind(edgeOf(polyline, segment));
}

bool hasJoints(const Sketch& sketch, int count) {
  return std::ssize(sketch.nodeIds<KvPointCoincidenceConstraint>()) == count;
}

// Runs `round` on a new sketch each time, with the clock stopped; it hands what is to be timed to `timed`.
template <class Round>
void onFreshSketches(benchmark::State& state, Round round) {
  const auto timed = [&](auto work) {
    state.ResumeTiming();
    work();
    state.PauseTiming();
  };
  for (auto _ : state) {
    state.PauseTiming();
    {
      Sketch sketch;
      round(sketch, static_cast<int>(state.range(0)), timed);
    }
    state.ResumeTiming();
  }
}

// Binds N lines and joins them end to end.
void GroupBuild(benchmark::State& state) {
  onFreshSketches(state, [&](Sketch& sketch, int count, auto timed) {
    const KvDbObjectIdArray lines = addLines(sketch, count);
    timed([&] { joinEndToEnd(sketch, lines); });
    checkResult(state, hasJoints(sketch, count - 1), "the lines are not joined");
  });
}

// Binds all N segments of one polyline.
void GroupBindPolyline(benchmark::State& state) {
  onFreshSketches(state, [&](Sketch& sketch, int count, auto timed) {
    const KvDbObjectId polyline = addPolyline(sketch, count);
    timed([&] { bindSegments(sketch, polyline, count); });
    checkResult(state, hasJoints(sketch, count - 1), "the segments are not joined");
  });
}

// Binds ten vertices spread over one polyline of N segments, none of them bound before: each with the segments that
// hold it.
void GroupBindPolylineVertices(benchmark::State& state) {
  onFreshSketches(state, [&](Sketch& sketch, int count, auto timed) {
    const KvDbObjectId polyline = addPolyline(sketch, count);
    timed([&] {
      for (int vertex = 2; vertex <= count; vertex += count / 10) sketch.bind(vertexOf(polyline, vertex));
    });
    checkResult(state, sketch.dependencyIds().length() == 20, "the vertices are not bound through two segments each");
  });
}

// Binds the last N/2 segments of a polyline again after their vertices were removed and as many added in their place.
// The new vertices get the identifiers of the removed ones back, so that every other old segment is found again.
void GroupRebindPolyline(benchmark::State& state) {
  onFreshSketches(state, [&](Sketch& sketch, int count, auto timed) {
    const KvDbObjectId polyline = addPolyline(sketch, count);
    bindSegments(sketch, polyline, count);
    {
      const auto edited = edit<KvDbPolyline>(polyline);
      for (int i = 0; i < count / 2; ++i) edited->removeVertexAt(edited->numVerts() - 1);
      for (int i = 0; i < count / 2; ++i) edited->addVertexAt(edited->numVerts(), {zigzag(i).x, 5 + zigzag(i).y});
    }
    // As the evaluation after such an edit would, the group has looked at the polyline since.
    sketch.find(edgeOf(polyline));
    timed([&] {
      const auto numbered = edit(polyline);
      for (int segment = count / 2 + 1; segment <= count; ++segment) sketch.bind(edgeOf(polyline, segment));
    });
    checkResult(state, sketch.dependencyIds().length() == count + count / 4, "the old segments are not found again");
  });
}

// Deletes the only user constraint on a polyline, which sweeps its N segments away.
void GroupDelete(benchmark::State& state) {
  onFreshSketches(state, [&](Sketch& sketch, int count, auto timed) {
    const KvDbObjectId polyline = addPolyline(sketch, count);
    bindSegments(sketch, polyline, count);
    KvGeomConstraint* const fixed = sketch.constrain(KvGeomConstraint::kFixed, {edgeOf(polyline)});
    timed([&] { sketch.group()->deleteConstraint(fixed); });
    checkResult(state, sketch.nodeIds().empty() && sketch.dependencyIds().isEmpty(), "something is left");
  });
}

// Evaluates N joined lines after the first half of them was erased.
void GroupEraseEntities(benchmark::State& state) {
  onFreshSketches(state, [&](Sketch& sketch, int count, auto timed) {
    const KvDbObjectIdArray lines = addLines(sketch, count);
    joinEndToEnd(sketch, lines);
    for (int i = 0; i < count / 2; ++i) edit(lines[i])->erase();
    timed([&] { sketch.evaluate(); });
    checkResult(state, hasJoints(sketch, count / 2 - 1), "not just the other half is left");
  });
}

// Evaluates a polyline of N fixed segments after every other vertex but the ends was removed: each removed vertex
// leaves two segments that name the one spanning the gap, and the one that started at the vertex goes.
void GroupEvaluateRemovedVertices(benchmark::State& state) {
  onFreshSketches(state, [&](Sketch& sketch, int count, auto timed) {
    const KvDbObjectId polyline = addPolyline(sketch, count);
    bindSegments(sketch, polyline, count);
    for (int segment = 1; segment <= count; ++segment)
      sketch.constrain(KvGeomConstraint::kFixed, {edgeOf(polyline, segment)});
    {
      const auto edited = edit<KvDbPolyline>(polyline);
      for (int i = 1; i <= count / 2; ++i) edited->removeVertexAt(i);
    }
    timed([&] { sketch.evaluate(); });
    checkResult(state, sketch.dependencyIds().length() == count - count / 2, "not just every other segment is left");
  });
}

// Evaluates a polyline of N fixed segments after a vertex was put into every other one: each new vertex parts two
// joined segments, and the joint between them goes.
void GroupEvaluateInsertedVertices(benchmark::State& state) {
  onFreshSketches(state, [&](Sketch& sketch, int count, auto timed) {
    const KvDbObjectId polyline = addPolyline(sketch, count);
    bindSegments(sketch, polyline, count);
    for (int segment = 1; segment <= count; ++segment)
      sketch.constrain(KvGeomConstraint::kFixed, {edgeOf(polyline, segment)});
    {
      const auto edited = edit<KvDbPolyline>(polyline);
      for (int i = count - 1; i >= 1; i -= 2) edited->addVertexAt(i, {zigzag(i).x - 0.5, 2});
    }
    timed([&] { sketch.evaluate(); });
    checkResult(state, hasJoints(sketch, count / 2 - 1), "not just the joints within the pairs are left");
  });
}

BENCHMARK(GroupBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupBindPolyline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupBindPolylineVertices)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupRebindPolyline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupDelete)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupEraseEntities)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupEvaluateRemovedVertices)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupEvaluateInsertedVertices)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
