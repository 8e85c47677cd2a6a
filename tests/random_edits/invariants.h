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

// After an evaluation: no action waits, is parked or is left erased. One that failed must have lost an input.
Faults unsettledActions(const KvDbDatabase& database);
// After an evaluation: each active constraint of each evaluated group, measured on the entities themselves.
Faults constraintsNotHeld(const KvDbDatabase& database);
