#include "constraints/group/group_impl.h"
#include "constraints/model/geometry/bounded_line_impl.h"
#include "entities/circle.h"
#include "entities/polyline.h"
#include "group/editing_fixture.h"
#include "group/two_lines.h"

namespace {

using Evaluation = TwoLines;
using testing::ElementsAre;

// A solver model that only counts its runs, while the provider is active.
class WithSolver : public TwoLines {
 protected:
  struct Model : ConstraintGroupSolver {
    void evaluate() override { ++runs; }
    bool isBuilt() const override { return isDragging; }
    bool wantsChangedGeometryRead() const override { return wantsRead; }
    bool isHeldByEdit() const override { return isHeld; }
    void nodeLeaving(const KvConstraintGroupNode&) override {}

    int runs = 0;
    bool isDragging = false;
    bool wantsRead = false;
    bool isHeld = false;
  };

  WithSolver() {
    ConstraintGroupSolver::setActiveFactory(
        [](KvDbImpAssoc2dConstraintGroup&) -> std::unique_ptr<ConstraintGroupSolver> {
          return std::make_unique<Model>();
        });
    constrain(KvGeomConstraint::kParallel, {edgeOf(a), edgeOf(b)});
  }
  ~WithSolver() override { ConstraintGroupSolver::setActiveFactory(nullptr); }

