#pragma once

// Bringing into a running clone the associative objects that belong with what is being cloned.

#include "database/cloning/id_mapping.h"

// Clones the actions of an object's network into the object's clone.
void cloneNetworkOfObject(KvDbIdMapping& idMapping, const KvDbObject& sourceObject);

// Where a whole drawing is taken into another, clones the actions of its model space.
void cloneModelSpaceNetwork(KvDbIdMapping& idMapping);

// Asks the actions that the clone touches what else to clone, and those which that brings in, until nothing is added.
void cloneWhatActionsAskFor(KvDbIdMapping& idMapping);
