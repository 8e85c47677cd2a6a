#pragma once

#include "annotations/attached/annotation_body.h"
#include "database/subent_id.h"
#include "export.h"
#include "geometry/point3d.h"

// Keeps the origins of both extension lines on their edges. The only annotation body that reports how it fared: its
// action becomes up to date, "failed" when an edge cannot be had, or "erased" without its dimension or parameters.
class KvDbAssocRotatedDimActionBody : public KvDbAssocAnnotationActionBody {
 public:
  KV_RX_CLASS(KvDbAssocRotatedDimActionBody, KvDbAssocAnnotationActionBody);

  KvDbAssocRotatedDimActionBody();

  // Makes the dimension and its action, in the space of the first path's first object. The two paths lead to the edges
  // and may start at a viewport. The points are the two origins and a point of the dimension line, in that space.
  // eInvalidInput, and nothing is made, when one is missing; what was made before an edge is refused stays.
  KV_EXPORT static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>& paths,
                                                     const KvGePoint3dArray& points, KvDbObjectId& bodyId);
};

// Keeps the origins of both extension lines on their edges. It sets no status, so it runs at every evaluation.
class KvDbAssocAlignedDimActionBody : public KvDbAssocAnnotationActionBody {
 public:
  KV_RX_CLASS(KvDbAssocAlignedDimActionBody, KvDbAssocAnnotationActionBody);

  KvDbAssocAlignedDimActionBody();

  // As that of the rotated dimension.
  KV_EXPORT static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>& paths,
                                                     const KvGePoint3dArray& points, KvDbObjectId& bodyId);
};

// Keeps and files its references. Moving the dimension's points is not supported.
class KvDbAssoc3PointAngularDimActionBody : public KvDbAssocAnnotationActionBody {
 public:
  KV_RX_CLASS(KvDbAssoc3PointAngularDimActionBody, KvDbAssocAnnotationActionBody);

  KvDbAssoc3PointAngularDimActionBody();
};

// Keeps the defining point on its edge. It sets no status, so it runs at every evaluation.
class KvDbAssocOrdinateDimActionBody : public KvDbAssocAnnotationActionBody {
 public:
  KV_RX_CLASS(KvDbAssocOrdinateDimActionBody, KvDbAssocAnnotationActionBody);

  KvDbAssocOrdinateDimActionBody();
};
