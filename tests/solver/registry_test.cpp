// What the solver is told of a group, and when.

#include "constraints/dimensions/dim_dependency_body.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/line.h"
#include "dependencies/value_dependency.h"
#include "entities/dimensions/linear_dimensions.h"
#include "solver/recorded_sketch.h"
#include "support/follower.h"
#include "support/variables.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Registry : RecordedSketch {
  // Each call as its slot, its geometries and its number.
  std::vector<std::string> transcript() const {
    std::vector<std::string> lines;
    for (const SolverCall& call : calls()) {
      std::string& line = lines.emplace_back(call.slot);
      for (const KvNodeId id : call.geometries) line += " " + std::to_string(id);
      if (call.number) line += " #" + std::to_string(call.number);
    }
    return lines;
  }
  Ids operandsOf(const KvGeomConstraint* constraint) const {
    const KvArray<KvNodeId> ids = registry().constraintNodeIds(*constraint);
    return {ids.begin(), ids.end()};
  }
};

TEST_F(Registry, ASystemIsSetUpWithItsGroup) {
  EXPECT_THAT(transcript(), ElementsAre("createSystem", "getCallbacks", "setCallbacks", "setOption #9", "setOption #44",
                                        "setOption #19", "setOption #23", "setOption #42", "setOption #10",
                                        "setOption #27", "setOption #20"));
  std::vector<int> installed;
  for (int i = 0; i < std::ssize(callbacks().entries); ++i) {
    if (callbacks().entries[i]) installed.push_back(i);
  }
  EXPECT_EQ(installed, std::vector({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  12, 14, 20, 22, 23, 32, 39, 42, 43,
                                    44, 45, 47, 62, 63, 64, 65, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 112}));
}

TEST_F(Registry, AnEvaluationAddsAHorizontalLineAndRemovesItAgain) {
  // The line is node 1, its ends are 2 and 4, and the datum line is 6.
  constrain(kHorizontal, {edgeOf(segment(0, 0, 10, 0))});
  clear();
  evaluate();

  std::vector<std::string> lines = transcript();
  ASSERT_GE(lines.size(), 15u);
  EXPECT_THAT(std::span(lines).first(8),
              ElementsAre("addGeometry 1", "addGeometry 6", "switchGeometryFixed 6", "addGeometry 2", "addGeometry 4",
                          testing::AnyOf("addConstraint 1 2 #6", "addConstraint 2 1 #6"),
                          testing::AnyOf("addConstraint 1 4 #6", "addConstraint 4 1 #6"), "addConstraint 1 6 #4"));
  EXPECT_THAT(std::span(lines).last(7),
              ElementsAre("removeConstraint", "removeConstraint", "removeConstraint", "removeGeometry",
                          "removeGeometry", "removeGeometry", "removeGeometry"));
  EXPECT_EQ(nodeCount(), 0);
}

