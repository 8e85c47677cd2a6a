#include "assoc/cloning/clone_support.h"

#include "assoc/cloning/clone_collection.h"
#include "assoc/cloning/clone_completion.h"
#include "assoc/cloning/clone_context.h"
#include "assoc/cloning/reference_edit.h"
#include "base/scope_guard.h"
#include "database/block_table.h"
#include "database/events.h"

KV_DEFINE_RX_CLASS(KvDbAssocNetCloneOverrule, rx::abstract(L"KvDbAssocNetCloneOverrule"));

namespace {

// Null when the module has not seen this clone begin.
KvSmartPtr<KvDbAssocNetCloneCtx> contextOf(const KvDbIdMapping& idMap) {
  auto context = findNetCloneCtx(&idMap.destDb());
  return context && context->idMapping() == &idMap ? std::move(context) : nullptr;
}

// The context points at the host's mapping, so it must go however the step ends.
void finishWith(void (&step)(KvDbAssocNetCloneCtx&), KvDbIdMapping& idMap) {
  const auto context = contextOf(idMap);
  if (!context) return;
  const KvScopeExit detach([&] { detachNetCloneCtx(idMap.destDb()); });
  step(*context);
}

// It is installed, with the overrule and the long-transaction reactor, for as long as it lives.
class LmDbAssocNetworkDeepCloneReactor : public KvEditorReactorEx {
 public:
  LmDbAssocNetworkDeepCloneReactor() {
    if (KvRxEvent* const event = kvrxEvent()) event->addReactor(this);
    KvRxOverrule::addOverrule(KvDbBlockTableRecord::desc(), &m_cloneOverrule);
    KvRxOverrule::setIsOverruling(true);
    if (auto* const manager = kvapLongTransactionManagerPtr()) manager->addReactor(&m_longTransactionReactor);
  }

  ~LmDbAssocNetworkDeepCloneReactor() override {
    if (KvRxOverrule::removeOverrule(KvDbBlockTableRecord::desc(), &m_cloneOverrule) == Kvsys::eOk) {
      KvRxOverrule::setIsOverruling(m_previousOverruling);
    }
    if (KvRxEvent* const event = kvrxEvent()) event->removeReactor(this);
    if (auto* const manager = kvapLongTransactionManagerPtr()) manager->removeReactor(&m_longTransactionReactor);
  }

  void beginDeepClone(KvDbDatabase&, KvDbIdMapping& idMap) override { attachNetCloneCtx(idMap); }

  void objectCloned(const KvDbObject& source, KvDbIdMapping& idMap) override {
    if (contextOf(idMap)) cloneNetworkOfObject(idMap, source);
  }

  void beginDeepCloneXlation(KvDbIdMapping& idMap, Kvsys::ErrorStatus&) override {
    if (!contextOf(idMap)) return;
    cloneModelSpaceNetwork(idMap);
    cloneWhatActionsAskFor(idMap);
  }

  void endDeepClone(KvDbIdMapping& idMap) override { finishWith(completeClone, idMap); }
  void abortDeepClone(KvDbIdMapping& idMap) override { finishWith(cancelClone, idMap); }
  void databaseToBeDestroyed(KvDbDatabase& database) override { detachNetCloneCtx(database); }

 private:
  KvStaticRxObject<KvDbAssocNetCloneOverrule> m_cloneOverrule;
  KvStaticRxObject<LmDbAssocNetworkLongTransactionReactor> m_longTransactionReactor;
  bool m_previousOverruling = KvRxOverrule::isOverruling();
};

// Not a static with a destructor: it must last until unload, which may come while the process ends.
LmDbAssocNetworkDeepCloneReactor* currentCloneReactor = nullptr;

}  // namespace

bool KvDbAssocNetCloneOverrule::isApplicable(const KvRxObject* subject) const {
  return KvDbBlockTableRecord::cast(subject);
}

Kvsys::ErrorStatus KvDbAssocNetCloneOverrule::deepClone(const KvDbObject& subject, KvDbObject* owner,
                                                        KvDbObjectPtr<KvDbObject>& clone, KvDbIdMapping& idMap,
                                                        bool isPrimary) {
  KV_RETURN_IF_FAILED(KvDbObjectOverrule::deepClone(subject, owner, clone, idMap, isPrimary));
  if (clone && contextOf(idMap)) cloneNetworkOfObject(idMap, subject);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocNetCloneOverrule::wblockClone(const KvDbObject& subject, KvDbObject* owner,
                                                          KvDbObjectPtr<KvDbObject>& clone, KvDbIdMapping& idMap,
                                                          bool isPrimary) {
  KV_RETURN_IF_FAILED(KvDbObjectOverrule::wblockClone(subject, owner, clone, idMap, isPrimary));
  if (clone && contextOf(idMap)) cloneNetworkOfObject(idMap, subject);
  return Kvsys::eOk;
}

void installNetworkCloneSupport() {
  if (!currentCloneReactor) currentCloneReactor = new LmDbAssocNetworkDeepCloneReactor;
}

void uninstallNetworkCloneSupport() { delete std::exchange(currentCloneReactor, nullptr); }
