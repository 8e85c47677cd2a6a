/*
 * Keeps a whole or bounded ellipse in work plane coordinates and carries it to and from its
 * KvDbEllipse. The public classes only forward to their implementations, where the setters of the
 * whole ellipse all end in setEllipse. Reading rebuilds the ellipse on the plane's own normal, and
 * writing turns it back into an axis vector and a ratio. A bounded ellipse adds two end points,
 * which it reads and writes after the whole curve, because they depend on it.
 */
#include "entities/ellipse.h"

#include "constraints/model/geometry/ellipse_impl.h"
#include "constraints/model/node_filing.h"

KV_DEFINE_RX_CLASS(KvConstrainedEllipse, rx::creatable(L"AcConstrainedEllipse"));
KV_DEFINE_RX_CLASS(KvConstrainedBoundedEllipse, rx::creatable(L"AcConstrainedBoundedEllipse"));

namespace {

KvGeEllipArc3d ellipseInPlane(const KvGePoint3d& center, const KvGeVector3d& majorAxis, double majorRadius,
                              double minorRadius) {
  // The minor axis is derived, not passed in: Z cross X gives Y, so the angles run
  // counterclockwise about the plane's Z whatever the normal of the entity.
  return {center, majorAxis, KvGeVector3d::kZAxis.crossProduct(majorAxis), majorRadius, minorRadius};
}

}  // namespace

KvConstrainedEllipse::KvConstrainedEllipse(bool createImp) {
  if (createImp) makeImp<Imp>();
}

KvConstrainedEllipse::KvConstrainedEllipse(KvDbObjectId) : KvConstrainedEllipse() {}

KvGePoint3d KvConstrainedEllipse::centerPoint() const { return callImp(*this, &Imp::centerPoint); }

KvGeVector3d KvConstrainedEllipse::direction() const { return callImp(*this, &Imp::direction); }

double KvConstrainedEllipse::majorRadius() const { return callImp(*this, &Imp::majorRadius); }

double KvConstrainedEllipse::minorRadius() const { return callImp(*this, &Imp::minorRadius); }

// The base is told not to make its own implementation, because Imp names a different class in each
// of the two scopes.
KvConstrainedBoundedEllipse::KvConstrainedBoundedEllipse(bool) : KvConstrainedEllipse(/*createImp=*/false) {
  makeImp<Imp>();
}

KvConstrainedBoundedEllipse::KvConstrainedBoundedEllipse(KvDbObjectId) : KvConstrainedBoundedEllipse() {}

// This is the point as last stored. After solving it may lie off the curve until writeEntity puts
// it back.
KvGePoint3d KvConstrainedBoundedEllipse::startPoint() const { return callImp(*this, &Imp::startPoint); }

KvGePoint3d KvConstrainedBoundedEllipse::endPoint() const { return callImp(*this, &Imp::endPoint); }

Kvsys::ErrorStatus KvConstrainedEllipseImpl::attachToGeomDependency(KvDbObjectId dependencyId) {
  KV_RETURN_IF_FAILED(KvConstrainedCurveImpl::attachToGeomDependency(dependencyId));
  readAttachedEntity();
  return Kvsys::eOk;
}

bool KvConstrainedEllipseImpl::isEqual(const KvConstrainedGeometryImpl* other) const {
  const auto* const that = asSameKind<KvConstrainedEllipseImpl>(other);
  return that && coincidesWith(that->centerPoint(), that->direction(), that->majorRadius(), that->minorRadius());
}

