#pragma once

#include <limits>

#include "geometry/point3d.h"

// A box along the world's axes. It starts empty, and its corners mean nothing until something is added.
class KvGeExtents3d {
 public:
  constexpr KvGeExtents3d() = default;
  // The box between any two opposite corners.
  KvGeExtents3d(const KvGePoint3d& corner, const KvGePoint3d& opposite) { addPoint(corner).addPoint(opposite); }

  constexpr bool isEmpty() const { return m_min.x > m_max.x; }
  constexpr const KvGePoint3d& minPoint() const { return m_min; }
  constexpr const KvGePoint3d& maxPoint() const { return m_max; }
  constexpr KvGePoint3d center() const { return m_min.midPointTo(m_max); }
  constexpr KvGeVector3d diagonal() const { return isEmpty() ? KvGeVector3d() : m_max - m_min; }

  KvGeExtents3d& addPoint(const KvGePoint3d& point);
  KvGeExtents3d& addExtents(const KvGeExtents3d& other);
  // Becomes the box around the transformed box.
  KvGeExtents3d& transformBy(const KvGeMatrix3d& matrix);

  constexpr bool operator==(const KvGeExtents3d&) const = default;

 private:
  static constexpr double kFar = std::numeric_limits<double>::max();

  KvGePoint3d m_min{kFar, kFar, kFar};
  KvGePoint3d m_max{-kFar, -kFar, -kFar};
};
