/*
 * Puts the public face on an associative dependency: plain accessors assert access and go straight
 * to the implementation object, while other behaviour is offered elsewhere first. evaluate() and
 * isRelevantChange() ask the owning action when the dependency delegates to it, else the body,
 * else the implementation; hasCachedValue() and updateDependentOnObject() start with the body.
 * Notifications about an object reach the implementation before the body. The static methods work
 * on the chain of dependencies on one object.
 */
#include "dependencies/dependency.h"

#include "assoc/action_impl.h"
#include "database/database.h"
#include "database/host_services.h"
#include "dependencies/dependency_body.h"
#include "dependencies/dependency_chain.h"
#include "dependencies/dependency_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocDependency,
                   rx::filed(L"ZeRiAssocDependency", L"ACDBASSOCDEPENDENCY", {.dwg = 27, .maintenance = 6}));

namespace {

// The answer of `ask(body)`; eNotImplemented when there is no body that opens, and eNotThatKindOfClass when the object
// in its place is a proxy or of another class.
template <class Ask>
Kvsys::ErrorStatus askBody(const KvDbAssocDependency& dependency, KvDb::OpenMode mode, Ask ask) {
  // Opened without a type, so that a missing body and an object of the wrong class give different
  // statuses. Callers fall back to the implementation on eNotImplemented only.
  const auto object = open(dependency.imp().dependencyBody(), mode);
  if (!object) return Kvsys::eNotImplemented;
  auto* const body = KvDbAssocDependencyBody::cast(object.get());
  return body ? ask(*body) : Kvsys::eNotThatKindOfClass;
}

// Nothing when the body leaves the question to the implementation.
std::optional<bool> answerOfBody(const KvDbAssocDependency& dependency,
                                 Kvsys::ErrorStatus (KvDbAssocDependencyBody::*question)(bool&) const) {
  bool answer = false;
  const auto status = askBody(dependency, kForRead, [&](auto& body) { return (body.*question)(answer); });
  // A body can also return eNotImplemented itself, with the same effect as having no body. Any
  // other failure counts as a plain no: with a proxy in the body's place, hasCachedValue() is
  // false and the implementation is not asked.
  if (status == Kvsys::eNotImplemented) return std::nullopt;
  return status == Kvsys::eOk && answer;
}

KvDbObjectPtr<KvDbAssocDependencyBody> bodyToNotify(const KvDbAssocDependency& dependency) {
  return open<KvDbAssocDependencyBody>(dependency.imp().dependencyBody(), kForWrite);
}

KvDbObjectPtr<KvDbAssocAction> actionDelegatedTo(const KvDbAssocDependency& dependency) {
  // Null sends the caller on to the body, so evaluate() and isRelevantChange() need no test of
  // their own for delegation.
  if (!dependency.isDelegatingToOwningAction()) return nullptr;
  return openTyped<KvDbAssocAction>(dependency.owningAction(), kForWrite);
}

// Undoing, loading and tearing down are no edits, and what an action does to its own objects is no news to it.
bool takesNoticeOf(const KvDbAssocDependency& dependency, const KvDbObject& object) {
  if (object.isUndoing() || dependency.isActionEvaluationInProgress()) return false;
  const KvDbDatabase* const database = object.database();
  // An object without a database passes, since there is no loading or teardown to ask about.
  return !database ||
         !(kvdbDatabaseService().isLoading(*database) || kvdbDatabaseService().isBeingDestroyed(*database));
}

}  // namespace

KvDbAssocDependency::KvDbAssocDependency(KvDbAssocCreateImpObject createImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocDependency>());
}

// Asserts nothing, for callers such as the notifications, which assert only notify access. An
// implementation object must have been set, as it is dereferenced untested.
KvDbImpAssocDependency& KvDbAssocDependency::imp() const { return static_cast<KvDbImpAssocDependency&>(*impObject()); }

KvDbImpAssocDependency& KvDbAssocDependency::readImp() const {
  assertReadEnabled();
  return imp();
}

KvDbImpAssocDependency& KvDbAssocDependency::writeImp() {
  assertWriteEnabled();
  return imp();
}

KvDbAssocStatus KvDbAssocDependency::status() const { return readImp().status(); }

Kvsys::ErrorStatus KvDbAssocDependency::setStatus(KvDbAssocStatus newStatus, bool notifyOwningAction) {
  return readImp().setStatus(*this, newStatus, notifyOwningAction);
}

