/*
 * Fills a sketch with geometry drawn so that it already meets the constraints put on it, then
 * evaluates the whole. The variables come first, because the length constraint of the first group
 * needs the id of one. The builders after that share nothing but the sketch: the first works
 * through the sketch's own group, while the second group and the block's group are made by hand
 * and handed to their networks. A status that goes through succeed ends the build with an
 * exception when it is not eOk.
 */
#include "random_edits/mixed_drawing.h"

#include <stdexcept>
#include <string>

#include "annotations/center/mark_body.h"
#include "arrays/array_body.h"
#include "arrays/parameters/path_parameters.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "assoc/network.h"
#include "constraints/model/dimensional_constraints.h"
#include "dependencies/value_dependency.h"
#include "entities/circle.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "support/variables.h"
#include "surfaces/lofted_body_impl.h"

namespace {

using Type = KvGeomConstraint::GeomConstraintType;

// The message joins the caller's words and the status name, so a failed build reads like "the loft
// answers" followed by the status.
void succeed(Kvsys::ErrorStatus status, const char* what) {
  if (status != Kvsys::eOk) throw std::runtime_error(std::string(what) + " answers " + Kvsys::statusName(status));
}

// Turns coordinates within the work plane into a world point. The plane starts at (3, -2, 1) with
// the first axis (0.6, 0.8, 0), so inPlane(12, 0) is (10.2, 7.6, 1).
KvGePoint3d inPlane(double x, double y) { return KvGeMatrix3d::planeToWorld(mixedWorkPlane()) * KvGePoint3d(x, y, 0); }

// Its length follows the variable.
void constrainLength(Sketch& sketch, KvDbObjectId lineId, KvDbObjectId variableId) {
  // The constraint does not refer to the variable itself: it takes this dependency, which stands
  // between the two and is attached to the variable before the constraint is made.
  const KvDbObjectId dependencyId = sketch.addObject<KvDbAssocValueDependency>();
  // The constraint reads the variable and must not be taken for something that writes it.
  edit<KvDbAssocDependency>(dependencyId)->setIsWriteDependency(false);
  succeed(edit<KvDbAssocDependency>(dependencyId)->attachToObject(variableId), "attaching to the length");
  // The line is bound before its ends are looked up, since find answers points that the group
  // holds.
  sketch.bind(edgeOf(lineId));
  KvDistanceConstraint* constraint = nullptr;
  // The null id takes the place where a dimension's dependency could go, so this length is driven
  // by a variable alone and has no dimension in the drawing.
  succeed(sketch.group()->addDistanceConstraint(
              sketch.find(vertexOf(lineId, kStartVertexIndex)), sketch.find(vertexOf(lineId, kEndVertexIndex)),
              KvDistanceConstraint::kNoDirection, dependencyId, kNullId, nullptr, nullptr, &constraint),
          "the length");
}

// The points are coordinates within the plane. The bulges may be fewer than the points; a vertex
// without one starts a straight segment.
KvDbObjectId addPolyline(Sketch& sketch, const KvGePlane& plane, const std::vector<KvGePoint2d>& points,
                         const std::vector<double>& bulges, bool isClosed) {
  // A polyline keeps flat coordinates in a system that follows from its normal alone, whose axes
  // need not be those of the plane. The points therefore go from the plane to the world and from
  // there into that system.
  const KvGeMatrix3d toPolyline = KvGeMatrix3d::worldToPlane(plane.normal()) * KvGeMatrix3d::planeToWorld(plane);
  std::vector<KvDbPolyline::Vertex> vertices;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const KvGePoint3d point = toPolyline * KvGePoint3d(points[i].x, points[i].y, 0);
    // The z dropped here is the same for every point, because they share a plane; it comes back
    // below as the elevation.
    vertices.push_back({.point = {point.x, point.y}, .bulge = i < bulges.size() ? bulges[i] : 0});
  }
  const KvDbObjectId id = sketch.add<KvDbPolyline>(std::move(vertices), isClosed);
  const auto polyline = edit<KvDbPolyline>(id);
  succeed(polyline->setNormal(plane.normal()), "the polyline's normal");
  // The height of the plane along its normal, measured from the world's origin. For the work plane
  // the normal is (0.48, -0.36, 0.8), which gives 1.44 + 0.72 + 0.8 = 2.96; for the XY plane it is
  // 0.
  polyline->setElevation((KvGeMatrix3d::worldToPlane(plane.normal()) * plane.pointOnPlane()).z);
  return id;
}

