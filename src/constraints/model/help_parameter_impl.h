#pragma once

#include "constraints/model/help_parameter.h"
#include "constraints/model/node_impl.h"

class KV_EXPORT KvHelpParameterImpl : public KvImpConstraintGroupNode {
 public:
  KvHelpParameterImpl() : KvImpConstraintGroupNode(kHelpParameterNodeFlags) {}

  Kvsys::ErrorStatus getConnectedGeometry(KvConstrainedGeometry*& geometry) const;
  Kvsys::ErrorStatus getConnectedConstraint(KvGeomConstraint*& constraint) const;

  double getValue() const { return m_value; }
  void setValue(double value) { m_value = value; }
  // Marks the parameters that tie the ends of an ellipse's axes to it. It is only filed.
  bool helpFlag() const { return m_helpFlag; }
  void setHelpFlag() { m_helpFlag = true; }

  KV_FILED_FIELDS;

 private:
  template <class Node>
  Kvsys::ErrorStatus getFirstConnected(Node*& node) const;

  double m_value = 0;
  bool m_helpFlag = false;
};
