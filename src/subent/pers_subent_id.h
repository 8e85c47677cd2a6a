#pragma once

// Names for an edge, a vertex, a face or an axis that outlast edits and files. The entity's KvDbAssocPersSubentIdPE
// makes and resolves them; a geometry dependency keeps and files them. They are counted objects: see makeCounted.

#include <cstdint>

#include "base/array.h"
#include "base/smart_ptr.h"
#include "database/object_id.h"
#include "database/subent_id.h"
#include "export.h"
#include "filing/filed_fields.h"

class KvDbAuditInfo;
class KvDbDatabase;
class KvDbDwgFiler;
class KvDbDxfFiler;
class KvDbEntity;

class KV_EXPORT KvDbAssocPersSubentId : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbAssocPersSubentId, KvRxObject);

  // Read the tag that a record starts with, make an id of that class and let it read the rest. `id` gets the new id
  // even when that fails, and is left alone when none could be made. A tag that names a class of another kind throws
  // KvError_NotThatKindOfClass.
  static Kvsys::ErrorStatus createObjectAndDwgInFields(KvDbDatabase* database, KvDbDwgFiler& filer,
                                                       KvSmartPtr<KvDbAssocPersSubentId>& id);
  static Kvsys::ErrorStatus createObjectAndDxfInFields(KvDbDxfFiler& filer, KvSmartPtr<KvDbAssocPersSubentId>& id);

  // Not supported.
  virtual Kvsys::ErrorStatus release(KvDbEntity* entity, KvDbDatabase* database);
  // What the entity's extension answers; eNotImplemented without an extension, eNullObject without an entity.
  virtual Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                                   KvArray<KvDbSubentId>& subentIds) const;
  virtual KvDb::SubentType subentType(const KvDbEntity* entity, KvDbDatabase* database) const = 0;
  virtual int transientSubentCount(const KvDbEntity* entity, KvDbDatabase* database) const;
  virtual bool isNull() const = 0;
  // The same class and the same fields. Without an entity an id equals only itself.
  virtual bool isEqualTo(const KvDbEntity* entity, KvDbDatabase* database, const KvDbAssocPersSubentId* other) const;
  // Not supported.
  virtual Kvsys::ErrorStatus mirror(const KvDbEntity* entity, KvDbDatabase* database);

  // The writers start with the tag; the readers start behind it.
  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler&) const { return Kvsys::eOk; }
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler&) { return Kvsys::eOk; }
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler&) const { return Kvsys::eOk; }
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler&) { return Kvsys::eOk; }
  // No id checks anything; some say so with eNotImplemented.
  virtual Kvsys::ErrorStatus audit(KvDbAuditInfo*) { return Kvsys::eOk; }

 protected:
  // For isEqualTo; `other` is of this very class.
  virtual bool hasFieldsOf(const KvDbAssocPersSubentId& /*other*/) const { return true; }
};

// The edge of an entity that is one curve.
class KV_EXPORT KvDbAssocSingleEdgePersSubentId : public KvDbAssocPersSubentId {
 public:
  KV_RX_CLASS(KvDbAssocSingleEdgePersSubentId, KvDbAssocPersSubentId);
  KV_FILED_FIELDS;

  KvDb::SubentType subentType(const KvDbEntity*, KvDbDatabase*) const override { return KvDb::kEdgeSubentType; }
  int transientSubentCount(const KvDbEntity*, KvDbDatabase*) const override { return 1; }
  bool isNull() const override { return false; }
};

// A sub-entity whose own id never changes. The index is filed as 32 bits, and the type class not at all.
class KV_EXPORT KvDbAssocSimplePersSubentId : public KvDbAssocPersSubentId {
 public:
  KV_RX_CLASS(KvDbAssocSimplePersSubentId, KvDbAssocPersSubentId);
  KV_FILED_FIELDS;

  KvDbAssocSimplePersSubentId() = default;
  explicit KvDbAssocSimplePersSubentId(const KvDbSubentId& subentId) : m_subentId(subentId) {}

  virtual KvDbSubentId subentId(const KvDbEntity* /*entity*/ = nullptr) const { return m_subentId; }
  void setSubentId(const KvDbSubentId& subentId) { m_subentId = subentId; }

  KvDb::SubentType subentType(const KvDbEntity*, KvDbDatabase*) const override { return m_subentId.type(); }
  int transientSubentCount(const KvDbEntity*, KvDbDatabase*) const override { return isNull() ? 0 : 1; }
  bool isNull() const override { return m_subentId.isNull(); }
  Kvsys::ErrorStatus audit(KvDbAuditInfo*) override { return Kvsys::eNotImplemented; }

 protected:
  bool hasFieldsOf(const KvDbAssocPersSubentId& other) const override;

 private:
  KvDbSubentId m_subentId;
};

// A segment of a lightweight polyline, by the identifiers that its two vertices carry; with only the first, that
// vertex.
class KV_EXPORT KvDbAssocEdgePersSubentId : public KvDbAssocPersSubentId {
 public:
  KV_RX_CLASS(KvDbAssocEdgePersSubentId, KvDbAssocPersSubentId);
  KV_FILED_FIELDS;

  KvDbAssocEdgePersSubentId() = default;
  // The two flags are not supported: the points that they stand for have transient ids only.
  KvDbAssocEdgePersSubentId(int index1, int index2, bool /*isSegmentArcCenter*/ = false,
                            bool /*isSegmentMidpoint*/ = false)
      : m_index1(index1), m_index2(index2) {}

