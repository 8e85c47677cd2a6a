#pragma once

#include <memory>

#include "arrays/parameters/item_locator.h"
#include "base/rx_object.h"
#include "database/object_id.h"
#include "export.h"

class KvDbDwgFiler;
class KvDbDxfFiler;
class KvDbImpAssocArrayItem;
class KvGeMatrix3d;

// One item of an array: where the layout puts it, what the user did to it, and the block reference that shows it.
// Items are counted objects, held by the array's parameters.
class KV_EXPORT KvDbAssocArrayItem : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbAssocArrayItem, KvRxObject);

  KvDbAssocArrayItem();
  // Not supported: throws eNotImplemented.
  KvDbAssocArrayItem(KvDbItemLocator& locator, const KvGeMatrix3d& defaultTransform);
  // Copies everything, unlike copyFrom.
  KvDbAssocArrayItem& operator=(const KvDbAssocArrayItem& other);
  ~KvDbAssocArrayItem() override;

  const KvDbItemLocator& locator() const;

  // The block reference in the array's block. An erased item loses it when it is filed.
  KvDbObjectId entityProvider() const;
  void setEntityProvider(KvDbObjectId entityId);

  bool isErased() const;
  Kvsys::ErrorStatus setErased(bool erased);

  // The placement that the layout gives the item.
  Kvsys::ErrorStatus setDefaultTransform(const KvGeMatrix3d& transform);
  // Replaces the relative transform; it does not compose.
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& relativeTransform);
  bool hasRelativeTransform() const;
  // The relative transform acts about the item's position, after the item's own rotation.
  Kvsys::ErrorStatus getTransform(KvGeMatrix3d& transform, bool includeRelative = true) const;

  // Copies all but the erased flag. eInvalidInput unless `source` is an item.
  Kvsys::ErrorStatus copyFrom(const KvRxObject* source) override;

  // Every failure to read is eUnsupportedVersion.
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;

  // For the module's own use.
  KvDbImpAssocArrayItem& imp() const { return *m_imp; }

 private:
  std::unique_ptr<KvDbImpAssocArrayItem> m_imp;
};
