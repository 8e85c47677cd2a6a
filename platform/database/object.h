#pragma once

#include <functional>
#include <memory>

#include "base/rx_object.h"
#include "database/enums.h"
#include "database/object_id.h"

class KvDbAttachedReactors;
class KvDbAuditInfo;
class KvDbDwgFiler;
class KvDbDxfFiler;
class KvDbEvalVariant;
class KvDbIdMapping;
class KvDbIdPair;
class KvDbObjectReactor;
template <class T>
class KvDbObjectPtr;

// The base of the implementation objects that thin public classes keep in their slot. The virtual operations of
// KvDbObject come here unless the public class overrides them; the defaults are the host's own behaviour.
class KvDbImpObject {
 public:
  virtual ~KvDbImpObject();

  // The host's part of a record: owner, persistent reactors, extension dictionary and extended data. A copy filer gets
  // none of it.
  virtual Kvsys::ErrorStatus dwgInFields(KvDbObject& object, KvDbDwgFiler& filer);
  virtual Kvsys::ErrorStatus dwgOutFields(const KvDbObject& object, KvDbDwgFiler& filer) const;
  virtual Kvsys::ErrorStatus dxfInFields(KvDbObject& object, KvDbDxfFiler& filer);
  virtual Kvsys::ErrorStatus dxfOutFields(const KvDbObject& object, KvDbDxfFiler& filer) const;

  virtual void composeForLoad(KvDbObject&, KvDb::FileType, KvDb::KvDbDwgVersion, KvDbAuditInfo*) {}
  virtual void decomposeForSave(KvDbObject&, KvDb::FileType, KvDb::KvDbDwgVersion) {}
  virtual void audit(KvDbObject&, KvDbAuditInfo&) {}
  virtual Kvsys::ErrorStatus subErase(KvDbObject&, bool /*erasing*/) { return Kvsys::eOk; }

  // See database/cloning/deep_clone.h. Both answer the clone, open for write; none when the object is cloned already.
  virtual KvDbObjectPtr<KvDbObject> subDeepClone(const KvDbObject& object, KvDbIdMapping& idMap, KvDbObject* owner,
                                                 bool isPrimary) const;
  virtual KvDbObjectPtr<KvDbObject> subWblockClone(const KvDbObject& object, KvDbIdMapping& idMap, KvDbObject* owner,
                                                   bool isPrimary) const;
  // Puts an entity into a block and a record into its table, and stores the pair with its owner translated. It leaves
  // any other clone alone.
  virtual void appendToOwner(KvDbObject& clone, KvDbIdPair& pair, KvDbObject& owner, KvDbIdMapping& idMap);
};