  Model* model() const { return static_cast<Model*>(impOf(*group()).solverModel()); }
};

TEST_F(Evaluation, WithNobodyToSolveTheGroupStaysChanged) {
  constrain(KvGeomConstraint::kParallel, {edgeOf(a), edgeOf(b)});
  evaluate();
  EXPECT_EQ(status(), kChangedDirectlyAssocStatus);
  EXPECT_THAT(read<KvDbLine>(b)->endPoint(), IsAt(10, 6, 0));
}

TEST_F(Evaluation, ErasedEntitiesTakeTheirGeometryAndAtLastTheGroupAlong) {
  const KvDbObjectId c = line({0, 9, 0}, {10, 9, 0});
  constrain(KvGeomConstraint::kParallel, {edgeOf(a), edgeOf(b)});
  constrain(KvGeomConstraint::kParallel, {edgeOf(b), edgeOf(c)});

  edit(a)->erase();
  evaluate();
  EXPECT_EQ(nodeIds().size(), 11);
  EXPECT_EQ(dependencyIds().length(), 2);

  edit(b)->erase();
  evaluate();
  EXPECT_TRUE(groupId().isErased());
  EXPECT_TRUE(read(c)->persistentReactors().isEmpty());
}

TEST_F(Evaluation, GeometryGoesWithItsSegmentOrItsOwner) {
  const KvDbObjectId polyline =
      add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{1, 0}}, {{2, 1}}, {{3, 0}}, {{4, 1}}});
  const KvDbObjectId definition = block();
  const KvDbObjectId inner = addTo<KvDbLine>(definition, KvGePoint3d(), KvGePoint3d(1, 1, 0));
  for (const auto& path : {edgeOf(a), edgeOf(polyline, 1), edgeOf(inner)}) constrain(KvGeomConstraint::kFixed, {path});

  for (int i = 0; i < 2; ++i) edit<KvDbPolyline>(polyline)->removeVertexAt(0);
  edit(definition)->erase();
  evaluate();
  EXPECT_THAT(nodeIds(), ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(Evaluation, ADimensionalConstraintGoesWithItsVariable) {
  constrain(KvGeomConstraint::kFixed, {edgeOf(a)});
  const Distance distance = constrainLength(b, 10);
  // Deleting the first of two users of one dependency must not leave the second to be used after its end.
  group()->addDistanceConstraint(node<KvConstrainedGeometry>(1), find(edgeOf(b)), KvDistanceConstraint::kNoDirection,
                                 distance.valueDependency, kNullId);

  edit(distance.variable)->erase();
  evaluate();
  EXPECT_THAT(nodeIds(), ElementsAre(1, 2, 3, 4, 5, 6));
  EXPECT_TRUE(distance.valueDependency.isErased());
}

TEST_F(Evaluation, AVariableDrivesTheEntityThroughAnExtension) {
  const Distance distance = constrainLength(a, 10);
  constrain(KvGeomConstraint::kFixed, {edgeOf(b)});
  int runs = 0;
  const ScriptedSolution solution([&] {
    double length = 0;
    node<KvDistanceConstraint>(distance.constraint)->getMeasuredValue(length);
    impOf(*node<KvConstrainedBoundedLine>(1))->setEndPoint({length, 0, 0});
    ++runs;
  });
  evaluate();
  edit<KvDbAssocVariable>(distance.variable)->setValue(15.0);
  edit<KvDbLine>(b)->setEndPoint({10, 7, 0});
  evaluate();
  EXPECT_THAT(read<KvDbLine>(a)->endPoint(), IsAt(15, 0, 0));
  EXPECT_THAT(read<KvDbLine>(b)->endPoint(), IsAt(10, 7, 0)) << "geometry that was not changed is not written";
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(runs, 2);

  // The dependency has cached the value, so the same one again is no reason to solve.
  edit<KvDbAssocVariable>(distance.variable)->setValue(15.0);
  evaluate();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(read<KvDbAssocDependency>(distance.valueDependency)->isDelegatingToOwningAction());
}

using DimensionedEvaluation = EditedSketch;

// Only a new value asks for a solution: the dimension shows the result and never drives it.
TEST_F(DimensionedEvaluation, OnlyANewValueIsARelevantChange) {
  const ScriptedSolution solution;
  const Dimensioning ids = dimensioning(L"d1");
  distanceAlong(a, ids);
  evaluate();
  const auto isRelevant = [&](KvDbObjectId id) {
    return group()->isRelevantDependencyChange(*read<KvDbAssocDependency>(id));
  };
  EXPECT_FALSE(isRelevant(ids.valueDependency));
  edit<KvDbAlignedDimension>(ids.dimension)->setXLine1Point({3, 3, 0});
  EXPECT_FALSE(isRelevant(ids.dimDependency));
  edit<KvDbAssocVariable>(ids.variable)->setValue(10.0);
  EXPECT_FALSE(isRelevant(ids.valueDependency));
  edit<KvDbAssocVariable>(ids.variable)->setValue(12.0);
  EXPECT_TRUE(isRelevant(ids.valueDependency));
}

TEST(UprightSketch, ReadsComparesAndWritesInItsPlane) {
  Sketch sketch({{0, 0, 5}, {0, 1, 0}, {0, 0, 1}});
  const KvDbObjectId line = sketch.line({0, 1, 7}, {0, 4, 7});
  const KvDbObjectId circle = sketch.add<KvDbCircle>(KvGePoint3d(0, 2, 6), KvGeVector3d(1, 0, 0), 1);
  auto* const bound = sketch.bind<KvConstrainedBoundedLine>(edgeOf(line));
  EXPECT_THAT(bound->startPoint(), IsAt(1, 2, 0));
  EXPECT_THAT(bound->endPoint(), IsAt(4, 2, 0));
  sketch.constrain(KvGeomConstraint::kTangent, {edgeOf(line), edgeOf(circle)});
  EXPECT_EQ(sketch.group()->addGeometricalConstraint(KvGeomConstraint::kConcentric, {edgeOf(line), edgeOf(circle)}),
            Kvsys::eOperationFailed);

  const auto isRelevant = [&] {
    return sketch.group()->isRelevantDependencyChange(*read<KvDbAssocDependency>(bound->geomDependencyId()));
  };
  EXPECT_FALSE(isRelevant());
  edit<KvDbLine>(line)->setEndPoint({0, 5, 7});
  EXPECT_TRUE(isRelevant());

  const ScriptedSolution solution([&] { impOf(*bound)->setEndPoint({6, 3, 0}); });
  sketch.evaluate();
  EXPECT_THAT(read<KvDbLine>(line)->endPoint(), IsAt(0, 6, 8));
  EXPECT_FALSE(isRelevant());
  edit(line)->erase();
  EXPECT_TRUE(isRelevant());
}

TEST_F(WithSolver, TheModelRunsInPlaceOfTheExtensionWhileTheProviderIsActive) {
  EXPECT_FALSE(model());
  EXPECT_TRUE(impOf(*makeObject<KvDbAssoc2dConstraintGroup>()).solverModel());
  int extensionRuns = 0;
  const ScriptedSolution solution([&] { ++extensionRuns; });
  evaluate();
  ASSERT_TRUE(model());
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(extensionRuns, 0);

  ConstraintGroupSolver::setActiveFactory(nullptr);
  group()->setStatus(kChangedDirectlyAssocStatus);
  evaluate();
  EXPECT_EQ(model()->runs, 1);
  EXPECT_EQ(extensionRuns, 1);
}

TEST_F(WithSolver, TheModelSaysWhatIsReadAndWhenTheGroupIsDone) {
  evaluate();
  model()->isDragging = true;
  edit<KvDbLine>(a)->setEndPoint({12, 0, 0});
  evaluate();
  EXPECT_THAT(node<KvConstrainedBoundedLine>(1)->endPoint(), IsAt(10, 0, 0));
  EXPECT_EQ(status(), kChangedTransitivelyAssocStatus);

  model()->isDragging = false;
  model()->wantsRead = true;
  edit<KvDbLine>(a)->setEndPoint({13, 0, 0});
  evaluate();
  EXPECT_THAT(node<KvConstrainedBoundedLine>(1)->endPoint(), IsAt(13, 0, 0));
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);

  EXPECT_FALSE(impOf(*group()).isHeldByEdit());
  model()->isHeld = true;
  EXPECT_TRUE(impOf(*group()).isHeldByEdit());
}

}  // namespace
