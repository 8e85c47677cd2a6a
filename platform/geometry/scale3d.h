#pragma once

#include "geometry/tolerance.h"

class KvGeMatrix3d;

// One scale factor for each axis.
class KvGeScale3d {
 public:
  static const KvGeScale3d kIdentity;

  constexpr KvGeScale3d() = default;
  constexpr explicit KvGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  constexpr KvGeScale3d(double xFactor, double yFactor, double zFactor) : sx(xFactor), sy(yFactor), sz(zFactor) {}

  // Makes the matrix's axes unit vectors and answers the lengths they had. A mirror stays in the matrix, and so does a
  // zero axis.
  static KvGeScale3d removeScale(KvGeMatrix3d& matrix);

  // Scales about the origin.
  KvGeMatrix3d getMatrix() const;

  bool isEqualTo(const KvGeScale3d& other, const KvGeTol& tol = KvGeContext::gTol) const;
  constexpr bool operator==(const KvGeScale3d&) const = default;

  double sx = 1;
  double sy = 1;
  double sz = 1;
};

inline constexpr KvGeScale3d KvGeScale3d::kIdentity{};
