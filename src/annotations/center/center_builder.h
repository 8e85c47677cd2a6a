#pragma once

#include "annotations/center/center_body.h"
#include "assoc/action.h"
#include "database/block_table.h"
#include "database/database.h"
#include "database/subent_id.h"
#include "entities/block_reference.h"

class KvGeCurve3d;

// Makes the objects that every center mark and center line has, and keeps them open. Nothing is undone after a failure.
class SmartCenterBuilder {
 public:
  // Comes first: makes the empty block, its reference in the space that holds `neighbourId`, the action and its body.
  // eNullObject when there is no such space.
  Kvsys::ErrorStatus start(const KvRxClass* bodyClass, KvDbObjectId neighbourId);

  // Adds a geometry dependency. eNullObject when the path leads to no entity; or why the edge gets no persistent id,
  // or why the dependency cannot be attached.
  Kvsys::ErrorStatus readEdge(const KvDbFullSubentPath& path, KvDbObjectId& dependencyId);
  // Adds the dependency on the block reference, and answers its id.
  KvDbObjectId writeReference();
  // Adds the action parameter for an edge, which remembers `curve` unless that is null.
  void addInputEdge(int index, KvDbObjectId dependencyId, const KvGeCurve3d* curve);
  // Gives the action the values of the parameters, with the line properties that the block reference has.
  Kvsys::ErrorStatus bind(KvSmartPtr<KvDbSmartCenterCommonParameters> parameters);

  KvDbDatabase& database() const { return *m_action->database(); }
  const KvDbSmartCenterSettings& settings() const { return database().variables().smartCenter; }
  KvDbBlockTableRecord& block() const { return *m_block; }
  KvDbBlockReference& reference() const { return *m_reference; }
  KvDbAssocAction& action() const { return *m_action; }
  KvDbSmartCenterActionBody& body() const { return *m_body; }

 private:
  void addBlockAndReference(KvDbBlockTableRecord& space);

  KvDbObjectPtr<KvDbAssocAction> m_action;
  KvDbObjectPtr<KvDbSmartCenterActionBody> m_body;
  KvDbObjectPtr<KvDbBlockTableRecord> m_block;
  KvDbObjectPtr<KvDbBlockReference> m_reference;
};
