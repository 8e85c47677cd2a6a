/*
 * Keeps a circle's center and radius in step with a KvDbCircle, and passes the public queries on
 * to the implementation object. Setters do nothing when the new value equals the current one
 * within tolerance; otherwise they call beginChange() before touching the circle. Reading and
 * writing exchange just center and radius with the entity, while the normal and the reference
 * vector carry over from before.
 */
#include "entities/circle.h"

#include "constraints/model/geometry/circle_impl.h"
#include "constraints/model/node_filing.h"

KV_DEFINE_RX_CLASS(KvConstrainedCircle, rx::creatable(L"AcConstrainedCircle"));

namespace {

// How far from zero the reserved value of a record may lie.
constexpr double kReservedTolerance = 1e-10;

}  // namespace

KvConstrainedCircle::KvConstrainedCircle(bool createImp) {
  if (createImp) makeImp<Imp>();
}

KvConstrainedCircle::KvConstrainedCircle(KvDbObjectId) : KvConstrainedCircle() {}

double KvConstrainedCircle::radius() const { return callImp(*this, &Imp::radius); }

KvGePoint3d KvConstrainedCircle::centerPoint() const { return callImp(*this, &Imp::centerPoint); }

Kvsys::ErrorStatus KvConstrainedCircleImpl::attachToGeomDependency(KvDbObjectId dependencyId) {
  KV_RETURN_IF_FAILED(KvConstrainedCurveImpl::attachToGeomDependency(dependencyId));
  // The read needs the dependency attached, so it comes second; when attaching fails, the circle
  // is left as it was.
  readAttachedEntity();
  return Kvsys::eOk;
}

// The reference vector counts too: two circles that cover the same points differ if one has (1, 0,
// 0) and the other (0, 1, 0).
bool KvConstrainedCircleImpl::isEqual(const KvConstrainedGeometryImpl* other) const {
  const auto* const circle = asSameKind<KvConstrainedCircleImpl>(other);
  if (!circle) return false;
  const KvGeCircArc3d& a = m_circle.current;
  const KvGeCircArc3d& b = circle->m_circle.current;
  return a.center().isEqualTo(b.center()) && isSameRadius(a.radius(), b.radius()) &&
         a.normal().isCodirectionalTo(b.normal()) && a.refVec().isCodirectionalTo(b.refVec());
}

Kvsys::ErrorStatus KvConstrainedCircleImpl::implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                  KvGePoint3d& position) const {
  return centerPosition(point, centerPoint(), position);
}

// The center is the one implicit point that can be set; other types are refused before a change
// begins.
Kvsys::ErrorStatus KvConstrainedCircleImpl::setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                     const KvGePoint3d& position) {
  return point.pointType() == KvDb::kCenterImplicit ? setCenter(position) : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvConstrainedCircleImpl::originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                          KvGePoint3d& position) const {
  return centerPosition(point, original(m_circle).center(), position);
}

Kvsys::ErrorStatus KvConstrainedCircleImpl::setRadius(double newRadius) {
  if (isSameRadius(newRadius, radius())) return Kvsys::eOk;
  beginChange();
  m_circle.current.setRadius(newRadius);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedCircleImpl::setCenter(const KvGePoint3d& center) {
  if (center.isEqualTo(centerPoint())) return Kvsys::eOk;
  beginChange();
  m_circle.current.setCenter(center);
  return Kvsys::eOk;
}

// Sets both values in a single change, where setCenter() and setRadius() would each begin their
// own.
Kvsys::ErrorStatus KvConstrainedCircleImpl::setCenterAndRadius(const KvGePoint3d& center, double newRadius) {
  if (!center.isEqualTo(centerPoint()) || !isSameRadius(newRadius, radius())) changeCircle(center, newRadius);
  return Kvsys::eOk;
}

void KvConstrainedCircleImpl::changeCircle(const KvGePoint3d& center, double radius) {
  beginChange();
  // Orientation is taken from the backup, so beginChange() must have run first.
  m_circle.current.set(center, m_circle.backup.normal(), m_circle.backup.refVec(), radius);
}

Kvsys::ErrorStatus KvConstrainedCircleImpl::readEntity(const KvDbEntity& entity, KvDbObjectId,
                                                       const KvGeMatrix3d& toPlane) {
  const KvDbCircle* const circle = KvDbCircle::cast(&entity);
  // attachToGeomDependency() passes on no status from its read, so an entity of the wrong class is
  // reported by throwing.
  if (!circle) kvThrow(Kvsys::eOperationFailed);
  // Only the center is transformed. If toPlane scales by 2, the center (1, 0, 0) becomes (2, 0, 0)
  // while a radius of 5 stays 5.
  changeCircle(toPlane * circle->center(), circle->radius());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedCircleImpl::writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                                        const KvGeMatrix3d& planeToWorld) {
  if (KvDbCircle* const circle = KvDbCircle::cast(&entity)) {
    // The radius goes first because it can be refused; the entity's center is then left alone.
    KV_RETURN_IF_FAILED(circle->setRadius(radius()));
    circle->setCenter(planeToWorld * centerPoint());
  }
  return Kvsys::eOk;
}

// The codes 10 and 40 repeat, so the order of the calls alone tells the values apart and must stay
// the same for reading and writing.
template <class Self, class Io>
void KvConstrainedCircleImpl::fileFields(Self& self, Io& io) {
  KvGePoint3d center = self.centerPoint();
  KvGeVector3d normal = self.m_circle.current.normal();
  KvGeVector3d refVec = self.m_circle.current.refVec();
  double radius = self.radius();
  // A circle files the full turn, 0 to two pi; a reader takes whatever angles the record holds.
  double startAngle = 0;
  double endAngle = KvGe::kTwoPi;
  filePoint(io, 10, center);
  fileVector(io, 10, normal);
  fileVector(io, 10, refVec);
  fileReal(io, 40, radius);
  fileReal(io, 40, startAngle);
  fileReal(io, 40, endAngle);
  // Later file versions carry one more real, which has to be consumed to keep the following fields
  // aligned. A value of 1e-12 is accepted, 0.5 is not.
  if (io.fileVersion() > KvDb::kVersion30) {
    double reserved = 0;
    io.real(40, reserved);
    io.require(std::abs(reserved) <= kReservedTolerance);
  }
  if constexpr (Io::kIsReading) {
    // Loading sets the circle directly, without beginChange(), and only from a record that read
    // well.
    if (io.ok()) self.m_circle.current.set(center, normal, refVec, radius, startAngle, endAngle);
  }
}

KV_DEFINE_NODE_RECORD(KvConstrainedCircleImpl, KvConstrainedCurveImpl);
