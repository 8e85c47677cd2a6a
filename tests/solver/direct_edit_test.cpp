// Entities edited directly, where the group's next evaluation keeps what is fixed: each curve below is fixed at its
// start or as a whole, changed in a way that this does not allow, and put back as it was. The sketch lies on a tilted
// plane, and every coordinate is in its own.

#include "edited_sketch.h"

namespace {

class DirectEdit : public EditedSketch {};

// A quarter of radius 2 about the origin, from (2, 0) to (0, 2), is given radius 3.
TEST_F(DirectEdit, AnArcFixedAtItsStartKeepsItsRadius) {
  const KvDbObjectId arc = quarterArc(0, 0, 2);
  constrain(kFixed, {startOf(arc)});
  settle();
  edit<KvDbArc>(arc)->setRadius(3);
  evaluateGroup();
  EXPECT_TRUE(runs(arc, 2, 0, 0, 2));
  EXPECT_NEAR(read<KvDbArc>(arc)->radius(), 2, 1e-6);
}

// A quarter of an ellipse of radii 4 and 2 about (10, 0), from (14, 0) to (10, 2), is given a major radius of 6.
TEST_F(DirectEdit, AnEllipticalArcFixedAtItsStartKeepsItsRadii) {
  const KvDbObjectId arc = add<KvDbEllipse>(at(10, 0), normal(), along(4, 0), 0.5, 0, KvGe::kHalfPi);
  bind(edgeOf(arc));
  constrain(kFixed, {startOf(arc)});
  settle();
  edit<KvDbEllipse>(arc)->set(at(10, 0), normal(), along(6, 0), 1.0 / 3, 0, KvGe::kHalfPi);
  evaluateGroup();
  EXPECT_TRUE(runs(arc, 14, 0, 10, 2));
  EXPECT_THAT(at(0, 0) + read<KvDbEllipse>(arc)->majorAxis(), isAt(4, 0));
  EXPECT_NEAR(read<KvDbEllipse>(arc)->minorAxis().length(), 2, 1e-6);
}

// The segment from (0, 10) to (10, 10) is lengthened along itself.
TEST_F(DirectEdit, AFixedSegmentKeepsItsEnds) {
  const KvDbObjectId line = segment(0, 10, 10, 10);
  constrain(kFixed, {edgeOf(line)});
  settle();
  edit<KvDbLine>(line)->setEndPoint(at(12, 10));
  evaluateGroup();
  EXPECT_TRUE(runs(line, 0, 10, 10, 10));
}

}  // namespace
