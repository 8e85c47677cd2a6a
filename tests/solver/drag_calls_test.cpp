// What the drags and edits hand to the solver beside their entries, read from its calls, and what a drag that the
// solver does not follow deletes. The sketch lies on a tilted plane; coordinates are in its plane.

#include "constraints/model/geometric_constraints.h"
#include "drag/converters/scale_converter.h"
#include "edited_sketch.h"

namespace {

// A drag of A, in every step of which the solver asks for its evaluation to be completed, unless a test says otherwise.
class DragCalls : public EditedSketch {
 protected:
  DragCalls() {
    s_asksToComplete = 1;
    s_evaluate = getDcmDimSysFunctions()->evaluate;
    getDcmDimSysFunctions()->evaluate = [](DcmSolverHandle solver, int count, const DcmGeometryHandle* geometries,
                                           const DcmTransform* const* transforms, const double* values,
                                           const int* kinds, int* needsCompletion, int dragOption, int solveOption) {
      s_evaluate(solver, count, geometries, transforms, values, kinds, needsCompletion, dragOption, solveOption);
      *needsCompletion = s_asksToComplete;
    };
  }

  // A dynamic drag takes A's record, and a transform drag the header's transform.
  void firstStep(SdEvaMode mode, KvDbObjectId id) {
    auto* const converter = new SdEvaDataConverter;
    converter->setNeedDynamicEva(true);
    converter->getEvaOriginalDatas().append(
        new SdEvaOriginalData{.entityId = id, .nodes = {{SdNode::kWhole, kDragByTransform, shift(0, 1)}}});
    header().m_converter = converter;
    header().m_evaMode = mode;
    header().m_entityIds = {id};
    header().m_editTransform = shift(0, 1);
    header().m_rebuildModel = true;
    clear();
    evaluateGroup();
  }
  void cancel() {
    header().m_evaMode = kEvaCancelDrag;
    evaluateGroup();
  }

  // The evaluations, and the completions with the number that each was given.
  std::vector<std::string> passes() const {
    std::vector<std::string> passes;
    for (const SolverCall& call : calls()) {
      if (call.slot == "evaluate") passes.push_back(call.slot);
      if (call.slot == "completeEvaluation") passes.push_back("complete " + std::to_string(call.number));
    }
    return passes;
  }

  static inline decltype(DcmFun::evaluate) s_evaluate = nullptr;
  static inline DcmGeometryStatus s_status = kDcmGeometrySolved;
  static inline int s_asksToComplete = 1;
};

// A drag that follows the header's transform completes a step by 0, one that follows records by 1, and each completes
// by 1 once it has given up unsolved entries. Only that last completion is made when the solver does not ask for one.
// A step has two passes at most.
TEST_F(DragCalls, EachDragCompletesItsEvaluationsByItsOwnRule) {
  const KvDbObjectId a = corner().first;
  getDcmDimSysFunctions()->getGeometryStatus = [](auto, auto) { return s_status; };
  using Passes = std::vector<std::string>;
  const struct {
    SdEvaMode mode;
    DcmGeometryStatus status;
    int asksToComplete;
    Passes passes;
  } cases[] = {
      {kEvaMove, kDcmGeometrySolved, 1, {"evaluate", "complete 0"}},
      {kEvaGripEdit, kDcmGeometrySolved, 1, {"evaluate", "complete 1"}},
      {kEvaMove,
       kDcmGeometryUnsolved,
       1,
       {"evaluate", "complete 0", "complete 1", "evaluate", "complete 0", "complete 1"}},
      {kEvaScale,
       kDcmGeometryUnsolved,
       1,
       {"evaluate", "complete 1", "complete 1", "evaluate", "complete 1", "complete 1"}},
      {kEvaMove, kDcmGeometrySolved, 0, {"evaluate"}},
      {kEvaGripEdit, kDcmGeometryUnsolved, 0, {"evaluate", "complete 1", "evaluate", "complete 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "edit code " << c.mode << ", status " << c.status << ", asked "
                                    << c.asksToComplete);
    s_status = c.status;
    s_asksToComplete = c.asksToComplete;
    firstStep(c.mode, a);
    EXPECT_EQ(passes(), c.passes);
    s_status = kDcmGeometrySolved;
    cancel();
  }
}

// A and B are parallel, perpendicular or collinear; A is dragged. Where the edit may turn the segments, the solver is
// asked to keep the entries in their order; a move, a scale, and rays ask nothing of the kind. A collinear line asks it
// of every drag that follows the converter, a ray too, but not of one that follows the edit transform. Each drag asks
// afresh: a move after one that kept the order does not keep it.
TEST_F(DragCalls, LinesTiedByTheirDirectionAreKeptInOrderWhenTheyMayTurn) {
  const struct {
    KvGeomConstraint::GeomConstraintType type;
    bool isRay;
    SdEvaMode mode;
    DcmSolveOption option;
  } cases[] = {
      {kParallel, false, kEvaMove, kDcmMoveListed},
      {kParallel, false, kEvaTransform, kDcmMoveListed},
      {kParallel, false, kEvaScale, kDcmMoveListed},
      {kParallel, false, kEvaRotate, kDcmKeepListedInOrder},
      {kParallel, false, kEvaGripEdit, kDcmKeepListedInOrder},
      {kParallel, false, kEvaStretch, kDcmKeepListedInOrder},
      {kPerpendicular, false, kEvaRotate, kDcmKeepListedInOrder},
      {kParallel, true, kEvaGripEdit, kDcmMoveListed},
      {kColinear, false, kEvaScale, kDcmKeepListedInOrder},
      {kColinear, false, kEvaMove, kDcmMoveListed},
      {kColinear, true, kEvaGripEdit, kDcmKeepListedInOrder},
      {kColinear, false, kEvaRotate, kDcmMoveListed},
  };
  double y = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << (c.isRay ? ", rays" : ", segments") << ", edit code "
                                    << c.mode);
    const auto draw = [&](double angle) {
      const KvGeVector3d direction = along(std::cos(angle), std::sin(angle));
      const KvDbObjectId id = c.isRay ? add<KvDbRay>(at(0, y), direction) : line(at(0, y), at(0, y) + direction * 5);
      bind(edgeOf(id));
      return id;
    };
    const KvDbObjectId a = draw(0);
    const KvDbObjectId b = draw(c.type == kPerpendicular ? 1.5 : 0.2);
    constrain(c.type, {edgeOf(a), edgeOf(b)});
    settle();
    firstStep(c.mode, a);
    EXPECT_EQ(callsOf("evaluate").at(0).number, c.option);
    cancel();
    y += 10;
  }
}

