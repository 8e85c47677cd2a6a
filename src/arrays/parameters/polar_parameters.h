#pragma once

#include "arrays/parameters/common_parameters.h"

// Items at equal angles on a circle about the origin of the base plane; further rows lie on larger circles. Angles are
// in degrees.
class KV_EXPORT KvDbAssocArrayPolarParameters : public KvDbAssocArrayCommonParameters {
 public:
  KV_RX_CLASS(KvDbAssocArrayPolarParameters, KvDbAssocArrayCommonParameters);

  enum Direction : int { kClockwise = 0, kCounterClockwise = 1 };

  // The radius starts as 1, the start angle as 0, and the fill angle as itemCount × angleBetweenItems. A count that is
  // not valid is left unset.
  explicit KvDbAssocArrayPolarParameters(double angleBetweenItems = 15, double rowSpacing = 1, double levelSpacing = 1,
                                         int itemCount = 1, int rowCount = 1, int levelCount = 1,
                                         double rowElevation = 1);

  int itemCount(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  double angleBetweenItems(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // Kept for editing; the layout does not read it.
  double fillAngle(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // Of the first item, from the x axis of the base plane.
  double startAngle(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // Of the first row.
  double radius(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // Counterclockwise unless it was set. Any stored number but 0 counts as that too.
  Direction direction() const;
  // Whether each item is turned by its angle from the first; true unless it was set.
  bool rotateItems() const;

  Kvsys::ErrorStatus setItemCount(int count, const KvString& expression = {}, const KvString& evaluatorId = {},
                                  KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setAngleBetweenItems(double degrees, const KvString& expression = {},
                                          const KvString& evaluatorId = {}, KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setFillAngle(double degrees, const KvString& expression = {}, const KvString& evaluatorId = {},
                                  KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setStartAngle(double degrees, const KvString& expression = {}, const KvString& evaluatorId = {},
                                   KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setRadius(double radius, const KvString& expression = {}, const KvString& evaluatorId = {},
                               KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setDirection(Direction direction);
  Kvsys::ErrorStatus setRotateItems(bool rotate);
};