Kvsys::ErrorStatus KvDbAssocDependency::setOwningAction(KvDbObjectId actionId) {
  return writeImp().setOwningAction(actionId, *this);
}

KvDbObjectId KvDbAssocDependency::dependencyBody() const { return readImp().dependencyBody(); }

Kvsys::ErrorStatus KvDbAssocDependency::setDependencyBody(KvDbObjectId bodyId) {
  writeImp().setDependencyBody(bodyId);
  // Makes this dependency the owner of the body. If bodyId does not open, the id is stored all the
  // same and the answer is still eOk.
  if (const auto body = open(bodyId, kForWrite)) body->setOwnerId(objectId());
  return Kvsys::eOk;
}

bool KvDbAssocDependency::isReadDependency() const { return readImp().isReadDependency(); }
void KvDbAssocDependency::setIsReadDependency(bool isRead) { writeImp().setIsReadDependency(isRead); }
bool KvDbAssocDependency::isWriteDependency() const { return readImp().isWriteDependency(); }
void KvDbAssocDependency::setIsWriteDependency(bool isWrite) { writeImp().setIsWriteDependency(isWrite); }
bool KvDbAssocDependency::isObjectStateDependent() const { return readImp().isObjectStateDependent(); }
void KvDbAssocDependency::setIsObjectStateDependent(bool isStateDependent) {
  writeImp().setIsObjectStateDependent(isStateDependent);
}
bool KvDbAssocDependency::isDelegatingToOwningAction() const { return readImp().isDelegatingToOwningAction(); }
void KvDbAssocDependency::setIsDelegatingToOwningAction(bool isDelegating) {
  writeImp().setIsDelegatingToOwningAction(isDelegating);
}
int KvDbAssocDependency::order() const { return readImp().order(); }
void KvDbAssocDependency::setOrder(int order) { writeImp().setOrder(order); }

Kvsys::ErrorStatus KvDbAssocDependency::attachToObject(const KvDbCompoundObjectId& object) {
  return writeImp().attachToObject(object, *this);
}

Kvsys::ErrorStatus KvDbAssocDependency::detachFromObject() { return writeImp().detachFromObject(*this); }

void KvDbAssocDependency::setDependentOnObject(const KvDbCompoundObjectId& object) {
  writeImp().setDependentOnObject(object);
}

bool KvDbAssocDependency::isAttachedToObject() const { return readImp().isAttachedToObject(); }

Kvsys::ErrorStatus KvDbAssocDependency::dependentOnObjectStatus() const {
  return isAttachedToObject() ? Kvsys::eOk : Kvsys::eOperationFailed;
}

KvDbObjectId KvDbAssocDependency::dependentOnObject() const { return readImp().dependentOnObject(); }
bool KvDbAssocDependency::isDependentOnCompoundObject() const { return readImp().isDependentOnCompoundObject(); }

Kvsys::ErrorStatus KvDbAssocDependency::getDependentOnCompoundObject(KvDbCompoundObjectId& object) const {
  return readImp().getDependentOnCompoundObject(object);
}

KvDbObjectId KvDbAssocDependency::prevDependencyOnObject() const { return readImp().prevDependencyOnObject(); }
KvDbObjectId KvDbAssocDependency::nextDependencyOnObject() const { return readImp().nextDependencyOnObject(); }

Kvsys::ErrorStatus KvDbAssocDependency::getFirstDependencyOnObject(const KvDbObject* object, KvDbObjectId& firstId) {
  if (!object) return Kvsys::eNullObject;
  // Written even when the object has no dependency: the caller then gets a null id with
  // eMissingObject. A null object leaves firstId untouched.
  firstId = firstDependencyOn(*object);
  return firstId ? Kvsys::eOk : Kvsys::eMissingObject;
}

