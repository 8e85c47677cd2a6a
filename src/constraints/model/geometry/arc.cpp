/*
 * Keeps a constrained arc in step with the drawing, where it is either an arc entity or one bulged
 * segment of a polyline. Reading brings the entity's geometry into the coordinates of the work
 * plane and ends in changeArc; writing takes the circle and the stored end points back the other
 * way. The sense in which the arc runs is carried by the circle's normal, or by the sign of the
 * bulge for a polyline, and mirrored or turned-over planes have to be allowed for in both
 * directions. The audit compares the stored arc with a fresh reading of its entity.
 */
#include "entities/arc.h"

#include "constraints/model/geometry/bound_entity.h"
#include "constraints/model/geometry/circle_impl.h"
#include "constraints/model/node_filing.h"
#include "database/audit_info.h"
#include "entities/polyline.h"
#include "geometry/ex_interface.h"
#include "geometry/plane.h"

KV_DEFINE_RX_CLASS(KvConstrainedArc, rx::creatable(L"AcConstrainedArc"));

namespace {

// Bulges up to this size count as straight. A bulge is the tangent of a quarter of the sweep, so
// at the limit a chord of length 1 would already need a radius of about 2.5e9.
constexpr double kStraightBulge = 1e-10;

// The normal about which a curve's image runs as the curve does about its own; a mirror turns it over.
KvGeVector3d senseOfImage(const KvGeVector3d& normal, const KvGeMatrix3d& matrix) {
  // Transforms two axes across the normal and takes their cross product, since transforming the
  // normal itself would miss a mirror. With x turned to -x and a normal along z, the images are -x
  // and y, and their product is -z.
  const KvGeVector3d xAxis = normal.perpVector();
  return (matrix * xAxis).crossProduct(matrix * normal.crossProduct(xAxis));
}

double bulgeOf(const KvDbPolyline& polyline, const KvPolylineSegment& segment) {
  // Stays 0, which counts as straight, if the call below stores nothing. The bulge belongs to the
  // vertex at which the segment starts.
  double bulge = 0;
  polyline.getBulgeAt(segment.startIndex, bulge);
  return bulge;
}

// True when a left turn in the polyline's own coordinates shows as a right turn in the work plane,
// be it through a flipped normal or a mirror.
bool isSeenFromBehind(const KvDbPolyline& polyline, const KvGeMatrix3d& toPlane) {
  return senseOfImage(polyline.normal(), toPlane).z < 0;
}

}  // namespace

// The base gets false so that it does not make a circle's implementation first. The arc has its
// own whatever the flag says.
KvConstrainedArc::KvConstrainedArc(bool) : KvConstrainedCircle(/*createImp=*/false) { makeImp<Imp>(); }

KvConstrainedArc::KvConstrainedArc(KvDbObjectId) : KvConstrainedArc() {}

KvGePoint3d KvConstrainedArc::startPoint() const { return callImp(*this, &Imp::startPoint); }

KvGePoint3d KvConstrainedArc::endPoint() const { return callImp(*this, &Imp::endPoint); }

KvGePoint3d KvConstrainedArc::midPoint() const { return callImp(*this, &Imp::midPoint); }

Kvsys::ErrorStatus KvConstrainedArcImpl::getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const {
  KV_RETURN_IF_FAILED(KvConicArcImpl::getFullSubentPaths(paths));
  if (!paths.first().leafId().isValid()) return Kvsys::eNotInDatabase;
  // Works on the path that the base class has supplied, so it comes last and needs a valid leaf.
  numberPolylineSegment(paths.first());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedArcImpl::implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                               KvGePoint3d& position) const {
  // The mid point is worked out from the arc at each call; the other types are left to the base
  // class.
  if (point.pointType() != KvDb::kMidImplicit) return KvConicArcImpl::implicitPointPosition(point, position);
  position = midPoint();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedArcImpl::setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                  const KvGePoint3d& position) {
  // The mid point follows from the circle and the ends, so it cannot be placed by itself.
  if (point.pointType() == KvDb::kMidImplicit) return Kvsys::eNotImplemented;
  return KvConicArcImpl::setImplicitPointPosition(point, position);
}

