#pragma once

#include "geometry/angle.h"

// The two angles of a circular or an elliptical arc, which runs counterclockwise from the first to the second. An angle
// from 0 to 2π is kept as it is given and any other is brought into that range, so the end may be below the start.
// Only a full turn may end above 2π.
class KvDbSweep {
 public:
  KvDbSweep() = default;
  KvDbSweep(double start, double end) : m_start(withinTurn(start)) {
    m_end = isFullTurn(start, end) ? m_start + KvGe::kTwoPi : withinTurn(end);
  }

  double start() const { return m_start; }
  double end() const { return m_end; }

  // These keep the other end in its place, and answer false for an angle that is not finite.
  bool setStart(double angle) { return assign({withinTurn(angle), withinTurn(m_end)}); }
  bool setEnd(double angle) { return assign({m_start, angle}); }
  bool isFinite() const { return std::isfinite(m_start + m_end); }

 private:
  static bool isFullTurn(double start, double end) { return std::abs(end - start - KvGe::kTwoPi) <= 1e-12; }
  static double withinTurn(double angle) {
    return angle >= 0 && angle <= KvGe::kTwoPi ? angle : KvGe::normalizedAngle(angle);
  }
  bool assign(const KvDbSweep& other) {
    if (other.isFinite()) *this = other;
    return other.isFinite();
  }

  double m_start = 0;
  double m_end = KvGe::kTwoPi;
};
