#pragma once

// What an edit command changes: first in the terms of its entities, then in those of one constraint group. Transforms
// are in world coordinates.

#include <cstdint>

#include "database/object_id.h"
#include "geometry/matrix3d.h"

class KvConstrainedGeometry;

// The kind of change of one node.
enum SdDraggingTransformation : std::int32_t {
  // These two move the node by its transform.
  kDragByTransform = 0,
  kDragByTranslation = 1,
  // For these the node's value is the new length.
  kDragRadius = 2,
  kDragMajorRadius = 3,
  kDragMinorRadius = 4,
};

// What the nodes of a polyline's record are. The node index is that of the vertex, or of the segment's first vertex.
enum SdPLineNodeType : std::int32_t {
  kPLineVertex = 0,
  kPLineSegment = 1,
  kPLineSegmentMid = 2,
  kPLineArcCenter = 3,
};

// The node indices of the other entities. A point and a construction line are named by any index.
namespace SdNode {

// For all but a spline.
inline constexpr int kWhole = 0;

// Of a line or an arc; a ray has only the first.
inline constexpr int kStart = 1;
inline constexpr int kEnd = 2;
inline constexpr int kMid = 3;
inline constexpr int kArcCenter = 4;

// Of a circle or an ellipse.
inline constexpr int kCenter = 1;
inline constexpr int kMajorAxis = 2;
inline constexpr int kMinorAxis = 3;
inline constexpr int kEllipseStart = 4;
inline constexpr int kEllipseEnd = 5;

// A single edit turns a construction line by this node without moving its base point.
inline constexpr int kXlineDirection = 1;

inline constexpr int kTextPoint = 0;
inline constexpr int kTextAxis = 1;

// From 0 up, a spline's nodes are its control points.
inline constexpr int kWholeSpline = -3;
inline constexpr int kSplineStart = -2;
inline constexpr int kSplineEnd = -1;

}  // namespace SdNode

struct SdEvaOriginalNode {
  int nodeIndex = SdNode::kWhole;
  SdDraggingTransformation dragType = kDragByTransform;
  KvGeMatrix3d transform = {};
  double value = 0;
};

// The changing nodes of one entity. A polyline has one record for each type of node.
struct SdEvaOriginalData {
  KvDbObjectId entityId;
  SdPLineNodeType plineNodeType = kPLineVertex;
  KvArray<SdEvaOriginalNode> nodes = {};
};

// A node, as geometry of a group. After a static normalization only the geometry means something.
struct SdEvaNormalizeData {
  KvConstrainedGeometry* geometry = nullptr;
  SdDraggingTransformation dragType = kDragByTransform;
  KvGeMatrix3d transform = {};
  double value = 0;
};

// The positions of the record, and of the node in it, from which a normalized record was made.
struct SdEvaIndexMap {
  int originalIndex = 0;
  int nodeIndex = 0;
};
