/*
 * Turns the callbacks of an evaluation into lines of text, in the order in which they arrive, so
 * that a test can compare the whole sequence.
 */
#include "support/evaluation_log.h"

#include "assoc/network.h"

void EvaluationLog::actionEvaluationStarting(KvDbAssocAction& action) {
  entries.push_back("start " + nameOf(action.objectId()));
  // Networks are logged above but left out here, as they are actions too.
  if (!KvDbAssocNetwork::cast(&action)) evaluated.push_back(action.objectId());
}

void EvaluationLog::actionEvaluationEnded(KvDbAssocAction& action) {
  entries.push_back("end " + nameOf(action.objectId()));
}

void EvaluationLog::actionEvaluationFailed(KvDbAssocAction& action, Kvsys::ErrorStatus error, KvDbObjectId objectId,
                                           KvDbObject*, void*) {
  entries.push_back("failed " + nameOf(action.objectId()) + " " + Kvsys::statusName(error) +
                    (objectId ? " " + nameOf(objectId) : ""));
}

void EvaluationLog::actionsCollected(KvDbAssocNetwork& network) {
  entries.push_back("collected " + nameOf(network.objectId()));
}

std::string EvaluationLog::nameOf(KvDbObjectId id) const {
  const auto name = m_names.find(id);
  // Falls back to the handle, as in "#42".
  return name == m_names.end() ? "#" + std::to_string(id.handle()) : name->second;
}