Kvsys::ErrorStatus KvConstrainedArcImpl::originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                       KvGePoint3d& position) const {
  if (point.pointType() != KvDb::kMidImplicit) return KvConicArcImpl::originalImplicitPointPosition(point, position);
  const KvGeCircArc3d before = originalArc();
  // Halves the angles of the earlier arc instead of calling midPoint, which works from the present
  // circle and ends.
  position = before.evalPoint((before.startAng() + before.endAng()) / 2);
  return Kvsys::eOk;
}

// A counterclockwise arc lies to the right of the chord from start to end, even when it is more
// than a half circle. For centre (0,0), radius 1 and ends (1,0) and (0,1), the right is
// (0.707,0.707), which is the mid point; clockwise, it is (-0.707,-0.707). The ends must differ,
// as the chord gives the direction.
KvGePoint3d KvConstrainedArcImpl::midPoint() const {
  const KvGeVector3d chord = (endPoint() - startPoint()).normal();
  const KvGeVector3d toTheRight(chord.y, -chord.x, 0);
  return centerPoint() + toTheRight * (isCounterclockwise() ? radius() : -radius());
}

// For a polyline the present bulge decides, because writePolyline keeps the side to which a
// segment bends. The stored normal answers for arc entities, and whenever the segment, the group
// or the block transform is not to be had.
bool KvConstrainedArcImpl::isCounterclockwise() const {
  const auto polyline = openDependencyEntity(geomDependencyId()).as<KvDbPolyline>();
  const auto segment = polyline ? findSegment(geomDependencyId(), *polyline) : std::nullopt;
  const KvConstraintNodeOwner* const group = segment ? owningGroup() : nullptr;
  KvGeMatrix3d blockToWorld;
  if (!group || getDependencyBlockTransform(geomDependencyId(), blockToWorld) != Kvsys::eOk) {
    return m_circle.current.normal().z >= 0;
  }
  // A segment that has come to be straight leaves the arc as it was last read.
  const double bulge = bulgeOf(*polyline, *segment);
  if (std::abs(bulge) <= kStraightBulge) return m_circle.current.normal().z >= 0;
  const KvGeMatrix3d toPlane = GeExInterface::worldToPlane(group->workPlane()) * blockToWorld;
  // A positive bulge turns left, unless the polyline is seen from behind: 0.5 seen from behind is
  // clockwise.
  return (bulge > 0) != isSeenFromBehind(*polyline, toPlane);
}

Kvsys::ErrorStatus KvConstrainedArcImpl::setArcGeometry(const KvGePoint3d& center, double radius,
                                                        const KvGePoint3d& start, const KvGePoint3d& end) {
  setStartPoint(start);
  setEndPoint(end);
  return setCenterAndRadius(center, radius);
}

Kvsys::ErrorStatus KvConstrainedArcImpl::readEntity(const KvDbEntity& entity, KvDbObjectId dependencyId,
                                                    const KvGeMatrix3d& toPlane) {
  if (const auto* const polyline = KvDbPolyline::cast(&entity)) return readPolyline(*polyline, dependencyId, toPlane);
  if (const auto* const arcEntity = KvDbArc::cast(&entity)) readArc(*arcEntity, toPlane);
  // An entity of another class is no error, and leaves the arc as it was.
  return Kvsys::eOk;
}

void KvConstrainedArcImpl::readArc(const KvDbArc& entity, const KvGeMatrix3d& toPlane) {
  const KvGeCircArc3d curve = entity.circArc();
  // The radius is passed on unscaled, so toPlane is expected to preserve lengths.
  changeArc(toPlane * curve.center(), senseOfImage(curve.normal(), toPlane), curve.radius(),
            toPlane * curve.startPoint(), toPlane * curve.endPoint());
}

