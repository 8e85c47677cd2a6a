#include "arrays/placement.h"

#include "arrays/array_body_impl.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/path_parameters_impl.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "arrays/structure.h"
#include "database/database.h"

namespace {

bool isCenteredOnItsSources(const KvDbAssocArrayParameters& parameters) {
  return KvDbAssocArrayRectangularParameters::cast(&parameters) || KvDbAssocArrayPolarParameters::cast(&parameters);
}

KvGeMatrix3d sourceBlockPlacementTransform(const KvDbAssocArrayParameters& parameters,
                                           const KvDbBlockTableRecord& sourceBlock) {
  if (isCenteredOnItsSources(parameters)) return translationToOrigin(centerOf(sourceBlock.getGeomExtents()));
  const auto* const pathParameters = KvDbAssocArrayPathParameters::cast(&parameters);
  const KvDbEdgeRef path = pathParameters ? pathParameters->path() : KvDbEdgeRef();
  if (!path.curve()) return KvGeMatrix3d::kIdentity;
  return alignmentWithPath(*path.curve(), axesOf(sourceBlock.database()->currentUcs()));
}

void aimAtSources(KvDbAssocArrayPolarParameters& parameters, const KvDbBlockTableRecord& sourceBlock) {
  const auto normal = parameters.imp().vertex(arrayGeometry::kBaseNormal);
  aimFirstItem(parameters, centerOf(sourceBlock.getGeomExtents()) - pointOf(parameters, arrayGeometry::kOrigin),
               normal ? normal->point().asVector() : sourceBlock.database()->currentUcs().normal());
}

KvDbObjectId blockOfFirstItem(KvDbObjectId arrayEntityId) {
  const auto entity = open<KvDbBlockReference>(arrayEntityId);
  const auto arrayBlock = open<KvDbBlockTableRecord>(entity ? entity->blockTableRecord() : kNullId);
  const KvDbObjectIdArray referenceIds = arrayBlock ? arrayBlock->entityIds() : KvDbObjectIdArray();
  const auto reference = open<KvDbBlockReference>(referenceIds.isEmpty() ? kNullId : referenceIds.first());
  return reference ? reference->blockTableRecord() : kNullId;
}

// A dependency that stayed changed would keep the next edit of its object from the action.
void evaluateOutsideNetwork(KvDbAssocArrayActionBody& body) {
  body.evaluateOverride();
  if (body.status() == kIsUpToDateAssocStatus) body.evaluateDependencies();
}

}  // namespace

KvGePoint3d pointOf(const KvDbAssocArrayParameters& parameters, const wchar_t* vertexName) {
  return parameters.imp().vertex(vertexName).value_or(KvDbVertexRef()).point();
}

KvGePoint3d centerOf(const KvGeExtents3d& extents) {
  return extents.isEmpty() ? KvGePoint3d::kOrigin : extents.center();
}

KvGeMatrix3d translationToOrigin(const KvGePoint3d& point) {
  return KvGeMatrix3d::translation(KvGePoint3d::kOrigin - point);
}

KvGeMatrix3d originShiftOf(const KvDbAssocArrayParameters& parameters) {
  if (KvDbAssocArrayPolarParameters::cast(&parameters)) return KvGeMatrix3d::kIdentity;
  return KvGeMatrix3d::translation(pointOf(parameters, arrayGeometry::kOrigin).asVector());
}

KvGeMatrix3d axesOf(const KvDbUcs& ucs) { return KvGeMatrix3d::coordSystem({}, ucs.xAxis, ucs.yAxis, ucs.normal()); }

std::unique_ptr<KvGeCurve3d> directedPathOf(const KvDbAssocArrayPathParameters& parameters) {
  const KvDbEdgeRef path = parameters.path();
  std::unique_ptr<KvGeCurve3d> curve = path.curve() ? path.curve()->copy() : nullptr;
  if (curve && !parameters.imp().pathDirection()) curve->reverseParam();
  return curve;
}

KvGeMatrix3d alignmentWithPath(const KvGeCurve3d& path, const KvGeMatrix3d& axes) {
  const double start = path.hasStartPoint() ? path.getInterval().lowerBound() : 0;
  const KvGeMatrix3d toAxes = axes.inverse();
  const KvGeVector3d side = toAxes * axes.zAxis().crossProduct(path.evalDerivative(start));
  const double turn = KvGeVector3d::kYAxis.angleTo(side, KvGeVector3d::kZAxis);
  return toAxes * KvGeMatrix3d::rotation(-turn, axes.zAxis()) * translationToOrigin(path.evalPoint(start));
}

void aimFirstItem(KvDbAssocArrayPolarParameters& parameters, const KvGeVector3d& offset, const KvGeVector3d& normal) {
  const KvGeMatrix3d plane = KvGeMatrix3d::planeToWorld(normal);
  const KvGeVector3d axis = plane.zAxis();
  // The circle lies in the base plane: sources off it lift the plane to them rather than widen the circle.
  const KvGeVector3d rise = offset.dotProduct(axis) * axis;
  if (!arrayValue::isZero(rise.length())) {
    parameters.imp().setGeometry(arrayGeometry::kOrigin,
                                 KvDbVertexRef(pointOf(parameters, arrayGeometry::kOrigin) + rise));
  }
  const KvGeVector3d inPlane = offset - rise;
  parameters.imp().setValue(arrayValue::kStartAngle, plane.xAxis().angleTo(inPlane, axis));
  parameters.setRadius(inPlane.length());
}

void kvrxAssocArrayAdjustLocation(KvDbObjectId id, const KvSmartPtr<KvDbAssocArrayParameters>& parameters) {
  const auto body = open<KvDbAssocArrayActionBody>(id, kForWrite);
  const auto sourceBlock = open<KvDbBlockTableRecord>(body ? body->getArraySourceBTR() : blockOfFirstItem(id));
  if (!sourceBlock || !parameters) return;

  if (auto* const polar = KvDbAssocArrayPolarParameters::cast(parameters.get())) aimAtSources(*polar, *sourceBlock);
  const KvGeMatrix3d placement = sourceBlockPlacementTransform(*parameters, *sourceBlock);
  transformEntities(sourceBlock->entityIds(), placement);
  if (KvDbAssocArrayRectangularParameters::cast(parameters.get())) {
    moveAlongOwnAxes(body ? body->getArrayEntity() : id, -placement.translation());
  }
  if (body && isCenteredOnItsSources(*parameters)) evaluateOutsideNetwork(*body);
}