TEST_F(Registry, WithoutASolverNoSlotIsCalled) {
  getDcmDimSysFunctions()->isFilled = false;
  clear();
  Sketch other;
  other.constrain(kHorizontal, {edgeOf(other.line({0, 0, 0}, {1, 0, 0}))});
  other.evaluate();
  EXPECT_EQ(other.status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(provider().preCheckConstraint(other.group().get(), kVertical, {other.node<KvConstrainedLine>(1)}), eOk);
  EXPECT_EQ(DcmSystem().solve({}, kDcmKeepListed), kDcmNoSolver);
  EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(Registry, AGroupThatGoesRemovesItsNodesBeforeItsSystem) {
  {
    SolvedSketch other;
    const KvDbObjectId id = other.add<KvDbEllipse>(KvGePoint3d(), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
    other.bind({id, kMajorAxis});
    other.model().registry().prepareForEvaluation();
    clear();
  }
  std::vector<std::string> slots = transcript();
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  EXPECT_THAT(slots, ElementsAre("removeParameter", "removeConstraint", "removeGeometry", "destroySystem"));
  EXPECT_EQ(nodeCount(), 0);
}

TEST_F(Registry, SomeConstraintsReachTheSolverThroughOtherGeometry) {
  const KvDbObjectId a = segment(0, 0, 10, 0), b = segment(0, 5, 10, 6), p = point(20, 0), q = point(25, 1);
  EXPECT_EQ(operandsOf(constrain(kEqualLength, {edgeOf(a), edgeOf(b)})),
            Ids({idOf(startOf(a)), idOf(endOf(a)), idOf(startOf(b)), idOf(endOf(b))}));

  const Ids onEnds = operandsOf(constrain(kHorizontal, {startOf(b), endOf(b)}));
  const KvNodeId datumLine = nodeIds<KvConstrainedDatumLine>().at(0);
  EXPECT_EQ(onEnds, Ids({idOf(edgeOf(b)), datumLine}));
  constrain(kHorizontal, {startOf(p), startOf(a)});
  const Ids onPoints = operandsOf(constrain(kHorizontal, {startOf(p), startOf(q)}));
  EXPECT_EQ(onPoints, Ids({nodeIds<KvConstrained2PointsConstructionLine>().at(1), datumLine}));

  KvConstrainedGeometry* middle = nullptr;
  group()->getConstrainedGeometry(midOf(a), middle, /*createMidPoint=*/true);
  EXPECT_EQ(operandsOf(node<KvGeomConstraint>(nodeIds<KvMidPointConstraint>().at(0))),
            Ids({idOf(startOf(a)), idOf(endOf(a)), middle->nodeId()}));

  const KvGeomConstraint* const fixed = constrain(kFixed, {startOf(q)});
  registry().prepareForEvaluation();
  EXPECT_FALSE(registry().nodeOf(fixed)->handle());
  EXPECT_EQ(model().system().getGeometryStatus(solverNode(startOf(q))->handle()), kDcmGeometryFixed);
}

TEST_F(Registry, ASplineIsMadeOfItsDefinePoints) {
  spline(0);
  const KvDbObjectId rational = spline(10, {1, 2, 3, 1});
  registry().prepareForEvaluation();
  const std::vector<SolverCall> added = callsOf("addSplineGeometry");
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].geometries, Ids({2, 3, 4, 5}));
  EXPECT_EQ(added[0].number, 967);
  EXPECT_THAT(added[0].values, IsEmpty());
  EXPECT_EQ(added[1].number, 3015);
  EXPECT_THAT(added[1].values, ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(solverNode(edgeOf(rational))->implicitPointNode(KvDb::kDefineImplicit, 3), solverNode(endOf(rational)));
}

TEST_F(Registry, AConstraintWithAnOperandOutsideTheSolverIsNotAdded) {
  getDcmDimSysFunctions()->addSplineGeometry = [](auto...) -> DcmGeometryHandle { return nullptr; };
  const KvGeomConstraint* const onSpline = constrain(kCoincident, {startOf(point(2, 1)), edgeOf(spline(0))});
  registry().prepareForEvaluation();
  EXPECT_FALSE(registry().nodeOf(onSpline)->handle());
  EXPECT_THAT(callsOf("addConstraint"), IsEmpty());
}

TEST_F(Registry, OnlyWhatIsConnectedToTheEditedEntitiesTakesPart) {
  const KvDbObjectId a = segment(0, 0, 10, 0), b = segment(10, 0, 10, 5), apart = segment(0, 9, 10, 9);
  constrain(kCoincident, {endOf(a), startOf(b)});
  for (const KvDbObjectId id : {a, apart}) constrain(kHorizontal, {edgeOf(id)});

  header().m_entityIds = {b};
  registry().prepareForEvaluation();
  EXPECT_TRUE(solverNode(startOf(a)));
  EXPECT_TRUE(registry().find<CSdGeometry>(nodeIds<KvConstrainedDatumLine>().at(0)));
  EXPECT_FALSE(solverNode(edgeOf(apart)));

  header().m_entityIds = {line(at(0, 0), at(1, 1))};
  registry().prepareForEvaluation();
  EXPECT_TRUE(solverNode(edgeOf(apart)));
}

TEST_F(Registry, GeometryInABlockReferenceIsLeftOut) {
  const KvDbObjectId definition = block();
  const KvDbObjectId inner = addTo<KvDbLine>(definition, at(0, 0), at(1, 1));
  const KvDbFullSubentPath nested({insert(definition), inner}, kOnlyEdge);
  const KvGeomConstraint* const parallel = constrain(kParallel, {nested, edgeOf(segment(0, 0, 5, 5))});
  registry().prepareForEvaluation();
  EXPECT_FALSE(registry().nodeOf(parallel));
  EXPECT_EQ(registry().all<CSdGeometry>().size(), 3u);
}

TEST_F(Registry, WhatIsSkippedGetsNoNodeButGeometryIsNeverSkipped) {
  const KvDbObjectId arch = spline(0);
  constrain(kG2Smooth, {endOf(arch), startOf(segment(4, 0, 5, -2))});
  const KvNodeId tangent = nodeIds<KvTangentConstraint>().at(0);
  const std::vector<KvNodeId> parameters = nodeIds<KvHelpParameter>();
  ASSERT_EQ(parameters.size(), 2u);
  registry().prepareForEvaluation({tangent, parameters[0], idOf(edgeOf(arch))});
  EXPECT_FALSE(registry().find<CSdConstraint>(tangent));
  EXPECT_FALSE(registry().find<CSdParameter>(parameters[0]));
  EXPECT_TRUE(registry().find<CSdParameter>(parameters[1]));
  EXPECT_TRUE(registry().find<CSdConstraint>(nodeIds<KvEqualCurvatureConstraint>().at(0)));
  EXPECT_TRUE(solverNode(edgeOf(arch)));
}

TEST_F(Registry, FixingSwitchesOnlyWhatIsNotSoAlready) {
  const KvDbObjectId a = segment(0, 0, 5, 0);
  registry().prepareForEvaluation();
  DcmSystem& system = model().system();
  const DcmGeometryHandle line = solverNode(edgeOf(a))->handle();
  clear();
  for (int i = 0; i < 2; ++i) system.fixGeometry(line);
  EXPECT_EQ(system.getGeometryStatus(line), kDcmGeometryFixed);
  EXPECT_EQ(callsOf("switchGeometryFixed").size(), 1u);
  for (int i = 0; i < 2; ++i) system.unfixGeometry(line);
  EXPECT_NE(system.getGeometryStatus(line), kDcmGeometryFixed);
  EXPECT_EQ(callsOf("switchGeometryFixed").size(), 2u);
}

TEST_F(Registry, EqualCurvatureWaitsWhileAConstraintIsAdded) {
  constrain(kG2Smooth, {endOf(spline(0)), startOf(spline(4))});
  const KvNodeId curvature = nodeIds<KvEqualCurvatureConstraint>().at(0);
  header().m_evaMode = kEvaAddConstraint;
  registry().prepareForEvaluation();
  EXPECT_FALSE(registry().find<CSdConstraint>(curvature));
  const int before = nodeCount();

  for (int i = 0; i < 2; ++i) registry().addDeferredG2Nodes();
  EXPECT_TRUE(registry().find<CSdConstraint>(curvature));
  EXPECT_EQ(nodeCount(), before + 3);
}

TEST_F(Registry, OnlyARunningDragKeepsItsNodes) {
  segment(0, 0, 1, 0);
  header().m_evaMode = kEvaMove;
  header().m_rebuildModel = true;
  EXPECT_TRUE(registry().prepareForEvaluation());
  header().m_firstStep = false;
  clear();
  EXPECT_FALSE(registry().releaseAfterEvaluation());
  EXPECT_FALSE(registry().prepareForEvaluation());
  EXPECT_THAT(calls(), IsEmpty());

  header().m_evaMode = kEvaCancelDrag;
  EXPECT_TRUE(registry().releaseAfterEvaluation());
  EXPECT_EQ(nodeCount(), 0);
}

TEST_F(Registry, ADimensionalConstraintDrivesNothing) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId variable = addVariable(spaceNetwork(), L"d1", L"10");
  const KvDbObjectId valueDependency = addValueDependencyOn(variable);
  const KvDbObjectId dimension = add<KvDbAlignedDimension>(at(0, 0), at(10, 0), at(0, 2));
  KvDbObjectId dimDependency, body;
  ASSERT_EQ(KvDbAssocDimDependencyBody::createAndPostToDatabase(dimension, dimDependency, body), eOk);
  ASSERT_EQ(group()->addDistanceConstraint(find(startOf(a)), find(endOf(a)), KvDistanceConstraint::kNoDirection,
                                           valueDependency, dimDependency),
            eOk);
  evaluate();
  const KvString text = read<KvDbDimension>(dimension)->dimensionText();

  clear();
  setExpression(variable, L"20");
  evaluate();
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
  KvDbEvalVariant cached;
  read<KvDbAssocValueDependency>(valueDependency)->getCachedValue(cached);
  EXPECT_EQ(cached, KvDbEvalVariant(20));
  EXPECT_THAT(read<KvDbLine>(a)->endPoint(), IsNear(at(10, 0)));
  EXPECT_THAT(read<KvDbAlignedDimension>(dimension)->xLine2Point(), IsNear(at(10, 0)));
  EXPECT_EQ(read<KvDbDimension>(dimension)->dimensionText(), text);
  for (const char* const slot : {"evaluate", "reevaluate", "solve"}) EXPECT_THAT(callsOf(slot), IsEmpty());
  EXPECT_THAT(transcript(), testing::Contains("addConstraint 2 4 #33"));
}

}  // namespace
