#pragma once

#include "assoc/action_body.h"

// A body that keeps a number and a reference for the drawings that hold it, and makes nothing. Its evaluation does not
// even bring its action up to date.
class KV_EXPORT KvDbAssocRestoreEntityStateActionBody : public KvDbAssocActionBody {
 public:
  KV_RX_CLASS(KvDbAssocRestoreEntityStateActionBody, KvDbAssocActionBody);

  KvDbAssocRestoreEntityStateActionBody();

  void evaluateOverride() override;
};
