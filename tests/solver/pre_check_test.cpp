#include "constraints/model/geometry/line.h"
#include "solver/recorded_sketch.h"

namespace {

struct PreCheck : RecordedSketch {
  using Paths = KvArray<KvDbFullSubentPath>;

  // Also sees that the check leaves the solver as it was.
  Kvsys::ErrorStatus check(KvGeomConstraint::GeomConstraintType type, const Paths& bound, const Paths& unbound = {},
                           const KvDbFullSubentPath& symmetryLine = {}) {
    KvArray<KvConstrainedGeometry*> geometries;
    for (const KvDbFullSubentPath& path : bound) geometries.append(find(path));
    const int before = nodeCount();
    const auto result = provider().preCheckConstraint(group().get(), type, geometries, unbound, symmetryLine);
    EXPECT_EQ(nodeCount(), before);
    return result;
  }
  KvDbObjectId fixedPoint(double x, double y) {
    const KvDbObjectId id = point(x, y);
    constrain(kFixed, {startOf(id)});
    return id;
  }
  void fix(const Paths& paths) {
    for (const KvDbFullSubentPath& path : paths) constrain(kFixed, {path});
  }
};

TEST_F(PreCheck, JudgesCandidatesAfterAnEvaluationAndMovesNothing) {
  const KvDbObjectId a = segment(0, 0, 10, 0), b = segment(0, 5, 10, 7), c = segment(0, 9, 3, 9);
  constrain(kHorizontal, {edgeOf(a)});
  evaluate();

  EXPECT_EQ(check(kVertical, {edgeOf(a)}), eConstraintRejected);
  EXPECT_EQ(check(kVertical, {startOf(a), endOf(a)}), eConstraintRejected);
  EXPECT_EQ(check(kParallel, {edgeOf(a), edgeOf(b)}), eOk);
  EXPECT_EQ(check(kFixed, {}), eOk);
  EXPECT_EQ(check(kEqualLength, {edgeOf(a), edgeOf(b), edgeOf(c)}), eInvalidInput);

  EXPECT_THAT(KvConstrainedBoundedLine::cast(find(edgeOf(b)))->endPoint(), IsAt(10, 7, 0));
  EXPECT_THAT(read<KvDbLine>(b)->endPoint(), IsNear(at(10, 7)));
  EXPECT_EQ(header().m_evaMode, kEvaStatic);
  EXPECT_TRUE(registry().isEmpty());
}

TEST_F(PreCheck, TwoPointsGetALineThroughThem) {
  const KvDbObjectId p = fixedPoint(1, 2), q = fixedPoint(6, 2);
  EXPECT_EQ(check(kHorizontal, {startOf(p), startOf(q)}), eOk);
  EXPECT_EQ(check(kVertical, {startOf(p), startOf(q)}), eConstraintRejected);
  EXPECT_EQ(check(kVertical, {startOf(p)}), eInvalidInput);
  // A path on a polyline names no operand.
  EXPECT_EQ(check(kCoincident, {startOf(p), startOf(point(3, 3))}, {vertexOf(square(), 1)}), eOk);
  EXPECT_EQ(check(kCoincident, {startOf(p)}, {vertexOf(square(), 1)}), eInvalidInput);
}

TEST_F(PreCheck, AMidPointLiesBetweenTheEnds) {
  const KvDbObjectId a = segment(0, 0, 10, 0), arc = quarterArc(20, 0, std::sqrt(2.0));
  fix({startOf(a), endOf(a), startOf(arc), endOf(arc), centerOf(arc)});
  EXPECT_EQ(check(kCoincident, {startOf(fixedPoint(5, 0))}, {midOf(a)}), eOk);
  EXPECT_EQ(check(kCoincident, {startOf(fixedPoint(4, 0))}, {midOf(a)}), eConstraintRejected);
  EXPECT_EQ(check(kCoincident, {startOf(fixedPoint(21, 1))}, {midOf(arc)}), eOk);
  EXPECT_EQ(check(kCoincident, {startOf(arc)}, {midOf(arc)}), eConstraintRejected);
  EXPECT_EQ(check(kCoincident, {startOf(arc)}, {centerOf(a)}), eInvalidInput);
  EXPECT_EQ(check(kCoincident, {startOf(arc)}, {midOf(line(at(0, 0), at(1, 1)))}), eInvalidInput);
}

TEST_F(PreCheck, AnAxisTurnsWithItsEllipse) {
  const KvDbObjectId held = ellipse(3, 4), loose = ellipse(20, 4), level = ellipse(40, 4);
  fix({edgeOf(held)});
  constrain(kHorizontal, {{level, kMajorAxis}});
  EXPECT_EQ(check(kHorizontal, {}, {{held, kMajorAxis}}), eOk);
  EXPECT_EQ(check(kHorizontal, {}, {{held, kMinorAxis}}), eConstraintRejected);
  EXPECT_EQ(check(kHorizontal, {}, {{loose, kMinorAxis}}), eOk);
  EXPECT_EQ(check(kHorizontal, {}, {{level, kMinorAxis}}), eConstraintRejected);
  EXPECT_EQ(check(kHorizontal, {}, {edgeOf(loose)}), eInvalidInput);
}

TEST_F(PreCheck, TheSymmetryLineComesFromAnEdgeIntoTheWorkPlane) {
  static std::array<double, 4> s_axis;
  static const DcmCallbackTable* s_callbacks;
  s_callbacks = &callbacks();
  getDcmDimSysFunctions()->checkConstraint = [](DcmSolverHandle solver, int, auto, auto, DcmGeometryHandle axis, auto) {
    void* const node = getDcmDimSysFunctions()->getGeometryNode(solver, axis);
    s_callbacks->get(kDcmGetLinePoint)(&s_axis[0], node);
    s_callbacks->get(kDcmGetLineDirection)(&s_axis[2], node);
    return kDcmCheckAccepted;
  };
  const Paths points{startOf(point(0, 0)), startOf(point(5, 0))};
  const KvDbObjectId polyline = square();
  const std::pair<KvDbFullSubentPath, std::array<double, 4>> cases[] = {
      {edgeOf(polyline, 1), {0, 0, 1, 0}},
      {edgeOf(polyline, 4), {0, 4, 0, -1}},
      {edgeOf(add<KvDbRay>(at(1, 2), along(3, 4))), {1, 2, 0.6, 0.8}},
  };
  for (const auto& [edge, axis] : cases) {
    EXPECT_EQ(check(kSymmetric, points, {}, edge), eOk);
    EXPECT_THAT(s_axis, testing::Pointwise(testing::DoubleNear(1e-9), axis));
  }
  for (const KvDbFullSubentPath& edge : {edgeOf(polyline, 5), vertexOf(polyline, 1), KvDbFullSubentPath()}) {
    EXPECT_EQ(check(kSymmetric, points, {}, edge), eInvalidInput);
  }
}

TEST_F(PreCheck, LeavesARunningDragItsNodesAndFixedMarks) {
  const KvDbObjectId dragged = segment(0, 0, 10, 0), apart = segment(0, 5, 0, 9);
  constrain(kHorizontal, {edgeOf(dragged)});
  constrain(kVertical, {edgeOf(apart)});
  header().m_entityIds = {dragged};
  registry().prepareForEvaluation();

  EXPECT_EQ(check(kParallel, {edgeOf(dragged), edgeOf(apart)}), eConstraintRejected);
  EXPECT_FALSE(solverNode(edgeOf(apart)));
  const auto* const datumLine = registry().find<CSdGeometry>(nodeIds<KvConstrainedDatumLine>().at(0));
  EXPECT_EQ(model().system().getGeometryStatus(datumLine->handle()), kDcmGeometryFixed);
}

TEST_F(PreCheck, ExistingConstraintsAreJudgedAloneAndTogether) {
  const KvDbObjectId a = segment(0, 0, 10, 1), b = segment(0, 5, 10, 7);
  const auto judge = [&](const KvArray<KvGeomConstraint*>& constraints) {
    return provider().preCheckConstraint2(group().get(), constraints);
  };
  KvGeomConstraint* const parallel = constrain(kParallel, {edgeOf(a), edgeOf(b)});
  EXPECT_EQ(judge({parallel}), eOk);
  EXPECT_EQ(header().m_evaMode, kEvaPreCheck);

  KvGeomConstraint* const perpendicular = constrain(kPerpendicular, {edgeOf(a), edgeOf(b)});
  clear();
  EXPECT_EQ(judge({perpendicular}), eConstraintRejected);
  const std::vector<SolverCall> checks = callsOf("checkConstraint");
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[1].geometries, Ids({checks[0].geometries[1], checks[0].geometries[0]}));

