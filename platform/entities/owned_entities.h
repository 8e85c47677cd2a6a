#pragma once

#include <vector>

#include "database/object_ptr.h"
#include "entities/entity.h"

// Walks a list of objects as it was when the iterator was made.
class KvDbObjectIterator {
 public:
  explicit KvDbObjectIterator(KvDbObjectIdArray ids) : m_ids(std::move(ids)) {}

  bool done() const { return m_position >= m_ids.length(); }
  void step() { ++m_position; }
  // Null when done.
  KvDbObjectId objectId() const { return done() ? kNullId : m_ids[m_position]; }

 private:
  KvDbObjectIdArray m_ids;
  int m_position = 0;
};

// The entities that another entity hard-owns, in order: a polyline's vertices or a block reference's attributes. They
// are in a database exactly when their owner is, and a clone of the owner has clones of its own.
class KvDbOwnedEntities {
 public:
  KvDbOwnedEntities(KvDbEntity& owner, const KvRxClass* memberClass) : m_owner(owner), m_memberClass(memberClass) {}

  // Takes an entity that is in no database; eAlreadyExists for any other.
  Kvsys::ErrorStatus append(KvDbEntity& entity);
  // The owner calls this when it has got its id.
  void addToDatabase();

  // Both leave out erased entities. There are no ids while the owner is outside a database.
  KvDbObjectIdArray ids() const;
  template <class T>
  std::vector<KvDbObjectPtr<T>> openAll(KvDb::OpenMode mode = kForRead) const {
    std::vector<KvDbObjectPtr<T>> entities;
    for (const KvDbObjectId id : ids()) {
      if (auto entity = open<T>(id, mode)) entities.push_back(std::move(entity));
    }
    for (const auto& entity : m_unadded) {
      if (auto typed = entity.template as<T>()) entities.push_back(std::move(typed));
    }
    return entities;
  }
  // Each is open for write.
  void forEach(const std::function<void(KvDbEntity&)>& visit);

  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;

 private:
  Kvsys::ErrorStatus readCopies(KvDbDwgFiler& filer);
  Kvsys::ErrorStatus writeCopies(KvDbDwgFiler& filer) const;

  KvDbEntity& m_owner;
  const KvRxClass* m_memberClass;
  KvDbObjectIdArray m_ids;
  std::vector<KvDbObjectPtr<KvDbEntity>> m_unadded;
};
