#pragma once

#include <vector>

#include "assoc/action_impl.h"
#include "assoc/action_list.h"
#include "assoc/network.h"
#include "database/object_reactor.h"

// A transient reactor on a network that keeps an index of its actions, such as the index of variables by name.
class KvDbAssocActionIndex : public KvDbObjectReactor {
 public:
  virtual void actionAdded(KvDbAssocAction& action) = 0;
  virtual void actionRemoved(KvDbAssocAction& action) = 0;
  // The network has read its list from a filer.
  virtual void actionsReplaced() = 0;
};

// The data and behaviour of a network. `network` is always the object that holds this implementation.
class KvDbImpAssocNetwork : public KvDbImpAssocAction {
 public:
  // Below that of other actions, so that a network has its turn after them.
  static constexpr KvDbAssocEvaluationPriority kBasePriority = 500;

  enum class Members { kAll, kOwned };

  KvDbImpAssocNetwork() : KvDbImpAssocAction(kOmitsDependencyList) {}

  const ActionList& actionIds() const { return m_actionIds; }
  // The changed actions, in the order in which they became so.
  const ActionList& actionsToEvaluate() const { return m_actionsToEvaluate; }
  // The actions at any depth, each network before its own actions. No id comes twice, nor does this network's own.
  std::vector<KvDbObjectId> actionsBelow(const KvDbObject& network, Members members = Members::kAll) const;

  Kvsys::ErrorStatus addAction(KvDbAssocNetwork& network, KvDbObjectId actionId, bool isOwned);
  void removeAction(KvDbAssocNetwork& network, KvDbObjectId actionId, bool alsoEraseIt);
  // Read access is enough.
  void ownedActionStatusChanged(KvDbAssocNetwork& network, const KvDbAssocAction& action,
                                KvDbAssocStatus previousStatus);
  Kvsys::ErrorStatus setStatus(KvDbAssocAction& network, KvDbAssocStatus newStatus, bool notifyOwningNetwork = true,
                               bool setInOwnedActions = false) override;

  void evaluate(KvDbAssocAction& network, KvDbAssocEvaluationCallback& callback) override;
  KvDbAssocEvaluationPriority evaluationPriority() const override;
  void getDependentActionsToEvaluate(KvDbAssocAction& network, KvDbActionsToEvaluateCallback& callback) override;
  // Does its work once after the network was read from a file, and nothing at other times.
  void fixStatusConsistency(KvDbAssocAction& network) override;

  Kvsys::ErrorStatus dwgInFields(KvDbObject& network, KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(const KvDbObject& network, KvDbDwgFiler& filer) const override;
  Kvsys::ErrorStatus dxfInFields(KvDbObject& network, KvDbDxfFiler& filer) override;
  Kvsys::ErrorStatus dxfOutFields(const KvDbObject& network, KvDbDxfFiler& filer) const override;
  void decomposeForSave(KvDbObject& network, KvDb::FileType fileType, KvDb::KvDbDwgVersion version) override;
  void composeForLoad(KvDbObject& network, KvDb::FileType fileType, KvDb::KvDbDwgVersion version,
                      KvDbAuditInfo* auditInfo) override;
  void audit(KvDbObject& network, KvDbAuditInfo& auditInfo) override;
  Kvsys::ErrorStatus subErase(KvDbObject& network, bool erasing) override;

  // A clone becomes the network of a block that has none.
  void appendToOwner(KvDbObject& clone, KvDbIdPair& pair, KvDbObject& owner, KvDbIdMapping& idMap) override;
  // A clone that has come to anything but a block is erased.
  Kvsys::ErrorStatus postProcessAfterDeepClone(KvDbAssocAction& network, KvDbIdMapping& idMap) override;

 private:
  void noteClone(const KvDbObject& network, KvDbAssocAction& clone, KvDbIdMapping& idMap,
                 bool isPrimary) const override;
  static KvDbAssocActionIndex* indexOn(const KvDbObject& network);

  void listForEvaluation(KvDbAssocNetwork& network, KvDbObjectId actionId);
  void unlistFromEvaluation(KvDbAssocNetwork& network, KvDbObjectId actionId);
  bool isPartOfRunningEvaluation(const KvDbAssocAction& network) const;
  void eraseDeadActions();
  void settleStatus(KvDbAssocAction& network);
  template <class Reader>
  Kvsys::ErrorStatus readLists(KvDbObject& network, Reader in);
  template <class Writer>
  Kvsys::ErrorStatus writeLists(Writer out) const;
  void auditActionsToEvaluate(KvDbAssocNetwork& network, KvDbAuditInfo& auditInfo);
  void auditActionKinds(KvDbAssocNetwork& network, KvDbAuditInfo& auditInfo);
  void dropDeadIds(KvDbAssocNetwork& network);

  ActionList m_actionIds;
  std::int32_t m_maxActionIndex = 0;
  bool m_checkStatusConsistency = false;
  ActionList m_actionsToEvaluate;
};

inline KvDbImpAssocNetwork& impOf(const KvDbAssocNetwork& network) {
  return static_cast<KvDbImpAssocNetwork&>(*network.impObject());
}

// Erases an action, which is open for write, by way of its owning network if it has one.
void eraseActionThroughNetwork(KvDbAssocAction& action);