  EXPECT_EQ(judge({parallel, perpendicular}), eConstraintRejected);
  EXPECT_EQ(nodeCount(), 0);
  EXPECT_THAT(read<KvDbLine>(b)->endPoint(), IsNear(at(10, 7)));
}

TEST_F(PreCheck, ExistingConstraintsAreJudgedWithTheParametersOfAnAxisCutToWholeNumbers) {
  static std::vector<double> s_judgedAt;
  static const Sketch* s_sketch;
  s_sketch = this;
  static constexpr auto values = [] {
    std::vector<double> values;
    for (const KvNodeId id : s_sketch->nodeIds<KvHelpParameter>()) {
      values.push_back(s_sketch->node<KvHelpParameter>(id)->getValue());
    }
    return values;
  };
  getDcmDimSysFunctions()->checkConstraint = [](auto...) {
    s_judgedAt = values();
    return kDcmCheckAccepted;
  };
  bind({ellipse(0, 0), kMajorAxis});
  KvGeomConstraint* const level = constrain(kHorizontal, {edgeOf(segment(0, 5, 10, 6))});
  const std::vector<double> before = values();
  ASSERT_THAT(before, testing::UnorderedElementsAre(0, testing::DoubleNear(KvGe::kPi, 1e-12)));

  EXPECT_EQ(provider().preCheckConstraint2(group().get(), {level}), eOk);
  EXPECT_THAT(s_judgedAt, testing::UnorderedElementsAre(0, 3));
  EXPECT_EQ(values(), before);
}

}  // namespace