Kvsys::ErrorStatus KvConstrainedArcImpl::readPolyline(const KvDbPolyline& polyline, KvDbObjectId dependencyId,
                                                      const KvGeMatrix3d& toPlane) {
  const auto segment = findSegment(dependencyId, polyline);
  if (!segment) return Kvsys::eOperationFailed;
  KvGePoint3d start;
  KvGePoint3d end;
  double bulge = 0;
  KV_RETURN_IF_FAILED(getPolylineSegmentPoints(polyline, start, end, bulge, segment->startIndex, segment->endIndex));
  // Returns before changeArc, so the arc keeps its last geometry. It also keeps the sine below
  // away from zero.
  if (std::abs(bulge) <= kStraightBulge) return Kvsys::eDegenerateGeometry;
  start.transformBy(toPlane);
  end.transformBy(toPlane);

  const bool turnsLeft = (bulge > 0) != isSeenFromBehind(polyline, toPlane);
  const KvGeVector3d normal(0, 0, turnsLeft ? 1 : -1);
  // The bulge is tan(sweep / 4), so twice its arctangent is half the sweep. A bulge of 0.4142 from
  // (1,0) to (0,1) gives 45 degrees, and half the chord, 0.707, over its sine gives radius 1.
  const double halfSweep = 2 * std::atan(std::abs(bulge));
  const double radius = start.distanceTo(end) / 2 / std::sin(halfSweep);
  const KvGeVector3d inwards = normal.crossProduct(end - start).normal();
  // From the middle of the chord, (0.5,0.5) in that example, the centre lies 0.707 inwards, at
  // (0,0). Beyond a half circle the cosine is negative and puts the centre on the other side of
  // the chord.
  changeArc(start.midPointTo(end) + inwards * (radius * std::cos(halfSweep)), normal, radius, start, end);
  return Kvsys::eOk;
}

void KvConstrainedArcImpl::changeArc(const KvGePoint3d& center, const KvGeVector3d& normal, double radius,
                                     const KvGePoint3d& start, const KvGePoint3d& end) {
  beginChange();
  // The reference axis turns over with the normal. It lies in the work plane, so it is at right
  // angles to a normal along z or -z.
  m_circle.current.set(center, normal, KvGeVector3d(normal.z < 0 ? -1 : 1, 0, 0), radius);
  storeEnds(start, end);
}

