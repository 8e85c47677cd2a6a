/*
 * Keeps the callbacks of the process in one list and presents them to callers as a single
 * callback. The static methods of the variable add to the list, remove from it or hand out the
 * combined object. A question put to that object goes through the list under its mutex until one
 * callback refuses.
 */
#include "variables/variable_callback.h"

#include "base/mutex.h"
#include "variables/variable.h"

KvDbAssocVariableCallback::~KvDbAssocVariableCallback() = default;

namespace {

class KvDbAssocVariableMultiCallback : public KvDbAssocVariableCallback {
 public:
  static KvDbAssocVariableMultiCallback& instance() {
    static KvDbAssocVariableMultiCallback theOne;
    return theOne;
  }

  void add(KvDbAssocVariableCallback* callback) {
    const std::lock_guard lock(m_mutex);
    m_callbacks.append(callback);
  }

  void remove(KvDbAssocVariableCallback* callback) {
    const std::lock_guard lock(m_mutex);
    m_callbacks.remove(callback);
  }

  bool check(const KvDbObject* object) override {
    return firstRefusal(true, [&](auto& callback) { return callback.check(object); });
  }

  Kvsys::ErrorStatus validateNameAndExpression(const KvDbAssocVariable* variable, const KvString& name,
                                               const KvString& expression, KvString& errorMessage) override {
    return firstRefusal(Kvsys::eOk, [&](auto& callback) {
      return callback.validateNameAndExpression(variable, name, expression, errorMessage);
    });
  }

 private:
  // Any answer other than consent ends the round and is returned as it is: after eOk and then
  // eInvalidInput, a third callback is not asked. An empty list consents.
  template <class Answer, class Question>
  Answer firstRefusal(Answer consent, Question ask) {
    // Held for the whole round, so another thread that adds or removes a callback waits until the
    // answers are in.
    const std::lock_guard lock(m_mutex);
    // By index, since a callback may add or remove callbacks.
    for (int i = 0; i < m_callbacks.length(); ++i) {
      // A null entry counts as consent.
      if (const Answer answer = m_callbacks[i] ? ask(*m_callbacks[i]) : consent; answer != consent) return answer;
    }
    return consent;
  }

  KvMutex m_mutex;
  KvArray<KvDbAssocVariableCallback*> m_callbacks;
};

}  // namespace

void KvDbAssocVariable::addGlobalCallback(KvDbAssocVariableCallback* callback) {
  KvDbAssocVariableMultiCallback::instance().add(callback);
}

void KvDbAssocVariable::removeGlobalCallback(KvDbAssocVariableCallback* callback) {
  KvDbAssocVariableMultiCallback::instance().remove(callback);
}

KvDbAssocVariableCallback* KvDbAssocVariable::globalCallback() { return &KvDbAssocVariableMultiCallback::instance(); }