// Four lines and three circles, drawn as their constraints want them. The first line is as long as the variable, the
// second rises from its end, the third lies along the first and the fourth stands on the third.
void buildGroup(Sketch& sketch, KvDbObjectId lengthId) {
  const KvGeVector3d normal = mixedWorkPlane().normal();
  const KvDbObjectId base = sketch.line(inPlane(0, 0), inPlane(12, 0));
  const KvDbObjectId side = sketch.line(inPlane(12, 0), inPlane(12, 6));
  const KvDbObjectId top = sketch.line(inPlane(1, 8), inPlane(9, 8));
  const KvDbObjectId post = sketch.line(inPlane(1, 8), inPlane(1, 13));
  // Inner and outer share a centre and differ in radius, while twin stands apart with the radius
  // of inner, so both circle constraints hold from the start.
  const KvDbObjectId inner = sketch.add<KvDbCircle>(inPlane(20, 3), normal, 2.0);
  const KvDbObjectId outer = sketch.add<KvDbCircle>(inPlane(20, 3), normal, 3.0);
  const KvDbObjectId twin = sketch.add<KvDbCircle>(inPlane(28, 3), normal, 2.0);
  sketch.constrain(Type::kHorizontal, {edgeOf(base)});
  sketch.constrain(Type::kVertical, {edgeOf(side)});
  sketch.constrain(Type::kCoincident, {vertexOf(base, kEndVertexIndex), vertexOf(side, kStartVertexIndex)});
  sketch.constrain(Type::kParallel, {edgeOf(top), edgeOf(base)});
  sketch.constrain(Type::kPerpendicular, {edgeOf(post), edgeOf(top)});
  sketch.constrain(Type::kCoincident, {vertexOf(top, kStartVertexIndex), vertexOf(post, kStartVertexIndex)});
  sketch.constrain(Type::kConcentric, {edgeOf(inner), edgeOf(outer)});
  sketch.constrain(Type::kEqualRadius, {edgeOf(inner), edgeOf(twin)});
  constrainLength(sketch, base, lengthId);

  // Edges count from 1, so the constraint takes the segment from (0, -10) to (6, -10), and edge 3
  // is the straight one between the two arcs. A bulge is the tangent of a quarter of the arc's
  // angle: 0.4 sweeps about 87 degrees, -0.3 about 67 the other way.
  const KvDbObjectId path = addPolyline(sketch, mixedWorkPlane(), {{0, -10}, {6, -10}, {10, -6}, {14, -8}, {18, -4}},
                                        {0, 0.4, 0, -0.3}, /*isClosed=*/false);
  sketch.constrain(Type::kHorizontal, {edgeOf(path, 1)});
  sketch.bind(edgeOf(path, 3));

  KvDbObjectId markId, markBodyId;
  succeed(KvDbCenterMarkActionBody::createInstance({twin, kNullSubentId}, markId, markBodyId), "the center mark");
}

