#pragma once

#include "arrays/parameters/common_parameters.h"

class KvDbEdgeRef;
class KvDbImpAssocArrayPathParameters;

// Items along a curve; further rows lie beside it. getItems answers eInvalidInput while there is no curve.
class KV_EXPORT KvDbAssocArrayPathParameters : public KvDbAssocArrayCommonParameters {
 public:
  KV_RX_CLASS(KvDbAssocArrayPathParameters, KvDbAssocArrayCommonParameters);

  enum Method : int {
    // The items are spread over the path between the offsets, in equal steps of the curve's parameter.
    kDivide = 0,
    // The items follow each other at the item spacing, past the end of the path if need be.
    kMeasure = 1,
  };

  // The row elevation starts as 0, whatever the argument. A count that is not valid is left unset.
  explicit KvDbAssocArrayPathParameters(double itemSpacing = 1, double rowSpacing = 1, double levelSpacing = 1,
                                        int itemCount = 1, int rowCount = 1, int levelCount = 1,
                                        double rowElevation = 1);

  int itemCount(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // When the path is divided, the spacing that results; else the stored one.
  double itemSpacing(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // These two leave their arguments alone.
  double startOffset(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  double endOffset(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // Empty unless it was set.
  KvDbEdgeRef path() const;
  // kMeasure unless it was set. The layout takes any stored number but 0 for that too.
  Method method() const;
  // Whether the items turn with the path; true unless it was set.
  bool alignItems() const;

  Kvsys::ErrorStatus setItemCount(int count, const KvString& expression = {}, const KvString& evaluatorId = {},
                                  KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setItemSpacing(double spacing, const KvString& expression = {}, const KvString& evaluatorId = {},
                                    KvString& errorMessage = dummyString());
  // Both answer eInvalidInput for an offset that is not valid. A start offset recounts the items of a filled path.
  Kvsys::ErrorStatus setStartOffset(double offset, const KvString& expression = {}, const KvString& evaluatorId = {});
  Kvsys::ErrorStatus setEndOffset(double offset, const KvString& expression = {}, const KvString& evaluatorId = {});
  // The array follows the entity that the reference names. A bare curve leaves it following the one that it did.
  Kvsys::ErrorStatus setPath(const KvDbEdgeRef& path);
  Kvsys::ErrorStatus setMethod(Method method);
  Kvsys::ErrorStatus setAlignItems(bool align);
  // False makes the items run from the end of the path to its start.
  Kvsys::ErrorStatus setPathDirection(bool alongCurve);

  // An offset is not negative. It must leave some of a divided path; on a measured one, a start offset must leave room
  // for the items that there are.
  bool isOffsetValid(double offset, bool isStart) const;

  KvDbImpAssocArrayPathParameters& imp() const;
};

// Further values of path parameters, which must outlive it. Both are true unless they were set.
class KV_EXPORT KvDbAssocArrayPathParametersShadow {
 public:
  explicit KvDbAssocArrayPathParametersShadow(KvDbAssocArrayPathParameters* parameters) : m_parameters(parameters) {}

  bool pathDirection() const;
  // Whether a measured path holds as many items as fit.
  bool fillPath() const;
  Kvsys::ErrorStatus setFillPath(bool fill);

 private:
  KvDbAssocArrayPathParameters* m_parameters;
};
