#pragma once

#include <map>
#include <set>
#include <vector>

#include "assoc/cloning/name_registry.h"
#include "base/smart_ptr.h"
#include "database/cloning/id_mapping.h"
#include "database/object_ptr.h"
#include "database/object_reactor.h"
#include "geometry/matrix3d.h"

class KvDbAssocNetwork;

// What is learnt while the host clones, for finishing the associative objects when it is done. One is attached to the
// destination database from the beginning of each deep clone or wblock to its end. All its ids are those of sources.
class KvDbAssocNetCloneCtx : public KvDbObjectReactor {
 public:
  KV_RX_CLASS(KvDbAssocNetCloneCtx, KvDbObjectReactor);

  explicit KvDbAssocNetCloneCtx(KvDbIdMapping* idMapping = nullptr) : m_idMapping(idMapping) {}

  // Null only in a context that was made by name.
  KvDbIdMapping* idMapping() const { return m_idMapping; }

  // An action whose clone is not yet with its owner is claimed here, to be appended at the end.
  void recordClonedAction(const KvDbObject& sourceAction);
  void recordClonedDependentOnObject(KvDbObjectId objectId) { m_clonedDependentOnObjects.insert(objectId); }
  // The action depends on an object in a dynamic block's evaluation graph, which its clone must be pointed at anew.
  void addEvalGraphDependency(KvDbObjectId actionId, KvDbObjectId objectId) {
    m_evalGraphDependencies[actionId].insert(objectId);
  }

  const std::vector<KvDbObjectId>& clonedActions() const { return m_clonedActions; }
  const std::vector<KvDbObjectId>& appendPendingActions() const { return m_appendPendingActions; }
  const std::set<KvDbObjectId>& clonedDependentOnObjects() const { return m_clonedDependentOnObjects; }
  const std::map<KvDbObjectId, std::set<KvDbObjectId>>& evalGraphDependencies() const {
    return m_evalGraphDependencies;
  }

  // For a command that moves what it copies: the cloned actions get this transform at the end. Answers hasTransform().
  virtual bool setTransform(const KvGeMatrix3d& matrix);
  const KvGeMatrix3d& transform() const { return m_transform; }
  bool hasTransform() const { return !m_transform.isEqualTo(KvGeMatrix3d::kIdentity, KvGeTol(0, 1e-10)); }

  // Of a destination network. It is built at the first request, and only added to afterwards.
  VariableNameRegistry& nameRegistryForNetwork(const KvDbAssocNetwork& network);

 private:
  KvDbIdMapping* m_idMapping;
  std::set<KvDbObjectId> m_clonedDependentOnObjects;
  std::vector<KvDbObjectId> m_appendPendingActions;
  std::vector<KvDbObjectId> m_clonedActions;
  std::map<KvDbObjectId, std::set<KvDbObjectId>> m_evalGraphDependencies;
  std::map<KvDbObjectId, VariableNameRegistry> m_nameRegistries;
  KvGeMatrix3d m_transform;
};

// The context of the innermost clone into the database; null when none runs, or for no database.
KvSmartPtr<KvDbAssocNetCloneCtx> findNetCloneCtx(const KvDbDatabase* database);
void attachNetCloneCtx(KvDbIdMapping& idMapping);
// Answers whether there was one.
bool detachNetCloneCtx(KvDbDatabase& database);

// Open for write: the owner itself, or the network of a block, which is made if it is missing. Else empty.
KvDbObjectPtr<KvDbAssocNetwork> networkToHoldClones(const KvDbObject& owner);

// Adds an object to a clone that is running, as a primary one. The owner may be null. False when it was cloned already.
bool cloneObjectForIdMapping(KvDbIdMapping& idMapping, const KvDbObject& object, KvDbObject* owner);