// A second group, on the world's XY plane: two lines at a corner, an open and a closed polyline with arcs, a circle,
// an ellipse that nothing binds yet, and a polar array of a constrained line.
void buildWorldGroup(Sketch& sketch) {
  const KvDbObjectId groupId = sketch.addObject<KvDbAssoc2dConstraintGroup>(KvGePlane::kXYPlane);
  // addObject leaves the group without a network; it has to be added to one as an owned action to
  // be evaluated with the rest.
  succeed(edit<KvDbAssocNetwork>(sketch.spaceNetwork())->addAction(groupId, /*isOwned=*/true), "the second group");
  // Opens the group anew for each call, so that no handle on it outlives the statement that uses
  // it.
  const auto group = [&] { return edit<KvDbAssoc2dConstraintGroup>(groupId); };
  const auto bind = [&](const KvDbFullSubentPath& path) {
    KvConstrainedGeometry* geometry = nullptr;
    succeed(group()->addConstrainedGeometry(path, geometry), "binding in the second group");
  };
  // Binds the paths before constraining them. Binding must also answer eOk for a part of a line
  // that is bound already, as the corner below takes the ends of two such lines.
  const auto constrain = [&](Type type, const KvArray<KvDbFullSubentPath>& paths) {
    for (const KvDbFullSubentPath& path : paths) bind(path);
    succeed(group()->addGeometricalConstraint(type, paths), "a constraint of the second group");
  };
  const KvDbObjectId floor = sketch.line({40, 0, 0}, {50, 0, 0});
  const KvDbObjectId wall = sketch.line({50, 0, 0}, {50, 6, 0});
  constrain(Type::kHorizontal, {edgeOf(floor)});
  constrain(Type::kVertical, {edgeOf(wall)});
  constrain(Type::kCoincident, {vertexOf(floor, kEndVertexIndex), vertexOf(wall, kStartVertexIndex)});

  const KvDbObjectId open = addPolyline(sketch, KvGePlane::kXYPlane, {{40, 10}, {46, 10}, {50, 14}, {56, 12}, {60, 16}},
                                        {0, 0.5, 0, 0}, /*isClosed=*/false);
  // The fourth segment stays unbound, so the polyline has bound and free segments side by side,
  // the arc among the bound ones.
  for (const int segment : {1, 2, 3}) bind(edgeOf(open, segment));
  const KvDbObjectId closed = addPolyline(sketch, KvGePlane::kXYPlane, {{62, 0}, {68, 0}, {68, 6}, {62, 6}},
                                          {0, 0, -0.3, 0}, /*isClosed=*/true);
  bind(edgeOf(closed, 2));
  // Edge 4 is the closing segment, from (62, 6) back to (62, 0); it exists only while the polyline
  // is closed. The arc, edge 3, lies unbound between the two bound edges.
  bind(edgeOf(closed, 4));
  const KvDbObjectId round = sketch.add<KvDbCircle>(KvGePoint3d(75, 5, 0), KvGeVector3d::kZAxis, 2.0);
  bind(edgeOf(round));
  sketch.add<KvDbEllipse>(KvGePoint3d(75, 15, 0), KvGeVector3d::kZAxis, KvGeVector3d(3, 1, 0), 0.5);

  const KvDbObjectId spoke = sketch.line({85, 0, 0}, {87, 0, 0});
  constrain(Type::kHorizontal, {edgeOf(spoke)});
  // Four items 90 degrees apart fill the circle. The base point (85, 0, 0) is 5 from the centre
  // (80, 0, 0), so the items sit at 5 to each side of it along X and Y.
  const auto ring = makeCounted<KvDbAssocArrayPolarParameters>(90, 1, 1, 4, 1, 1, 0);
  succeed(ring->setBasePlane(KvDbVertexRef(KvGePoint3d(80, 0, 0)), KvGeVector3d::kZAxis), "the ring's centre");
  KvDbObjectId arrayId, bodyId;
  succeed(KvDbAssocArrayActionBody::createInstance({spoke}, KvDbVertexRef(KvGePoint3d(85, 0, 0)), ring.get(), arrayId,
                                                   bodyId),
          "a polar array");
}

// A block whose own group, on an upright plane, holds two lines at a corner; the model space shows it once.
KvDbObjectId buildBlockGroup(Sketch& sketch) {
  const KvDbObjectId blockId = sketch.block();
  // Spanned by the world's X and Z axes through the block's origin, so points on it have y = 0, as
  // both lines below do.
  const KvGePlane upright({0, 0, 0}, KvGeVector3d::kXAxis, KvGeVector3d::kZAxis);
  const KvDbObjectId groupId = sketch.addObject<KvDbAssoc2dConstraintGroup>(upright);
  // The new block has no network yet, so one is created on the way; the group belongs to the block
  // and not to the model space.
  succeed(edit<KvDbAssocNetwork>(KvDbAssocNetwork::getInstanceFromObject(blockId, /*createIfDoesNotExist=*/true))
              ->addAction(groupId, /*isOwned=*/true),
          "the block's group");
  const KvDbObjectId floor = sketch.addTo<KvDbLine>(blockId, KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0));
  const KvDbObjectId wall = sketch.addTo<KvDbLine>(blockId, KvGePoint3d(5, 0, 0), KvGePoint3d(5, 0, 4));
  const KvArray<KvDbFullSubentPath> corner{vertexOf(floor, kEndVertexIndex), vertexOf(wall, kStartVertexIndex)};
  for (const KvDbFullSubentPath& path : {edgeOf(floor), edgeOf(wall)}) {
    KvConstrainedGeometry* geometry = nullptr;
    succeed(edit<KvDbAssoc2dConstraintGroup>(groupId)->addConstrainedGeometry(path, geometry), "binding in a block");
  }
  succeed(edit<KvDbAssoc2dConstraintGroup>(groupId)->addGeometricalConstraint(Type::kCoincident, corner),
          "a corner in a block");
  sketch.insert(blockId, KvGePoint3d(0, 60, 0));
  return blockId;
}