  int index1() const { return m_index1; }
  int index2() const { return m_index2; }
  bool isSegmentArcCenter() const { return false; }
  bool isSegmentMidpoint() const { return false; }

  KvDb::SubentType subentType(const KvDbEntity* entity, KvDbDatabase* database) const override;
  int transientSubentCount(const KvDbEntity*, KvDbDatabase*) const override { return isNull() ? 0 : 1; }
  bool isNull() const override { return m_index1 == 0; }
  Kvsys::ErrorStatus audit(KvDbAuditInfo*) override { return Kvsys::eNotImplemented; }

 protected:
  bool hasFieldsOf(const KvDbAssocPersSubentId& other) const override;

 private:
  std::int32_t m_index1 = 0;
  std::int32_t m_index2 = 0;
};

// A sub-entity by its type and an index that someone keeps. The runtime classes of its two subclasses are its siblings,
// so `cast` refuses them.
class KV_EXPORT KvDbAssocIndexPersSubentId : public KvDbAssocPersSubentId {
 public:
  KV_RX_CLASS(KvDbAssocIndexPersSubentId, KvDbAssocPersSubentId);
  KV_FILED_FIELDS;

  KvDbAssocIndexPersSubentId() = default;
  KvDbAssocIndexPersSubentId(std::uint32_t type, std::uint32_t index) : m_subentType(type), m_index(index) {}

  std::uint32_t index() const { return m_index; }
  void setSubentType(std::uint32_t type) { m_subentType = type; }
  void setIndex(std::uint32_t index) { m_index = index; }
  bool operator==(const KvDbAssocIndexPersSubentId& other) const;
  // By type, then by index.
  bool operator<(const KvDbAssocIndexPersSubentId& other) const;

  KvDb::SubentType subentType(const KvDbEntity*, KvDbDatabase*) const override {
    return static_cast<KvDb::SubentType>(m_subentType);
  }
  bool isNull() const override { return m_subentType == KvDb::kNullSubentType; }

  // Not supported.
  virtual Kvsys::ErrorStatus dwgOutFieldsData(KvDbDwgFiler&) const { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus dxfOutFieldsData(KvDbDxfFiler&) const { return Kvsys::eNotImplemented; }
  virtual int indexClassCode() const { return 1'000'000; }

 protected:
  bool hasFieldsOf(const KvDbAssocPersSubentId& other) const override;

 private:
  std::uint32_t m_subentType = 0;
  std::uint32_t m_index = 0;
};

// An index id with a class code of its own. It is filed as an index id, and comes back as one.
class KV_EXPORT KvDbAssocExternalIndexPersSubentId : public KvDbAssocIndexPersSubentId {
 public:
  KV_RX_CLASS(KvDbAssocExternalIndexPersSubentId, KvDbAssocPersSubentId);

  using KvDbAssocIndexPersSubentId::KvDbAssocIndexPersSubentId;

  int indexClassCode() const override { return 2'000'000; }
};

// An index id that also names an object. Not supported: it starts null whatever it is given, its operators answer false
// and it cannot be filed.
class KV_EXPORT KvDbAssocObjectAndIndexPersSubentId : public KvDbAssocIndexPersSubentId {
 public:
  KV_RX_CLASS(KvDbAssocObjectAndIndexPersSubentId, KvDbAssocPersSubentId);

  KvDbAssocObjectAndIndexPersSubentId() = default;
  KvDbAssocObjectAndIndexPersSubentId(KvDbObjectId, std::uint32_t /*type*/, std::uint32_t /*index*/) {}

  KvDbObjectId objectId() const { return m_objectId; }
  void setObjectId(KvDbObjectId objectId) { m_objectId = objectId; }
  bool operator==(const KvDbAssocObjectAndIndexPersSubentId&) const { return false; }
  bool operator<(const KvDbAssocObjectAndIndexPersSubentId&) const { return false; }

  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler&) const override { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler&) override { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler&) const override { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler&) override { return Kvsys::eNotImplemented; }

 private:
  KvDbObjectId m_objectId;
};

// A face, an edge or a vertex of a solid, a surface, a region or a body.
class KV_EXPORT KvDbAssocAsmBasedEntityPersSubentId : public KvDbAssocPersSubentId {
 public:
  KV_RX_CLASS(KvDbAssocAsmBasedEntityPersSubentId, KvDbAssocPersSubentId);
  KV_FILED_FIELDS;

  KvDbAssocAsmBasedEntityPersSubentId() = default;
  explicit KvDbAssocAsmBasedEntityPersSubentId(const KvDbSubentId& subentId) { setSubentId(subentId); }

  virtual int subentCount() const { return isNull() ? 0 : 1; }
  virtual KvDbSubentId subentId(const KvDbEntity* /*entity*/ = nullptr) const { return m_subentId; }
  // Only a class sub-entity keeps its type class.
  void setSubentId(const KvDbSubentId& subentId);

  KvDb::SubentType subentType(const KvDbEntity*, KvDbDatabase*) const override { return m_subentId.type(); }
  bool isNull() const override { return m_subentId.isNull(); }
  Kvsys::ErrorStatus audit(KvDbAuditInfo*) override { return Kvsys::eNotImplemented; }

 protected:
  bool hasFieldsOf(const KvDbAssocPersSubentId& other) const override;

 private:
  KvDbSubentId m_subentId;
};
