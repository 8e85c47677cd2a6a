/*
 * Holds a segment as two end points and a separate normal, from which curve, plane and grips are
 * worked out on request.
 */
#include "entities/line.h"

#include "entities/entity_filing.h"
#include "geometry/line3d.h"

KV_DEFINE_HOST_CLASS(KvDbLine, rx::filed(L"ZeRiLine", L"LINE"));

Kvsys::ErrorStatus KvDbLine::setNormal(const KvGeVector3d& normal) {
  if (normal.isZeroLength()) return Kvsys::eInvalidInput;
  writable(m_normal) = normal.normal();
  return Kvsys::eOk;
}

std::unique_ptr<KvGeCurve3d> KvDbLine::getKvGeCurve() const {
  return std::make_unique<KvGeLineSeg3d>(startPoint(), endPoint());
}

Kvsys::ErrorStatus KvDbLine::transformBy(const KvGeMatrix3d& matrix) {
  // Checked first, since the lines below change the fields directly instead of through `writable`.
  assertWriteEnabled();
  m_start.transformBy(matrix);
  m_end.transformBy(matrix);
  m_normal = transformedNormal(m_normal, matrix);
  return Kvsys::eOk;
}

std::optional<KvGePlane> KvDbLine::getPlane() const {
  return planeThroughLine(startPoint(), m_end - m_start, m_normal);
}

KvGePoint3dArray KvDbLine::getGripPoints() const { return {startPoint(), m_end, m_start.midPointTo(m_end)}; }

template <class Self, class Io>
void KvDbLine::fileFields(Self& self, Io& io) {
  // Reading and writing share this one sequence, so a change of order here changes both directions
  // together.
  io.marker(L"ZeRiLine");
  filePoint(io, 10, self.m_start);
  filePoint(io, 11, self.m_end);
  fileUnitVector(io, 210, self.m_normal);
}

KV_DEFINE_FILED_FIELDS(KvDbLine);
