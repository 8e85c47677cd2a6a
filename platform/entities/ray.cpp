/*
 * Constructs, transforms and files a line without an end from its base point and unit direction,
 * for both concrete classes alike; these add only their geometry, one-sided for the ray and
 * two-sided for the construction line.
 */
#include "entities/ray.h"

#include "entities/entity_filing.h"
#include "entities/xline.h"
#include "geometry/line3d.h"

KV_DEFINE_HOST_CLASS(KvDbUnboundedLine, rx::abstract(L"ZeRiUnboundedLine"));
KV_DEFINE_HOST_CLASS(KvDbRay, rx::filed(L"ZeRiRay", L"RAY"));
KV_DEFINE_HOST_CLASS(KvDbXline, rx::filed(L"ZeRiXline", L"XLINE"));

KvDbUnboundedLine::KvDbUnboundedLine(const KvGePoint3d& basePoint, const KvGeVector3d& direction)
    : m_basePoint(basePoint) {
  if (setUnitDir(direction) != Kvsys::eOk) kvThrow(Kvsys::eInvalidInput);
}

Kvsys::ErrorStatus KvDbUnboundedLine::transformBy(const KvGeMatrix3d& matrix) {
  // The direction goes first because it is the step that can fail: a matrix that flattens it to
  // nothing is refused with the base point still in its place.
  if (setUnitDir(matrix * m_unitDir) != Kvsys::eOk) return Kvsys::eNotApplicable;
  m_basePoint.transformBy(matrix);
  return Kvsys::eOk;
}

std::optional<KvGePlane> KvDbUnboundedLine::getPlane() const {
  return planeThroughLine(basePoint(), m_unitDir, KvGeVector3d::kZAxis);
}

template <class Self, class Io>
void KvDbUnboundedLine::fileFields(Self& self, Io& io) {
  io.marker(self.isKindOf(KvDbRay::desc()) ? L"ZeRiRay" : L"ZeRiXline");
  filePoint(io, 10, self.m_basePoint);
  fileUnitVector(io, 11, self.m_unitDir);
}

KV_DEFINE_FILED_FIELDS(KvDbUnboundedLine);

std::unique_ptr<KvGeCurve3d> KvDbRay::getKvGeCurve() const {
  return std::make_unique<KvGeRay3d>(basePoint(), unitDir());
}

std::unique_ptr<KvGeCurve3d> KvDbXline::getKvGeCurve() const {
  return std::make_unique<KvGeLine3d>(basePoint(), unitDir());
}
