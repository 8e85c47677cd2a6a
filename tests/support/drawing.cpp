/*
 * Builds the content of a test drawing and checks its state when it ends. Each helper opens the
 * table, block or reference it needs, makes its change and closes it again on return, so only ids
 * are handed out and nothing stays open. The entity helpers all end in append, and a failed open
 * or transform throws instead of returning a status.
 */
#include "support/drawing.h"

#include <string>

#include "assoc/manager.h"
#include "assoc/network.h"
#include "database/audit_info.h"
#include "database/block_table.h"
#include "database/style_tables.h"
#include "entities/block_reference.h"
#include "entities/line.h"
#include "support/started_module.h"

Drawing::Drawing() : Drawing(std::make_unique<KvDbDatabase>()) {}

Drawing::Drawing(std::unique_ptr<KvDbDatabase> database) : m_database(std::move(database)) { startedModule(); }

Drawing::~Drawing() {
  // A drawing that was moved from has no database left to check.
  if (!m_database) return;
  // Runs while the database still exists, as members are destroyed after this body.
  if (m_database->openObjectCount() > 0) kvrx_abort("An object of the drawing was left open.");
  // Aborts on the first failure, so the loop never reaches a second one.
  for (const Kvsys::ErrorStatus status : m_database->reactorFailures()) {
    kvrx_abort((std::string("A reactor threw ") + Kvsys::statusName(status)).c_str());
  }
}

KvDbObjectId Drawing::append(KvDbObjectId blockId, KvDbEntity& entity) {
  return edit<KvDbBlockTableRecord>(blockId)->appendKvDbEntity(entity);
}

KvDbObjectId Drawing::line(const KvGePoint3d& start, const KvGePoint3d& end) { return add<KvDbLine>(start, end); }

KvDbObjectId Drawing::layer(const KvString& name) {
  return edit<KvDbLayerTable>(m_database->layerTableId())->add(*makeObject<KvDbLayerTableRecord>(name));
}

KvDbObjectId Drawing::block(const KvString& name) {
  return edit<KvDbBlockTable>(m_database->blockTableId())->add(*makeObject<KvDbBlockTableRecord>(name));
}

KvDbObjectId Drawing::insert(KvDbObjectId blockId, const KvGePoint3d& position, KvDbObjectId ownerId) {
  return addTo<KvDbBlockReference>(ownerId ? ownerId : modelSpace(), position, blockId);
}

KvDbObjectId Drawing::insert(KvDbObjectId blockId, const KvGeMatrix3d& transform, KvDbObjectId ownerId) {
  // Placed at the origin first, so that the transform alone decides where the block ends up. If it
  // is refused, the reference has already been added when this throws.
  const KvDbObjectId id = insert(blockId, KvGePoint3d::kOrigin, ownerId);
  const Kvsys::ErrorStatus status = edit<KvDbBlockReference>(id)->setBlockTransform(transform);
  if (status != Kvsys::eOk) kvThrow(status);
  return id;
}

KvDbObjectId Drawing::topLevelNetwork() {
  return KvDbAssocNetwork::getInstanceFromDatabase(m_database.get(), /*createIfDoesNotExist=*/true);
}

KvDbObjectId Drawing::spaceNetwork() {
  return KvDbAssocNetwork::getInstanceFromObject(modelSpace(), /*createIfDoesNotExist=*/true);
}

// The callback may be null, which is the default.
bool Drawing::evaluate(KvDbAssocEvaluationCallback* callback) {
  return KvDbAssocManager::evaluateTopLevelNetwork(m_database.get(), callback);
}

std::vector<std::string> Drawing::objectsWithoutOwner() const {
  std::vector<std::string> names;
  for (const KvDbObjectId id : m_database->objectIds()) {
    // The object is opened twice, each time only for its own expression.
    if (read(id)->ownerId().isErased()) names.push_back(kvDbGetObjectName(*read(id)).toUtf8());
  }
  return names;
}
