// The axis lines of an ellipse under a new constraint and the edits after it.

#include "constraints/model/geometry/bounded_line_impl.h"
#include "edited_sketch.h"

namespace {

struct AxisCase {
  const char* name;
  KvDbSubentId axis;
  bool isMirrored;  // drawn from the other side of the plane, as a mirrored copy is
  double lineLength;
  // Those of the entity afterwards, the longer one first.
  double majorRadius;
  double minorRadius;

  friend void PrintTo(const AxisCase& axisCase, std::ostream* out) { *out << axisCase.name; }
};

class EllipseAxes : public EditedSketch, public testing::WithParamInterface<AxisCase> {
 protected:
  // Centre (3, 2), radii 5 and 3, its major axis along the plane's x.
  KvDbObjectId oval(bool isMirrored) {
    const KvDbObjectId id = add<KvDbEllipse>(at(3, 2), isMirrored ? -normal() : normal(), along(5, 0), 0.6);
    bind(edgeOf(id));
    return id;
  }
  // Centred on (0, 9), along the plane's x, its ends fixed.
  KvDbObjectId heldLine(double length) {
    const KvDbObjectId id = segment(-length / 2, 9, length / 2, 9);
    constrain(kFixed, {startOf(id)});
    constrain(kFixed, {endOf(id)});
    return id;
  }
  testing::AssertionResult isEllipse(KvDbObjectId id, double x, double y, double major, double minor) const {
    const auto ellipse = read<KvDbEllipse>(id);
    const KvGePoint3d center = model().planeMatrix() * ellipse->center();
    const double a = ellipse->majorAxis().length();
    const double b = ellipse->minorAxis().length();
    if (center.distanceTo({x, y, 0}) + std::abs(a - major) + std::abs(b - minor) < 1e-6) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "centre " << testing::PrintToString(center) << ", radii " << a << ", " << b;
  }
  // From the centre less the entity's half axis to the centre plus it.
  testing::AssertionResult runsAsItsAxis(KvDbObjectId id, const KvDbSubentId& axis) const {
    const auto ellipse = read<KvDbEllipse>(id);
    const KvGeVector3d half = axis == kMajorAxis ? ellipse->majorAxis() : ellipse->minorAxis();
    const KvGePoint3d start = model().planeMatrix() * (ellipse->center() - half);
    const KvGePoint3d end = model().planeMatrix() * (ellipse->center() + half);
    const auto* const line = impOf(KvConstrainedBoundedLine::cast(find({id, axis})));
    if (line->startPoint().distanceTo(start) + line->endPoint().distanceTo(end) < 1e-6) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << testing::PrintToString(line->startPoint()) << " to "
                                       << testing::PrintToString(line->endPoint());
  }
};

// An axis line is the whole axis, so an axis as long as a line of 8 has a radius of 4. A minor radius that outgrows the
// major one, or a major one that shrinks below the minor, makes the entity's axes change places, and both axis lines
// with them. Each runs as its axis does, also where a mirrored ellipse has its minor axis the other way round.
TEST_P(EllipseAxes, AnAxisTakesTheLengthOfAHeldLine) {
  const auto& [name, axis, isMirrored, length, major, minor] = GetParam();
  const KvDbObjectId ellipse = oval(isMirrored);
  const KvDbObjectId line = heldLine(length);
  bind({ellipse, kMajorAxis});
  bind({ellipse, kMinorAxis});
  settle();

  addAndSolve(kEqualLength, {{ellipse, axis}, edgeOf(line)});
  EXPECT_TRUE(isEllipse(ellipse, 3, 2, major, minor)) << "once added";
  EXPECT_TRUE(runs(line, -length / 2, 9, length / 2, 9));

  transform(ellipse, shift(1, -1));
  evaluate();
  EXPECT_TRUE(isEllipse(ellipse, 4, 1, major, minor)) << "after a move";
  EXPECT_TRUE(runsAsItsAxis(ellipse, kMajorAxis));
  EXPECT_TRUE(runsAsItsAxis(ellipse, kMinorAxis));
  EXPECT_TRUE(runs(line, -length / 2, 9, length / 2, 9));
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
}

INSTANTIATE_TEST_SUITE_P(, EllipseAxes,
                         testing::Values(AxisCase{"Minor", kMinorAxis, false, 8, 5, 4},
                                         AxisCase{"MirroredMinor", kMinorAxis, true, 8, 5, 4},
                                         AxisCase{"Major", kMajorAxis, false, 8, 4, 3},
                                         AxisCase{"MirroredMajor", kMajorAxis, true, 8, 4, 3},
                                         AxisCase{"MajorPastMinor", kMajorAxis, false, 4, 3, 2},
                                         AxisCase{"MirroredMajorPastMinor", kMajorAxis, true, 4, 3, 2},
                                         AxisCase{"MinorPastMajor", kMinorAxis, false, 12, 6, 5},
                                         AxisCase{"MirroredMinorPastMajor", kMinorAxis, true, 12, 6, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
