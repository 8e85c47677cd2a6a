/*
 * Measures a part to get the origin, sizes and rounding that its equations are scaled by. One box
 * takes in positions including those of lines, the other leaves lines out but adds radii; wishes
 * can enlarge the size but never shift the origin.
 */
#include "solver2d/core/frame.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace solver2d {
namespace {

constexpr double kRounding = 4 * std::numeric_limits<double>::epsilon();

// Starts inside out, so the first point added sets both corners and an untouched box is recognised
// as empty.
class Box {
 public:
  void add(Vec2 center, double radius = 0) {
    m_low = {std::min(m_low.x, center.x - radius), std::min(m_low.y, center.y - radius)};
    m_high = {std::max(m_high.x, center.x + radius), std::max(m_high.y, center.y + radius)};
  }

  bool isEmpty() const { return m_low.x > m_high.x; }
  Vec2 center() const { return isEmpty() ? Vec2{} : 0.5 * (m_low + m_high); }
  double diagonal() const { return isEmpty() ? 0 : length(m_high - m_low); }

 private:
  static constexpr double kHuge = std::numeric_limits<double>::max();

  Vec2 m_low{kHuge, kHuge};
  Vec2 m_high{-kHuge, -kHuge};
};

}  // namespace

Frame Frame::around(const Sketch& part, std::span<const Wish> wishes) {
  Box bounded;
  Box all;
  for (const Geometry& geometry : part.geometries) {
    if (geometry.kind == GeometryKind::kSpline) continue;
    const Shape& shape = geometry.shape;
    all.add(shape.position);
    if (geometry.kind != GeometryKind::kLine) bounded.add(shape.position, std::max(shape.radius, shape.minorRadius));
  }

  double wished = 0;
  for (const auto& [geometry, aspect, goal] : wishes) {
    const Vec2 present = part.geometries[geometry].shape.position;
    switch (aspect) {
      case Wish::Aspect::kPlace: wished = std::max(wished, length(goal.position - present)); break;
      case Wish::Aspect::kRadius: wished = std::max(wished, goal.radius); break;
      case Wish::Aspect::kMinorRadius: wished = std::max(wished, goal.minorRadius); break;
    }
  }

  Frame frame{.origin = bounded.isEmpty() ? all.center() : bounded.center()};
  // Must be set before the sizes are chosen, since they are tested against it. A centre 1000 from
  // the world's origin and a diagonal of 10 give about 9e-13.
  frame.rounding = kRounding * (length(all.center()) + all.diagonal());
  // Takes the first size that stands clear of rounding, else 1. A lone point with a wished move of
  // 5 gets size 5 but drawn size 1.
  const auto firstResolved = [&](std::initializer_list<double> sizes) {
    const auto found = std::ranges::find_if(sizes, [&](double size) { return size > 1000 * frame.rounding; });
    return found == sizes.end() ? 1.0 : *found;
  };
  frame.size = firstResolved({std::max(bounded.diagonal(), wished), all.diagonal()});
  frame.drawnSize = firstResolved({bounded.diagonal(), all.diagonal()});
  return frame;
}

Vec2 Frame::pointOf(const Shape& line) const {
  const Vec2 own = line.position - origin;
  const double along = dot(own, line.direction);
  // Beyond four sizes, the foot of the perpendicular from the origin replaces the point, which
  // relies on a direction of unit length. With size 10, a point 30 along stays and one 50 along is
  // replaced.
  return std::abs(along) <= 4 * size ? own : own - along * line.direction;
}

}  // namespace solver2d
