#pragma once

// The settings of a center mark or a center line on their way into its action. Once setOwner has moved them there,
// these objects are empty and nothing consults them.

#include "arrays/parameters/parameters.h"
#include "base/smart_ptr.h"

class KvDbImpSmartCenterCommonParameters;
class KvDbImpSmartCenterLineParameters;
class KvDbImpSmartCenterMarkParameters;

class KvDbSmartCenterCommonParameters : public KvDbAssocArrayParameters {
 public:
  KV_RX_CLASS(KvDbSmartCenterCommonParameters, KvDbAssocArrayParameters);

  static constexpr double kDefaultOvershoot = 3.5;
  // As an extension length, it leaves the length to the geometry.
  static constexpr double unsetExtensionValue() { return 1e60; }

  // Moves the values to the action that owns the body; one that the action has already wins. eAlreadyOwned the second
  // time; eMissingObject when there is no such action.
  Kvsys::ErrorStatus setOwner(KvDbObject* body);
  Kvsys::ErrorStatus setCenterDepId(KvDbObjectId id, const KvString& expression = {}, const KvString& evaluatorId = {},
                                    KvString& errorMessage = dummyString());

  // There are no items.
  Kvsys::ErrorStatus getItems(KvArray<KvDbAssocArrayItem*>&) const override { return Kvsys::eOk; }
  Kvsys::ErrorStatus getItemPosition(const KvDbItemLocator&, KvGePoint3d&, KvGeMatrix3d&) const override {
    return Kvsys::eOk;
  }
  KvDbItemLocator getCanonicalForm(const KvDbItemLocator& locator) const override;

  // For the module's own use.
  KvDbImpSmartCenterCommonParameters& imp() const;

 protected:
  explicit KvDbSmartCenterCommonParameters(std::unique_ptr<KvDbImpSmartCenterCommonParameters> imp);
};

class KvDbSmartCenterMarkParameters : public KvDbSmartCenterCommonParameters {
 public:
  KV_RX_CLASS(KvDbSmartCenterMarkParameters, KvDbSmartCenterCommonParameters);

  explicit KvDbSmartCenterMarkParameters(
      double horizontalStartExtension = unsetExtensionValue(), double horizontalEndExtension = unsetExtensionValue(),
      double verticalStartExtension = unsetExtensionValue(), double verticalEndExtension = unsetExtensionValue(),
      double horizontalStartOvershoot = kDefaultOvershoot, double horizontalEndOvershoot = kDefaultOvershoot,
      double verticalStartOvershoot = kDefaultOvershoot, double verticalEndOvershoot = kDefaultOvershoot,
      const KvString& crossHairLengthExpression = L"0.1x", const KvString& crossHairGapExpression = L"0.05x",
      KvDbObjectId centerDepId = kNullId, double cachedCircleRadius = 1, const KvString& subentLineType = {},
      double subentLineWeight = -1, double subentLinetypeScale = 1, double cachedAssociateStatus = 1);

  Kvsys::ErrorStatus setCachedCircleRadius(double radius, const KvString& expression = {},
                                           const KvString& evaluatorId = {}, KvString& errorMessage = dummyString());

  KvDbImpSmartCenterMarkParameters& imp() const;

 protected:
  explicit KvDbSmartCenterMarkParameters(std::unique_ptr<KvDbImpSmartCenterMarkParameters> imp);
};

class KvDbSmartCenterLineParameters : public KvDbSmartCenterCommonParameters {
 public:
  KV_RX_CLASS(KvDbSmartCenterLineParameters, KvDbSmartCenterCommonParameters);

  explicit KvDbSmartCenterLineParameters(double startExtLength = unsetExtensionValue(),
                                         double endExtLength = unsetExtensionValue(),
                                         double startOvershoot = kDefaultOvershoot,
                                         double endOvershoot = kDefaultOvershoot, KvDbObjectId centerDepId = kNullId,
                                         double cachedCenterLineLength = 0, double cachedCenterLineDirectionX = 0,
                                         double cachedCenterLineDirectionY = 0, double cachedCenterLineDirectionZ = 0,
                                         const KvString& subentLineType = {}, double subentLineWeight = -1,
                                         double subentLinetypeScale = 1, double cachedAssociateStatus = 1);

  // 0 when the value is not held here.
  double startOvershoot(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  double endOvershoot(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // See KvDbCenterLineActionBody. The getter appends; the setter answers eInvalidInput for fewer than two.
  Kvsys::ErrorStatus getEdgeRefDirectionEnding(KvArray<int>& ends) const;
  Kvsys::ErrorStatus setEdgeRefDirectionEnding(const KvArray<int>& ends);

  KvDbImpSmartCenterLineParameters& imp() const;

 protected:
  explicit KvDbSmartCenterLineParameters(std::unique_ptr<KvDbImpSmartCenterLineParameters> imp);
};
