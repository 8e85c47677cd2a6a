#pragma once

#include "arrays/parameters/parameters.h"
#include "assoc/param_based_action_body.h"
#include "base/smart_ptr.h"

class KvDbEntity;
class KvDbFullSubentPath;
class KvDbImpAssocArrayActionBody;
class KvDbVertexRef;

// Keeps an associative array up to date.
//
// In the drawing an array is one block reference, the array entity. Its anonymous block, the array block, holds one
// block reference for each item, and these show a second anonymous block, the source block, with copies of the arrayed
// entities. The action writes the array block, reads the source block, and reads and writes the array entity.
//
// Evaluation takes over a move or a turn of the array entity, and turns a uniform scale into larger spacings and
// sources. A path array follows its curve until it is moved without it.
class KV_EXPORT KvDbAssocArrayActionBody : public KvDbAssocParamBasedActionBody {
 public:
  KV_RX_CLASS(KvDbAssocArrayActionBody, KvDbAssocParamBasedActionBody);

  explicit KvDbAssocArrayActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // Makes an array of copies of the entities, which stay, in the space of the first. The body keeps the parameters, and
  // gives them spacings that suit the size of the entities; a path array also gets the count that fills its path. The
  // centre of a polar array is the origin of its base plane, not the base point. Nothing is evaluated.
  //
  // eInvalidInput, and nothing is made, without entities or parameters, for parameters that have an owner, and for a
  // path without a curve. What was made before a later failure stays.
  static Kvsys::ErrorStatus createInstance(const KvDbObjectIdArray& sourceEntities, const KvDbVertexRef& basePoint,
                                           const KvDbAssocArrayParameters* parameters, KvDbObjectId& arrayId,
                                           KvDbObjectId& bodyId);
  // The body of the array whose entity this is; null for its items, its sources and its path. The locator is not used.
  static KvDbObjectId getControllingActionBody(const KvDbEntity* entity, const KvDbItemLocator* locator = nullptr);
  static bool isAssociativeArray(const KvDbEntity* entity) { return !getControllingActionBody(entity).isNull(); }
  // Puts copies of what the items show, item by item, in the place of the array entity, which it erases.
  static Kvsys::ErrorStatus explode(KvDbEntity* entity, KvDbObjectIdArray& newIds);
  // Undoes the deleting, transforming and replacing of the listed items, or of all. It does not mark the action.
  static Kvsys::ErrorStatus resetArrayItems(KvDbObjectId arrayEntityId, const KvArray<KvDbItemLocator>& locators,
                                            bool resetAll = false);
  // Not supported.
  static Kvsys::ErrorStatus getArrayItemLocators(const KvArray<KvDbFullSubentPath>&, KvArray<KvDbItemLocator>&) {
    return Kvsys::eNotImplemented;
  }

  virtual KvDbObjectId getArrayEntity() const;
  // Not supported: always false.
  virtual bool controlsItem(const KvDbAssocArrayItem&) const { return false; }
  // The array entity's block transform as the body knows it. transformBy replaces it; it does not compose.
  virtual Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& transform);
  virtual KvGeMatrix3d getTransform() const;

  // Null for a body that was neither created as part of an array nor loaded.
  const KvDbAssocArrayParameters* parameters() const;
  KvDbAssocArrayParameters* parameters();

  // Items

  // Appends.
  void getItems(KvArray<KvDbItemLocator>& locators, bool skipErased = true) const;
  // All three answer null when there is no such item.
  const KvDbAssocArrayItem* getItemAt(const KvDbItemLocator& locator) const;
  // The path gets the space, the array entity and the item's reference.
  const KvDbAssocArrayItem* getItemAt(const KvDbItemLocator& locator, KvDbFullSubentPath& path) const;
  // The item whose reference ends the path.
  const KvDbAssocArrayItem* getItemAt(const KvDbFullSubentPath& path) const;
  // These two do not mark the action, and answer eIndexOutOfRange when there is no such item. The transform replaces
  // the item's relative one.
  Kvsys::ErrorStatus deleteItem(const KvDbItemLocator& locator, bool erase = true);
  Kvsys::ErrorStatus transformItemBy(const KvDbItemLocator& locator, const KvGeMatrix3d& transform);

  // Sources

  KvDbObjectId getArraySourceBTR() const;
  KvDbObjectIdArray getSourceEntities() const;
  // Adds a copy whose `basePoint` lies at the origin of the source block.
  Kvsys::ErrorStatus addSourceEntity(KvDbObjectId entityId, const KvGePoint3d& basePoint);
  // Erases the entity.
  Kvsys::ErrorStatus removeSourceEntity(KvDbObjectId entityId);
  // The stored base point, and where the first item lies in the array's space.
  Kvsys::ErrorStatus getSourceBasePoint(KvDbVertexRef& basePoint, KvGePoint3d& position) const;
  // Shifts the sources so that what lies at this point of the space lies at the origin of their block.
  Kvsys::ErrorStatus setSourceBasePoint(const KvDbVertexRef& basePoint);

  void evaluateOverride() override;
  Kvsys::ErrorStatus postProcessAfterDeepCloneOverride(KvDbIdMapping& idMap) override;

  // For the module's own use; it asserts no access.
  KvDbImpAssocArrayActionBody& imp() const;

 private:
  // The implementation, after asserting that access.
  KvDbImpAssocArrayActionBody& readImp() const;
  KvDbImpAssocArrayActionBody& writeImp();
};

// With this flag the next creation leaves the sources of a path array where they are, and the radius, start angle and
// spacings of a polar one as they are.
inline constexpr unsigned int kSkipArrayDefaults = 0x1;
// Sets the flags that the next creation consumes, and answers the previous ones.
KV_EXPORT unsigned int KvDbAssocArrayActionBody_setSkipNextFlags(unsigned int flags);

// Brings the sources of an array back into their standard place after they were edited. `id` is the array entity, or
// the body; then a rectangular or polar array is evaluated too.
KV_EXPORT void kvrxAssocArrayAdjustLocation(KvDbObjectId id, const KvSmartPtr<KvDbAssocArrayParameters>& parameters);
