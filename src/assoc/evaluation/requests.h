#pragma once

// Requests to treat an object as changed or erased. See KvDbAssocManager::requestToEvaluate.

#include <vector>

#include "assoc/status.h"
#include "database/object_id.h"

struct EvaluationRequest {
  KvDbObjectId objectId;
  KvDbAssocStatus status;
  bool ownedActionsAlso;

  // The object and, where the request takes them in, the actions below it.
  std::vector<KvDbObjectId> targets() const;
};

// Whether a pass is evaluating the database's actions now; not while it is collecting them. False for null.
bool isEvaluationRunning(const KvDbDatabase* database);
// Keeps the request for the end of the running pass; false when none is running.
bool queueRequest(const EvaluationRequest& request);
// Sets the statuses that the request asks for.
void applyRequest(const EvaluationRequest& request);
