#pragma once

#include <map>
#include <optional>

#include "arrays/parameters/item.h"
#include "arrays/parameters/parameters.h"
#include "assoc/value_param.h"
#include "database/geom_ref.h"
#include "geometry/matrix3d.h"

// A numeric value parameter that the module itself knows.
struct KvDbNamedValue {
  const wchar_t* name;
  KvValue::UnitType unitType = KvValue::kUnitless;
  // What the getters answer when there is no parameter of the name.
  double whenMissing = 0;
};

// The store and the item list behind a KvDbAssocArrayParameters, whose header describes the shared operations. The
// parameters of lofts and center marks use the store alone, and never set the owner.
class KvDbImpAssocArrayParameters {
 public:
  // It has no null entries.
  using ItemList = KvArray<KvSmartPtr<KvDbAssocArrayItem>>;

  KvDbImpAssocArrayParameters() = default;
  KvDbImpAssocArrayParameters(const KvDbImpAssocArrayParameters&) = delete;
  KvDbImpAssocArrayParameters& operator=(const KvDbImpAssocArrayParameters&) = delete;
  virtual ~KvDbImpAssocArrayParameters();

  // The item list. Values and geometry are filed by the action. Every failure to read is eUnsupportedVersion.
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;

  // To be called after loading, once the owner is set.
  virtual void updateCachedCounts() {}
  virtual Kvsys::ErrorStatus getItems(KvArray<KvDbAssocArrayItem*>& items) = 0;
  virtual Kvsys::ErrorStatus getItemPosition(const KvDbItemLocator& locator, KvGePoint3d& position,
                                             KvGeMatrix3d& transform) const;
  // eIndexOutOfRange when there is no such item.
  virtual Kvsys::ErrorStatus getItemAt(const KvDbItemLocator& locator, KvSmartPtr<KvDbAssocArrayItem>& item) const = 0;
  // The default transform of an item, by the values that the last getItems read.
  virtual KvGeMatrix3d getItemTransform(const KvDbItemLocator& locator) const = 0;
  // The default transform that the next getItems gives an item, by the values as they stand now; nothing when the
  // values lay out no items.
  virtual std::optional<KvGeMatrix3d> getUpcomingItemTransform(const KvDbItemLocator&) { return std::nullopt; }

  // The items as they are, without a new layout.
  const ItemList& items() const { return m_items; }
  // Appends the grip points of the items' entities.
  void collectItemGrips(KvGePoint3dArray& grips) const;
  // The modify bodies of the items that are not erased: sorted, and each once.
  void getModifyBodyIds(KvDbObjectIdArray& bodyIds) const;

  KvDbObjectId ownerId() const { return m_ownerId; }
  Kvsys::ErrorStatus setOwner(const KvDbAssocArrayActionBody& body);

  Kvsys::ErrorStatus setValueParam(const KvString& name, const KvDbEvalVariant& value, const KvString& expression,
                                   const KvString& evaluatorId, KvString& errorMessage,
                                   const KvValue::UnitType* unitType);
  Kvsys::ErrorStatus getValueParam(const KvString& name, KvDbEvalVariant& value, KvString& expression,
                                   KvString& evaluatorId, KvValue::UnitType& unitType) const;
  // These two are not supported once there is an owner.
  Kvsys::ErrorStatus setValueParamArray(const KvString& name, const KvArray<KvDbEvalVariant>& values,
                                        const KvArray<KvString>& expressions, const KvArray<KvString>& evaluatorIds,
                                        KvArray<KvString>& errorMessages, const KvValue::UnitType* unitType);
  Kvsys::ErrorStatus getValueParamArray(const KvString& name, KvArray<KvDbEvalVariant>& values,
                                        KvArray<KvString>& expressions, KvArray<KvString>& evaluatorIds,
                                        KvValue::UnitType& unitType) const;
  Kvsys::ErrorStatus setGeomParam(const KvString& name, const KvDbGeomRef& geomRef, KvDbObjectId& paramId);
  Kvsys::ErrorStatus getGeomParam(const KvString& name, KvSmartPtr<KvDbGeomRef>& geomRef, KvDbObjectId& paramId) const;
  void ownedValueParamNames(KvArray<KvString>& names) const;
  void ownedGeomParamNames(KvArray<KvString>& names) const;

  // Short forms of the above. A value that is no number reads as 0. `integer` rounds a real half up, and throws
  // eValueOutOfRange when that does not fit.

  Kvsys::ErrorStatus setValue(const KvDbNamedValue& which, const KvDbEvalVariant& value,
                              const KvString& expression = {}, const KvString& evaluatorId = {},
                              KvString& errorMessage = dummyString());
  double real(const KvDbNamedValue& which, KvString& expression = dummyString(),
              KvString& evaluatorId = dummyString()) const;
  int integer(const KvDbNamedValue& which, KvString& expression = dummyString(),
              KvString& evaluatorId = dummyString()) const;
  Kvsys::ErrorStatus setGeometry(const KvString& name, const KvDbGeomRef& geomRef);
  // Nothing when the parameter is missing or of another kind.
  std::optional<KvDbVertexRef> vertex(const KvString& name) const;
  // Empty when the parameter is missing or of another kind.
  KvDbEdgeRef edge(const KvString& name) const;

 protected:
  ItemList& editItems() { return m_items; }
  void appendItemsTo(KvArray<KvDbAssocArrayItem*>& items) const;

  // Writes the values held here that the action lacks, and forgets them all when that succeeded.
  Kvsys::ErrorStatus moveValuesTo(KvDbAssocAction& action);

 private:
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io);
  void setLocalValues(const KvString& name, const KvArray<KvDbEvalVariant>& values, const KvValue::UnitType* unitType);
  Kvsys::ErrorStatus copyValuesTo(KvDbAssocAction& action) const;
  Kvsys::ErrorStatus copyGeometryTo(KvDbAssocArrayActionBody& body) const;
  KvDbEvalVariant valueOf(const KvDbNamedValue& which, KvString& expression, KvString& evaluatorId) const;
  KvSmartPtr<KvDbGeomRef> geometry(const KvString& name) const;

  ItemList m_items;
  KvDbObjectId m_ownerId;
  KvDbValueParamList m_localValues;
  std::map<KvString, KvSmartPtr<KvDbGeomRef>> m_localGeometry;
};
