#pragma once

#include "annotations/center/center_body.h"
#include "database/subent_id.h"
#include "export.h"

class KvGeLineSeg3d;

// Keeps a line midway between two parallel edges, or along the bisector of two that cross. When either is erased, the
// line stays as it is and follows nothing any more.
//
// Each edge has a direction flag, which chooses among the bisectors: 1 when its end point lies on the side where the
// center line ends, 0 when its start point does.
class KvDbCenterLineActionBody : public KvDbSmartCenterActionBody {
 public:
  KV_RX_CLASS(KvDbCenterLineActionBody, KvDbSmartCenterActionBody);

  KvDbCenterLineActionBody();

  // Makes a center line by the drawing's settings, in the space of the second path's first object; the next evaluation
  // places it. `centerLineId` is the line inside the block. eInvalidInput unless two paths lead to straight edges,
  // eWrongArrayLength unless there are two flags; what was made before that showed stays in the drawing.
  KV_EXPORT static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>& inputEdges,
                                                     const KvArray<int>& edgeRefDirectionEnding,
                                                     KvDbObjectId& centerLineId, KvDbObjectId& actionBodyId);
  // The same, between the longer parts of edges that cross.
  KV_EXPORT static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>& inputEdges,
                                                     KvDbObjectId& centerLineId, KvDbObjectId& actionBodyId);

  // -1 when missing.
  double startOvershoot() const;
  double endOvershoot() const;
  Kvsys::ErrorStatus setStartOvershoot(double length);
  Kvsys::ErrorStatus setEndOvershoot(double length);

  // Appends. eUnsupportedVersion when the action has no flags.
  Kvsys::ErrorStatus getEdgeRefDirectionEnding(KvArray<int>& ends) const;
  // eInvalidInput for fewer than two. It asks for no evaluation.
  Kvsys::ErrorStatus setEdgeRefDirectionEnding(const KvArray<int>& ends);
  // eMissingObject when there is no such input, eOperationFailed when it is not straight.
  Kvsys::ErrorStatus getInputLineSegment(KvGeLineSeg3d& segment, bool second) const;
};
