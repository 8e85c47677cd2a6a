#pragma once

#include "assoc/action_body.h"

// The base of the bodies whose inputs are the action's parameters and value parameters. It adds no behaviour, but only
// with such a body do the parameters survive in files of version 29 and older.
class KV_EXPORT KvDbAssocParamBasedActionBody : public KvDbAssocActionBody {
 public:
  KV_RX_CLASS(KvDbAssocParamBasedActionBody, KvDbAssocActionBody);

  ~KvDbAssocParamBasedActionBody() override;

 protected:
  // For a client's body: installs a plain implementation, which files the parts of this class and its base.
  KvDbAssocParamBasedActionBody();
  // For a body that installs its own implementation. None is made here, whatever the argument.
  explicit KvDbAssocParamBasedActionBody(KvDbAssocCreateImpObject createImpObject);
};
