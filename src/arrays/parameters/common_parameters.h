#pragma once

#include "arrays/parameters/parameters.h"

class KvDbFaceRef;
class KvDbImpAssocArrayCommonParameters;
class KvDbVertexRef;

// What rectangular, polar and path arrays share: the items are repeated in rows, and the rows in levels, above a base
// plane.
//
// A getter answers 0 for a value that is missing, unless it says otherwise. A count runs from 1 to 32767; a setter
// answers eInvalidInput for any other. The items follow a change at the next getItems.
class KV_EXPORT KvDbAssocArrayCommonParameters : public KvDbAssocArrayParameters {
 public:
  KV_RX_CLASS(KvDbAssocArrayCommonParameters, KvDbAssocArrayParameters);

  // The items come in the order of their locators. Those that stay keep their identity; the entities of those that go
  // are erased. eInvalidInput, and the list stays, when there would be more items than an int counts.
  Kvsys::ErrorStatus getItems(KvArray<KvDbAssocArrayItem*>& items) const override;
  Kvsys::ErrorStatus getItemPosition(const KvDbItemLocator& locator, KvGePoint3d& position,
                                     KvGeMatrix3d& transform) const override;
  Kvsys::ErrorStatus getItemPosition(const KvDbItemLocator& locator, KvGePoint3d& position) const;
  KvDbItemLocator getCanonicalForm(const KvDbItemLocator& locator) const override;

  int rowCount(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  double rowSpacing(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // How much higher each row lies than the one before.
  double rowElevation(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  int levelCount(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  double levelSpacing(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;

  Kvsys::ErrorStatus setRowCount(int count, const KvString& expression = {}, const KvString& evaluatorId = {},
                                 KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setRowSpacing(double spacing, const KvString& expression = {}, const KvString& evaluatorId = {},
                                   KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setRowElevation(double elevation, const KvString& expression = {},
                                     const KvString& evaluatorId = {}, KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setLevelCount(int count, const KvString& expression = {}, const KvString& evaluatorId = {},
                                   KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus setLevelSpacing(double spacing, const KvString& expression = {}, const KvString& evaluatorId = {},
                                     KvString& errorMessage = dummyString());

  // The face is not used. eNoSuchParameter when no plane was set.
  Kvsys::ErrorStatus getBasePlane(KvDbVertexRef& origin, KvGeVector3d& normal, KvDbFaceRef* face = nullptr) const;
  Kvsys::ErrorStatus setBasePlane(const KvDbVertexRef& origin, const KvGeVector3d& normal,
                                  const KvDbFaceRef* face = nullptr);

  KvDbImpAssocArrayCommonParameters& imp() const;

 protected:
  explicit KvDbAssocArrayCommonParameters(std::unique_ptr<KvDbImpAssocArrayCommonParameters> imp);
};
