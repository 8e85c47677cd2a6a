// A step of a grip drag: what the cursor's place means for the recorded nodes.

#include "constraints/group/group.h"
#include "database/object_ptr.h"
#include "drag/converters/grip_converter.h"
#include "entities/mtext.h"
#include "solver/data_provider.h"
#include "subent/subent_index.h"

namespace {

using GripEdit = SdEvaDataConverterGripEdit;

// Replaces the transform instead of adding to it. Every step is measured from the start of the
// drag, so combining it with the last step would count the movement twice.
void transformAll(SdEvaOriginalData& record, const KvGeMatrix3d& transform) {
  for (SdEvaOriginalNode& node : record.nodes) node.transform = transform;
}

void translateAll(SdEvaOriginalData& record, const KvGeVector3d& offset) {
  transformAll(record, KvGeMatrix3d::translation(offset));
}

// Sets the value on nodes that move by a transform as well, where it has no meaning. This lets an
// arc's record take a new center and a new radius one after the other.
void resizeAll(SdEvaOriginalData& record, double radius) {
  for (SdEvaOriginalNode& node : record.nodes) node.value = radius;
}

template <class Curve>
const Curve* curveOf(const GripEdit::GripDragInfo& info) {
  return info.geometry ? info.geometry->as<Curve>() : nullptr;
}

// The arc with the same ends that passes through a point; nothing when the three lie on a line.
std::optional<KvGeCircArc3d> bentThrough(const KvGeCircArc3d& arc, const KvGePoint3d& point) {
  // With the ends (-5,0) and (5,0), the point (0,10) gives the center (0,3.75) and the radius
  // 6.25.
  return KvGeCircArc3d::throughPoints(arc.startPoint(), point, arc.endPoint());
}

// Without a group that can be opened, the world's z axis stands in for the normal.
KvGeVector3d workPlaneNormalOf(KvDbObjectId entityId) {
  const auto* const provider = KvDbConstraintDataProviderSd::getConstraintDataProviderSdInstance();
  const auto group = open<KvDbAssoc2dConstraintGroup>(provider->getAssocCons2DGroup(entityId));
  return group ? group->getWorkPlane().normal() : KvGeVector3d::kZAxis;
}

// Turns the entity's line about its base point until it has the direction.
KvGeMatrix3d turn(KvDbObjectId entityId, const KvGeLinearEnt3d& line, const KvGeVector3d& direction) {
  const KvGeVector3d from = line.direction();
  // For a half turn the two directions do not tell the axis.
  const KvGeVector3d axis =
      from.isParallelTo(direction) ? workPlaneNormalOf(entityId) : from.crossProduct(direction.normal());
  return KvGeMatrix3d::rotation(from.angleTo(direction), axis, line.pointOnLine());
}

}  // namespace

// Can be called any number of times after collectAllEntsInfo, as each call starts from the kept
// grip point and the curves from before the drag.
void GripEdit::updateAllEntsInfo(const KvDbObjectIdArray& ids, const KvArray<KvDbEntity*>& entities,
                                 const KvGeVector3d& drag) {
  for (SdEvaOriginalData* const record : m_evaOriginalDatas) updateEntInfo(ids, entities, m_gripPoint, drag, record);
}

void GripEdit::updateEntInfo(const KvDbObjectIdArray& ids, const KvArray<KvDbEntity*>& entities,
                             const KvGePoint3d& gripPoint, const KvGeVector3d& drag, SdEvaOriginalData* record) const {
  const auto infos = m_dragInfos.find(record);
  // A record without infos, such as one that the caller has added, keeps its values.
  if (infos == m_dragInfos.end()) return;
  // The nodes of one record share their entity type, and outside polylines they also come from one
  // grip, so the first info speaks for all of them. updateKvDbPolyline looks up each node's own.
  const GripDragInfo& info = infos->second.front();
  switch (info.entType) {
    case kLine:
    case kPoint:
    case kText:
    case kSpline: return translateAll(*record, drag);
    case kPolyline: return updateKvDbPolyline(gripPoint, drag, *record);
    case kRay: return updateKvDbRay(gripPoint, drag, info.gripLoc, curveOf<KvGeRay3d>(info), *record);
    case kXline: return updateKvDbXline(gripPoint, drag, info.gripLoc, curveOf<KvGeLine3d>(info), *record);
    case kCircle: return updateKvDbCircle(drag, info.gripLoc, *record);
    case kArc: return updateKvDbArc(gripPoint, drag, info.gripLoc, curveOf<KvGeCircArc3d>(info), *record);
    case kEllipse: return updateKvDbEllipse(gripPoint, drag, info.gripLoc, curveOf<KvGeEllipArc3d>(info), *record);
    case kMText: return updateKvDbMText(ids, entities, info.point, *record);
  }
}

