#pragma once

#include <functional>

#include "base/reactor_list.h"
#include "base/rx_object.h"

// Describes one run of a command.
class KvEdCommandContext {
 public:
  explicit KvEdCommandContext(KvRxObject* database) : m_database(database) {}

  // The drawing that the command works on; may be null.
  KvRxObject* database() const { return m_database; }

 private:
  KvRxObject* m_database;
};

// Hears of the commands that run. The context may be null.
class KvEdCommandStackReactorEx {
 public:
  virtual ~KvEdCommandStackReactorEx() = default;

  virtual void commandWillStart(const KvString& /*command*/, KvEdCommandContext*) {}
  virtual void commandEnded(const KvString& /*command*/, KvEdCommandContext*) {}
  virtual void commandCancelled(const KvString& /*command*/, KvEdCommandContext*) {}
  virtual void commandFailed(const KvString& /*command*/, KvEdCommandContext*) {}
};

// The system registry's entry kCommandStackKey.
class KvEdCommandStack : public KvRxObject {
 public:
  KV_RX_CLASS(KvEdCommandStack, KvRxObject);

  enum Outcome { kEnded, kCancelled, kFailed };

  void addReactor(KvEdCommandStackReactorEx* reactor) { m_reactors.add(reactor); }
  void removeReactor(KvEdCommandStackReactorEx* reactor) { m_reactors.remove(reactor); }

  // Runs `body` between the notifications of a command. A KvError that it throws fails the command.
  Outcome execute(const KvString& command, KvEdCommandContext* context, const std::function<Outcome()>& body);

 private:
  KvReactorList<KvEdCommandStackReactorEx> m_reactors;
};

// Null when the system registry holds no command stack.
KvEdCommandStack* kvedCommandStack();
