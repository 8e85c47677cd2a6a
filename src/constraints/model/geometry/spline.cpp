/*
 * Holds the curve of a spline entity in work plane coordinates and lets implicit points address
 * its control points by index. Reading the entity replaces the whole curve,
 * setImplicitPointPosition then moves single control points, and writing sends the whole curve
 * back in world coordinates. Entity data and filed records both pass through KvDbNurbsData and
 * curveOf, which rejects items that do not fit together. Once the curve has control points,
 * reading an entity must not change their number, since points refer to them by index.
 */
#include "entities/spline.h"

#include "constraints/model/geometry/point_impl.h"
#include "constraints/model/geometry/spline_impl.h"
#include "constraints/model/node_filing.h"
#include "database/geometry_service.h"

KV_DEFINE_RX_CLASS(KvConstrainedSpline, rx::creatable(L"AcConstrainedSpline"));

namespace {

// For weights only; knots are compared within the spline's own knot tolerance.
constexpr double kWeightTolerance = 1e-6;

// Nothing when the items do not fit each other. A spline that has none at all is the empty curve.
std::optional<KvGeNurbCurve3d> curveOf(const KvDbNurbsData& data) {
  // A spline that has not read its entity yet has such a curve. Without this case its record could
  // be written but would be refused on reading.
  if (data.controlPoints.isEmpty() && data.knots.isEmpty() && data.weights.isEmpty()) return KvGeNurbCurve3d();
  return KvGeNurbCurve3d::create(data.degree, KvGeKnotVector(data.knots), data.controlPoints, data.weights,
                                 data.isPeriodic);
}

bool isDefinePointOf(const KvGeNurbCurve3d& curve, const KvConstrainedImplicitPointImpl& point) {
  return point.pointType() == KvDb::kDefineImplicit && curve.controlPoints().isValidIndex(point.pointIndex());
}

// Serves the current and the original curve alike. On failure `position` is left untouched.
Kvsys::ErrorStatus getDefinePoint(const KvGeNurbCurve3d& curve, const KvConstrainedImplicitPointImpl& point,
                                  KvGePoint3d& position) {
  if (!isDefinePointOf(curve, point)) return Kvsys::eOperationFailed;
  position = curve.controlPointAt(point.pointIndex());
  return Kvsys::eOk;
}

bool areEqual(const KvArray<double>& a, const KvArray<double>& b, double tolerance) {
  // Arrays of different length are never equal. Within 1e-6, the weights (1, 1) equal (1,
  // 1.0000005), but not (1, 1, 1).
  return std::ranges::equal(a, b, [=](double x, double y) { return std::abs(x - y) <= tolerance; });
}

template <class Io>
int fileCount(Io& io, int count) {
  io.int32(90, count);
  // A negative count from a damaged record fails here, before it is used to repeat anything.
  io.require(count >= 0);
  return count;
}

template <class Io, class Items, class FileItem>
void fileItems(Io& io, int count, Items& items, FileItem fileItem) {
  if constexpr (Io::kIsReading) {
    items.clear();
    // Appends a default item and fills it in place, as append answers the index of the new item.
    io.repeat(count, [&] { fileItem(items[items.append({})]); });
  } else {
    for (auto& item : items) fileItem(item);
  }
}

// The record also tells the size of each array's buffer and how it grows, of which a reader has no need.
template <class Io, class Item, class FileItem>
void fileArray(Io& io, KvArray<Item>& items, FileItem fileItem) {
  const int count = fileCount(io, items.length());
  // Written as if the buffer were exactly full: three weights with a grow length of 8 give 3, 3, 8
  // and then the weights. On reading, both values land in locals and are dropped, but they must
  // still be consumed to reach the items.
  int physicalLength = count;
  int growLength = items.growLength();
  io.int32(90, physicalLength);
  io.int32(90, growLength);
  fileItems(io, count, items, fileItem);
}

template <class Io, class Flag>
void fileFlag(Io& io, Flag& flag) {
  if constexpr (Io::kIsDxf) {
    int value = flag ? 1 : 0;
    io.int16(70, value);
    // Only 1 reads as true; a value such as 2 gives false.
    if constexpr (Io::kIsReading) flag = value == 1;
  } else {
    io.boolean(flag);
  }
}

}  // namespace

KvConstrainedSpline::KvConstrainedSpline(bool) { makeImp<Imp>(); }

KvConstrainedSpline::KvConstrainedSpline(KvDbObjectId dependencyId, const KvGeNurbCurve3d& curve) {
  makeImp<Imp>().attachWithCurve(dependencyId, curve);
}

KvGeNurbCurve3d KvConstrainedSpline::nurbSpline() const { return callImp(*this, &Imp::nurbSpline); }

int KvConstrainedSpline::numOfDefinePoints() const { return callImp(*this, &Imp::numOfDefinePoints); }

KvGePoint3d KvConstrainedSpline::definePointAt(int index) const { return callImp(*this, &Imp::definePointAt, index); }

// The answer speaks for the attachment only. Whether the entity could then be read is not
// reported.
Kvsys::ErrorStatus KvConstrainedSplineImpl::attachWithCurve(KvDbObjectId dependencyId, const KvGeNurbCurve3d&) {
  KV_RETURN_IF_FAILED(attachToGeomDependency(dependencyId));
  readAttachedEntity();
  return Kvsys::eOk;
}

int KvConstrainedSplineImpl::numOfDefinePoints() const {
  const int count = nurbSpline().numControlPoints();
  // A closed curve of 7 control points has 6 define points, yet index 6 is still accepted by
  // definePointAt and by implicit points. The count is tested first, so that an empty curve is not
  // asked whether it is closed.
  return count > 0 && nurbSpline().isClosed() ? count - 1 : count;
}