Kvsys::ErrorStatus KvDbAssocDependency::getDependenciesOnObject(const KvDbObject* object, bool readDependencies,
                                                                bool writeDependencies, KvDbObjectIdArray& ids) {
  if (!object) return Kvsys::eMissingObject;
  const std::vector<KvDbObjectId> chain = dependencyChainOf(*object);
  if (chain.empty()) return Kvsys::eMissingObject;

  // Two false flags ask for everything, not for nothing, and then no member has to be opened here.
  const bool wantsAll = !readDependencies && !writeDependencies;
  for (const KvDbObjectId id : chain) {
    if (wantsAll || open<KvDbAssocDependency>(id)->imp().isReadOrWrite(readDependencies, writeDependencies)) {
      ids.append(id);
    }
  }
  // Even with eNotThatKindOfClass, the ids found so far stay in the array, behind those it held
  // before the call.
  return strangerAfter(chain) ? Kvsys::eNotThatKindOfClass : Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocDependency::notifyDependenciesOnObject(const KvDbObject* object,
                                                                   KvDbAssocStatus newStatus) {
  if (!object) return Kvsys::eOk;
  for (const KvDbObjectId id : checkedDependencyChainOf(*object)) {
    const auto member = open<KvDbAssocDependency>(id, kForWrite);
    // Passes over dependencies that are not read dependencies, and members that do not open. The
    // status of setStatus() is dropped, so one that reports failure does not stop the rest.
    if (member && member->isReadDependency()) member->setStatus(newStatus, /*notifyOwningAction=*/true);
  }
  return Kvsys::eOk;
}

void KvDbAssocDependency::evaluate() {
  // Delegation is exclusive: once the action has evaluated, neither the body nor the
  // implementation is asked.
  if (const auto action = actionDelegatedTo(*this)) return action->evaluateDependency(*this);
  const auto status = askBody(*this, kForWrite, [](auto& body) {
    body.evaluateOverride();
    // A fixed eOk, so that eNotImplemented can only mean that no body opened.
    return Kvsys::eOk;
  });
  // With an object of the wrong class in the body's place, nothing is evaluated at all.
  if (status == Kvsys::eNotImplemented) imp().evaluate(*this);
}

bool KvDbAssocDependency::isRelevantChange() const {
  if (const auto action = actionDelegatedTo(*this)) return action->isRelevantDependencyChange(*this);
  const auto answer = answerOfBody(*this, &KvDbAssocDependencyBody::isRelevantChangeOverride);
  // Tests whether there is an answer, not what it is: a body's false is final too.
  return answer ? *answer : imp().isRelevantChange(*this);
}

bool KvDbAssocDependency::hasCachedValue() const {
  // The owning action has no say here, even when the dependency delegates to it.
  const auto answer = answerOfBody(*this, &KvDbAssocDependencyBody::hasCachedValueOverride);
  return answer ? *answer : readImp().hasCachedValue();
}

Kvsys::ErrorStatus KvDbAssocDependency::updateDependentOnObject() {
  const auto status = askBody(*this, kForWrite, [](auto& body) { return body.updateDependentOnObjectOverride(); });
  // A body that answers eNotImplemented falls back as well; any other status, failures included,
  // goes to the caller unchanged.
  return status == Kvsys::eNotImplemented ? readImp().updateDependentOnObject(*this) : status;
}

bool KvDbAssocDependency::isActionEvaluationInProgress() const {
  const auto action = open<KvDbAssocAction>(owningAction());
  // False when no action opens, so a dependency without one does not lose notifications on this
  // account.
  return action && impOf(*action).isActionEvaluationInProgress();
}

KvDbAssocEvaluationCallback* KvDbAssocDependency::currentEvaluationCallback() const {
  const auto action = openTyped<KvDbAssocAction>(owningAction());
  return action ? impOf(*action).currentEvaluationCallback() : nullptr;
}

void KvDbAssocDependency::copied(const KvDbObject& source, const KvDbObject& copy) {
  assertNotifyEnabled();
  // Not filtered by takesNoticeOf(), so a copy made while the action evaluates or the database
  // loads is passed on too.
  imp().copied(source, copy, *this);
  if (const auto body = bodyToNotify(*this)) body->clonedOverride(source, copy);
}

void KvDbAssocDependency::erased(const KvDbObject& object, bool erasing) {
  assertNotifyEnabled();
  if (!takesNoticeOf(*this, object)) return;
  imp().erased(object, *this, erasing);
  if (const auto body = bodyToNotify(*this)) body->erasedOverride(object, erasing);
}

void KvDbAssocDependency::modified(const KvDbObject& object) {
  const KvDbDatabase* const home = object.database();
  // Unlike erased(), this ignores an object without a database, because the switch that turns
  // these notifications off is part of the database's state. The null test has to come before the
  // switch is read.
  if (!home || home->state().areDependencyNotificationsDisabled || !takesNoticeOf(*this, object)) return;
  imp().modified(object, *this);
  if (const auto body = bodyToNotify(*this)) body->modifiedOverride(object);
}
