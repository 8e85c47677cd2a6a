#pragma once

#include <memory>

#include "arrays/parameters/item_locator.h"
#include "assoc/action_body.h"
#include "export.h"
#include "geometry/point3d.h"

class KvDbArrayGripAppData;
class KvDbAssocArrayActionBody;
class KvDbAssocArrayItem;
class KvDbGeomRef;
class KvDbImpAssocArrayParameters;

// What describes an array: named values, named geometry and the list of its items.
//
// Until it has an owner it keeps the values and the geometry itself. setOwner moves them to the action of the owning
// body, where they are read and written from then on. The body takes a counted reference, so make parameters with
// makeCounted, never on the stack.
class KV_EXPORT KvDbAssocArrayParameters : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbAssocArrayParameters, KvRxObject);

  ~KvDbAssocArrayParameters() override;

  // Lays the array out by the present values and appends all its items, erased ones too. The pointers are good until
  // a later call drops the items.
  virtual Kvsys::ErrorStatus getItems(KvArray<KvDbAssocArrayItem*>& items) const = 0;
  // Where the last getItems put an item, without its relative transform.
  virtual Kvsys::ErrorStatus getItemPosition(const KvDbItemLocator& locator, KvGePoint3d& position,
                                             KvGeMatrix3d& transform) const = 0;
  // The locator with negative indices counted from the end.
  virtual KvDbItemLocator getCanonicalForm(const KvDbItemLocator& locator) const = 0;

  // Not supported, and neither is copyFrom.
  virtual Kvsys::ErrorStatus getGripPointAt(unsigned int /*mode*/, KvDbArrayGripAppData*& /*grip*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus getGripPoints(KvArray<KvDbArrayGripAppData*>& /*grips*/) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus moveGripPointAt(const KvDbArrayGripAppData* /*grip*/, const KvGeVector3d& /*offset*/,
                                             int& /*modifications*/) {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus getStretchPoints(KvArray<KvGePoint3d>& /*points*/) { return Kvsys::eNotImplemented; }

  // Without a unit type, the parameter keeps the one that it has. With an owner, the action is marked as changed.
  Kvsys::ErrorStatus setValueParam(const KvString& name, const KvDbEvalVariant& value, const KvString& expression = {},
                                   const KvString& evaluatorId = {}, KvString& errorMessage = dummyString(),
                                   const KvValue::UnitType* unitType = nullptr);
  // eNoSuchParameter for an unknown name.
  Kvsys::ErrorStatus getValueParam(const KvString& name, KvDbEvalVariant& value, KvString& expression,
                                   KvString& evaluatorId, KvValue::UnitType& unitType) const;
  // Stores a copy in place of what the name held. An owner keeps only edges and vertices, and never changes the kind
  // under a name. An edge that names an entity makes the action depend on that entity, and no longer on the one before.
  Kvsys::ErrorStatus setGeomParam(const KvString& name, const KvDbGeomRef* geomRef, KvDbObjectId& paramId);
  // A new reference that the caller gives up with kvrxDestroy; null when the parameter is neither an edge nor a vertex.
  // eNoSuchParameter for an unknown name.
  Kvsys::ErrorStatus getGeomParam(const KvString& name, KvDbGeomRef*& geomRef, KvDbObjectId& paramId) const;
  // Both append.
  void ownedValueParamNames(KvArray<KvString>& names) const;
  void ownedGeomParamNames(KvArray<KvString>& names) const;

  // A value that the action has already wins over the one held here. eAlreadyOwned the second time; eNotInDatabase
  // unless an action owns the body.
  Kvsys::ErrorStatus setOwner(const KvDbAssocArrayActionBody& body);
  // The body, which is not open; null without an owner.
  const KvDbAssocArrayActionBody* owner() const;
  KvDbAssocArrayActionBody* owner();

  // For the module's own use. Only a client's class can be without an implementation; imp() then throws eNotApplicable.
  bool hasImp() const { return m_imp != nullptr; }
  KvDbImpAssocArrayParameters& imp() const;

 protected:
  KvDbAssocArrayParameters();
  explicit KvDbAssocArrayParameters(std::unique_ptr<KvDbImpAssocArrayParameters> imp);

 private:
  std::unique_ptr<KvDbImpAssocArrayParameters> m_imp;
};
