/*
 * Exercises constraints, help parameters and their graph on nodes that are added and joined by
 * hand, so that states can be made which drawing and solving would not readily give. Nodes refer
 * to each other by id and find each other through their owning group; the tests therefore lose
 * nodes, take the group away or repeat ids, and check what the queries return and what they do to
 * their outputs. The last two tests need no graph: they check the default order of constraint
 * types and the lookup of an action extension by class.
 */
#include "base/scope_guard.h"
#include "constraints/model/action_pe.h"
#include "constraints/model/auto_constrain_callback.h"
#include "constraints/model/dimensional_constraints_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/line_impl.h"
#include "constraints/model/geometry/point_impl.h"
#include "constraints/model/graph.h"
#include "constraints/model/help_parameter_impl.h"
#include "database/audit_info.h"
#include "entities/line.h"
#include "filing/dwg_filer.h"
#include "filing/dxf_filer.h"
#include "model/hand_made_graph.h"
#include "support/printers.h"

namespace {

using namespace Kvsys;
using testing::ElementsAre;
using testing::IsEmpty;

using Constraint = HandMadeGraph;

TEST_F(Constraint, FindsItsNeighboursByKindInTheOrderOfConnection) {
  auto& line = addNode<KvConstrainedLine>();
  auto& point = addNode<KvConstrainedPoint>();
  auto& lost = addNode<KvConstrainedPoint>();
  auto& parameter = addNode<KvHelpParameter>();
  auto& constraint = addNode<KvPointCurveConstraint>();
  // The kinds are mixed on purpose: each query has to pick out its own kind and still keep the
  // order of connection.
  connect(constraint, {&point, &parameter, &lost, &line});
  connect(parameter, {&line});
  // The id of the lost node stays among the connections, so the queries must skip an id that leads
  // to no node.
  loseNode(lost);

  // The null entry shows that results are appended and that the caller's list is not cleared.
  KvArray<KvConstrainedGeometry*> geometries = {nullptr};
  EXPECT_EQ(constraint.getConnectedGeometries(geometries), eOk);
  EXPECT_THAT(geometries, ElementsAre(nullptr, &point, &line));
  KvArray<KvHelpParameter*> parameters;
  EXPECT_EQ(constraint.getConnectedHelpParameters(parameters), eOk);
  EXPECT_THAT(parameters, ElementsAre(&parameter));

  // A separate object with the same node id finds the parameter, so the match is made by id and
  // not by address.
  KvConstrainedLine sameId;
  impOf(sameId)->setNodeId(line.nodeId());
  EXPECT_EQ(constraint.getConnectedHelpParameterFor(&sameId), &parameter);
  // The point is connected to the constraint, but no help parameter is connected to the point.
  EXPECT_EQ(constraint.getConnectedHelpParameterFor(&point), nullptr);

  KvConstrainedGeometry* itsGeometry = nullptr;
  KvGeomConstraint* itsConstraint = nullptr;
  EXPECT_EQ(parameter.getConnectedGeometry(itsGeometry), eOk);
  EXPECT_EQ(parameter.getConnectedConstraint(itsConstraint), eOk);
  EXPECT_EQ(itsGeometry, &line);
  EXPECT_EQ(itsConstraint, &constraint);
  loseNode(line);
  // With its only geometry lost, the query fails and also sets the output to null, so the earlier
  // pointer to the line does not linger.
  EXPECT_EQ(parameter.getConnectedGeometry(itsGeometry), eInvalidInput);
  EXPECT_EQ(itsGeometry, nullptr);
}

TEST_F(Constraint, CompositeOwnsItsPartsOnBothSides) {
  auto& tangent = addNode<KvTangentConstraint>();
  auto& coincidence = addNode<KvPointCoincidenceConstraint>();
  auto& lost = addNode<KvEqualCurvatureConstraint>();
  auto& smooth = addNode<KvG2SmoothConstraint>();
  // A new constraint counts as internal while it is implied, even though nothing owns it yet.
  EXPECT_TRUE(tangent.isInternal());
  tangent.setIsImplied(false);
  EXPECT_FALSE(tangent.isInternal());
  EXPECT_EQ(tangent.getOwningCompositeConstraint(), nullptr);

  // One call on the composite records both sides: the part can afterwards name its owner without
  // being told separately.
  impOf(smooth)->addOwnedConstraint(coincidence);
  impOf(smooth)->addOwnedConstraint(lost);
  impOf(smooth)->addOwnedConstraint(tangent);
  loseNode(lost);
  KvArray<KvGeomConstraint*> owned;
  EXPECT_EQ(smooth.getOwnedConstraints(owned), eOk);
  EXPECT_THAT(owned, ElementsAre(&coincidence, &tangent));
  // Being owned is enough to be internal, as the implied flag was switched off above.
  EXPECT_TRUE(tangent.isInternal());
  EXPECT_EQ(tangent.getOwningCompositeConstraint(), &smooth);

  // Clearing the owner's id on the part's side alone ends its being internal.
  impOf(tangent)->setOwningCompositeId(kNoNodeId);
  EXPECT_FALSE(tangent.isInternal());
}

TEST_F(Constraint, QueriesFailWithoutAGroupAndLeaveTheirOutputs) {
  auto& smooth = addNode<KvG2SmoothConstraint>();
  auto& tangent = addNode<KvTangentConstraint>();
  auto& parameter = addNode<KvHelpParameter>();
  connect(tangent, {&addNode<KvConstrainedLine>(), &parameter});
  impOf(smooth)->addOwnedConstraint(tangent);
  // The connections are made first, as they need a living group. The nodes themselves are still
  // used after the group is erased.
  edit(groupId)->erase();

  // Three ways to have no group: an erased one, a null id, and the id of an object that is not a
  // group.
  for (const KvDbObjectId noGroup : {groupId, kNullId, modelSpace()}) {
    impOf(smooth)->setOwningConstraintGroupId(noGroup);
    impOf(tangent)->setOwningConstraintGroupId(noGroup);
    impOf(parameter)->setOwningConstraintGroupId(noGroup);
    KvArray<KvConstrainedGeometry*> geometries;
    KvArray<KvHelpParameter*> parameters;
    KvArray<KvGeomConstraint*> owned;
    KvGeomConstraint* untouched = &smooth;
    EXPECT_EQ(tangent.getConnectedGeometries(geometries), eNotInDatabase);
    EXPECT_EQ(tangent.getConnectedHelpParameters(parameters), eNotInDatabase);
    EXPECT_EQ(smooth.getOwnedConstraints(owned), eNotInDatabase);
    // Unlike the query for a lost neighbour, which nulls its output, this one fails before it
    // touches the pointer.
    EXPECT_EQ(parameter.getConnectedConstraint(untouched), eInvalidInput);
    EXPECT_EQ(untouched, &smooth);
    // The tangent still has its composite's id, but without a group there is nowhere to look it
    // up.
    EXPECT_EQ(tangent.getOwningCompositeConstraint(), nullptr);
  }
}

TEST_F(Constraint, NamesItsGroupOnlyToAnEmptyList) {
  const KvGeomConstraintImpl& constraint = *impOf(addNode<KvFixedConstraint>());
  KvArray<KvDbObjectId> empty, filled = {modelSpace()};
  constraint.collectOwningGroupId(empty);
  // A list that already has an entry is left alone, even though the entry is not this constraint's
  // group.
  constraint.collectOwningGroupId(filled);
  EXPECT_THAT(empty, ElementsAre(groupId));
  EXPECT_THAT(filled, ElementsAre(modelSpace()));
}

TEST_F(Constraint, WithoutAnImplementationAnswersNothing) {
  // Made from the general composite class, this object has no implementation behind it, so every
  // call has to cope with its absence.
  const auto composite = createCounted<KvCompositeConstraint>(KvCompositeConstraint::desc());
  KvArray<KvGeomConstraint*> owned;
  KvDbDwgFiler dwg(KvDb::kCopyFiler);
  KvDbDxfFiler dxf(KvDb::kCopyFiler);
  // The setter has nowhere to store the flag and must simply do nothing; isImplied() below still
  // gives false.
  composite->setIsImplied(true);
  EXPECT_EQ(composite->nodeId(), kNoNodeId);
  EXPECT_EQ(composite->owningConstraintGroupId(), kNullId);
  EXPECT_FALSE(composite->isImplied());
  EXPECT_EQ(composite->getOwningCompositeConstraint(), nullptr);
  for (const ErrorStatus status :
       {composite->getOwnedConstraints(owned), composite->deactivate(), composite->dwgOutFields(dwg),
        composite->dwgInFields(dwg), composite->dxfOutFields(dxf), composite->dxfInFields(dxf),
        KvGraph().dwgOutFields(dwg)}) {
    EXPECT_EQ(status, eNotApplicable);
  }

  // Passing false leaves the first two without an implementation, while the help parameter and the
  // three-point angle create one regardless. The pointers are only compared with null, since each
  // object dies at the end of its statement.
  EXPECT_EQ(impOf(KvHorizontalConstraint(false)), nullptr);
  EXPECT_EQ(impOf(KvDistanceConstraint(false)), nullptr);
  EXPECT_NE(impOf(KvHelpParameter(false)), nullptr);
  EXPECT_NE(impOf(Kv3PointAngleConstraint(false)), nullptr);
  EXPECT_EQ(kvrxCreateObject(L"AcEqualHelpParameterConstraint"), nullptr);
}

TEST_F(Constraint, AuditKeepsTheFirstOfEachConnection) {
  auto& node = addNode<KvFixedConstraint>();
  KvGeomConstraintImpl& imp = *impOf(node);
  // Both 5 and 7 occur twice, yet the audit counts one error for the node, not one for each
  // repeated id.
  for (const KvNodeId id : {5, 7, 5, 9, 7}) imp.addConnectedNodeId(id);

  KvDbAuditInfo report, fix(KvDbAuditInfo::kFixErrors);
  imp.audit(node, report);
  EXPECT_EQ(std::pair(report.numErrors(), report.numFixes()), std::pair(1, 0));
  EXPECT_EQ(imp.numConnectedNodeIds(), 5);
  imp.audit(node, fix);
  // The second pass finds nothing more to fix, so the counts stay at one.
  imp.audit(node, fix);
  EXPECT_EQ(std::pair(fix.numErrors(), fix.numFixes()), std::pair(1, 1));
  EXPECT_THAT(imp.connectedNodeIds(), ElementsAre(5, 7, 9));
}

TEST_F(Constraint, ConnectionsAreRemovedOneAtATime) {
  KvGeomConstraintImpl& imp = *impOf(addNode<KvFixedConstraint>());
  for (const KvNodeId id : {5, 7, 5}) imp.addConnectedNodeId(id);
  bool isEmpty = true;
  // Removing an id that is not there fails and leaves isEmpty as it was: it still says true
  // although three connections remain.
  EXPECT_EQ(imp.removeConnectedNodeId(6, isEmpty), eOperationFailed);
  EXPECT_TRUE(isEmpty);
  EXPECT_EQ(imp.removeConnectedNodeId(5, isEmpty), eOk);
  EXPECT_FALSE(isEmpty);
  // Only the first 5 is gone; the repeated one keeps its place after 7.
  EXPECT_THAT(imp.connectedNodeIds(), ElementsAre(7, 5));
  imp.removeConnectedNodeId(5, isEmpty);
  imp.removeConnectedNodeId(7, isEmpty);
  EXPECT_TRUE(isEmpty);
}

TEST(AutoConstrainCallback, PrefersTheFirstNineTypesInOrder) {
  // The entry set beforehand shows that the list is replaced and not added to: exactly nine types
  // come out.
  KvArray<KvGeomConstraint::GeomConstraintType> types = {KvGeomConstraint::kFixed};
  KvAutoConstrainEvaluationCallback().getAutoConstrainPriority(types);
  EXPECT_THAT(types, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
}

TEST(ActionExtension, IsTakenFromTheVeryClassAndMustBeOfItsKind) {
  struct Extension : AssocActionPE {
    void evaluateAction(KvDbObject*) override {}
    void updateActionStatus(KvDbObject*) override {}
  } extension;
  Drawing drawing;
  const auto line = read(drawing.line({}, {1, 0, 0}));
  // Extensions are registered on the classes, which outlive this test. Declared after the
  // extension, the guard runs before it is destroyed, and also when the test ends early.
  const KvScopeExit detach([] {
    KvDbCurve::desc()->delX(AssocActionPE::desc());
    KvDbLine::desc()->delX(AssocActionPE::desc());
  });

  KvDbCurve::desc()->addX(AssocActionPE::desc(), &extension);
  // The extension of a base class is not inherited in this lookup: a line finds only what was
  // added to its own class.
  EXPECT_FALSE(AssocActionPE::of(*line));
  KvDbLine::desc()->addX(AssocActionPE::desc(), &extension);
  EXPECT_EQ(AssocActionPE::of(*line).get(), &extension);
  KvGraph other;
  // A graph takes the extension's place here, so the lookup finds an object of the wrong class and
  // has to throw rather than hand it out.
  KvDbLine::desc()->addX(AssocActionPE::desc(), &other);
  EXPECT_THROW(AssocActionPE::of(*line), KvError_NotThatKindOfClass);
}

}  // namespace
