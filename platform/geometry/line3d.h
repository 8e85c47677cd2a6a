#pragma once

#include "geometry/curve3d.h"

// A straight curve: its point at t is `pointOnLine() + t * vector()`. The vector may have any length, zero included.
class KvGeLinearEnt3d : public KvGeCurve3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kLinearEnt3d;

  const KvGePoint3d& pointOnLine() const { return m_origin; }
  const KvGeVector3d& vector() const { return m_vector; }
  // A unit vector, or zero.
  KvGeVector3d direction() const { return m_vector.normal(KvGeTol(0, 0)); }

  // Where the two unbounded carriers cross; nothing when they are parallel or skew, or one has no length.
  std::optional<KvGePoint3d> carrierCrossing(const KvGeLinearEnt3d& other,
                                             const KvGeTol& tol = KvGeContext::gTol) const;
  // True when the curves themselves cross. `crossing` gets the `carrierCrossing` whenever there is one, also when the
  // answer is false, and is left alone otherwise.
  bool intersectWith(const KvGeLinearEnt3d& other, KvGePoint3d& crossing, const KvGeTol& tol = KvGeContext::gTol) const;
  // Whether a point of the carrier lies between the ends.
  bool spans(const KvGePoint3d& point, const KvGeTol& tol = KvGeContext::gTol) const;

  bool isValid() const override { return m_origin.isFinite() && m_vector.isFinite(); }
  KvGePoint3d evalPoint(double param) const override { return m_origin + m_vector * param; }
  KvGeVector3d evalDerivative(double /*param*/) const override { return m_vector; }
  void reverseParam() override { m_vector = -m_vector; }
  void transformBy(const KvGeMatrix3d& matrix) override;
  bool isClosed(const KvGeTol& /*tol*/ = KvGeContext::gTol) const override { return false; }
  double paramOf(const KvGePoint3d& point) const override;
  double closestParamTo(const KvGePoint3d& point) const override { return getInterval().clamp(paramOf(point)); }
  KvGeExtents3d extents() const override { return {m_origin, hasEndPoint() ? endPoint() : m_origin}; }

 protected:
  KvGeLinearEnt3d() = default;
  KvGeLinearEnt3d(const KvGePoint3d& origin, const KvGeVector3d& vector) : m_origin(origin), m_vector(vector) {}

  double lengthAt(double param) const override { return param * m_vector.length(); }
  double paramAt(double length) const override { return length / m_vector.length(); }

 private:
  KvGePoint3d m_origin;
  KvGeVector3d m_vector = KvGeVector3d::kXAxis;
};

// A line without ends, by default the X axis.
class KvGeLine3d final : public KvGeLinearEnt3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kLine3d;

  KvGeLine3d() = default;
  KvGeLine3d(const KvGePoint3d& point, const KvGeVector3d& vector) : KvGeLinearEnt3d(point, vector) {}

  KvGeLine3d& set(const KvGePoint3d& point, const KvGeVector3d& vector) { return *this = KvGeLine3d(point, vector); }

  KvGe::EntityId type() const override { return kType; }
  std::unique_ptr<KvGeCurve3d> copy() const override;
  KvGeInterval getInterval() const override { return {}; }
};

// A half line with the parameters from 0 up, by default the positive X axis. It always starts at its base point, so
// `reverseParam` turns it into the opposite half.
class KvGeRay3d final : public KvGeLinearEnt3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kRay3d;

  KvGeRay3d() = default;
  KvGeRay3d(const KvGePoint3d& base, const KvGeVector3d& vector) : KvGeLinearEnt3d(base, vector) {}

  KvGeRay3d& set(const KvGePoint3d& base, const KvGeVector3d& vector) { return *this = KvGeRay3d(base, vector); }

  KvGe::EntityId type() const override { return kType; }
  std::unique_ptr<KvGeCurve3d> copy() const override;
  KvGeInterval getInterval() const override { return {0, KvGeInterval::kUnbounded}; }
};

// A segment with the parameters 0 to 1, by default from the origin to (1, 0, 0).
class KvGeLineSeg3d final : public KvGeLinearEnt3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kLineSeg3d;

  KvGeLineSeg3d() = default;
  KvGeLineSeg3d(const KvGePoint3d& start, const KvGePoint3d& end) : KvGeLinearEnt3d(start, end - start), m_end(end) {}

  KvGeLineSeg3d& set(const KvGePoint3d& start, const KvGePoint3d& end) { return *this = KvGeLineSeg3d(start, end); }
  KvGePoint3d midPoint() const { return pointOnLine().midPointTo(m_end); }

  KvGe::EntityId type() const override { return kType; }
  std::unique_ptr<KvGeCurve3d> copy() const override;
  KvGeInterval getInterval() const override { return {0, 1}; }
  KvGePoint3d evalPoint(double param) const override { return param == 1 ? m_end : KvGeLinearEnt3d::evalPoint(param); }
  void reverseParam() override { set(m_end, pointOnLine()); }
  void transformBy(const KvGeMatrix3d& matrix) override;

 private:
  // Start plus vector would give the end back only up to rounding.
  KvGePoint3d m_end{1, 0, 0};
};
