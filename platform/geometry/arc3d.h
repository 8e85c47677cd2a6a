#pragma once

#include "base/array.h"
#include "geometry/angle.h"
#include "geometry/curve3d.h"

class KvGeLinearEnt3d;

// What circular and elliptical arcs share: the point at t is center + a·cos t·x + b·sin t·y, with perpendicular unit
// axes and x × y the normal. The angles of an arc are values of t, so for an ellipse they are not polar angles.
class KvGeConicArc3d : public KvGeCurve3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kConicArc3d;

  const KvGePoint3d& center() const { return m_center; }
  const KvGeVector3d& normal() const { return m_normal; }
  double startAng() const { return m_startAngle; }
  // From the start angle up to a full turn above it.
  double endAng() const { return m_endAngle; }

  void setCenter(const KvGePoint3d& center) { m_center = center; }
  // An end below the start is raised by whole turns; more than a full turn is cut to one.
  void setAngles(double startAngle, double endAngle);

  bool isValid() const override;
  KvGeInterval getInterval() const override { return {m_startAngle, m_endAngle}; }
  KvGePoint3d evalPoint(double param) const override;
  KvGeVector3d evalDerivative(double param) const override;
  // Flips the normal and keeps the x axis.
  void reverseParam() override;
  bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const override;
  bool isPeriodic() const override { return isClosed(); }
  KvGeExtents3d extents() const override;

 protected:
  KvGeConicArc3d() = default;

  // The angle, moved by whole turns into the interval; nothing when the arc does not pass there.
  std::optional<double> angleWithin(double angle) const;
  // Makes up for an x axis that has moved to the parameter `angle`.
  void shiftAngles(double angle);

  KvGePoint3d m_center;
  KvGeVector3d m_xAxis = KvGeVector3d::kXAxis;
  KvGeVector3d m_yAxis = KvGeVector3d::kYAxis;
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
  double m_xRadius = 1;
  double m_yRadius = 1;

 private:
  double m_startAngle = 0;
  double m_endAngle = KvGe::kTwoPi;
};

// A circle or a part of one, running counterclockwise about its normal from the reference vector. By default it is the
// unit circle with the normal +Z and the reference vector +X.
class KvGeCircArc3d final : public KvGeConicArc3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kCircArc3d;

  KvGeCircArc3d() = default;
  // A full circle whose reference vector is `normal.perpVector()`.
  KvGeCircArc3d(const KvGePoint3d& center, const KvGeVector3d& normal, double radius)
      : KvGeCircArc3d(center, normal, normal.perpVector(), radius) {}
  // The vectors may have any length; `refVec` is projected into the plane. A zero normal means +Z.
  KvGeCircArc3d(const KvGePoint3d& center, const KvGeVector3d& normal, const KvGeVector3d& refVec, double radius,
                double startAngle = 0, double endAngle = KvGe::kTwoPi);

  // The arc from `start` over `through` to `end`; nothing when the points lie on a line. Its normal is the one about
  // which it runs counterclockwise, and its reference vector that normal's `perpVector`.
  static std::optional<KvGeCircArc3d> throughPoints(const KvGePoint3d& start, const KvGePoint3d& through,
                                                    const KvGePoint3d& end, const KvGeTol& tol = KvGeContext::gTol);
  // A polyline's arc from `start` to `end`. The bulge is the tangent of a quarter of its angle about `planeNormal`; a
  // negative one gives an arc with the opposite normal. Nothing for a straight segment or one without length.
  static std::optional<KvGeCircArc3d> fromBulge(const KvGePoint3d& start, const KvGePoint3d& end, double bulge,
                                                const KvGeVector3d& planeNormal);

  const KvGeVector3d& refVec() const { return m_xAxis; }
  double radius() const { return m_xRadius; }

  KvGeCircArc3d& set(const KvGePoint3d& center, const KvGeVector3d& normal, const KvGeVector3d& refVec, double radius,
                     double startAngle = 0, double endAngle = KvGe::kTwoPi) {
    return *this = KvGeCircArc3d(center, normal, refVec, radius, startAngle, endAngle);
  }
  void setRadius(double radius) { m_xRadius = m_yRadius = radius; }
  // Keeps the arc's points but measures its angles from `normal().perpVector()`, as arc entities do.
  void alignRefVec();

  // The points that the arc and the line share, at most two, in the order in which the line passes them.
  KvGePoint3dArray intersectWith(const KvGeLinearEnt3d& line, const KvGeTol& tol = KvGeContext::gTol) const;

  KvGe::EntityId type() const override { return kType; }
  std::unique_ptr<KvGeCurve3d> copy() const override;
  // Each point keeps its parameter, so a mirror within the plane flips the normal. Under a transform that does not keep
  // circles, the radius scales as the reference vector does; a KvGeEllipArc3d of the arc gives the exact image.
  void transformBy(const KvGeMatrix3d& matrix) override;
  double paramOf(const KvGePoint3d& point) const override;
  double closestParamTo(const KvGePoint3d& point) const override;

 protected:
  double lengthAt(double param) const override { return param * std::abs(radius()); }
  double paramAt(double length) const override { return length / std::abs(radius()); }
};

// An ellipse or a part of one, by default the unit circle. "Major" names the axis at the parameter 0: the minor radius
// may be the greater one, and the axes are never exchanged.
class KvGeEllipArc3d final : public KvGeConicArc3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kEllipArc3d;

  KvGeEllipArc3d() = default;
  // The axes give directions only, as for `setAxes`.
  KvGeEllipArc3d(const KvGePoint3d& center, const KvGeVector3d& majorAxis, const KvGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle = 0, double endAngle = KvGe::kTwoPi);
  explicit KvGeEllipArc3d(const KvGeCircArc3d& arc) : KvGeConicArc3d(arc) {}

  // Unit vectors.
  const KvGeVector3d& majorAxis() const { return m_xAxis; }
  const KvGeVector3d& minorAxis() const { return m_yAxis; }
  double majorRadius() const { return m_xRadius; }
  double minorRadius() const { return m_yRadius; }

  KvGeEllipArc3d& set(const KvGePoint3d& center, const KvGeVector3d& majorAxis, const KvGeVector3d& minorAxis,
                      double majorRadius, double minorRadius, double startAngle = 0, double endAngle = KvGe::kTwoPi) {
    return *this = KvGeEllipArc3d(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
  }
  // Keeps the radii whatever the vectors' lengths. The minor axis is made perpendicular to the major one.
  void setAxes(const KvGeVector3d& majorAxis, const KvGeVector3d& minorAxis);
  void setMajorRadius(double radius) { m_xRadius = radius; }
  void setMinorRadius(double radius) { m_yRadius = radius; }

  KvGe::EntityId type() const override { return kType; }
  std::unique_ptr<KvGeCurve3d> copy() const override;
  // Exact for every transform. Each point keeps its parameter while the axes stay perpendicular; otherwise the longer
  // axis of the image becomes the major one and the angles shift.
  void transformBy(const KvGeMatrix3d& matrix) override;
  double paramOf(const KvGePoint3d& point) const override;
  double closestParamTo(const KvGePoint3d& point) const override;

 protected:
  double lengthAt(double param) const override;
  double paramAt(double length) const override;
};
