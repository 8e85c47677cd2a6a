#pragma once

#include "assoc/comparison.h"
#include "database/compound_object_id.h"
#include "dependencies/dependency.h"

// The state and the default behaviour of a dependency. Nothing here asserts access unless it takes the dependency.
class KV_EXPORT KvDbImpAssocDependency : public KvDbImpObject {
 public:
  virtual Kvsys::ErrorStatus setOwningAction(KvDbObjectId actionId, KvDbAssocDependency& dependency);
  virtual bool canAttachTo(const KvDbCompoundObjectId&, const KvDbAssocDependency&) const { return true; }
  // Handed to the KvDbAssocDependencyPE of the object.
  virtual bool attachFlag() const { return false; }
  virtual Kvsys::ErrorStatus updateDependentOnObject(KvDbAssocDependency&) { return Kvsys::eOk; }
  virtual bool hasCachedValue() const { return false; }
  virtual bool isRelevantChange(const KvDbAssocDependency&) const { return true; }
  // Makes the dependency up to date, with notification.
  virtual void evaluate(KvDbAssocDependency& dependency);
  virtual void erased(const KvDbObject& object, KvDbAssocDependency& dependency, bool erasing);
  virtual void modified(const KvDbObject& object, KvDbAssocDependency& dependency);
  virtual void copied(const KvDbObject& source, const KvDbObject& copy, KvDbAssocDependency& dependency);

