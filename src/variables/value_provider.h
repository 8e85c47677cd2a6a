#pragma once

#include "dependencies/value_provider_pe.h"

// The value provider of variables. Reading and writing through it are not supported: both answer eValueNotAccessible.
class LmDbAssocVariableValueProviderPE : public KvDbAssocValueProviderPE {
 public:
  KV_RX_CLASS(LmDbAssocVariableValueProviderPE, KvDbAssocValueProviderPE);

  Kvsys::ErrorStatus getValue(const KvDbObject*, const KvString& /*valueName*/, KvDbEvalVariant&) override {
    return Kvsys::eValueNotAccessible;
  }
};
