// What an edit holds in place besides what it edits. The sketch lies on a tilted plane.

#include <functional>

#include "edited_sketch.h"
#include "entities/spline.h"

namespace {

class RelatedGeometry : public EditedSketch {};

// The arch runs from (x, 0) to (x + 4, 0) through (x + 2, 1.5). A line ends on its start, and another line ends on the
// curve; the first line is moved up by one. The arch's start goes with it and the arch changes its shape, and the end
// of the second line, which nothing but the curve ties to the edit, slides along the curve rather than staying put.
TEST_F(RelatedGeometry, WhatLiesOnASplineIsNotHeldForAnEditOfItsDefinePoint) {
  const auto drag = [&](KvDbObjectId id) {
    header().m_evaMode = kEvaMove;
    header().m_entityIds = {id};
    header().m_editTransform = shift(0, 1);
    header().m_rebuildModel = true;
    evaluateGroup();
    header().m_rebuildModel = false;
    evaluateGroup();
  };
  const auto moveAndEvaluate = [&](KvDbObjectId id) {
    transform(id, shift(0, 1));
    evaluateGroup();
  };
  const struct {
    const char* edit;
    std::function<void(KvDbObjectId)> move;
  } cases[] = {{"dragged", drag}, {"moved, then evaluated", moveAndEvaluate}};
  double x = 0;
  for (const auto& [edit, move] : cases) {
    SCOPED_TRACE(edit);
    const KvDbObjectId arch = spline(x);
    const KvDbObjectId moved = segment(x - 3, -2, x, 0);
    const KvDbObjectId onArch = segment(x + 2, 5, x + 2, 1.5);
    constrain(kCoincident, {endOf(moved), startOf(arch)});
    constrain(kCoincident, {endOf(onArch), edgeOf(arch)});
    settle();

    move(moved);
    EXPECT_TRUE(runs(moved, x - 3, -1, x, 1));
    EXPECT_THAT(read<KvDbSpline>(arch)->nurbCurve().controlPointAt(0), isAt(x, 1));
    const KvGePoint3d end = read<KvDbLine>(onArch)->endPoint();
    EXPECT_NEAR(read<KvDbSpline>(arch)->nurbCurve().distanceTo(end), 0, 1e-6);
    EXPECT_GT(end.distanceTo(at(x + 2, 1.5)), 1e-3);
    x += 20;
  }
}

}  // namespace
