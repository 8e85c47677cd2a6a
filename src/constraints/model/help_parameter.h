#pragma once

#include "constraints/model/node.h"

class KvConstrainedGeometry;
class KvEqualHelpParameterConstraint;
class KvGeomConstraint;
class KvHelpParameterImpl;

// The parameter on a spline or an ellipse at which a constraint acts. It is connected to both.
class KV_EXPORT KvHelpParameter : public KvConstraintGroupNode {
 public:
  KV_RX_CLASS(KvHelpParameter, KvConstraintGroupNode);
  using Imp = KvHelpParameterImpl;

  // Has an implementation whatever the flag says.
  explicit KvHelpParameter(bool createImp = true);

  double getValue() const;
  // The first neighbour of the kind. eInvalidInput with null when there is none, and with the pointer untouched when
  // the group does not open.
  Kvsys::ErrorStatus getConnectedGeometry(KvConstrainedGeometry*& geometry) const;
  Kvsys::ErrorStatus getConnectedConstraint(KvGeomConstraint*& constraint) const;
  // Not supported.
  Kvsys::ErrorStatus getConnectedEqualparamConstraints(KvArray<KvEqualHelpParameterConstraint*>&) const {
    return Kvsys::eNotImplemented;
  }
};