// Anything that a drawing holds. Reach one through a KvDbObjectPtr (database/object_ptr.h).
//
// Opens are counted and nest in any mix of modes. An object outside a database may always be read and written, and
// notifies nobody. A KvError that a reactor throws does not stop the other reactors and does not reach the code that
// made the change: see KvDbDatabase::reactorFailures.
class KvDbObject : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbObject, KvRxObject);
  static constexpr bool kIsDatabaseObject = true;

  KvDbObject(const KvDbObject&) = delete;
  KvDbObject& operator=(const KvDbObject&) = delete;
  ~KvDbObject() override;

  KvDbObjectId objectId() const { return m_id; }
  KvDbDatabase* database() const { return m_id.database(); }
  KvDbObjectId ownerId() const { return m_ownerId; }
  void setOwnerId(KvDbObjectId ownerId);

  bool isReadEnabled() const { return m_opens > 0 || m_id.isNull(); }
  bool isWriteEnabled() const { return m_writeOpens > 0 || m_id.isNull(); }
  // Write access was asserted, and the reactors have not yet been told `modified`.
  bool isModified() const { return m_isModified; }
  bool isUndoing() const;
  // These throw eNotOpenForRead and eNotOpenForWrite. Asserting write access is what makes an object modified.
  void assertReadEnabled() const {
    if (!isReadEnabled()) kvThrow(Kvsys::eNotOpenForRead);
  }
  void assertWriteEnabled() {
    if (m_writeOpens == 0 || !m_isModified) beginModification();
  }
  void assertNotifyEnabled() const { assertReadEnabled(); }
  // Tells the reactors `modified` now, without waiting for the close.
  void xmitPropagateModify();

  bool isErased() const { return m_id.isErased(); }
  // Runs subErase, which may refuse; tells the reactors; then erases the hard-owned objects. Un-erasing brings back
  // what went with the object. Needs write access but is no modification. Asking for the present state does nothing.
  Kvsys::ErrorStatus erase(bool erasing = true);

  // Puts `successor`, which is in no database, in this object's place: it takes over id, owner, reactors and extension
  // dictionary, and counts as modified. This object is then outside the database and lives until its last close.
  Kvsys::ErrorStatus handOverTo(KvDbObject& successor);

  // A copy of the fields, outside any database, without owner, reactors and extension dictionary.
  KvDbObjectPtr<KvDbObject> clone() const;
  // The same into this object, whose class `other` must have.
  Kvsys::ErrorStatus copyFrom(const KvRxObject* other) override;

  // Null when there is none, or it is erased.
  KvDbObjectId extensionDictionary() const { return m_extensionDictionary.isValid() ? m_extensionDictionary : kNullId; }
  // Answers the one there is, if there is one.
  KvDbObjectId createExtensionDictionary();
  // Drops the dictionary if it is empty; answers whether the object is now without one.
  bool releaseExtensionDictionary();

  // Extended data: values that applications keep with the object. The host files them and translates their ids.
  const KvArray<KvDbEvalVariant>& xData() const;
  void setXData(KvArray<KvDbEvalVariant> values);

  // Reactors are kept and called in the order of attachment. Adding or removing one twice is harmless, and neither is a
  // modification, except that adding a persistent reactor is one while a long transaction checks in.
  void addReactor(KvDbObjectReactor* reactor) const;
  void removeReactor(KvDbObjectReactor* reactor) const;
  std::vector<KvDbObjectReactor*> transientReactors() const;
  void addPersistentReactor(KvDbObjectId reactorId);
  void removePersistentReactor(KvDbObjectId reactorId);
  bool hasPersistentReactor(KvDbObjectId reactorId) const;
  KvDbObjectIdArray persistentReactors() const;
  // The first or last persistent reactor that passes the test, or null; they copy no list.
  KvDbObjectId findPersistentReactor(const std::function<bool(KvDbObjectId)>& test) const;
  KvDbObjectId findLastPersistentReactor(const std::function<bool(KvDbObjectId)>& test) const;
  // Tells the reactors that `copy` was cloned from this object.
  void notifyCopied(const KvDbObject& copy) const;

  // What this object hears as a persistent reactor of another; see KvDbObjectReactor. It is open for write meanwhile.
  virtual void copied(const KvDbObject& /*source*/, const KvDbObject& /*copy*/) {}
  virtual void openedForModify(const KvDbObject&) {}
  virtual void modified(const KvDbObject&) {}
  virtual void erased(const KvDbObject&, bool /*erasing*/) {}
  virtual void goodbye(const KvDbObject&) {}

  // An override files its parent's fields first.
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;

  // Called on every object when all of a file is read, and before any of it is written.
  virtual void composeForLoad(KvDb::FileType fileType, KvDb::KvDbDwgVersion version, KvDbAuditInfo* auditInfo);
  virtual void decomposeForSave(KvDb::FileType fileType, KvDb::KvDbDwgVersion version);
  virtual void audit(KvDbAuditInfo& auditInfo);

  // This is a clone that still holds the ids of its source. It notifies nobody meanwhile.
  bool isKvDbObjectIdsInFlux() const { return m_areIdsInFlux; }
  // The end of the overrule chain. Clone through kvdbDeepClone and kvdbWblockClone.
  virtual KvDbObjectPtr<KvDbObject> subDeepClone(KvDbIdMapping& idMap, KvDbObject* owner, bool isPrimary) const;
  virtual KvDbObjectPtr<KvDbObject> subWblockClone(KvDbIdMapping& idMap, KvDbObject* owner, bool isPrimary) const;
  virtual void appendToOwner(KvDbIdPair& pair, KvDbObject& owner, KvDbIdMapping& idMap);

  // The implementation slot; null for a class that keeps none.
  KvDbImpObject* impObject() const { return m_imp.get(); }

 protected:
  // A new object is open for write; makeObject hands that open to the caller.
  KvDbObject();

  void setImpObject(std::unique_ptr<KvDbImpObject> imp) { m_imp = std::move(imp); }
  // Runs before the object is erased or un-erased. A failure prevents it.
  virtual Kvsys::ErrorStatus subErase(bool erasing);
  // Runs when the object has got its id.
  virtual void subAddedToDatabase() {}

 private:
  friend class KvDbCloner;
  friend class KvDbDatabase;
  friend class KvDbImpObject;
  template <class T>
  friend class KvDbObjectPtr;

  void beginOpen(KvDb::OpenMode mode) const {
    ++m_opens;
    m_writeOpens += mode == kForWrite;
  }
  void endWriteAccess() const noexcept {
    if (--m_writeOpens == 0 && m_isModified) const_cast<KvDbObject*>(this)->endModification();
  }
  void endOpen(KvDb::OpenMode mode) const noexcept {
    if (mode == kForWrite) endWriteAccess();
    if (--m_opens == 0 && m_id.isNull()) destroy();
  }

  KvDbImpObject& behaviour() const;
  void beginModification();
  void endModification() noexcept;
  void deliverModified() noexcept;
  void sayGoodbye() const noexcept;
  void destroy() const noexcept;
  Kvsys::ErrorStatus changeErasedState(bool erasing, std::vector<KvDbObjectId>& followers);
  void replacePersistentReactors(const KvDbObjectIdArray& reactorIds);
  KvDbAttachedReactors& reactors() const;
  template <class Notification>
  void notifyReactors(Notification notification) const;

  KvDbObjectId m_id;
  mutable int m_opens = 1;
  mutable int m_writeOpens = 1;
  bool m_isModified = false;
  bool m_isChangingErasedState = false;
  bool m_areIdsInFlux = false;
  KvDbObjectId m_ownerId;
  KvDbObjectId m_extensionDictionary;
  std::unique_ptr<KvArray<KvDbEvalVariant>> m_xData;  // null while there is none
  std::unique_ptr<KvDbImpObject> m_imp;
  mutable std::unique_ptr<KvDbAttachedReactors> m_reactors;
};

// Throws KvError_NotThatKindOfClass with a message that names the object's record.
[[noreturn]] void kvdbThrowNotThatKindOfClass(const KvDbObject& object, const KvRxClass* wanted);

// The typedCast of runtime objects, for an object of a drawing: its error names the object's record.
template <class T>
T* typedCast(KvDbObject* object) {
  if (object && !object->isKindOf(T::desc())) kvdbThrowNotThatKindOfClass(*object, T::desc());
  return static_cast<T*>(object);
}
template <class T>
const T* typedCast(const KvDbObject* object) {
  return typedCast<T>(const_cast<KvDbObject*>(object));
}
