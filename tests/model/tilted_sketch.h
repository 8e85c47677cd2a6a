#pragma once

#include "constraints/model/geometry/geometry_impl.h"
#include "dependencies/geom_dependency.h"
#include "entities/entity.h"
#include "subent/subent_index.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"
#include "support/sketch.h"

// A sketch on tiltedPlane() whose geometry a test reads and writes back one piece at a time.
class TiltedSketch : public Sketch {
 public:
  explicit TiltedSketch(const KvGePlane& plane = tiltedPlane()) : Sketch(plane), m_plane(plane) {}

  KvGeMatrix3d toWorld() const { return KvGeMatrix3d::planeToWorld(m_plane); }
  KvGeMatrix3d toPlane() const { return KvGeMatrix3d::worldToPlane(m_plane); }
  KvGePoint3d world(double x, double y) const { return toWorld() * KvGePoint3d(x, y, 0); }

  // Adds an entity that is given in the plane's coordinates.
  template <class Entity, class... Arguments>
  KvDbObjectId place(Arguments&&... arguments) {
    const KvDbObjectId id = add<Entity>(std::forward<Arguments>(arguments)...);
    EXPECT_EQ(edit<Entity>(id)->transformBy(toWorld()), Kvsys::eOk);
    return id;
  }

  template <class Geometry>
  Geometry& bound(const KvDbObjectIdArray& ids, const KvDbSubentId& subent = kOnlyEdge) {
    return *bind<Geometry>({ids, subent});
  }

  Kvsys::ErrorStatus reread(const KvConstrainedGeometry& geometry) const {
    return impOf(geometry)->readFromDatabaseEntity(geometry.geomDependencyId(), toPlane());
  }

  Kvsys::ErrorStatus writeBack(const KvConstrainedGeometry& geometry, KvDbObjectId entityId) const {
    const auto dependency = open<KvDbAssocGeomDependency>(geometry.geomDependencyId());
    return impOf(geometry)->updateDatabaseEntity(edit<KvDbEntity>(entityId).get(), dependency.get(), toWorld());
  }

 private:
  KvGePlane m_plane;
};

inline KvArray<KvConstrainedImplicitPoint*> implicitPointsOf(const KvConstrainedCurve& curve) {
  KvArray<KvConstrainedImplicitPoint*> points;
  curve.getConstrainedImplicitPoints(points);
  return points;
}

// The sub-entity of the geometry's one path; null when it has none.
inline KvDbSubentId subentOf(const KvConstrainedGeometry& geometry) {
  KvArray<KvDbFullSubentPath> paths;
  return geometry.getFullSubentPaths(paths) == Kvsys::eOk && paths.length() == 1 ? paths[0].subentId() : kNullSubentId;
}
