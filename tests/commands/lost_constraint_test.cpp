// A new constraint picked on geometry that no longer resolves: the command follows the edit that lost it before it adds
// the constraint, the group is left whole, and nothing reads the constraint after its end.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assoc/manager.h"
#include "commands/new_constraint.h"
#include "constraints/group/group_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/help_parameter.h"
#include "constraints/model/node_impl.h"
#include "database/host_services.h"
#include "dependencies/geom_dependency.h"
#include "drag/converters/static_converter.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "solver/constraint_header.h"
#include "support/geometry_matchers.h"
#include "support/solving.h"

namespace {

using Type = KvGeomConstraint;

std::string contentsOf(const char* name) {
  std::ifstream in(std::filesystem::path(KV_COMMAND_INPUTS) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

using Group = KvDbAssoc2dConstraintGroup;

void expectEditEnded(KvDbObjectId groupId) {
  const AssocConstraintHeader& header = *provider().getAssocConstraintHeader(groupId);
  EXPECT_EQ(header.m_evaMode, kEvaStatic);
  EXPECT_EQ(header.m_constraint, nullptr);
  EXPECT_EQ(header.m_converter, nullptr);
}

template <class Node = KvConstraintGroupNode>
std::vector<KvNodeId> nodeIdsOf(KvDbObjectId groupId) {
  std::vector<KvNodeId> ids;
  for (const Node* const node : impOf(*read<Group>(groupId)).nodeMap().all<Node>()) ids.push_back(node->nodeId());
  return ids;
}

// Every link of every node leads to a node of the group, and a constraint and its geometry link each other.
void expectWhole(KvDbObjectId groupId) {
  const auto group = read<Group>(groupId);
  for (const KvConstraintGroupNode* const node : impOf(*group).nodeMap().all()) {
    for (const KvNodeId linked : impOf(node)->connectedNodeIds()) {
      const KvConstraintGroupNode* const other = group->getGroupNodePtr(linked);
      ASSERT_NE(other, nullptr) << node->nodeId() << " links " << linked;
      if (KvHelpParameter::cast(node) || KvHelpParameter::cast(other)) continue;
      EXPECT_THAT(impOf(other)->connectedNodeIds(), testing::Contains(node->nodeId()))
          << linked << " does not link " << node->nodeId();
    }
  }
}

class LostConstraint : public testing::Test {
 protected:
  ActiveSolver solver;
};

// Saved with the solver active, just before a colinear constraint between two segments of a polyline: the second pick
// would find the geometry of a segment that the polyline has lost, had the group not followed the loss first.
TEST_F(LostConstraint, FromAFile) {
  const Drawing drawing = Drawing::loadedFrom(contentsOf("constraint_freed_while_added.dwg"), KvDb::kDwgFile);
  kvdbHostApplicationServices()->setWorkingDatabase(&drawing.database());
  const KvDbObjectId groupId = drawing.database().idOfHandle(KvDbHandle(0xF));
  const KvDbObjectId polyline = drawing.database().idOfHandle(KvDbHandle(0xA8));
  KvGePoint3d vertex0;
  KvGePoint3d vertex1;
  read<KvDbPolyline>(polyline)->getPointAt(0, vertex0);
  read<KvDbPolyline>(polyline)->getPointAt(1, vertex1);

  EXPECT_EQ(commands::addConstraint(groupId, Type::kColinear,
                                    {{edgeOf(polyline, 2), vertex1}, {edgeOf(polyline, 1), vertex0}}),
            Kvsys::eOk);
  expectEditEnded(groupId);
  EXPECT_EQ(nodeIdsOf<KvColinearConstraint>(groupId).size(), 1u);
  expectWhole(groupId);
  // The two segments, as the polyline now runs, lie on one line.
  KvGePoint3d vertex2;
  read<KvDbPolyline>(polyline)->getPointAt(0, vertex0);
  read<KvDbPolyline>(polyline)->getPointAt(1, vertex1);
  read<KvDbPolyline>(polyline)->getPointAt(2, vertex2);
  EXPECT_TRUE((vertex1 - vertex0).isParallelTo(vertex2 - vertex1, KvGeTol(1e-6, 1e-6)));
  const Drawing loaded = drawing.savedAndLoaded(dwgFormat());
  EXPECT_EQ(nodeIdsOf(loaded.counterpartOf(groupId)), nodeIdsOf(groupId));
}

// The first vertex of a polyline goes: its first segment is now the one that was its second, but the geometry bound to
// the first one would still be found by its number until the group is evaluated.
TEST_F(LostConstraint, OnASegmentThatItsPolylineLost) {
  SolvedSketch sketch;
  const KvDbObjectId polyline =
      sketch.add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}});
  const KvDbObjectId line = sketch.line({0, -5, 0}, {10, -3, 0});
  sketch.constrain(Type::kParallel, {edgeOf(polyline, 1), edgeOf(polyline, 3)});
  sketch.constrain(Type::kFixed, {edgeOf(polyline, 2)});
  sketch.evaluate();
  edit<KvDbPolyline>(polyline)->removeVertexAt(0);