bool KvConstrainedSplineImpl::isEqual(const KvConstrainedGeometryImpl* other) const {
  const auto* const spline = asSameKind<KvConstrainedSplineImpl>(other);
  if (!spline || spline->m_reservedFlag != m_reservedFlag) return false;
  const KvGeNurbCurve3d& a = nurbSpline();
  const KvGeNurbCurve3d& b = spline->nurbSpline();
  // Knots are compared within the tolerance of this spline, not of the other one. The cheap tests
  // come first.
  return a.isPeriodic() == b.isPeriodic() && a.degree() == b.degree() &&
         areEqual(a.knots().values(), b.knots().values(), m_knotTolerance) &&
         areEqual(a.weights(), b.weights(), kWeightTolerance) &&
         std::ranges::equal(a.controlPoints(), b.controlPoints(),
                            [](const KvGePoint3d& p, const KvGePoint3d& q) { return p.isEqualTo(q); });
}

Kvsys::ErrorStatus KvConstrainedSplineImpl::implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                  KvGePoint3d& position) const {
  return getDefinePoint(nurbSpline(), point, position);
}

Kvsys::ErrorStatus KvConstrainedSplineImpl::setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                     const KvGePoint3d& position) {
  // Has to come first, as definePointAt below throws for an index that is not there.
  if (!isDefinePointOf(nurbSpline(), point)) return Kvsys::eOperationFailed;
  // Only an unchanged curve may skip an equal position. Once it has changed, the position is
  // stored even if it differs by less than isEqualTo notices.
  if (!isChanged() && position.isEqualTo(definePointAt(point.pointIndex()))) return Kvsys::eOk;
  beginChange();
  m_curve.current.setControlPointAt(point.pointIndex(), position);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedSplineImpl::originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                                          KvGePoint3d& position) const {
  return getDefinePoint(originalNurbSpline(), point, position);
}

Kvsys::ErrorStatus KvConstrainedSplineImpl::readFromEntity(const KvDbEntity* entity, const KvGeMatrix3d& worldToPlane) {
  // The kind is tested here because readEntity casts the entity to a spline and has no answer for
  // another kind.
  return KvDbSpline::cast(entity) ? KvConstrainedCurveImpl::readFromEntity(entity, worldToPlane) : Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedSplineImpl::readEntity(const KvDbEntity& entity, KvDbObjectId,
                                                       const KvGeMatrix3d& toPlane) {
  const KvDbNurbsData data = typedCast<KvDbSpline>(&entity)->getNurbsData();
  const int count = nurbSpline().numControlPoints();
  std::optional<KvGeNurbCurve3d> curve = curveOf(data);
  // A count of 0 means that no curve has been read yet, so any number is accepted. After that it
  // must match: a curve of 5 control points refuses an entity that now has 6. Both failures return
  // before beginChange, so curve and tolerance stay as they were.
  if (!curve || (count != 0 && count != curve->numControlPoints())) return Kvsys::eOperationFailed;
  curve->transformBy(toPlane);
  beginChange();
  m_curve.current = std::move(*curve);
  m_knotTolerance = data.knotTolerance;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedSplineImpl::writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                                        const KvGeMatrix3d& planeToWorld) {
  KvDbSpline* const spline = KvDbSpline::cast(&entity);
  if (!spline) return Kvsys::eOperationFailed;
  KvDbNurbsData data = KvDbNurbsData::of(nurbSpline());
  // Moves the copy only; m_curve stays in the work plane. Knots and weights do not depend on the
  // coordinate system.
  for (KvGePoint3d& point : data.controlPoints) point.transformBy(planeToWorld);
  data.knotTolerance = m_knotTolerance;
  // This tolerance is not kept here, so it is taken from the entity to survive the write.
  data.controlPointTolerance = spline->getNurbsData().controlPointTolerance;
  return kvdbGeometryService().setNurbsData(*spline, data);
}

template <class Self, class Io>
void KvConstrainedSplineImpl::fileFields(Self& self, Io& io) {
  // On writing this is the source of the record; on reading it collects the items, and a curve is
  // built only once all of them are there.
  KvDbNurbsData data = KvDbNurbsData::of(self.nurbSpline());
  fileFlag(io, self.m_reservedFlag);
  fileFlag(io, data.isPeriodic);
  io.int32(90, data.degree);
  fileReal(io, 40, self.m_knotTolerance);
  fileArray(io, data.knots, [&](double& knot) { fileReal(io, 40, knot); });
  fileArray(io, data.weights, [&](double& weight) { fileReal(io, 40, weight); });
  fileArray(io, data.controlPoints, [&](KvGePoint3d& point) { filePoint(io, 10, point); });
  if constexpr (Io::kIsReading) {
    std::optional<KvGeNurbCurve3d> curve = curveOf(data);
    io.require(curve.has_value());
    // Assigned only when the items fit and nothing earlier in the record failed, so a bad record
    // leaves the curve alone.
    if (curve && io.ok()) self.m_curve.current = std::move(*curve);
  }
  // These ids carry a plain count, without the two buffer values that fileArray adds.
  const int numIds = fileCount(io, self.m_definePointIds.length());
  fileItems(io, numIds, self.m_definePointIds, [&](auto& id) { io.int32(90, id); });
}

KV_DEFINE_NODE_RECORD(KvConstrainedSplineImpl, KvConstrainedCurveImpl);
