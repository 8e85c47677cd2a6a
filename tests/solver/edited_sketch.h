/*
 * Gives tests a hand-driven edit cycle on a recorded sketch: change entities, describe the edit in
 * the header, evaluate, then compare the result in work plane coordinates. Geometry is first built
 * and settled, so that the calls recorded later belong to the edit under test. A constraint or a
 * drag is announced through a converter left in the header, which the next evaluation finds there.
 * Points and vectors given as x and y lie in the work plane and are mapped to the world before
 * they touch an entity.
 */
#pragma once

#include "assoc/manager.h"
#include "drag/converters/static_converter.h"
#include "recorded_sketch.h"

// Plays the host's side of an edit by hand.
class EditedSketch : public RecordedSketch {
 protected:
  using RecordedSketch::RecordedSketch;

  // Whether or not an entity has changed.
  void evaluateGroup() {
    // Without this request an evaluation could pass over a group in which nothing has changed.
    KvDbAssocManager::requestToEvaluate(groupId(), kChangedDirectlyAssocStatus, false);
    evaluate();
  }

  // Evaluates what has been built, and forgets the calls that this took.
  void settle() {
    evaluateGroup();
    clear();
  }

  void addAndSolve(KvGeomConstraint::GeomConstraintType type, const KvArray<KvDbFullSubentPath>& picks) {
    KvGeomConstraint* const constraint = constrain(type, picks);
    auto* const converter = new SdEvaDataConverterStatic(kAddConstraintEditor);
    for (const KvDbFullSubentPath& pick : picks) converter->addSubentNode(pick.leafId(), pick.subentId());
    converter->attachToHeader();
    header().m_constraint = constraint;
    for (const KvDbFullSubentPath& pick : picks) header().m_subentIds.append(pick.subentId());
    evaluateGroup();
  }

  // Begins a drag that follows a converter through these records, and answers them, which the test may change for the
  // next step.
  KvArray<SdEvaOriginalData*>& drag(SdEvaMode mode, const std::vector<SdEvaOriginalData>& records) {
    auto* const converter = new SdEvaDataConverter;
    converter->setNeedDynamicEva(true);
    header().m_entityIds = {};
    for (const SdEvaOriginalData& record : records) {
      // The converter gets copies, so a test that changes the returned records leaves its own
      // vector as it was.
      converter->getEvaOriginalDatas().append(new SdEvaOriginalData(record));
      header().m_entityIds.append(record.entityId);
    }
    header().m_converter = converter;
    header().m_evaMode = mode;
    return converter->getEvaOriginalDatas();
  }

  KvGeMatrix3d shift(double x, double y) const { return KvGeMatrix3d::translation(along(x, y)); }
  KvGeMatrix3d turn(double angle) const { return KvGeMatrix3d::rotation(angle, normal(), at(0, 0)); }
  static void transform(KvDbObjectId id, const KvGeMatrix3d& matrix) { edit<KvDbEntity>(id)->transformBy(matrix); }

  testing::Matcher<KvGePoint3d> isAt(double x, double y) const {
    // The wanted point is captured by value, because the matcher outlives this call.
    const auto distanceOf = [wanted = at(x, y)](const KvGePoint3d& point) { return point.distanceTo(wanted); };
    return testing::ResultOf(distanceOf, testing::Lt(1e-6));
  }
  testing::AssertionResult runs(const KvDbEntity& entity, double x1, double y1, double x2, double y2) const {
    const KvGePoint3d start = model().planeMatrix() * KvDbCurve::cast(&entity)->getStartPoint().value();
    const KvGePoint3d end = model().planeMatrix() * KvDbCurve::cast(&entity)->getEndPoint().value();
    // Start is compared with start and end with end, so the same segment drawn the other way round
    // fails.
    if (start.distanceTo({x1, y1, 0}) + end.distanceTo({x2, y2, 0}) < 1e-6) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(start) << " to " << testing::PrintToString(end);
  }
  testing::AssertionResult runs(KvDbObjectId id, double x1, double y1, double x2, double y2) const {
    return runs(*read<KvDbEntity>(id), x1, y1, x2, y2);
  }

  // (0, 0) to (10, 0), horizontal, and on to (10, 5), vertical.
  std::pair<KvDbObjectId, KvDbObjectId> corner() {
    const KvDbObjectId a = segment(0, 0, 10, 0);
    const KvDbObjectId b = segment(10, 0, 10, 5);
    constrain(kHorizontal, {edgeOf(a)});
    constrain(kVertical, {edgeOf(b)});
    constrain(kCoincident, {endOf(a), startOf(b)});
    settle();
    return {a, b};
  }
};