Kvsys::ErrorStatus KvConstrainedArcImpl::writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                                     const KvGeMatrix3d& planeToWorld) {
  if (auto* const polyline = KvDbPolyline::cast(&entity)) return writePolyline(*polyline, planeToWorld);
  if (auto* const arcEntity = KvDbArc::cast(&entity)) return writeArc(*arcEntity, planeToWorld);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedArcImpl::writeArc(KvDbArc& entity, const KvGeMatrix3d& planeToWorld) {
  // Comes first, so that a refused radius leaves the entity's centre and angles untouched.
  KV_RETURN_IF_FAILED(entity.setRadius(radius()));
  entity.setCenter(planeToWorld * centerPoint());

  const KvGeCircArc3d solved = arc();
  // Puts the stored ends onto the solved arc before the angles are taken from them, so that both
  // agree.
  storeEnds(solved.startPoint(), solved.endPoint());
  // The entity keeps its normal, and measures its angles from an axis of its own.
  const KvGeCircArc3d entityCircle(KvGePoint3d::kOrigin, entity.normal(), radius());
  const auto angleOf = [&](const KvGePoint3d& point) {
    // Turns the offset from the centre, not the point, so the position of the plane drops out; the
    // circle is about the origin for the same reason.
    return entityCircle.paramOf(KvGePoint3d::kOrigin + planeToWorld * (point - centerPoint()));
  };
  KV_RETURN_IF_FAILED(entity.setStartAngle(angleOf(startPoint())));
  return entity.setEndAngle(angleOf(endPoint()));
}

Kvsys::ErrorStatus KvConstrainedArcImpl::writePolyline(KvDbPolyline& polyline, const KvGeMatrix3d& planeToWorld) const {
  const auto segment = findSegment(geomDependencyId(), polyline);
  if (!segment) return Kvsys::eOperationFailed;
  const KvGeMatrix3d toPolyline = KvGeMatrix3d::worldToPlane(polyline.normal()) * planeToWorld;
  const KvGePoint3d start = toPolyline * startPoint();
  const KvGePoint3d end = toPolyline * endPoint();
  // The size without the sign: a half circle gives tan(pi / 4) = 1. Which way the segment bends is
  // settled separately below.
  const double size = std::tan(arc().getInterval().length() / 4);
  // A segment that has come to be straight has no side of its own; the arc then bends as it runs about its normal.
  const double present = bulgeOf(polyline, *segment);
  const bool bendsLeft = std::abs(present) > kStraightBulge
                             ? present > 0
                             : senseOfImage(m_circle.current.normal(), planeToWorld).dotProduct(polyline.normal()) > 0;
  KV_RETURN_IF_FAILED(polyline.setPointAt(segment->startIndex, {start.x, start.y}));
  KV_RETURN_IF_FAILED(polyline.setBulgeAt(segment->startIndex, bendsLeft ? size : -size));
  return polyline.setPointAt(segment->endIndex, {end.x, end.y});
}

void KvConstrainedArcImpl::matchBulgeDirection(KvDbEntity& entity, const KvDbEntity& reference) const {
  KvDbPolyline* const polyline = KvDbPolyline::cast(&entity);
  const KvDbPolyline* const model = KvDbPolyline::cast(&reference);
  const auto segment = polyline && model ? findSegment(geomDependencyId(), *polyline) : std::nullopt;
  if (!segment) return;
  const double bulge = bulgeOf(*polyline, *segment);
  if (bulge * bulgeOf(*model, *segment) < 0) polyline->setBulgeAt(segment->startIndex, -bulge);
}

void KvConstrainedArcImpl::audit(KvConstraintGroupNode& node, KvDbAuditInfo& auditInfo) {
  KvConicArcImpl::audit(node, auditInfo);
  if (!KvConstrainedArc::cast(&node) || !isSegmentReversed()) return;
  // Counted even when the audit is not to fix anything.
  auditInfo.errorsFound(1);
  if (!auditInfo.fixErrors()) return;
  exchangeEndPointTypes();
  auditInfo.errorsFixed(1);
}

bool KvConstrainedArcImpl::isSegmentReversed() const {
  if (!openDependencyEntity(geomDependencyId()).as<KvDbPolyline>()) return false;
  // A temporary arc reads the entity afresh. Reversed means that its normal is not codirectional
  // with the stored one and its ends are exchanged, that is, the same curve run backwards. If it
  // cannot be attached, the arc does not count as reversed.
  KvConstrainedArcImpl present;
  return present.attachToGeomDependency(geomDependencyId()) == Kvsys::eOk &&
         !present.m_circle.current.normal().isCodirectionalTo(m_circle.current.normal()) &&
         present.startPoint().isEqualTo(endPoint()) && present.endPoint().isEqualTo(startPoint());
}

// Renames the points and leaves the arc itself alone. If the arc is stored from A to B and the
// segment now runs from B to A, the point at A changes from start to end and so stays at A when
// the segment is read. Points of other types are skipped.
void KvConstrainedArcImpl::exchangeEndPointTypes() const {
  KvArray<KvConstrainedImplicitPoint*> points;
  getConstrainedImplicitPoints(points);
  for (const KvConstrainedImplicitPoint* const point : points) {
    const KvDb::ImplicitPointType type = point->pointType();
    if (type != KvDb::kStartImplicit && type != KvDb::kEndImplicit) continue;
    const auto opposite = type == KvDb::kStartImplicit ? KvDb::kEndImplicit : KvDb::kStartImplicit;
    callImp(*point, &KvConstrainedImplicitPointImpl::setImplicitPointData, nodeId(), opposite, point->pointIndex());
  }
}

// Adds the end points to the record of the base class, KvConstrainedCircleImpl.
template <class Self, class Io>
void KvConstrainedArcImpl::fileFields(Self& self, Io& io) {
  fileEnds(self, io);
}

KV_DEFINE_NODE_RECORD(KvConstrainedArcImpl, KvConstrainedCircleImpl);