void GripEdit::updateKvDbRay(const KvGePoint3d& gripPoint, const KvGeVector3d& drag, int gripLoc, const KvGeRay3d* ray,
                             SdEvaOriginalData& record) {
  if (!ray) return;
  if (gripLoc == kRayBase) return translateAll(record, drag);
  // The grip point plus the drag is the cursor, and the ray is turned to point from its base to
  // there. With the base at (0,0), the direction (1,0) and the cursor at (0,1), that is a quarter
  // turn.
  transformAll(record, turn(record.entityId, *ray, gripPoint + drag - ray->pointOnLine()));
}

void GripEdit::updateKvDbXline(const KvGePoint3d& gripPoint, const KvGeVector3d& drag, int gripLoc,
                               const KvGeLine3d* line, SdEvaOriginalData& record) {
  if (!line) return;
  if (gripLoc == kXlineBase) return translateAll(record, drag);
  const KvGeVector3d toCursor = gripPoint + drag - line->pointOnLine();
  // The grip behind the base has to end up towards the cursor, so the line's direction must point
  // away from it. With the base at (0,0) and the cursor at (0,1), the direction becomes (0,-1).
  transformAll(record, turn(record.entityId, *line, gripLoc == kXlineBehind ? -toCursor : toCursor));
}

void GripEdit::updateKvDbCircle(const KvGeVector3d& drag, int gripLoc, SdEvaOriginalData& record) {
  if (gripLoc == kCircleCenter) return translateAll(record, drag);
  // For the rim the drag starts at the center, so its length is the new radius: (3,4) gives 5.
  resizeAll(record, drag.length());
}

void GripEdit::updateKvDbArc(const KvGePoint3d& gripPoint, const KvGeVector3d& drag, int gripLoc,
                             const KvGeCircArc3d* arc, SdEvaOriginalData& record) {
  if (!arc) return;
  // The center grip has recorded all the nodes and an end grip only its own, so one translation
  // serves them all.
  if (gripLoc != kArcMid) return translateAll(record, drag);
  // If the cursor is in line with both ends there is no such arc, and the nodes keep what the step
  // before gave them.
  if (const auto bent = bentThrough(*arc, gripPoint + drag)) {
    translateAll(record, bent->center() - arc->center());
    resizeAll(record, bent->radius());
  }
}

void GripEdit::updateKvDbEllipse(const KvGePoint3d& gripPoint, const KvGeVector3d& drag, int gripLoc,
                                 const KvGeEllipArc3d* ellipse, SdEvaOriginalData& record) {
  if (!ellipse) return;
  switch (gripLoc) {
    case kEllipseCenter: return translateAll(record, drag);
    case kEllipseMajor:
    // Both axes are handled alike here, because the node's kind already tells which radius the
    // value is for.
    case kEllipseMinor: return resizeAll(record, drag.length());
    case kEllipseStart:
    case kEllipseEnd:
      // The drag starts at the center here, so the center plus the drag is the cursor. The end
      // goes to the ellipse's point at the cursor's parameter, not to the cursor itself. With half
      // axes 10 and 5 along x and y around (0,0), a drag of (0,8) leads to (0,5).
      return translateAll(record, ellipse->evalPoint(ellipse->paramOf(ellipse->center() + drag)) - gripPoint);
    default: return;
  }
}

void GripEdit::updateKvDbMText(const KvDbObjectIdArray& ids, const KvArray<KvDbEntity*>& entities,
                               const KvGePoint3d& oldLocation, SdEvaOriginalData& record) {
  const int position = ids.find(record.entityId);
  // Without an entry for this entity, or with lists that do not match, the record keeps its last
  // transform.
  if (position < 0 || ids.length() != entities.length()) return;
  if (const auto* const text = KvDbMText::cast(entities[position]))
    translateAll(record, text->location() - oldLocation);
}

void GripEdit::updateKvDbPolyline(const KvGePoint3d& gripPoint, const KvGeVector3d& drag,
                                  SdEvaOriginalData& record) const {
  // Nodes of one record can come from different grips, so each is judged by its own info.
  for (SdEvaOriginalNode& node : record.nodes) {
    GripDragInfo info;
    const bool isMidGrip = getDragInfo(&record, node.nodeIndex, info) && info.gripLoc > kSegmentMidIndexOffset;
    const auto* const arc = isMidGrip ? curveOf<KvGeCircArc3d>(info) : nullptr;
    // Vertex grips and straight segments simply follow the cursor.
    if (!arc) {
      node.transform = KvGeMatrix3d::translation(drag);
    } else if (const auto bent = bentThrough(*arc, gripPoint + drag)) {
      // An arc segment is recorded once by transform and once by radius. Each of the two nodes
      // takes only its own part of the bent arc, the shift of the center or the new radius.
      if (node.dragType == kDragByTransform) node.transform = KvGeMatrix3d::translation(bent->center() - arc->center());
      if (node.dragType == kDragRadius) node.value = bent->radius();
    }
  }
}
