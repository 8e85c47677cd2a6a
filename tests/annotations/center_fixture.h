/*
 * Builds center marks and center lines in a test drawing and reaches their parts. Center holds
 * just the body's id and looks up the rest anew at each call: from the body to the action that
 * owns it, to the block reference which that action writes, to the block and its lines.
 * CenterDrawing creates the annotations, checks that the ids handed back agree with that path, and
 * evaluates them before a test measures anything.
 */
#pragma once

#include "annotations/center/line_body.h"
#include "annotations/center/mark_body.h"
#include "assoc/action.h"
#include "database/block_table.h"
#include "database/cloning/deep_clone.h"
#include "database/eval_variant.h"
#include "entities/block_reference.h"
#include "entities/circle.h"
#include "entities/line.h"
#include "support/drawing.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

inline KvDbFullSubentPath whole(KvDbObjectId entityId) { return {entityId, kNullSubentId}; }

// A center mark or a center line, known by its body.
template <class Body>
struct Center {
  KvDbObjectId bodyId;

  KvDbObjectPtr<Body> body() const { return edit<Body>(bodyId); }
  KvDbObjectPtr<KvDbAssocAction> action() const { return edit<KvDbAssocAction>(read(bodyId)->ownerId()); }
  // The edges are read and the reference is written, so asking for written objects alone leaves
  // the reference.
  KvDbObjectId referenceId() const {
    KvDbObjectIdArray written;
    action()->getDependentObjects(/*readWanted=*/false, /*writeWanted=*/true, written);
    return written.first();
  }
  KvDbObjectPtr<KvDbBlockReference> reference() const { return read<KvDbBlockReference>(referenceId()); }
  KvDbObjectId blockId() const { return reference()->blockTableRecord(); }
  KvDbObjectIdArray lineIds() const { return read<KvDbBlockTableRecord>(blockId())->entityIds(); }
  // The index is the place in the block: a mark has its cross hair at 0 and 1, then the left,
  // right, bottom and top extension lines at 2 to 5; a center line has 0 alone.
  KvDbObjectPtr<KvDbLine> line(int index = 0) const { return edit<KvDbLine>(lineIds()[index]); }

  int dependencyCount() const {
    KvDbObjectIdArray ids;
    action()->getDependencies(/*readWanted=*/true, /*writeWanted=*/true, ids);
    return ids.length();
  }
  // Goes past the body's setters, so a test can store an array that they would refuse. The status
  // makes the next evaluation take the value up.
  void set(const KvString& name, const KvArray<KvDbEvalVariant>& values) const {
    KvArray<KvString> errorMessages;
    action()->setValueParamArray(name, values, {}, {}, errorMessages, /*silentMode=*/true);
    action()->setStatus(kChangedDirectlyAssocStatus);
  }
};
using CenterMark = Center<KvDbCenterMarkActionBody>;
using CenterLine = Center<KvDbCenterLineActionBody>;

// A drawing with an overshoot of 3.5, whose annotations come evaluated.
class CenterDrawing : public Drawing {
 public:
  CenterDrawing() { settings().overshoot = 3.5; }

  KvDbSmartCenterSettings& settings() { return database().variables().smartCenter; }
  KvDbObjectId circle(const KvGePoint3d& center, double radius) {
    return add<KvDbCircle>(center, KvGeVector3d::kZAxis, radius);
  }

  CenterMark mark(const KvDbFullSubentPath& edge) {
    KvDbObjectId referenceId, bodyId;
    EXPECT_EQ(KvDbCenterMarkActionBody::createInstance(edge, referenceId, bodyId), Kvsys::eOk);
    EXPECT_EQ(CenterMark{bodyId}.referenceId(), referenceId);
    evaluate();
    return {bodyId};
  }
  // Without flags, they are derived.
  CenterLine centerLine(const KvArray<KvDbFullSubentPath>& edges, const KvArray<int>& flags = {}) {
    KvDbObjectId lineId, bodyId;
    // An empty array picks the overload that derives the flags, so an empty one cannot be passed
    // on through here.
    EXPECT_EQ(flags.isEmpty() ? KvDbCenterLineActionBody::createInstance(edges, lineId, bodyId)
                              : KvDbCenterLineActionBody::createInstance(edges, flags, lineId, bodyId),
              Kvsys::eOk);
    EXPECT_EQ(CenterLine{bodyId}.lineIds(), KvDbObjectIdArray{lineId});
    evaluate();
    return {bodyId};
  }
};

// Matches an open line in the XY plane.
MATCHER_P4(Runs, startX, startY, endX, endY, "") {
  *result_listener << testing::PrintToString(arg->startPoint()) << " to " << testing::PrintToString(arg->endPoint());
  // Start and end are told apart, so a line that runs the other way does not match.
  return testing::Value(arg->startPoint(), IsAt(startX, startY, 0)) &&
         testing::Value(arg->endPoint(), IsAt(endX, endY, 0));
}
