#include "database/host_services.h"

#include <cstdio>
#include <filesystem>

#include "base/registry.h"
#include "database/cloning/deep_clone.h"
#include "database/database.h"
#include "database/dictionary.h"

KV_DEFINE_HOST_CLASS(KvDbDatabaseService, rx::abstract(L"KvDbDatabaseService"));

[[maybe_unused]] static const KvRxObject* const kInstalled = kvrxSetService(kDatabaseService, new KvDbDatabaseService);

KvDbHostApplicationServices* kvdbHostApplicationServices() {
  static KvDbHostApplicationServices services;
  return &services;
}

KvString KvDbHostApplicationServices::findFile(const KvString& name) const {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(name.toUtf8(), error);
  return std::filesystem::is_regular_file(path, error) ? KvString::fromUtf8(path.string()) : KvString();
}

KvDbDatabaseService& kvdbDatabaseService() {
  auto* const service = KvDbDatabaseService::cast(kvrxGetService(kDatabaseService));
  if (!service) kvThrow(Kvsys::eMissingObject);
  return *service;
}

KvDbObjectId KvDbDatabaseService::addObject(KvDbDatabase& database, KvDbObject& object, KvDbObjectId ownerId) {
  return database.addKvDbObject(object, ownerId);
}

KvDbObjectIdArray KvDbDatabaseService::persistentReactors(const KvDbObject& object) {
  return object.persistentReactors();
}

KvDbObjectPtr<KvDbObject> KvDbDatabaseService::openEntry(const KvDbDictionary& dictionary, const KvString& key,
                                                         KvDb::OpenMode mode) {
  return open(dictionary.getAt(key), mode);
}

KvDbObjectId KvDbDatabaseService::modelSpaceId(const KvDbDatabase& database) { return database.modelSpaceId(); }

KvDbObjectId KvDbDatabaseService::byBlockMaterialId(const KvDbDatabase& database) {
  return database.roots().byBlockMaterial;
}

KvDbObjectId KvDbDatabaseService::currentDimStyleId(const KvDbDatabase& database) {
  return database.variables().currentDimStyle;
}

KvDbObjectPtr<KvDbObject> KvDbDatabaseService::deepClone(const KvDbObject& object, KvDbIdMapping& idMap,
                                                         KvDbObject* owner, bool isPrimary) {
  return kvdbDeepClone(object, idMap, owner, isPrimary);
}

KvDbObjectPtr<KvDbObject> KvDbDatabaseService::wblockClone(const KvDbObject& object, KvDbIdMapping& idMap,
                                                           KvDbObject* owner, bool isPrimary) {
  return kvdbWblockClone(object, idMap, owner, isPrimary);
}

bool KvDbDatabaseService::isLoading(const KvDbDatabase& database) { return database.state().isLoading; }
bool KvDbDatabaseService::isBeingDestroyed(const KvDbDatabase& database) { return database.state().isBeingDestroyed; }
std::int16_t KvDbDatabaseService::copyMode(const KvDbDatabase& database) { return database.state().copyMode; }

KvString KvDbDatabaseService::messageText(const KvDbDatabase&, KvDbMessage message) {
  switch (message) {
    case KvDbMessage::kInvalid: return L"invalid";
    case KvDbMessage::kRemoved: return L"removed";
    case KvDbMessage::kRepaired: return L"repaired";
    case KvDbMessage::kDamagedConstraintGroup: return L"the constraints were damaged and have been removed";
    case KvDbMessage::kMissing: return L"missing";
    case KvDbMessage::kActionBody: return L"action body";
    case KvDbMessage::kArraySourceBlock: return L"source block of an associative array";
    case KvDbMessage::kActionStatus: return L"action status";
    case KvDbMessage::kActionsToEvaluate: return L"list of actions to evaluate";
    case KvDbMessage::kSetToChanged: return L"set to changed";
    case KvDbMessage::kActionParameter: return L"action parameter";
    case KvDbMessage::kNullId: return L"null id";
  }
  return KvString::format(L"message %d", static_cast<int>(message));
}

void KvDbDatabaseService::printMessage(const KvDbDatabase&, const KvString& text) {
  std::fprintf(stderr, "%s\n", text.toUtf8().c_str());
}
