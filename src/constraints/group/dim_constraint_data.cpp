/*
 * Copies a dimensional constraint out of one group so that it can be built again in another. Each
 * captureFrom casts the constraint to its own class, has the shared capture store the two
 * dependency ids and one path per geometry, and then adds what is particular to its kind.
 * recreateIn turns the paths back into geometry of the target group through find, and hands it to
 * that group's add method. It reads only stored values, so a successful captureFrom must come
 * first.
 */
#include "constraints/group/dim_constraint_data.h"

#include "constraints/group/group.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"

KV_DEFINE_RX_CLASS(DimConstraintData, rx::abstract(L"DimConstraintData"));
KV_DEFINE_RX_CLASS(DistanceConstraintData, rx::creatable(L"DistanceConstraintData"));
KV_DEFINE_RX_CLASS(AngleConstraintData, rx::creatable(L"AngleConstraintData"));
KV_DEFINE_RX_CLASS(ThreePointAngleConstraintData, rx::creatable(L"ThreePointAngleConstraintData"));
KV_DEFINE_RX_CLASS(RadiusDiameterConstraintData, rx::creatable(L"RadiusDiameterConstraintData"));

bool DimConstraintData::capture(const KvExplicitConstraint* constraint, int geometryCount) {
  // The callers pass on the result of a cast unchecked, so a constraint of another class arrives
  // here as null.
  if (!constraint) return false;
  KvArray<KvConstrainedGeometry*> geometries;
  constraint->getConnectedGeometries(geometries);
  if (geometries.length() != geometryCount) return false;

  m_valueDependencyId = constraint->valueDependencyId();
  m_dimDependencyId = constraint->dimDependencyId();
  // Without this, a second capture into the same object would append behind the old paths, and
  // find would still pick the old ones by index.
  m_paths.clear();
  for (const KvConstrainedGeometry* const geometry : geometries) {
    KvArray<KvDbFullSubentPath> paths;
    if (geometry->getFullSubentPaths(paths) != Kvsys::eOk || paths.isEmpty()) return false;
    // One path per geometry keeps the indexes equal. If the second of two geometries has no path,
    // one path stays stored, and find for index 1 gives null.
    m_paths.append(paths.first());
  }
  return true;
}

template <class Geometry>
Geometry* DimConstraintData::find(KvDbAssoc2dConstraintGroup& group, int index) const {
  KvConstrainedGeometry* geometry = nullptr;
  // The status is dropped because the pointer tells enough: it stays null for an index without a
  // path and for a path that finds nothing.
  if (m_paths.isValidIndex(index)) group.getConstrainedGeometry(m_paths[index], geometry, /*createMidPoint=*/true);
  return Geometry::cast(geometry);
}

bool DistanceConstraintData::captureFrom(const KvGeomConstraint& constraint) {
  const auto* const distance = KvDistanceConstraint::cast(&constraint);
  if (!capture(distance, 2)) return false;
  m_directionType = distance->directionType();
  m_direction = distance->direction();
  return true;
}

bool DistanceConstraintData::recreateIn(KvDbAssoc2dConstraintGroup& group) const {
  auto* const first = find<KvConstrainedGeometry>(group, 0);
  auto* const second = find<KvConstrainedGeometry>(group, 1);
  if (!first || !second) return false;
  // For any type but kFixedDirection null goes in, and as no direction line is given either, the
  // group then ignores the direction type.
  group.addDistanceConstraint(first, second, m_directionType, m_valueDependencyId, m_dimDependencyId,
                              m_directionType == KvDistanceConstraint::kFixedDirection ? &m_direction : nullptr);
  return true;
}

bool AngleConstraintData::captureFrom(const KvGeomConstraint& constraint) {
  const auto* const angle = KvAngleConstraint::cast(&constraint);
  if (!capture(angle, 2)) return false;
  m_sectorType = angle->sectorType();
  return true;
}

bool AngleConstraintData::recreateIn(KvDbAssoc2dConstraintGroup& group) const {
  auto* const first = find<KvConstrainedLine>(group, 0);
  auto* const second = find<KvConstrainedLine>(group, 1);
  if (!first || !second) return false;
  group.addAngleConstraint(first, second, m_sectorType, m_valueDependencyId, m_dimDependencyId);
  return true;
}

bool ThreePointAngleConstraintData::captureFrom(const KvGeomConstraint& constraint) {
  const auto* const angle = Kv3PointAngleConstraint::cast(&constraint);
  if (!capture(angle, 3)) return false;
  m_sectorType = angle->sectorType();
  return true;
}

bool ThreePointAngleConstraintData::recreateIn(KvDbAssoc2dConstraintGroup& group) const {
  auto* const first = find<KvConstrainedPoint>(group, 0);
  auto* const second = find<KvConstrainedPoint>(group, 1);
  auto* const third = find<KvConstrainedPoint>(group, 2);
  if (!first || !second || !third) return false;
  // The points go in as captured, index 0 to 2, so the angle keeps its order.
  group.add3PointAngleConstraint(first, second, third, m_sectorType, m_valueDependencyId, m_dimDependencyId);
  return true;
}

bool RadiusDiameterConstraintData::captureFrom(const KvGeomConstraint& constraint) {
  const auto* const size = KvRadiusDiameterConstraint::cast(&constraint);
  if (!capture(size, 1)) return false;
  m_type = size->constrType();
  return true;
}

bool RadiusDiameterConstraintData::recreateIn(KvDbAssoc2dConstraintGroup& group) const {
  auto* const geometry = find<KvConstrainedGeometry>(group, 0);
  if (!geometry) return false;
  group.addRadiusDiameterConstraint(geometry, m_type, m_valueDependencyId, m_dimDependencyId);
  return true;
}
