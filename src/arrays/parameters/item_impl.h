#pragma once

#include "arrays/parameters/item.h"
#include "geometry/matrix3d.h"

// The data of a KvDbAssocArrayItem.
class KvDbImpAssocArrayItem final {
 public:
  const KvDbItemLocator& locator() const { return m_locator; }
  void setLocator(const KvDbItemLocator& locator) { m_locator = locator; }
  KvDbObjectId entityProvider() const { return m_entityProvider; }
  void setEntityProvider(KvDbObjectId entityId) { m_entityProvider = entityId; }
  // The KvDbAssocArrayModifyActionBody that overrides the item, or null.
  KvDbObjectId modifyBodyId() const { return m_modifyBodyId; }
  void setModifyBodyId(KvDbObjectId bodyId) { m_modifyBodyId = bodyId; }
  bool isErased() const { return m_isErased; }
  void setErased(bool erased) { m_isErased = erased; }

  const KvGeMatrix3d& defaultTransform() const { return m_defaultTransform; }
  void setDefaultTransform(const KvGeMatrix3d& transform) { m_defaultTransform = transform; }
  void transformBy(const KvGeMatrix3d& relativeTransform) { m_relativeTransform = relativeTransform; }
  bool hasRelativeTransform() const { return !m_relativeTransform.isEqualTo(KvGeMatrix3d::kIdentity); }
  // The default transform with the relative one applied.
  KvGeMatrix3d transform() const;

  // Undoes all that the user did to the item, and takes it from its modify body. A body that does not open stays
  // noted; an object of another class throws.
  void reset();

  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;

 private:
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io);
  int recordFlags() const;

  KvDbItemLocator m_locator;
  bool m_isErased = false;
  KvDbObjectId m_entityProvider;
  KvDbObjectId m_modifyBodyId;
  KvGeMatrix3d m_defaultTransform;
  KvGeMatrix3d m_relativeTransform;
};
