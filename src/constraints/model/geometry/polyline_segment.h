#pragma once

#include <optional>

#include "base/error_status.h"
#include "database/object_id.h"
#include "geometry/point3d.h"

// Which segment of a lightweight polyline a geometry dependency names.

class KvDbPolyline;

// The positions of its two vertices, counted from 0. The closing segment ends at 0.
struct KvPolylineSegment {
  int startIndex = 0;
  int endIndex = 0;
};

// A segment that has lost one vertex is the one that now leaves its start, or else reaches its end. What `startIndex`
// holds on entry is tried first, which only saves time.
//
// eNotImplemented when the dependency names something else than a segment; eOperationFailed when it does not open or
// the segment is gone.
Kvsys::ErrorStatus findPolylineSegmentVertices(KvDbObjectId dependencyId, const KvDbPolyline& polyline, int& startIndex,
                                               int& endIndex);

// In world coordinates.
Kvsys::ErrorStatus getPolylineSegmentPoints(const KvDbPolyline& polyline, KvGePoint3d& start, KvGePoint3d& end,
                                            double& bulge, int startIndex, int endIndex);
