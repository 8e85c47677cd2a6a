#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "geometry/point3d.h"

class KvConstrainedGeometry;
class KvConstrainedImplicitPoint;

// Where a constrained geometry was at one moment, in the coordinates of its work plane.
struct GeometrySnapshot {
  struct Ends {
    KvGePoint3d start;
    KvGePoint3d end;
  };
  struct Point {
    KvGePoint3d position;
  };
  struct Segment : Ends {};
  // Or a ray, which starts at the point.
  struct Line {
    KvGePoint3d point;
    KvGeVector3d direction;
  };
  struct Circle {
    KvGePoint3d center;
    double radius = 0;
    std::optional<Ends> ends;
  };
  struct Ellipse {
    KvGePoint3d center;
    KvGeVector3d majorAxis;
    double majorRadius = 0;
    double minorRadius = 0;
    std::optional<Ends> ends;
  };
  struct Spline {
    // Without the last one if the curve is closed.
    std::vector<KvGePoint3d> controlPoints;
  };

  // Nothing for a rigid set.
  static std::optional<GeometrySnapshot> of(KvConstrainedGeometry& geometry);

  // Whether the geometry is elsewhere now. The ends of arcs and elliptical arcs do not count.
  bool hasMoved() const;
  // Puts the geometry back.
  void restore() const;

  KvConstrainedGeometry* geometry;
  std::variant<Point, Segment, Line, Circle, Ellipse, Spline> shape;
};

// Whether two radii differ by more than rounding.
bool radiusDiffers(double first, double second);
// The point that stands for a spline's control point; null when there is none.
KvConstrainedImplicitPoint* definePointOf(const KvConstrainedGeometry& spline, int index);
