/*
 * Gives dimensional constraints their stored state, their runtime classes and their records. The
 * constraint objects forward most calls through callImp to implementation objects, which hold the
 * dependency ids and the settings of each kind. A value is never kept here: it is fetched through
 * the value dependency whenever it is asked for. The angle multiplier is the exception to state
 * held per object, being one variable for the whole process. Each record adds its fields to those
 * of its base class, so the order of the filing calls is part of the format.
 */
#include "constraints/model/dimensional_constraints_impl.h"
#include "constraints/model/node_filing.h"
#include "database/object_ptr.h"
#include "dependencies/value_dependency.h"
#include "geometry/angle.h"

KV_DEFINE_RX_CLASS(KvExplicitConstraint, rx::abstract(L"AcExplicitConstraint"));
KV_DEFINE_RX_CLASS(KvDistanceConstraint, rx::creatable(L"AcDistanceConstraint"));
KV_DEFINE_RX_CLASS(KvAngleConstraint, rx::creatable(L"AcAngleConstraint"));
KV_DEFINE_RX_CLASS(Kv3PointAngleConstraint, rx::creatable(L"Ac3PointAngleConstraint"));
KV_DEFINE_RX_CLASS(KvRadiusDiameterConstraint, rx::creatable(L"AcRadiusDiameterConstraint"));

namespace {

// Radians for one unit of an angle variable: with the initial value, 90 gives about 1.5708.
// constinit has it set before any dynamic initialiser runs, and still lets setAngleMultiplier
// change it.
constinit double radiansPerAngleUnit = KvGe::kPi / 180;

}  // namespace

// What the kinds share

KvDbObjectId KvExplicitConstraint::valueDependencyId() const { return callImp(*this, &Imp::valueDependencyId); }

KvDbObjectId KvExplicitConstraint::dimDependencyId() const { return callImp(*this, &Imp::dimDependencyId); }

Kvsys::ErrorStatus KvExplicitConstraint::setDimDependencyId(KvDbObjectId dependencyId) {
  return callImp(*this, &Imp::setDimDependencyId, dependencyId);
}

Kvsys::ErrorStatus KvExplicitConstraint::getMeasuredValue(double& value) const {
  return callImp(*this, &Imp::getMeasuredValue, value);
}

