#pragma once

#include "base/array.h"
#include "database/subent_id.h"
#include "export.h"

class IKvsysDrawingSurface;
class KvDbEntity;
class KvDbPolyline;
class KvGeLineSeg3d;
class KvGePoint3d;

// Shows which part of the entity under the cursor a constraint command is about to pick.
class KV_EXPORT SdConsDraw {
 public:
  // The KvDb::SubentType that the command is picking: an edge, a vertex or an axis. 0 switches the highlight off.
  static unsigned int m_drawSubentType;
  static void setDrawSubentType(unsigned int type) { m_drawSubentType = type; }
  static unsigned int getDrawSubentType() { return m_drawSubentType; }

  // Finds the nearest part of that type. A vertex is not drawn but answered in `vertex`, and only then is the result
  // true. Of edges only the segments of a lightweight polyline are drawn, which also serve it for axes.
  static bool drawSubent(IKvsysDrawingSurface* surface, const KvGePoint3d& pickPoint, const KvDbEntity* entity,
                         KvGePoint3d& vertex, const unsigned long& style);
  // Red and continuous.
  static void drawLineSeg(IKvsysDrawingSurface* surface, const KvGeLineSeg3d* segment);
  // Makes an empty polyline look like one segment of the source, counted from 1. Does nothing unless the source is a
  // lightweight polyline on a layer and has a vertex of that number.
  static void setDrawSubPolyLinePropFromOriEnt(KvDbPolyline& segment, const KvDbEntity* source, int segmentIndex);

  // The entity itself or, for a block reference, the first of the nearest in its block, in whose coordinates the point
  // is. The result is not open. Null as soon as one of them cannot tell its parts.
  static KvDbEntity* getSelectEntity(const KvDbEntity* entity, const KvGePoint3d& point);
};

// Leaves of a spline's vertices those that can be picked: the ends of an open one, the first and the last of a closed
// one. Any other list, and one of fewer than two, stays as it is.
void SdConsFunction_filterSplineVertexSubents(const KvDbEntity* entity, KvDb::SubentType type,
                                              KvArray<KvDbSubentId>& subentIds);
