/*
 * Builds the curve that a chain of corners describes, and decides whether a transform leaves lines
 * and circular arcs; both go by the corners that start a segment.
 */
#include "entities/polyline_path.h"

#include <span>

#include "entities/plane_image.h"
#include "geometry/arc3d.h"
#include "geometry/composite_curve3d.h"
#include "geometry/line3d.h"

std::unique_ptr<KvGeCurve3d> KvDbPolylinePath::curve() const {
  KvGeCompositeCurve3d::Curves segments;
  for (std::size_t i = 0; i < numSegments(); ++i) {
    const auto& [start, bulge] = corners[i];
    // The remainder matters for a closed path: with 4 corners, segment 3 ends at corner 0.
    const KvGePoint3d& end = corners[(i + 1) % corners.size()].point;
    if (const auto arc = KvGeCircArc3d::fromBulge(start, end, bulge, normal)) {
      segments.push_back(arc->copy());
    } else if (!start.isEqualTo(end)) {
      segments.push_back(std::make_unique<KvGeLineSeg3d>(start, end));
    }
  }
  auto chain = KvGeCompositeCurve3d::create(std::move(segments));
  return chain ? std::make_unique<KvGeCompositeCurve3d>(std::move(*chain)) : nullptr;
}

bool KvDbPolylinePath::canTransformBy(const KvGeMatrix3d& matrix) const {
  const KvDbPlaneImage image(normal, matrix, KvDbPlaneImage::kKeepNormal);
  // The last corner of an open path is left out, since its bulge shapes nothing.
  const bool hasArcs = std::ranges::any_of(std::span(corners).first(numSegments()), isArc, &Corner::bulge);
  return hasArcs ? image.keepsShapes() : image.isPlane();
}
