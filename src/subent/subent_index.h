#pragma once

// The fixed indices by which the parts of an entity are known. Stored drawings hold them.

#include <cstdint>

#include "database/subent_id.h"

// An entity that is one curve has one edge.
inline constexpr int kOnlyEdgeIndex = 1;

inline constexpr int kNoVertexIndex = 0;
// Also the base point of a ray, and the position of a point, a text or a block reference.
inline constexpr int kStartVertexIndex = -1;
inline constexpr int kEndVertexIndex = -3;
inline constexpr int kCenterVertexIndex = -5;
inline constexpr int kMidVertexIndex = -6;

// Also the axis of a text.
inline constexpr int kMajorAxisIndex = -90;
inline constexpr int kMinorAxisIndex = -91;

// A polyline counts its vertices and segments from 1. The center and the mid point of a segment are the vertices whose
// index is the segment's number plus one of these.
inline constexpr int kArcCenterIndexOffset = 1'000'000;
inline constexpr int kSegmentMidIndexOffset = 10'000'000;

constexpr KvDbSubentId edgeSubent(std::int64_t index) { return {KvDb::kEdgeSubentType, index}; }
constexpr KvDbSubentId vertexSubent(std::int64_t index) { return {KvDb::kVertexSubentType, index}; }
constexpr KvDbSubentId axisSubent(std::int64_t index) { return {KvDb::kAxisSubentType, index}; }

inline constexpr KvDbSubentId kOnlyEdge = edgeSubent(kOnlyEdgeIndex);
inline constexpr KvDbSubentId kNoVertex = vertexSubent(kNoVertexIndex);
inline constexpr KvDbSubentId kStartVertex = vertexSubent(kStartVertexIndex);
inline constexpr KvDbSubentId kEndVertex = vertexSubent(kEndVertexIndex);
inline constexpr KvDbSubentId kCenterVertex = vertexSubent(kCenterVertexIndex);
inline constexpr KvDbSubentId kMidVertex = vertexSubent(kMidVertexIndex);
inline constexpr KvDbSubentId kPositionVertex = kStartVertex;
inline constexpr KvDbSubentId kMajorAxis = axisSubent(kMajorAxisIndex);
inline constexpr KvDbSubentId kMinorAxis = axisSubent(kMinorAxisIndex);
inline constexpr KvDbSubentId kTextAxis = kMajorAxis;
