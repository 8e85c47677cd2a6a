#pragma once

#include "constraints/model/geometry/curve_impl.h"
#include "constraints/model/geometry/point_impl.h"
#include "filing/checked_fields.h"

inline bool isSameRadius(double a, double b) { return std::abs(a - b) <= KvGeContext::gTol.equalPoint(); }

// The position of the one point that a whole circle or ellipse implies, its center.
inline Kvsys::ErrorStatus centerPosition(const KvConstrainedImplicitPointImpl& point, const KvGePoint3d& center,
                                         KvGePoint3d& position) {
  if (point.pointType() != KvDb::kCenterImplicit) return Kvsys::eOperationFailed;
  position = center;
  return Kvsys::eOk;
}

// A part of a circle or an ellipse: the whole curve and two end points. The points move freely while the group is
// solved, and are put back on the curve when it is written to its entity.
template <class WholeCurve>
class KvConicArcImpl : public WholeCurve {
 public:
  bool isEqual(const KvConstrainedGeometryImpl* other) const override {
    const auto* const arc = this->template asSameKind<KvConicArcImpl>(other);
    return arc && WholeCurve::isEqual(other) && startPoint().isEqualTo(arc->startPoint()) &&
           endPoint().isEqualTo(arc->endPoint());
  }

  Kvsys::ErrorStatus implicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                           KvGePoint3d& position) const override {
    if (!isEitherEnd(point)) return WholeCurve::implicitPointPosition(point, position);
    position = endNamedBy(point).current;
    return Kvsys::eOk;
  }
  Kvsys::ErrorStatus setImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                              const KvGePoint3d& position) override {
    if (!isEitherEnd(point)) return WholeCurve::setImplicitPointPosition(point, position);
    return isStart(point) ? setStartPoint(position) : setEndPoint(position);
  }
  Kvsys::ErrorStatus originalImplicitPointPosition(const KvConstrainedImplicitPointImpl& point,
                                                   KvGePoint3d& position) const override {
    if (!isEitherEnd(point)) return WholeCurve::originalImplicitPointPosition(point, position);
    position = this->original(endNamedBy(point));
    return Kvsys::eOk;
  }

  KvGePoint3d startPoint() const { return m_start.current; }
  KvGePoint3d endPoint() const { return m_end.current; }
  Kvsys::ErrorStatus setStartPoint(const KvGePoint3d& point) { return moveEnd(m_start, point); }
  Kvsys::ErrorStatus setEndPoint(const KvGePoint3d& point) { return moveEnd(m_end, point); }

 protected:
  explicit KvConicArcImpl(KvConstrainedGeometryImpl::Kind kind) : WholeCurve(kind) {}

  void backUpGeometry() override {
    WholeCurve::backUpGeometry();
    m_start.backUp();
    m_end.backUp();
  }

  // The part of a whole curve from the start point to the end point.
  template <class Conic>
  Conic betweenEnds(const Conic& whole) const {
    return between(whole, m_start.current, m_end.current);
  }
  template <class Conic>
  Conic betweenOriginalEnds(const Conic& whole) const {
    return between(whole, this->original(m_start), this->original(m_end));
  }

  // This is no change of its own: it belongs to a read or a write.
  void storeEnds(const KvGePoint3d& start, const KvGePoint3d& end) {
    m_start.current = start;
    m_end.current = end;
  }

  template <class Self, class Io>
  static void fileEnds(Self& self, Io& io) {
    filePoint(io, 10, self.m_start.current);
    filePoint(io, 11, self.m_end.current);
  }

 private:
  static bool isStart(const KvConstrainedImplicitPointImpl& point) { return point.pointType() == KvDb::kStartImplicit; }
  static bool isEitherEnd(const KvConstrainedImplicitPointImpl& point) {
    return isStart(point) || point.pointType() == KvDb::kEndImplicit;
  }
  const KvTracked<KvGePoint3d>& endNamedBy(const KvConstrainedImplicitPointImpl& point) const {
    return isStart(point) ? m_start : m_end;
  }

  template <class Conic>
  static Conic between(Conic conic, const KvGePoint3d& start, const KvGePoint3d& end) {
    conic.setAngles(conic.paramOf(start), conic.paramOf(end));
    return conic;
  }

  Kvsys::ErrorStatus moveEnd(KvTracked<KvGePoint3d>& end, const KvGePoint3d& point) {
    if (!this->isChanged() && point.isEqualTo(end.current)) return Kvsys::eOk;
    this->beginChange();
    end.current = point;
    return Kvsys::eOk;
  }

  KvTracked<KvGePoint3d> m_start;
  KvTracked<KvGePoint3d> m_end;
};