void buildArrays(Sketch& sketch) {
  KvDbObjectId arrayId, bodyId;
  const KvDbObjectId tile = sketch.line({0, -20, 0}, {2, -19, 0});
  const auto grid = makeCounted<KvDbAssocArrayRectangularParameters>(4, 3, 1, 3, 2, 1, 0, 90);
  succeed(KvDbAssocArrayActionBody::createInstance({tile}, KvDbVertexRef(KvGePoint3d(0, -20, 0)), grid.get(), arrayId,
                                                   bodyId),
          "an array");

  const KvDbObjectId path = sketch.line({0, -40, 0}, {30, -35, 0});
  const KvDbObjectId post = sketch.line({0, -39, 0}, {1, -38, 0});
  const auto along = makeCounted<KvDbAssocArrayPathParameters>();
  // The reference is taken from the line in the database, and the parameters need it before the
  // array is created from them.
  along->setPath(KvDbEdgeRef(*read<KvDbEntity>(path)));
  succeed(KvDbAssocArrayActionBody::createInstance({post}, KvDbVertexRef(KvGePoint3d(0, -39, 0)), along.get(), arrayId,
                                                   bodyId),
          "an array");
}

void buildLoft(Sketch& sketch) {
  const KvDbObjectId bottom = sketch.add<KvDbCircle>(KvGePoint3d(-30, 0, 0), KvGeVector3d::kZAxis, 2.0);
  const KvDbObjectId top = sketch.add<KvDbCircle>(KvGePoint3d(-30, 0, 5), KvGeVector3d::kZAxis, 1.0);
  // The guide touches both rims: -28 is the bottom centre -30 plus its radius 2, and -29 is the
  // top centre plus its radius 1.
  const KvDbObjectId guide = sketch.line({-28, 0, 0}, {-29, 0, 5});
  KvDbObjectId bodyId;
  succeed(KvDbImpAssocLoftedSurfaceActionBody::createInstance({{bottom, {}}, {top, {}}}, {{guide, {}}}, {}, {}, bodyId),
          "the loft");
}

}  // namespace

const KvGePlane& mixedWorkPlane() {
  // The two axes are of length one and at right angles, so distances in the plane are distances in
  // the world. The plane lives as long as the program, which lets callers keep the reference.
  static const KvGePlane plane({3, -2, 1}, {0.6, 0.8, 0}, {-0.64, 0.48, 0.6});
  return plane;
}

KvDbObjectId buildMixedDrawing(Sketch& sketch) {
  const KvDbObjectId networkId = sketch.spaceNetwork();
  addVariable(networkId, L"a", L"4");
  addVariable(networkId, L"b", L"a*2+1");
  // The chain gives a = 4, b = 4*2+1 = 9 and len = 9+3 = 12, the length at which the first line is
  // drawn. A change to either number here has to be matched in buildGroup.
  const KvDbObjectId lengthId = addVariable(networkId, L"len", L"b+3");
  buildGroup(sketch, lengthId);
  buildWorldGroup(sketch);
  buildArrays(sketch);
  buildLoft(sketch);
  const KvDbObjectId blockId = buildBlockGroup(sketch);
  // Comes last, so that the block's group is evaluated too and the caller gets a drawing with
  // nothing waiting.
  sketch.evaluate();
  return blockId;
}