class SeparateAlignment : public EditedSketch {};

// Line A and point P are aligned, each without the other, so each is put in place by itself first; then the group is
// solved about them as they stand, whole: the line, and not only its ends. Point Q, which is not aligned, is tied to
// the end of A and goes with it.
TEST_F(SeparateAlignment, AlignedPiecesStayWholeWhileWhatIsTiedToThemFollows) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId p = point(0, 5);
  const KvDbObjectId q = point(10, 0);
  constrain(kCoincident, {endOf(a), startOf(q)});
  settle();
  auto* const converter = new SdEvaDataConverterAlign;
  converter->setKvDbObjectIds({a, p});
  converter->setMatrix3d(turn(KvGe::kHalfPi));
  converter->setEvaOriDatas();
  for (const KvDbObjectId id : {a, p}) header().m_objectMap[id] = cloneOf(*read<KvDbEntity>(id));
  header().m_converter = converter;
  header().m_evaMode = kEvaAlign;
  evaluateGroup();
  const std::vector<SolverCall> solves = callsOf("solve");
  ASSERT_EQ(solves.size(), 2u);
  for (const SolverCall& solve : solves) EXPECT_EQ(solve.geometries, (Ids{idOf(edgeOf(a)), idOf(startOf(p))}));
  EXPECT_TRUE(runs(a, 0, 0, 0, 10));
  EXPECT_THAT(read<KvDbPoint>(p)->position(), isAt(-5, 0));
  EXPECT_THAT(read<KvDbPoint>(q)->position(), isAt(0, 10));
}

// A drag that the solver does not follow: the host turns the lines as they are, and names some of them as edited.
class FreeTurn : public EditedSketch {};

// Lines A and B start at point P, about which both turn a quarter, but only A is edited; each is parallel to a line of
// its own. Line C is edited too, and turns about its start, where an arch ends, whose ties to C the group implied. Of
// the constraints that the turn breaks, only those that the user made on what was edited are deleted.
TEST_F(FreeTurn, DeletesOnlyTheUsersConstraintsThatItBreaksOnWhatItEdits) {
  const KvDbObjectId p = point(0, 0);
  const KvDbObjectId a = segment(0, 0, 4, 0);
  const KvDbObjectId b = segment(0, 0, 0, -4);
  const KvDbObjectId c = segment(20, 0, 24, 0);
  constrain(kCoincident, {startOf(p), startOf(a)});
  constrain(kCoincident, {startOf(p), startOf(b)});
  KvGeomConstraint* const smooth = constrain(kG2Smooth, {endOf(spline(16)), startOf(c)});
  KvArray<KvGeomConstraint*> members;
  ASSERT_EQ(KvCompositeConstraint::cast(smooth)->getOwnedConstraints(members), eOk);
  for (KvGeomConstraint* const member : members) member->setIsImplied(true);
  const struct {
    const char* name;
    KvNodeId constraint;
    bool isKept;
  } cases[] = {
      {"made by the user", constrain(kParallel, {edgeOf(a), edgeOf(segment(0, 5, 4, 5))})->nodeId(), false},
      {"on what was not edited", constrain(kParallel, {edgeOf(b), edgeOf(segment(5, -4, 5, 0))})->nodeId(), true},
      {"implied", smooth->nodeId(), true},
  };
  settle();

  header().m_editStep = kFreeRotation;
  header().m_evaMode = kEvaRotate;
  header().m_entityIds = {a, c};
  header().m_rebuildModel = true;
  evaluateGroup();
  for (const KvDbObjectId id : {a, b, c}) {
    transform(id, KvGeMatrix3d::rotation(KvGe::kHalfPi, normal(), read<KvDbLine>(id)->startPoint()));
  }
  header().m_rebuildModel = false;
  evaluateGroup();

  EXPECT_TRUE(runs(a, 0, 0, 0, 4));
  EXPECT_TRUE(runs(b, 0, 0, 4, 0));
  EXPECT_TRUE(runs(c, 20, 0, 20, 4));
  for (const auto& [name, constraint, isKept] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(node(constraint) != nullptr, isKept);
  }
}

}  // namespace
