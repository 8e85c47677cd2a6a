#pragma once

#include "database/object_id.h"

class KvDbDwgFiler;
class KvDbDxfFiler;
class KvGeMatrix3d;

// An object, the leaf, as it is seen through a path of block references and viewports, the outermost first.
class KvDbCompoundObjectId {
 public:
  KvDbCompoundObjectId() = default;
  // A null leaf gives an empty id.
  KvDbCompoundObjectId(KvDbObjectId leafId, KvDbObjectIdArray path = {}) { set(leafId, std::move(path)); }

  void set(KvDbObjectId leafId, KvDbObjectIdArray path = {});
  // The path followed by the leaf.
  void setFullPath(KvDbObjectIdArray fullPath) { m_ids = std::move(fullPath); }
  void setEmpty() { m_ids.clear(); }

  bool isEmpty() const { return m_ids.isEmpty(); }
  // A leaf without a path.
  bool isSimpleObjectId() const { return m_ids.length() == 1; }
  // Both are null when the id is empty.
  KvDbObjectId topId() const { return isEmpty() ? kNullId : m_ids.first(); }
  KvDbObjectId leafId() const { return isEmpty() ? kNullId : m_ids.last(); }
  // Without the leaf.
  KvDbObjectIdArray path() const { return isEmpty() ? m_ids : KvDbObjectIdArray(m_ids.begin(), m_ids.end() - 1); }
  const KvDbObjectIdArray& fullPath() const { return m_ids; }
  // Succeeds for an empty id too.
  Kvsys::ErrorStatus getFullPath(KvDbObjectIdArray& fullPath) const;

  // From the leaf's coordinates to those of the top's space. eWasErased when an object of the path does not open,
  // eWrongObjectType when it is neither block reference nor viewport; `transform` then stays as it is.
  Kvsys::ErrorStatus getTransform(KvGeMatrix3d& transform) const;

  // The ids are soft pointers, so cloning translates them. In DXF the first group is a 290.
  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;

  bool operator==(const KvDbCompoundObjectId&) const = default;

 private:
  KvDbObjectIdArray m_ids;
};
