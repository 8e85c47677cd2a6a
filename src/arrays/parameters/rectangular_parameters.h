#pragma once

#include "arrays/parameters/common_parameters.h"

// Items on a grid: columns along the axis direction, rows at the axes angle to it. They are moved, never turned.
// Angles are in degrees.
class KV_EXPORT KvDbAssocArrayRectangularParameters : public KvDbAssocArrayCommonParameters {
 public:
  KV_RX_CLASS(KvDbAssocArrayRectangularParameters, KvDbAssocArrayCommonParameters);

  // A count that is not valid is left unset.
  explicit KvDbAssocArrayRectangularParameters(double columnSpacing = 1, double rowSpacing = 1, double levelSpacing = 1,
                                               int columnCount = 1, int rowCount = 1, int levelCount = 1,
                                               double rowElevation = 1, double axesAngle = 90);

  int columnCount(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  double columnSpacing(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  double axesAngle(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // The world's x axis unless one was set. The argument is not used.
  KvGeVector3d axisDirection(KvGeVector3d* = nullptr) const;

  Kvsys::ErrorStatus setColumnCount(int count, const KvString& expression = {}, const KvString& evaluatorId = {},
                                    KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setColumnSpacing(double spacing, const KvString& expression = {}, const KvString& evaluatorId = {},
                                      KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setAxesAngle(double degrees, const KvString& expression = {}, const KvString& evaluatorId = {},
                                  KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setAxisDirection(const KvGeVector3d& direction);
};
