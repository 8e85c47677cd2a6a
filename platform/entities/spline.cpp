/*
 * Holds a spline as one NURBS curve and takes it apart into a plain data record, or builds it from
 * one. Whatever replaces the whole definition, a caller's data or a record that is read, goes
 * through setNurbsData and so through the checks in KvDbNurbsData::curve. The control point
 * tolerance lives beside the curve: KvDbNurbsData::of leaves it at 0 and getNurbsData fills it in.
 */
#include "entities/spline.h"

#include "entities/entity_filing.h"

KV_DEFINE_HOST_CLASS(KvDbSpline, rx::filed(L"ZeRiSpline", L"SPLINE"));

namespace {

constexpr int kClosedBit = 1;
constexpr int kPeriodicBit = 2;
constexpr int kRationalBit = 4;

bool isTolerance(double value) { return std::isfinite(value) && value >= 0; }

}  // namespace

KvDbNurbsData KvDbNurbsData::of(const KvGeNurbCurve3d& curve) {
  return {.degree = curve.degree(),
          .isRational = curve.isRational(),
          .isClosed = curve.numControlPoints() > 0 && curve.isClosed(),
          .isPeriodic = curve.isPeriodic(),
          .controlPoints = curve.controlPoints(),
          .knots = curve.knots().values(),
          .weights = curve.weights(),
          .knotTolerance = curve.knots().tolerance()};
}

std::optional<KvGeNurbCurve3d> KvDbNurbsData::curve() const {
  if (!isTolerance(controlPointTolerance) || !isTolerance(knotTolerance)) return std::nullopt;
  // Rational data needs its weights, whereas weights that come with data that is not rational are
  // dropped below without an error.
  if (isRational && weights.isEmpty()) return std::nullopt;
  return KvGeNurbCurve3d::create(degree, KvGeKnotVector(knots, knotTolerance), controlPoints,
                                 isRational ? weights : KvArray<double>(), isPeriodic);
}

KvDbNurbsData KvDbSpline::getNurbsData() const {
  KvDbNurbsData data = KvDbNurbsData::of(nurbCurve());
  data.controlPointTolerance = m_controlPointTolerance;
  return data;
}

Kvsys::ErrorStatus KvDbSpline::setNurbsData(const KvDbNurbsData& data) {
  // The new curve is complete before anything is written, so refused data leaves the old curve and
  // its tolerance together.
  auto curve = data.curve();
  if (!curve) return Kvsys::eInvalidInput;
  writable(m_curve) = std::move(*curve);
  m_controlPointTolerance = data.controlPointTolerance;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbSpline::getControlPointAt(int index, KvGePoint3d& point) const {
  if (!nurbCurve().controlPoints().isValidIndex(index)) return Kvsys::eInvalidIndex;
  point = m_curve.controlPointAt(index);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbSpline::setControlPointAt(int index, const KvGePoint3d& point) {
  if (!nurbCurve().controlPoints().isValidIndex(index)) return Kvsys::eInvalidIndex;
  if (!point.isFinite()) return Kvsys::eInvalidInput;
  writable(m_curve).setControlPointAt(index, point);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbSpline::transformBy(const KvGeMatrix3d& matrix) {
  if (!matrix.isFinite()) return Kvsys::eNotApplicable;
  writable(m_curve).transformBy(matrix);
  return Kvsys::eOk;
}

std::optional<KvGePlane> KvDbSpline::getPlane() const { return planeThroughPoints(nurbCurve().controlPoints()); }

std::unique_ptr<KvGeCurve3d> KvDbSpline::getKvGeCurve() const {
  return numControlPoints() > 0 ? m_curve.copy() : nullptr;
}

template <class Self, class Io>
void KvDbSpline::fileFields(Self& self, Io& io) {
  KvDbNurbsData data = self.getNurbsData();
  io.marker(L"ZeRiSpline");
  // Closed and rational are passed as a computed number, so reading does not set them from here. A
  // closed rational curve passes 1 | 4 = 5, and being periodic adds 2.
  fileFlag(io, 70, data.isPeriodic, kPeriodicBit,
           (data.isClosed ? kClosedBit : 0) | (data.isRational ? kRationalBit : 0));
  io.int16(71, data.degree);
  fileSize(io, 42, data.knotTolerance);
  fileSize(io, 43, data.controlPointTolerance);
  fileSize(io, 44, self.m_fitTolerance);
  io.list(72, data.knots, [&](auto& knot) { io.real(40, knot); });
  io.list(90, data.weights, [&](auto& weight) { io.real(41, weight); });
  io.list(73, data.controlPoints, [&](auto& point) { io.point(10, point); });
  if constexpr (Io::kIsReading) {
    // The weights that were read decide this, whatever the rational bit said.
    data.isRational = !data.weights.isEmpty();
    if (data.controlPoints.isEmpty() && data.knots.isEmpty()) {
      self.m_curve = {};
    } else {
      // This also stores the control point tolerance, which was read into `data`; the fit
      // tolerance went straight into its field.
      io.nested([&] { return self.setNurbsData(data); });
    }
  }
}

KV_DEFINE_FILED_FIELDS(KvDbSpline);
