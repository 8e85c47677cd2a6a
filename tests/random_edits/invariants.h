#pragma once

// What must hold in a drawing whatever was done to it. Each check answers the faults it finds, one line for each.

#include <string>
#include <vector>

class KvDbDatabase;

using Faults = std::vector<std::string>;

// Every dependency is in the chain of the object it depends on, the chain is linked both ways, and actions, their
// dependencies and their networks know each other.
Faults brokenChains(const KvDbDatabase& database);
// What an audit that only reports finds, and whether it changed the status of an action.
Faults auditFindings(KvDbDatabase& database);

// The drawing against itself saved and loaded again: each group's nodes with their classes and links, the paths that
// each bound geometry stands for, what the group finds for every path of the entities that it binds, where each item
// of each array lies, and each array's source base point. A difference is a fault in a cache or in the filing.
Faults differencesFromReload(const KvDbDatabase& live, const KvDbDatabase& loaded);
// The same after both were evaluated, the copy loaded before: also the shapes of the curves of the model space and the
// status of each action.
Faults differencesAfterEvaluation(const KvDbDatabase& live, const KvDbDatabase& copy);

// After an evaluation: no action waits, is parked or is left erased. One that failed must have lost an input.
Faults unsettledActions(const KvDbDatabase& database);
// After an evaluation: each active constraint of each evaluated group, measured on the entities themselves.
Faults constraintsNotHeld(const KvDbDatabase& database);
