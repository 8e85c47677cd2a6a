#include "arrays/editing/array_access.h"

#include "assoc/action.h"
#include "assoc/manager.h"
#include "entities/block_reference.h"

KvDbObjectPtr<KvDbAssocArrayActionBody> openArrayBody(const KvDbEntity* array, KvDb::OpenMode mode) {
  return open<KvDbAssocArrayActionBody>(KvDbAssocArrayActionBody::getControllingActionBody(array, nullptr), mode);
}

KvDbObjectPtr<KvDbAssocArrayActionBody> openArrayBody(KvDbObjectId array, KvDb::OpenMode mode) {
  return openArrayBody(open<KvDbBlockReference>(array).get(), mode);
}

void markArrayChangedAndEvaluate(KvDbDatabase* database, KvDbObjectId actionId) {
  auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return;
  action->setStatus(kChangedDirectlyAssocStatus, /*notifyOwningNetwork=*/true);
  action.close();
  KvDbAssocManager::evaluateTopLevelNetwork(database);
}