// Stores the id without opening it, so a wrong or erased dependency shows up later, in
// getMeasuredValue.
Kvsys::ErrorStatus KvExplicitConstraintImpl::setValueDependencyId(KvDbObjectId dependencyId) {
  m_valueDependencyId = dependencyId;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvExplicitConstraintImpl::setDimDependencyId(KvDbObjectId dependencyId) {
  m_dimDependencyId = dependencyId;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvExplicitConstraintImpl::getMeasuredValue(double& value) const {
  if (!m_valueDependencyId) return Kvsys::eWrongObjectType;
  const auto dependency = openTyped<KvDbAssocValueDependency>(m_valueDependencyId);
  if (!dependency) return Kvsys::eWasErased;

  KvDbEvalVariant variant;
  KV_RETURN_IF_FAILED(dependency->getDependentOnObjectValue(variant));
  // A variant that is no number still ends in eOk with the old value, so a caller has to
  // initialise `value` to tell the two cases apart.
  value = variant.toDouble().value_or(value);
  return Kvsys::eOk;
}

// A dependency that does not open gives the null id as well, just as a missing one does.
KvDbObjectId KvExplicitConstraintImpl::dimensionId() const {
  const auto dependency = openTyped<KvDbAssocDependency>(m_dimDependencyId);
  return dependency ? dependency->dependentOnObject() : kNullId;
}

// Drops the status: when the group does not open the array is simply empty, and callers find that
// out by checking its length, as the distance constraint does.
KvArray<KvConstrainedGeometry*> KvExplicitConstraintImpl::connectedGeometries() const {
  KvArray<KvConstrainedGeometry*> geometries;
  getConnectedGeometries(geometries);
  return geometries;
}

template <class Self, class Io>
void KvExplicitConstraintImpl::fileFields(Self& self, Io& io) {
  // Both ids go under the code 340, so nothing but their order tells them apart: value first, then
  // dimension, the reverse of the order in which the members are declared.
  io.hardPointer(340, self.m_valueDependencyId);
  io.hardPointer(340, self.m_dimDependencyId);
}
KV_DEFINE_NODE_RECORD(KvExplicitConstraintImpl, KvGeomConstraintImpl);

// Distance

KvDistanceConstraint::KvDistanceConstraint(bool createImp) {
  if (createImp) makeImp<Imp>();
}

KvDistanceConstraint::KvDistanceConstraint(const KvGeVector3d& fixedDirection) {
  makeImp<Imp>().setFixedDirection(fixedDirection);
}

KvDistanceConstraint::KvDistanceConstraint(KvNodeId directionLineId, DirectionType type) {
  makeImp<Imp>().setDirectionLine(directionLineId, type);
}

KvDistanceConstraint::DirectionType KvDistanceConstraint::directionType() const {
  return callImp(*this, &Imp::directionType);
}

KvGeVector3d KvDistanceConstraint::direction() const { return callImp(*this, &Imp::direction); }

KvNodeId KvDistanceConstraint::constrainedLineId() const { return callImp(*this, &Imp::constrainedLineId); }

// Leaves a direction line set earlier in place; the type says which of the two counts.
Kvsys::ErrorStatus KvDistanceConstraintImpl::setFixedDirection(const KvGeVector3d& direction) {
  m_directionType = KvDistanceConstraint::kFixedDirection;
  m_direction = direction;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDistanceConstraintImpl::setDirectionLine(KvNodeId lineId, DirectionType type) {
  m_directionType = type;
  m_directionLineId = lineId;
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDistanceConstraintImpl::fileFields(Self& self, Io& io) {
  // The type has to come first, because the next line tests it to know whether a vector belongs to
  // the record. kFixedDirection files the byte 1 and a vector, kRelativeToLine the byte 2 alone.
  io.uint8(280, self.m_directionType);
  if (self.m_directionType == KvDistanceConstraint::kFixedDirection) fileVector(io, 10, self.m_direction);
}
KV_DEFINE_NODE_RECORD(KvDistanceConstraintImpl, KvExplicitConstraintImpl);

// Angles

KvAngleConstraint::KvAngleConstraint(bool createImp) {
  // The derived three-point class passes false here, as it makes an implementation of its own
  // kind.
  if (createImp) makeImp<Imp>();
}

KvAngleConstraint::KvAngleConstraint(SectorType sectorType) { makeImp<Imp>().setSectorType(sectorType); }

KvAngleConstraint::SectorType KvAngleConstraint::sectorType() const { return callImp(*this, &Imp::sectorType); }

double KvAngleConstraint::angleMultiplier() { return Imp::angleMultiplier(); }

void KvAngleConstraint::setAngleMultiplier(double multiplier) { Imp::setAngleMultiplier(multiplier); }

// The enumerator selects the SectorType constructor, not this one again, so the delegation ends
// there.
Kv3PointAngleConstraint::Kv3PointAngleConstraint(bool) : Kv3PointAngleConstraint(kFirstToSecond) {}

// With true, the base would make a KvAngleConstraintImpl, whose updateDimension serves two-line
// dimensions and not three-point ones.
Kv3PointAngleConstraint::Kv3PointAngleConstraint(SectorType sectorType) : KvAngleConstraint(/*createImp=*/false) {
  makeImp<Imp>().setSectorType(sectorType);
}

Kvsys::ErrorStatus KvAngleConstraintImpl::setSectorType(SectorType sectorType) {
  m_sectorType = sectorType;
  return Kvsys::eOk;
}

double KvAngleConstraintImpl::angleMultiplier() { return radiansPerAngleUnit; }

// Affects every angle constraint at once, those already made included. The multiplier is not part
// of any record here.
void KvAngleConstraintImpl::setAngleMultiplier(double multiplier) { radiansPerAngleUnit = multiplier; }

// Kv3PointAngleConstraintImpl declares no fields of its own, so it is filed with these.
template <class Self, class Io>
void KvAngleConstraintImpl::fileFields(Self& self, Io& io) {
  io.uint8(280, self.m_sectorType);
}
KV_DEFINE_NODE_RECORD(KvAngleConstraintImpl, KvExplicitConstraintImpl);

// Radius and diameter

KvRadiusDiameterConstraint::KvRadiusDiameterConstraint(bool createImp) {
  if (createImp) makeImp<Imp>();
}

KvRadiusDiameterConstraint::KvRadiusDiameterConstraint(RadiusDiameterConstrType type) {
  makeImp<Imp>().setConstrType(type);
}

KvRadiusDiameterConstraint::RadiusDiameterConstrType KvRadiusDiameterConstraint::constrType() const {
  return callImp(*this, &Imp::constrType);
}

// Changes neither the variable's value nor the dimension; the type takes effect when they are next
// used.
Kvsys::ErrorStatus KvRadiusDiameterConstraintImpl::setConstrType(ConstrType type) {
  m_type = type;
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvRadiusDiameterConstraintImpl::fileFields(Self& self, Io& io) {
  io.uint8(280, self.m_type);
}
KV_DEFINE_NODE_RECORD(KvRadiusDiameterConstraintImpl, KvExplicitConstraintImpl);
