/*
 * Keeps a line without ends in work plane coordinates, exchanges it with a KvDbXline, and places
 * the construction lines, which have no entity. The setters of an entity's line first compare,
 * then call beginChange, then alter m_line, so that the backup holds the line before the first
 * change. The construction lines set m_line directly, without a backup.
 */
#include "constraints/model/geometry/line_impl.h"

#include "constraints/model/geometry/point.h"
#include "constraints/model/node_filing.h"
#include "entities/xline.h"

template <class Self, class Io>
void KvConstrainedLineImpl::fileFields(Self& self, Io& io) {
  // Taken from the line beforehand, as writing needs them; reading overwrites both.
  KvGePoint3d point = self.pointOnLine();
  KvGeVector3d vector = self.direction();
  filePoint(io, 10, point);
  fileVector(io, 10, vector);
  if constexpr (Io::kIsReading) {
    // The line is replaced only when both values arrived, so a failed read leaves it whole. No
    // backup is made, since loading is not a change.
    if (io.ok()) self.m_line.current.set(point, vector);
  }
}

KV_DEFINE_NODE_RECORD(KvConstrainedLineImpl, KvConstrainedCurveImpl);

Kvsys::ErrorStatus KvConstrainedLineImpl::attachToGeomDependency(KvDbObjectId dependencyId) {
  KV_RETURN_IF_FAILED(KvConstrainedCurveImpl::attachToGeomDependency(dependencyId));
  // Needs the group that the base call has just recorded. Its answer is dropped, so attaching
  // succeeds even when the group does not open.
  readAttachedEntity();
  return Kvsys::eOk;
}

bool KvConstrainedLineImpl::isEqual(const KvConstrainedGeometryImpl* other) const {
  const auto* const same = asSameKind<KvConstrainedLineImpl>(other);
  // Compares the stored points, not the infinite lines: lines along X through (0,0,0) and through
  // (5,0,0) are different.
  return same && pointOnLine().isEqualTo(same->pointOnLine()) && direction().isEqualTo(same->direction());
}

Kvsys::ErrorStatus KvConstrainedLineImpl::setPointOnLine(const KvGePoint3d& point) {
  if (point.isEqualTo(pointOnLine())) return Kvsys::eOk;
  beginChange();
  // Uses the stored vector rather than the unit direction, so its length survives the move.
  m_line.current.set(point, m_line.current.vector());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedLineImpl::setDirection(const KvGeVector3d& vector) {
  // The class name turns off virtual dispatch, so an override in a derived class is not entered
  // from here.
  return KvConstrainedLineImpl::setPointOnLineAndDirection(pointOnLine(), vector);
}

Kvsys::ErrorStatus KvConstrainedLineImpl::setPointOnLineAndDirection(const KvGePoint3d& point,
                                                                     const KvGeVector3d& vector) {
  // Setting (2,0,0) on a line along (1,0,0) therefore marks a change, although the line stays
  // where it was.
  if (point.isEqualTo(pointOnLine()) && vector.isEqualTo(direction())) return Kvsys::eOk;
  beginChange();
  m_line.current.set(point, vector);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedLineImpl::readEntity(const KvDbEntity& entity, KvDbObjectId,
                                                     const KvGeMatrix3d& toPlane) {
  // Any other entity leaves the line and its flag alone and still counts as success.
  if (const auto* const xline = KvDbXline::cast(&entity)) {
    beginChange();
    m_line.current.set(toPlane * xline->basePoint(), toPlane * xline->unitDir());
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedLineImpl::updateDatabaseEntity(KvDbEntity* entity,
                                                               const KvDbAssocGeomDependency* dependency,
                                                               const KvGeMatrix3d& planeToWorld) {
  // Stops entities that writeEntity below can't handle. A bounded kind passes because it writes to
  // other entities, and a member of a rigid set because the set does the writing.
  if (!isBounded() && !KvDbXline::cast(entity) && !getOwningRigidSet()) return Kvsys::eOk;
  return KvConstrainedCurveImpl::updateDatabaseEntity(entity, dependency, planeToWorld);
}

Kvsys::ErrorStatus KvConstrainedLineImpl::writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                                      const KvGeMatrix3d& planeToWorld) {
  // Expects a KvDbXline, which updateDatabaseEntity has checked for a line without ends. Bounded
  // kinds skip that check, so they need a writeEntity of their own.
  auto* const xline = typedCast<KvDbXline>(&entity);
  xline->setBasePoint(planeToWorld * pointOnLine());
  return xline->setUnitDir(planeToWorld * direction());
}

void KvConstrained2PointsConstructionLineImpl::deriveFromConnectedGeometry() {
  KvArray<KvConstrainedGeometry*> geometries;
  getConnectedGeometries(geometries);
  const KvConstrainedPoint* first = nullptr;
  for (const KvConstrainedGeometry* const geometry : geometries) {
    const KvConstrainedPoint* const point = KvConstrainedPoint::cast(geometry);
    // With circle, P1, line, P2 connected in that order, P1 is remembered and the line then runs
    // from P1 to P2. With fewer than two points it stays put.
    if (first && point) {
      setPoints(first->point(), point->point());
      return;
    }
    if (point) first = point;
  }
}

Kvsys::ErrorStatus KvConstrained2PointsConstructionLineImpl::setPoints(const KvGePoint3d& first,
                                                                       const KvGePoint3d& second) {
  // Two equal points give a zero vector, and so a line without a direction. As beginChange is not
  // called, an unchanged line reports the new position as its original one too.
  m_line.current.set(first, second - first);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedDatumLineImpl::setPointAndDirection(const KvGePoint3d& point,
                                                                    const KvGeVector3d& vector) {
  m_line.current.set(point, vector);
  // With the flag cleared, originalLine answers the new place as well.
  clearChanged();
  return Kvsys::eOk;
}
