#include "entities/curve.h"

KV_DEFINE_HOST_CLASS(KvDbCurve, rx::abstract(L"ZeRiCurve"));

std::optional<KvGePoint3d> KvDbCurve::getStartPoint() const {
  const auto curve = getKvGeCurve();
  return curve && curve->hasStartPoint() ? std::optional(curve->startPoint()) : std::nullopt;
}

std::optional<KvGePoint3d> KvDbCurve::getEndPoint() const {
  const auto curve = getKvGeCurve();
  return curve && curve->hasEndPoint() ? std::optional(curve->endPoint()) : std::nullopt;
}

bool KvDbCurve::isClosed() const {
  const auto curve = getKvGeCurve();
  return curve && curve->isClosed();
}

KvGeExtents3d KvDbCurve::getGeomExtents() const {
  const auto curve = getKvGeCurve();
  return curve ? curve->extents() : KvGeExtents3d();
}

KvGeExtents3d KvDbCurve::extentsUnder(const KvGeMatrix3d& matrix) const {
  const auto curve = getKvGeCurve();
  if (!curve) return {};
  // A circular arc cannot follow a transform that stretches it.
  const bool mayHoldCircles = curve->isKindOf(KvGe::kCircArc3d) || curve->isKindOf(KvGe::kCompositeCurve3d);
  if (mayHoldCircles && !matrix.isUniScaledOrtho()) return curve->extents().transformBy(matrix);
  curve->transformBy(matrix);
  return curve->extents();
}

KvGePlane KvDbCurve::planeThroughLine(const KvGePoint3d& point, const KvGeVector3d& direction,
                                      const KvGeVector3d& preferredNormal) {
  if (direction.isZeroLength()) return {point, preferredNormal};
  const KvGeVector3d along = direction.normal();
  const KvGeVector3d across = preferredNormal.crossProduct(along);
  return {point, along, across.isZeroLength() ? along.perpVector() : across.normal()};
}

KvGeVector3d KvDbCurve::transformedNormal(const KvGeVector3d& normal, const KvGeMatrix3d& matrix) {
  const KvGeVector3d u = normal.perpVector();
  const KvGeVector3d image = (matrix * u).normal().crossProduct((matrix * normal.crossProduct(u)).normal());
  if (image.isZeroLength()) return normal;
  return matrix.det() < 0 ? -image.normal() : image.normal();
}
