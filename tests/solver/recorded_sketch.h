#pragma once

#include "entities/arc.h"
#include "entities/circle.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/ray.h"
#include "entities/spline.h"
#include "solver/solver_model.h"
#include "support/geometry_matchers.h"
#include "support/solving.h"

// A sketch on a tilted plane whose calls to the solver are noted. Its entities are given in that plane's coordinates.
class RecordedSketch : public testing::Test, public RecordingSolver, public SolvedSketch {
 protected:
  using enum Kvsys::ErrorStatus;
  using enum KvGeomConstraint::GeomConstraintType;
  using Ids = std::vector<KvNodeId>;

  explicit RecordedSketch(const KvGePlane& plane = tiltedPlane()) : SolvedSketch(plane) {}

  static KvDbFullSubentPath startOf(KvDbObjectId id) { return vertexOf(id, kStartVertexIndex); }
  static KvDbFullSubentPath endOf(KvDbObjectId id) { return vertexOf(id, kEndVertexIndex); }
  static KvDbFullSubentPath midOf(KvDbObjectId id) { return vertexOf(id, kMidVertexIndex); }
  static KvDbFullSubentPath centerOf(KvDbObjectId id) { return vertexOf(id, kCenterVertexIndex); }

  KvGeVector3d normal() const { return along(1, 0).crossProduct(along(0, 1)); }

  // These add an entity and bind it.
  KvDbObjectId segment(double x1, double y1, double x2, double y2) { return bound(line(at(x1, y1), at(x2, y2))); }
  KvDbObjectId circle(double x, double y, double radius) { return bound(add<KvDbCircle>(at(x, y), normal(), radius)); }
  KvDbObjectId ellipse(double x, double y) { return bound(add<KvDbEllipse>(at(x, y), normal(), along(4, 0), 0.5)); }
  // Counterclockwise from (x + radius, y) to (x, y + radius).
  KvDbObjectId quarterArc(double x, double y, double radius) {
    return bound(placed<KvDbArc>(KvGePoint3d(x, y, 0), radius, 0.0, KvGe::kTwoPi / 4));
  }
  // An arch from (x, 0) to (x + 4, 0).
  KvDbObjectId spline(double x, KvArray<double> weights = {}) {
    const KvGePoint3dArray points{at(x, 0), at(x + 1, 2), at(x + 3, 2), at(x + 4, 0)};
    const KvGeKnotVector knots(KvArray<double>{2, 2, 2, 2, 7, 7, 7, 7});
    return bound(add<KvDbSpline>(KvGeNurbCurve3d(3, knots, points, std::move(weights))));
  }
  KvDbObjectId point(double x, double y) {
    const KvDbObjectId id = add<KvDbPoint>(at(x, y));
    bind(startOf(id));
    return id;
  }

  // The closed polyline (0, 0), (4, 0), (4, 4), (0, 4), not bound.
  KvDbObjectId square() {
    return placed<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}}, {{4, 0}}, {{4, 4}}, {{0, 4}}}, true);
  }

  KvNodeId idOf(const KvDbFullSubentPath& path) const { return find(path)->nodeId(); }
  CSdNodeRegistry& registry() const { return model().registry(); }
  CSdGeometry* solverNode(const KvDbFullSubentPath& path) const { return registry().nodeOf(find(path)); }

 private:
  KvDbObjectId bound(KvDbObjectId id) {
    bind(edgeOf(id));
    return id;
  }
  template <class Entity, class... Arguments>
  KvDbObjectId placed(Arguments... arguments) {
    const KvDbObjectId id = add<Entity>(arguments...);
    edit<Entity>(id)->transformBy(KvGeMatrix3d::planeToWorld(group()->getWorkPlane()));
    return id;
  }
};
