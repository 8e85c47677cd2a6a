#pragma once

// The dependencies on one object are persistent reactors of it and form a doubly linked list. The links come from files
// and from clones, so nothing here trusts them.

#include <vector>

#include "database/object_id.h"

class KvDbAssocDependency;

// The first reactor that depends on this very object and has no predecessor, or null.
KvDbObjectId firstDependencyOn(const KvDbObject& object);

// The chain from its first member on. It ends before an id that does not open as a dependency or that was met already.
std::vector<KvDbObjectId> dependencyChainOf(const KvDbObject& object);
// The same, but throws KvError_NotThatKindOfClass when the chain leads on to an object that is no dependency.
std::vector<KvDbObjectId> checkedDependencyChainOf(const KvDbObject& object);
// The same into a list that the caller keeps, for a walk that is made often.
void checkedDependencyChainOf(const KvDbObject& object, std::vector<KvDbObjectId>& chain);
// The object that the last link of such a chain leads to, if it opens and is no dependency; else null.
KvDbObjectId strangerAfter(const std::vector<KvDbObjectId>& chain);
// Whether a link leads to such an object, where every walk along the chain stops.
bool leadsToAnotherKind(KvDbObjectId linkId);

// Both take constant time, however long the chain. The dependency is open for write.
void appendToDependencyChain(const KvDbObject& object, KvDbAssocDependency& dependency);
void removeFromDependencyChain(KvDbAssocDependency& dependency);

// Lays the chain anew through the dependencies on this very object among its reactors: first those that the chain
// reaches from its start, in its order, then the others in the order of the reactors. The start is the first with no
// link back or, failing one, with a link back to another kind of object. The object may be open in any mode.
void relinkDamagedChain(const KvDbObject& object);
// Whether the dependency is among the object's reactors, or the dependency before it links on to it. Once the chain is
// laid anew, only the former are.
bool isOnChainOf(const KvDbObject& object, const KvDbAssocDependency& dependency);
// Builds the chain of a clone anew from its reactors, the last reactor first, and drops those dependencies from the
// reactors that have nothing to do with it. The object may be null, and open in any mode.
void relinkDependenciesOnObject(const KvDbObject* object);