  // The removal is followed before the constraint is added: the segment picked is the one that the fixed constraint
  // holds; the line turns, the segment stays.
  EXPECT_EQ(commands::addConstraint(sketch.groupId(), Type::kParallel,
                                    {{edgeOf(line), {0, -5, 0}}, {edgeOf(polyline, 1), {10, 0, 0}}}),
            Kvsys::eOk);
  expectEditEnded(sketch.groupId());
  expectWhole(sketch.groupId());
  EXPECT_EQ(sketch.status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(sketch.nodeIds<KvParallelConstraint>().size(), 1u);
  KvGeLineSeg3d segment;
  ASSERT_EQ(read<KvDbPolyline>(polyline)->getLineSegAt(0, segment), Kvsys::eOk);
  EXPECT_THAT(segment.startPoint(), IsAt(10, 0, 0));
  EXPECT_THAT(segment.endPoint(), IsAt(10, 10, 0));
  const auto picked = read<KvDbLine>(line);
  EXPECT_TRUE((picked->endPoint() - picked->startPoint()).isParallelTo(KvGeVector3d::kYAxis, KvGeTol(1e-9, 1e-9)));
}

// The group's only line is erased: following that first leaves the group with nothing to hold, and it goes.
TEST_F(LostConstraint, OnAGroupThatThePendingEditEmpties) {
  SolvedSketch sketch;
  const KvDbObjectId a = sketch.line({0, 0, 0}, {10, 0, 0});
  const KvDbObjectId b = sketch.line({0, 5, 0}, {10, 8, 0});
  sketch.constrain(Type::kHorizontal, {edgeOf(a)});
  sketch.evaluate();
  edit<KvDbLine>(a)->erase();

  EXPECT_EQ(commands::addConstraint(sketch.groupId(), Type::kHorizontal, {{edgeOf(b), {0, 5, 0}}}), Kvsys::eWasErased);
  EXPECT_FALSE(open<Group>(sketch.groupId()));
  EXPECT_THAT(read<KvDbLine>(b)->endPoint(), IsAt(10, 8, 0));
}

// A caller that adds a constraint and hands it to the solver through the header without following the pending edit
// first: the evaluation that solves it takes it away, as it stands on a segment that the polyline has lost, and nothing
// reads it after its end.
TEST_F(LostConstraint, HeldByTheHeaderWhileItsEvaluationTakesItAway) {
  SolvedSketch sketch;
  const KvDbObjectId polyline =
      sketch.add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}});
  const KvDbObjectId line = sketch.line({0, -5, 0}, {10, -3, 0});
  sketch.constrain(Type::kParallel, {edgeOf(polyline, 1), edgeOf(polyline, 3)});
  sketch.constrain(Type::kFixed, {edgeOf(polyline, 2)});
  sketch.evaluate();
  edit<KvDbPolyline>(polyline)->removeVertexAt(0);

  const std::vector<commands::Pick> picks{{edgeOf(line), {0, -5, 0}}, {edgeOf(polyline, 1), {10, 0, 0}}};
  KvNodeId constraintId = kNoNodeId;
  {
    const auto group = open<Group>(sketch.groupId(), kForWrite);
    KvArray<KvDbFullSubentPath> paths;
    for (const commands::Pick& pick : picks) {
      KvConstrainedGeometry* geometry = nullptr;
      if (group->getConstrainedGeometry(pick.path, geometry) != Kvsys::eOk) {
        ASSERT_EQ(group->addConstrainedGeometry(pick.path, geometry), Kvsys::eOk);
      }
      paths.append(pick.path);
    }
    KvGeomConstraint* constraint = nullptr;
    ASSERT_EQ(group->addGeometricalConstraint(Type::kParallel, paths, &constraint), Kvsys::eOk);
    constraintId = constraint->nodeId();
    auto* const converter =
        static_cast<SdEvaDataConverterStatic*>(SdEvaDataConverterFactory::createInstance(kAddConstraintEditor));
    for (const commands::Pick& pick : picks) converter->addSubentNode(pick.path.leafId(), pick.path.subentId());
    converter->attachToHeader();
    AssocConstraintHeader& header = *provider().getAssocConstraintHeader(&*group);
    ASSERT_EQ(header.m_converter, converter);
    header.m_constraint = constraint;
    header.m_entityIds.clear();
    for (const commands::Pick& pick : picks) {
      header.m_entityIds.append(pick.path.leafId());
      header.m_subentIds.append(pick.path.subentId());
      header.m_points.append(pick.point);
    }
  }
  KvDbAssocManager::requestToEvaluate(sketch.groupId(), kChangedDirectlyAssocStatus, /*ownedActionsAlso=*/false);
  KvDbAssocManager::evaluateTopLevelNetwork(&sketch.database());

  expectEditEnded(sketch.groupId());
  EXPECT_EQ(read<Group>(sketch.groupId())->getGroupNodePtr(constraintId), nullptr);
  EXPECT_THAT(sketch.nodeIds<KvParallelConstraint>(), testing::IsEmpty());
  expectWhole(sketch.groupId());
  EXPECT_EQ(sketch.status(), kIsUpToDateAssocStatus);
  // The line keeps its place: the parallel that would have turned it is gone.
  EXPECT_THAT(read<KvDbLine>(line)->endPoint(), IsAt(10, -3, 0));
}

}  // namespace
