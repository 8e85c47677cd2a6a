#pragma once

#include "arrays/array_body.h"
#include "arrays/item_finder.h"
#include "assoc/param_based_action_body_impl.h"
#include "geometry/matrix3d.h"

class KvDbBlockTableRecord;

// The data and the work of a KvDbAssocArrayActionBody, whose header describes the shared operations. A copy shares the
// parameters.
class KvDbImpAssocArrayActionBody : public KvDbImpAssocParamBasedActionBody {
 public:
  static Kvsys::ErrorStatus createInstance(const KvDbObjectIdArray& sourceEntities, const KvDbVertexRef& basePoint,
                                           const KvSmartPtr<KvDbAssocArrayParameters>& parameters,
                                           KvDbObjectId& arrayId, KvDbObjectId& bodyId);
  static KvDbObjectId getControllingActionBody(const KvDbEntity* entity, const KvDbItemLocator* locator = nullptr);
  static Kvsys::ErrorStatus explode(KvDbEntity* entity, KvDbObjectIdArray& newIds);
  static Kvsys::ErrorStatus resetArrayItems(KvDbObjectId arrayEntityId, const KvArray<KvDbItemLocator>& locators,
                                            bool resetAll);

  // Writing throws eNotApplicable for parameters without an implementation, and in DXF also without parameters.
  KV_FILED_FIELDS;
  // Gives the parameters their owner again, and takes the transform from the array entity.
  void composeForLoad(KvDbObject& body, KvDb::FileType, KvDb::KvDbDwgVersion, KvDbAuditInfo*) override;
  // An array that has lost its source block loses its action too; in any other, the items get the array's layer.
  void audit(KvDbObject& body, KvDbAuditInfo& auditInfo) override;
  Kvsys::ErrorStatus addMoreObjectsToDeepCloneOverride(KvDbAssocActionBody& body, KvDbIdMapping& idMap,
                                                       KvDbObjectIdArray& objectIds) override;
  Kvsys::ErrorStatus postProcessAfterDeepClone(KvDbObjectId actionId, KvDbIdMapping& idMap) const;
  KvDbObjectId getArrayEntity(KvDbObjectId actionId) const override;
  virtual void evaluateOverride(KvDbObjectId actionId);
  // Whether there is such an item and no modification has taken it over.
  virtual bool controlsItem(const KvDbItemLocator& locator) const;

  const KvSmartPtr<KvDbAssocArrayParameters>& parameters() const { return m_parameters; }
  void setDbAssocArrayParameters(KvSmartPtr<KvDbAssocArrayParameters> parameters) {
    m_parameters = std::move(parameters);
  }
  const KvGeMatrix3d& getTransform() const { return m_transform; }
  void transformBy(const KvGeMatrix3d& transform) { m_transform = transform; }

  // eNoOwningAction without parameters that have an implementation.
  Kvsys::ErrorStatus getItem(KvSmartPtr<KvDbAssocArrayItem>& item, const KvDbItemLocator& locator) const;
  KvDbAssocArrayItem* getItemAt(const KvDbItemLocator& locator) const;
  KvDbAssocArrayItem* getItemAt(const KvDbItemLocator& locator, KvDbFullSubentPath& path,
                                KvDbObjectId arrayEntityId) const;
  KvDbAssocArrayItem* getItemAt(const KvDbFullSubentPath& path) const;
  void getItems(KvArray<KvDbItemLocator>& locators, bool skipErased) const;
  Kvsys::ErrorStatus deleteItem(const KvDbItemLocator& locator, bool erase);
  Kvsys::ErrorStatus transformItemBy(const KvDbItemLocator& locator, const KvGeMatrix3d& transform);

  // Null without parameters. Of a modification, it is the substitute block.
  KvDbObjectId getArraySourceBTR(KvDbObjectId actionId) const;
  KvDbObjectPtr<KvDbBlockTableRecord> getSourceBTR(KvDbObjectId actionId, KvDb::OpenMode mode = kForRead) const;
  KvDbObjectIdArray getSourceEntities(KvDbObjectId actionId) const;
  Kvsys::ErrorStatus addSourceEntity(KvDbObjectId entityId, const KvGePoint3d& basePoint, KvDbObjectId actionId);
  static Kvsys::ErrorStatus removeSourceEntity(KvDbObjectId entityId);
  // With the null id, the position is in the coordinates of the array block.
  Kvsys::ErrorStatus getSourceBasePoint(KvDbVertexRef& basePoint, KvGePoint3d& position, KvDbObjectId actionId) const;
  Kvsys::ErrorStatus setSourceBasePoint(const KvDbVertexRef& basePoint, KvDbObjectId actionId);
  // Whether the counts make more items than an array may have, so that the items cannot be laid out.
  bool asksForTooManyItems() const;

 private:
  // Null unless there are parameters with an implementation.
  KvDbImpAssocArrayParameters* parametersImp() const {
    return m_parameters && m_parameters->hasImp() ? &m_parameters->imp() : nullptr;
  }
  void moveItemsToArrayLayer(KvDbObjectId arrayEntityId) const;
  KvDbObjectIdArray sourceAndSubstituteEntities(KvDbObjectId actionId) const;

  KvSmartPtr<KvDbAssocArrayParameters> m_parameters;
  KvGeMatrix3d m_transform;  // evaluation compares it with the entity's to see what the user did
  mutable ItemFinder<KvDbObjectId, &KvDbAssocArrayItem::entityProvider> m_itemsByReference;
};
