#pragma once

#include <optional>

#include "geometry/point3d.h"

// An origin and three axes, which need be neither unit vectors nor perpendicular.
struct KvGeCoordSystem {
  KvGePoint3d origin;
  KvGeVector3d xAxis = KvGeVector3d::kXAxis;
  KvGeVector3d yAxis = KvGeVector3d::kYAxis;
  KvGeVector3d zAxis = KvGeVector3d::kZAxis;
};

// An affine transform of space, the identity by default. It acts on column vectors: `a * b` applies b first, the first
// three columns are the images of the axes and the fourth is the translation.
class KvGeMatrix3d {
 public:
  static constexpr int kSize = 4;
  static const KvGeMatrix3d kIdentity;

  constexpr KvGeMatrix3d() = default;

  // Takes coordinates in the given system to world coordinates.
  static constexpr KvGeMatrix3d coordSystem(const KvGePoint3d& origin, const KvGeVector3d& xAxis,
                                            const KvGeVector3d& yAxis, const KvGeVector3d& zAxis) {
    KvGeMatrix3d result;
    for (int row = 0; row < 3; ++row) {
      result.entry[row][0] = xAxis[row];
      result.entry[row][1] = yAxis[row];
      result.entry[row][2] = zAxis[row];
      result.entry[row][3] = origin[row];
    }
    return result;
  }
  static constexpr KvGeMatrix3d translation(const KvGeVector3d& offset) {
    return KvGeMatrix3d().setTranslation(offset);
  }
  // Counterclockwise as seen from the tip of `axis`; the identity for a zero axis.
  static KvGeMatrix3d rotation(double angle, const KvGeVector3d& axis, const KvGePoint3d& center = {});
  static KvGeMatrix3d scaling(double factor, const KvGePoint3d& center = {});
  static KvGeMatrix3d mirroring(const KvGePoint3d& pointOnPlane, const KvGeVector3d& planeNormal);

  // Between the world and the plane through the origin whose x axis is `normal.perpVector()`. A zero normal means +Z.
  static KvGeMatrix3d planeToWorld(const KvGeVector3d& normal);
  static KvGeMatrix3d worldToPlane(const KvGeVector3d& normal);
  // Between the world and `plane.getCoordSystem()`.
  static KvGeMatrix3d planeToWorld(const KvGePlanarEnt& plane);
  static KvGeMatrix3d worldToPlane(const KvGePlanarEnt& plane);

  constexpr double operator()(int row, int column) const { return entry[row][column]; }
  constexpr double& operator()(int row, int column) { return entry[row][column]; }

  constexpr KvGeVector3d xAxis() const { return column(0); }
  constexpr KvGeVector3d yAxis() const { return column(1); }
  constexpr KvGeVector3d zAxis() const { return column(2); }
  constexpr KvGeVector3d translation() const { return column(3); }
  constexpr KvGePoint3d origin() const { return KvGePoint3d::kOrigin + translation(); }
  constexpr KvGeCoordSystem getCoordSystem() const { return {origin(), xAxis(), yAxis(), zAxis()}; }

  constexpr KvGeMatrix3d& setCoordSystem(const KvGePoint3d& origin, const KvGeVector3d& xAxis,
                                         const KvGeVector3d& yAxis, const KvGeVector3d& zAxis) {
    return *this = coordSystem(origin, xAxis, yAxis, zAxis);
  }
  constexpr KvGeMatrix3d& setToTranslation(const KvGeVector3d& offset) { return *this = translation(offset); }
  // Replaces the translation and keeps the axes.
  constexpr KvGeMatrix3d& setTranslation(const KvGeVector3d& offset) {
    for (int row = 0; row < 3; ++row) entry[row][3] = offset[row];
    return *this;
  }

  KvGeMatrix3d operator*(const KvGeMatrix3d& right) const;
  constexpr KvGeVector3d operator*(const KvGeVector3d& v) const {
    return xAxis() * v.x + yAxis() * v.y + zAxis() * v.z;
  }
  constexpr KvGePoint3d operator*(const KvGePoint3d& p) const { return origin() + *this * p.asVector(); }
  KvGeMatrix3d& preMultBy(const KvGeMatrix3d& left) { return *this = left * *this; }
  KvGeMatrix3d& postMultBy(const KvGeMatrix3d& right) { return *this = *this * right; }

  // Negative for a transform that mirrors.
  constexpr double det() const { return xAxis().crossProduct(yAxis()).dotProduct(zAxis()); }
  // True when the axes do not span space, whatever their lengths.
  bool isSingular(const KvGeTol& tol = KvGeContext::gTol) const;
  // Nothing for a singular matrix.
  std::optional<KvGeMatrix3d> tryInverse() const;
  // The identity for a singular matrix.
  KvGeMatrix3d inverse() const { return tryInverse().value_or(KvGeMatrix3d()); }

  // The length of the longest axis, so positive also for a mirror.
  double scale() const;
  // The axes are perpendicular and not zero; they may mirror.
  bool isScaledOrtho(const KvGeTol& tol = KvGeContext::gTol) const;
  // They also have one length, so circles stay circles.
  bool isUniScaledOrtho(const KvGeTol& tol = KvGeContext::gTol) const;
  bool isFinite() const;

  // Compares the axes as vectors and the origins as points.
  bool isEqualTo(const KvGeMatrix3d& other, const KvGeTol& tol = KvGeContext::gTol) const;
  constexpr bool operator==(const KvGeMatrix3d&) const = default;

  double entry[kSize][kSize] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

 private:
  constexpr KvGeVector3d column(int index) const { return {entry[0][index], entry[1][index], entry[2][index]}; }
};

inline constexpr KvGeMatrix3d KvGeMatrix3d::kIdentity{};
