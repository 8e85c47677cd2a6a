#include "random_edits/mixed_drawing.h"

#include <stdexcept>
#include <string>

#include "annotations/center/mark_body.h"
#include "arrays/array_body.h"
#include "arrays/parameters/path_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "constraints/model/dimensional_constraints.h"
#include "dependencies/value_dependency.h"
#include "entities/circle.h"
#include "entities/line.h"
#include "support/variables.h"
#include "surfaces/lofted_body_impl.h"

namespace {

using Type = KvGeomConstraint::GeomConstraintType;

void succeed(Kvsys::ErrorStatus status, const char* what) {
  if (status != Kvsys::eOk) throw std::runtime_error(std::string(what) + " answers " + Kvsys::statusName(status));
}

KvGePoint3d inPlane(double x, double y) { return KvGeMatrix3d::planeToWorld(mixedWorkPlane()) * KvGePoint3d(x, y, 0); }

// Its length follows the variable.
void constrainLength(Sketch& sketch, KvDbObjectId lineId, KvDbObjectId variableId) {
  const KvDbObjectId dependencyId = sketch.addObject<KvDbAssocValueDependency>();
  edit<KvDbAssocDependency>(dependencyId)->setIsWriteDependency(false);
  succeed(edit<KvDbAssocDependency>(dependencyId)->attachToObject(variableId), "attaching to the length");
  sketch.bind(edgeOf(lineId));
  KvDistanceConstraint* constraint = nullptr;
  succeed(sketch.group()->addDistanceConstraint(
              sketch.find(vertexOf(lineId, kStartVertexIndex)), sketch.find(vertexOf(lineId, kEndVertexIndex)),
              KvDistanceConstraint::kNoDirection, dependencyId, kNullId, nullptr, nullptr, &constraint),
          "the length");
}

// Four lines and three circles, drawn as their constraints want them. The first line is as long as the variable, the
// second rises from its end, the third lies along the first and the fourth stands on the third.
void buildGroup(Sketch& sketch, KvDbObjectId lengthId) {
  const KvGeVector3d normal = mixedWorkPlane().normal();
  const KvDbObjectId base = sketch.line(inPlane(0, 0), inPlane(12, 0));
  const KvDbObjectId side = sketch.line(inPlane(12, 0), inPlane(12, 6));
  const KvDbObjectId top = sketch.line(inPlane(1, 8), inPlane(9, 8));
  const KvDbObjectId post = sketch.line(inPlane(1, 8), inPlane(1, 13));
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

  KvDbObjectId markId, markBodyId;
  succeed(KvDbCenterMarkActionBody::createInstance({twin, kNullSubentId}, markId, markBodyId), "the center mark");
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
  along->setPath(KvDbEdgeRef(*read<KvDbEntity>(path)));
  succeed(KvDbAssocArrayActionBody::createInstance({post}, KvDbVertexRef(KvGePoint3d(0, -39, 0)), along.get(), arrayId,
                                                   bodyId),
          "an array");
}

void buildLoft(Sketch& sketch) {
  const KvDbObjectId bottom = sketch.add<KvDbCircle>(KvGePoint3d(-30, 0, 0), KvGeVector3d::kZAxis, 2.0);
  const KvDbObjectId top = sketch.add<KvDbCircle>(KvGePoint3d(-30, 0, 5), KvGeVector3d::kZAxis, 1.0);
  const KvDbObjectId guide = sketch.line({-28, 0, 0}, {-29, 0, 5});
  KvDbObjectId bodyId;
  succeed(KvDbImpAssocLoftedSurfaceActionBody::createInstance({{bottom, {}}, {top, {}}}, {{guide, {}}}, {}, {}, bodyId),
          "the loft");
}

}  // namespace

const KvGePlane& mixedWorkPlane() {
  static const KvGePlane plane({3, -2, 1}, {0.6, 0.8, 0}, {-0.64, 0.48, 0.6});
  return plane;
}

void buildMixedDrawing(Sketch& sketch) {
  const KvDbObjectId networkId = sketch.spaceNetwork();
  addVariable(networkId, L"a", L"4");
  addVariable(networkId, L"b", L"a*2+1");
  const KvDbObjectId lengthId = addVariable(networkId, L"len", L"b+3");
  buildGroup(sketch, lengthId);
  buildArrays(sketch);
  buildLoft(sketch);
  sketch.evaluate();
}
