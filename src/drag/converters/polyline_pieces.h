#pragma once

#include <vector>

#include "drag/converters/edit_records.h"

class KvDbPolyline;

// A vertex of a polyline, or the mid point or the center of one of its segments.
struct PolylinePoint {
  // From the index of a vertex sub-entity.
  explicit PolylinePoint(std::int64_t index);

  int subentIndex;
  SdPLineNodeType type;
  // Of the vertex or the segment, from 1.
  int number;
};

// All that are equally near. None for a polyline without its protocol extension.
std::vector<PolylinePoint> nearestPolylinePoints(const KvDbPolyline& polyline, const KvGePoint3d& point);