bool KvConstrainedEllipseImpl::coincidesWith(const KvGePoint3d& center, const KvGeVector3d& majorAxis, double major,
                                             double minor) const {
  // Axes are compared as vectors, so the opposite direction counts as a difference although the
  // curve is the same. The angles of a bounded ellipse are measured from that axis.
  return center.isEqualTo(centerPoint()) && majorAxis.isEqualTo(direction()) && isSameRadius(major, majorRadius()) &&
         isSameRadius(minor, minorRadius());
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                   KvGePoint3d& position) const {
  return centerPosition(point, centerPoint(), position);
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                      const KvGePoint3d& position) {
  return point.pointType() == KvDb::kCenterImplicit ? setCenter(position) : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                           KvGePoint3d& position) const {
  return centerPosition(point, original(m_ellipse).center(), position);
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::setEllipse(const KvGePoint3d& center, const KvGeVector3d& majorAxis,
                                                        double majorRadius, double minorRadius) {
  // Setting the values that are already there begins no change. The radii are not checked here: a
  // minor radius above the major one is a valid state, and one that is not positive is refused
  // only by writeEntity.
  if (coincidesWith(center, majorAxis, majorRadius, minorRadius)) return Kvsys::eOk;
  // Comes before the assignment, so that the geometry backed up is still the old one.
  beginChange();
  m_ellipse.current = ellipseInPlane(center, majorAxis, majorRadius, minorRadius);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::setCenter(const KvGePoint3d& center) {
  return setEllipse(center, direction(), majorRadius(), minorRadius());
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::setMajorRadius(double radius) {
  return setEllipse(centerPoint(), direction(), radius, minorRadius());
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::setMinorRadius(double radius) {
  return setEllipse(centerPoint(), direction(), majorRadius(), radius);
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::setDirection(const KvGeVector3d& majorAxis) {
  // Without normal(), an axis such as (2, 0, 0) would differ from the stored (1, 0, 0) and count
  // as a change.
  return setEllipse(centerPoint(), majorAxis.normal(), majorRadius(), minorRadius());
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::readFromEntity(const KvDbEntity* entity,
                                                            const KvGeMatrix3d& worldToPlane) {
  return KvDbEllipse::cast(entity) ? KvConstrainedCurveImpl::readFromEntity(entity, worldToPlane) : Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::readEntity(const KvDbEntity& entity, KvDbObjectId,
                                                        const KvGeMatrix3d& toPlane) {
  const KvDbEllipse* const source = KvDbEllipse::cast(&entity);
  if (!source) return Kvsys::eOperationFailed;
  // Measured on the entity's own axis, before toPlane is applied, so a scale in that matrix does
  // not reach the radii. An axis of length 4 with ratio 0.5 gives radii 4 and 2.
  const double radius = source->majorAxis().length();
  beginChange();
  m_ellipse.current =
      ellipseInPlane(toPlane * source->center(), toPlane * source->majorAxis(), radius, radius * source->radiusRatio());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                                         const KvGeMatrix3d& planeToWorld) {
  KvDbEllipse* const target = KvDbEllipse::cast(&entity);
  if (!target) return Kvsys::eOk;
  // Must precede the division below, and the choice of axes, which only compares the radii with
  // each other.
  if (majorRadius() <= 0 || minorRadius() <= 0) return Kvsys::eInvalidInput;
  // An entity's ratio cannot exceed 1. Radii 2 and 5 would give 2.5, so the entity gets a major
  // axis of length 5 and the ratio 0.4 instead.
  if (needsAxesExchanged()) return writeWithExchangedAxes(*target, planeToWorld);
  return target->set(planeToWorld * centerPoint(), target->normal(), planeToWorld * (direction() * majorRadius()),
                     minorRadius() / majorRadius());
}

Kvsys::ErrorStatus KvConstrainedEllipseImpl::writeWithExchangedAxes(KvDbEllipse& entity,
                                                                    const KvGeMatrix3d& planeToWorld) const {
  // Repeated here because this method is public and can be called without writeEntity; it keeps
  // the divisor below from being zero.
  if (minorRadius() <= 0) return Kvsys::eInvalidInput;
  const KvGeVector3d longAxis = m_ellipse.current.minorAxis() * minorRadius();
  return entity.set(planeToWorld * centerPoint(), entity.normal(), planeToWorld * longAxis,
                    majorRadius() / minorRadius());
}

template <class Self, class Io>
void KvConstrainedEllipseImpl::fileFields(Self& self, Io& io) {
  // The same code reads and writes. The locals start with the current values, which a writer files
  // and a reader replaces. The major radius has no field of its own: it is the length of the axis
  // vector.
  KvGePoint3d center = self.centerPoint();
  KvGeVector3d majorAxis = self.direction() * self.majorRadius();
  double ratio = self.minorRadius() / self.majorRadius();
  filePoint(io, 10, center);
  fileVector(io, 11, majorAxis);
  fileReal(io, 40, ratio);
  if constexpr (Io::kIsReading) {
    const double radius = majorAxis.length();
    // An axis without length gives neither a direction nor a radius, so the ellipse is then left
    // as it was. The ratio may exceed 1: radii 2 and 5 are filed as length 2 and ratio 2.5, and
    // come back unexchanged.
    if (io.require(radius > 0)) self.m_ellipse.current = ellipseInPlane(center, majorAxis, radius, radius * ratio);
  }
}

KV_DEFINE_NODE_RECORD(KvConstrainedEllipseImpl, KvConstrainedCurveImpl);

Kvsys::ErrorStatus KvConstrainedBoundedEllipseImpl::setBoundedEllipse(const KvGePoint3d& center,
                                                                      const KvGeVector3d& majorAxis, double majorRadius,
                                                                      double minorRadius, const KvGePoint3d& start,
                                                                      const KvGePoint3d& end) {
  // The ends need not lie on the new curve, since ellipse() takes only their parameters on it.
  // Both calls can go unchecked because moveEnd answers nothing but eOk.
  setStartPoint(start);
  setEndPoint(end);
  return setEllipse(center, majorAxis, majorRadius, minorRadius);
}

Kvsys::ErrorStatus KvConstrainedBoundedEllipseImpl::readEntity(const KvDbEntity& entity, KvDbObjectId dependencyId,
                                                               const KvGeMatrix3d& toPlane) {
  // Goes first: it proves that the entity is a KvDbEllipse, which the cast below relies on, and
  // begins the change that storeEnds does not begin itself.
  KV_RETURN_IF_FAILED(KvConicArcImpl::readEntity(entity, dependencyId, toPlane));
  if (entity.isErased()) return Kvsys::eWasErased;
  const KvGeEllipArc3d curve = static_cast<const KvDbEllipse&>(entity).ellipArc();
  storeEnds(toPlane * curve.startPoint(), toPlane * curve.endPoint());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedBoundedEllipseImpl::writeEntity(KvDbEntity& entity,
                                                                const KvDbAssocGeomDependency* dependency,
                                                                const KvGeMatrix3d& planeToWorld) {
  KvDbEllipse* const target = KvDbEllipse::cast(&entity);
  // The base also answers eOk for an entity that is no ellipse, so its status alone would not
  // protect the uses of target below.
  if (!target) return Kvsys::eOk;
  // Writes the whole ellipse with its final axes. The parameters set below are measured from those
  // axes, so they have to follow.
  KV_RETURN_IF_FAILED(KvConicArcImpl::writeEntity(entity, dependency, planeToWorld));

  const KvGeEllipArc3d solved = ellipse();
  // Replaces the solved points, which may have drifted, by the points of the curve at the same
  // parameters.
  storeEnds(solved.startPoint(), solved.endPoint());
  // The entity's parameter starts at its own major axis, and runs about its own normal.
  const double offset = needsAxesExchanged() ? KvGe::kHalfPi : 0;
  // With opposed normals the entity counts its parameter the other way round. A start at 30
  // degrees in the plane is then at -30 degrees, that is 330, on the entity.
  const double sense = target->normal().dotProduct(planeToWorld.zAxis()) < 0 ? -1 : 1;
  // With exchanged axes the entity's zero lies on this ellipse's minor axis, a quarter turn on: a
  // start at 90 degrees becomes 0. The offset is taken off before the sense is applied, because it
  // is measured in the plane's direction.
  KV_RETURN_IF_FAILED(target->setStartParam(KvGe::normalizedAngle(sense * (solved.startAng() - offset))));
  return target->setEndParam(KvGe::normalizedAngle(sense * (solved.endAng() - offset)));
}

template <class Self, class Io>
void KvConstrainedBoundedEllipseImpl::fileFields(Self& self, Io& io) {
  // Files codes 10 and 11, which in the fields of the whole ellipse stand for the center and the
  // major axis.
  fileEnds(self, io);
}

KV_DEFINE_NODE_RECORD(KvConstrainedBoundedEllipseImpl, KvConstrainedEllipseImpl);
