#pragma once

#include "constraints/model/geometry/geometry.h"

class KvConstrainedRigidSetImpl;

// Stands for a block reference. Its members are the geometry taken from inside the block, which moves only as a whole.
class KV_EXPORT KvConstrainedRigidSet : public KvConstrainedGeometry {
 public:
  KV_RX_CLASS(KvConstrainedRigidSet, KvConstrainedGeometry);
  using Imp = KvConstrainedRigidSetImpl;

  // Whatever the arguments, the set has an implementation and starts with the identity.
  explicit KvConstrainedRigidSet(bool createImp = true);
  KvConstrainedRigidSet(bool createImp, const KvGeMatrix3d& transform);

  int numOfConstrainedGeoms() const;
  // In the order of adding; null when there is no such member.
  KvConstrainedGeometry* getConstrainedGeomAt(int index) const;
  // From the block's coordinates into the work plane.
  KvGeMatrix3d transform() const;
};