  // The record after the host's part.
  virtual Kvsys::ErrorStatus readDwgRecord(KvDbDwgFiler& filer);
  virtual Kvsys::ErrorStatus writeDwgRecord(KvDbDwgFiler& filer) const;
  virtual Kvsys::ErrorStatus readDxfRecord(KvDbDxfFiler& filer);
  virtual Kvsys::ErrorStatus writeDxfRecord(KvDbDxfFiler& filer) const;
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io);

  // Reports a link of the chain that leads to another kind of object and, fixing, lays the chain anew.
  void audit(KvDbObject& object, KvDbAuditInfo& auditInfo) override;
  // A label for each difference in the fields of this class, the compound id apart.
  virtual KvDifferences compareWith(KvDbObjectId otherId) const;
  virtual KvDifferences compareWith(const KvDbImpAssocDependency& other) const;

  Kvsys::ErrorStatus dwgInFields(KvDbObject& object, KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(const KvDbObject& object, KvDbDwgFiler& filer) const override;
  Kvsys::ErrorStatus dxfInFields(KvDbObject& object, KvDbDxfFiler& filer) override;
  Kvsys::ErrorStatus dxfOutFields(const KvDbObject& object, KvDbDxfFiler& filer) const override;
  // An erased dependency leaves its action and the chain. It still names its object, and un-erasing puts it back at the
  // end of that object's chain.
  Kvsys::ErrorStatus subErase(KvDbObject& object, bool erasing) override;
  // Unless its object is cloned too, the clone ends without one: a copy never reads or writes the source's objects.
  KvDbObjectPtr<KvDbObject> subDeepClone(const KvDbObject& object, KvDbIdMapping& idMap, KvDbObject* owner,
                                         bool isPrimary) const override;

  KvDbAssocStatus status() const { return m_status; }
  Kvsys::ErrorStatus setStatus(KvDbAssocDependency& dependency, KvDbAssocStatus newStatus, bool notifyOwningAction);
  // Stores any status, without rule or notification.
  void writeStatus(KvDbAssocStatus status) { m_status = status; }

  Kvsys::ErrorStatus attachToObject(const KvDbCompoundObjectId& object, KvDbAssocDependency& dependency);
  // Throws KvError_NotThatKindOfClass when a link of the chain leads to another kind of object.
  Kvsys::ErrorStatus detachFromObject(KvDbAssocDependency& dependency);
  // The same for an erase, which no damaged chain may stop: such a link is dropped with the others.
  Kvsys::ErrorStatus detachForErase(KvDbAssocDependency& dependency);
  void setDependentOnObject(const KvDbCompoundObjectId& object);
  bool isAttachedToObject() const { return !m_dependentOnObjectId.isNull(); }
  KvDbObjectId dependentOnObject() const { return m_dependentOnObjectId; }
  // Whether it is the dependent-on object or, for a compound id, any object on the path.
  bool isDependentOnObject(KvDbObjectId objectId) const;
  // As stored: empty for a dependency that is attached to a single object.
  const KvDbCompoundObjectId& compoundObjectId() const { return m_compoundObjectId; }
  bool isDependentOnCompoundObject() const { return !m_compoundObjectId.isEmpty(); }
  // The stored compound id, or else the dependent-on object alone.
  KvDbCompoundObjectId dependentOnCompoundObject() const;
  Kvsys::ErrorStatus getDependentOnCompoundObject(KvDbCompoundObjectId& object) const;

  KvDbObjectId prevDependencyOnObject() const { return m_previousId; }
  KvDbObjectId nextDependencyOnObject() const { return m_nextId; }
  // The links are the business of dependency_chain.h.
  void setPrevDependencyOnObject(KvDbObjectId id) { m_previousId = id; }
  void setNextDependencyOnObject(KvDbObjectId id) { m_nextId = id; }

  KvDbObjectId dependencyBody() const { return m_bodyId; }
  void setDependencyBody(KvDbObjectId bodyId) { m_bodyId = bodyId; }
  int order() const { return m_order; }
  void setOrder(int order) { m_order = order; }
  // The number that the owning action gave the dependency.
  int index() const { return m_index; }
  bool isReadDependency() const { return m_isRead; }
  void setIsReadDependency(bool isRead) { m_isRead = isRead; }
  bool isWriteDependency() const { return m_isWrite; }
  void setIsWriteDependency(bool isWrite) { m_isWrite = isWrite; }
  // Whether it is of one of the kinds asked for.
  bool isReadOrWrite(bool read, bool write) const { return (read && m_isRead) || (write && m_isWrite); }
  bool isObjectStateDependent() const { return m_isObjectStateDependent; }
  void setIsObjectStateDependent(bool isStateDependent) { m_isObjectStateDependent = isStateDependent; }
  bool isDelegatingToOwningAction() const { return m_isDelegating; }
  void setIsDelegatingToOwningAction(bool isDelegating) { m_isDelegating = isDelegating; }

 private:
  void auditChainLinks(KvDbAssocDependency& dependency, KvDbAuditInfo& auditInfo);
  KvDbObjectIdArray observedObjects() const;
  void joinObject(KvDbAssocDependency& dependency);
  void leaveObject(KvDbAssocDependency& dependency);

  KvDbObjectId m_bodyId;
  KvDbObjectId m_dependentOnObjectId;
  KvDbObjectId m_previousId;
  KvDbObjectId m_nextId;
  KvDbAssocStatus m_status = kIsUpToDateAssocStatus;
  std::int32_t m_order = 0;
  std::int32_t m_index = 0;
  bool m_isRead = true;
  bool m_isWrite = true;
  bool m_isObjectStateDependent = true;
  bool m_isDelegating = false;
  bool m_rejoinsWhenUnerased = false;
  KvDbCompoundObjectId m_compoundObjectId;
};

// In a derived class; its source file has the matching KV_DEFINE_DEPENDENCY_RECORD (dependencies/own_fields.h).
#define KV_DEPENDENCY_RECORD                                             \
  Kvsys::ErrorStatus readDwgRecord(KvDbDwgFiler& filer) override;        \
  Kvsys::ErrorStatus writeDwgRecord(KvDbDwgFiler& filer) const override; \
  Kvsys::ErrorStatus readDxfRecord(KvDbDxfFiler& filer) override;        \
  Kvsys::ErrorStatus writeDxfRecord(KvDbDxfFiler& filer) const override; \
  template <class Self, class Io>                                        \
  static void fileFields(Self& self, Io& io)
