#pragma once

// What the host tells the whole process about its databases.

#include <functional>

#include "base/reactor_list.h"
#include "base/rx_object.h"

class KvDbDatabase;
class KvDbIdMapping;
class KvDbObject;

class KvRxEventReactor : public KvRxObject {
 public:
  KV_RX_CLASS(KvRxEventReactor, KvRxObject);
};

class KvEditorReactor : public KvRxEventReactor {
 public:
  KV_RX_CLASS(KvEditorReactor, KvRxEventReactor);

  virtual void initialDwgFileOpenComplete(KvDbDatabase&) {}
  virtual void dxfInComplete(KvDbDatabase&) {}
  virtual void beginSave(KvDbDatabase&, const KvString& /*fileName*/) {}
  virtual void beginDxfOut(KvDbDatabase&) {}
  virtual void databaseToBeDestroyed(KvDbDatabase&) {}

  virtual void beginDeepClone(KvDbDatabase& /*destination*/, KvDbIdMapping&) {}
  // A reactor that sets `returnStatus` to a failure aborts the clone.
  virtual void beginDeepCloneXlation(KvDbIdMapping&, Kvsys::ErrorStatus& /*returnStatus*/) {}
  virtual void abortDeepClone(KvDbIdMapping&) {}
  virtual void endDeepClone(KvDbIdMapping&) {}
};

class KvEditorReactorEx : public KvEditorReactor {
 public:
  KV_RX_CLASS(KvEditorReactorEx, KvEditorReactor);

  // A deep clone or wblock has just cloned `source`.
  virtual void objectCloned(const KvDbObject& /*source*/, KvDbIdMapping&) {}
};

// The system registry's entry kEventKey. It does not own its reactors.
class KvRxEvent : public KvRxObject {
 public:
  KV_RX_CLASS(KvRxEvent, KvRxObject);

  void addReactor(KvRxEventReactor* reactor) { m_reactors.add(reactor); }
  void removeReactor(KvRxEventReactor* reactor) { m_reactors.remove(reactor); }
  const KvReactorList<KvRxEventReactor>& reactors() const { return m_reactors; }

 private:
  KvReactorList<KvRxEventReactor> m_reactors;
};

// Null when the system registry holds no event object.
KvRxEvent* kvrxEvent();
// Sends a notification to every editor reactor.
void kvrxNotifyEvent(const std::function<void(KvEditorReactor&)>& notification);
