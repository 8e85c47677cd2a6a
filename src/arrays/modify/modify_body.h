#pragma once

#include "arrays/array_body.h"

class KvDbImpAssocArrayModifyActionBody;

// Makes some items of an array show a block of their own, the substitute block, in place of the source block.
//
// Its action reads and writes the array block, and so runs after every evaluation of the array. It ends, and takes the
// substitute block along, when the array is erased or none of its items is left. To the operations of the base class,
// the substitutes are its sources.
class KV_EXPORT KvDbAssocArrayModifyActionBody : public KvDbAssocArrayActionBody {
 public:
  KV_RX_CLASS(KvDbAssocArrayModifyActionBody, KvDbAssocArrayActionBody);

  explicit KvDbAssocArrayModifyActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // Copies the substitutes into a new block, with the base point at its origin, and erases them. A base point that is a
  // vertex of one of them stays at the origin when that copy is edited. The items follow at the next evaluation.
  // eInvalidInput without substitutes or without an array.
  static Kvsys::ErrorStatus createInstance(KvDbObjectId arrayEntityId, const KvArray<KvDbItemLocator>& locators,
                                           const KvDbObjectIdArray& substituteEntities, const KvDbVertexRef& basePoint,
                                           KvDbObjectId& bodyId);

  Kvsys::ErrorStatus getOverridenItems(KvArray<KvDbItemLocator>& locators) const;
  Kvsys::ErrorStatus setOverridenItems(const KvArray<KvDbItemLocator>& locators);

  // For the module's own use; it asserts no access.
  KvDbImpAssocArrayModifyActionBody& imp() const;
};
