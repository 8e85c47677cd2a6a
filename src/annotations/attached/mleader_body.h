#pragma once

#include "annotations/attached/annotation_body.h"
#include "database/subent_id.h"
#include "export.h"
#include "geometry/point3d.h"

// Keeps the arrow of a multileader's first leader line on its edge. It sets no status, so it runs at every evaluation.
class KvDbAssocMLeaderActionBody : public KvDbAssocAnnotationActionBody {
 public:
  KV_RX_CLASS(KvDbAssocMLeaderActionBody, KvDbAssocAnnotationActionBody);

  KvDbAssocMLeaderActionBody();

  // Makes a multileader with a framed text, and its action, in the space of the center mark or center line whose body
  // is `referenceId`. The first path leads through its block reference to one of its lines. The points are the arrow
  // and the text's location. eInvalidInput, and nothing is made, when one is missing or the reference is anything else.
  KV_EXPORT static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>& paths, KvDbObjectId referenceId,
                                                     const KvGePoint3dArray& points, const KvString& text,
                                                     KvDbObjectId& bodyId);
};
