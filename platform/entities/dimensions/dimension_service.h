#pragma once

#include "base/rx_object.h"
#include "base/string.h"

class KvDbDimension;

// Service kDimensionService. A test may install a subclass to watch the calls.
class KvDbDimensionService : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbDimensionService, KvRxObject);

  virtual KvString dimensionText(const KvDbDimension& dimension);
  virtual double measurement(const KvDbDimension& dimension);
  // Overrides the style for this one dimension, which must be open for write.
  virtual Kvsys::ErrorStatus setTextHeight(KvDbDimension& dimension, double height);
};

KvDbDimensionService& kvdbDimensionService();
