#pragma once

// The objects that make up an array in the drawing, and how its action refers to them.

#include "assoc/action.h"
#include "database/block_table.h"
#include "dependencies/dependency.h"
#include "entities/block_reference.h"

class KvDbAssocArrayItem;

enum class Access { kRead, kWrite, kReadAndWrite };

// Gives the action a new dependency of its own.
Kvsys::ErrorStatus addDependencyOn(KvDbObjectId objectId, Access access, KvDbAssocAction& action, int order = 0);

// Dependencies are told apart by what they are, since those on a path and on variables come and go. Each of these
// answers one that is open for write, or none.

// On the array entity; of a modification, on the array block.
KvDbObjectPtr<KvDbAssocDependency> readWriteDependencyOf(const KvDbAssocAction& action);
// On the source block; of a modification, on the substitute block.
KvDbObjectPtr<KvDbAssocDependency> sourceDependencyOf(const KvDbAssocAction& action);
KvDbObjectPtr<KvDbAssocDependency> arrayBlockDependencyOf(const KvDbAssocAction& action);
// The one through which a parameter follows its geometry.
KvDbObjectPtr<KvDbAssocDependency> dependencyOfParam(KvDbObjectId paramId);

inline KvDbObjectId objectOf(const KvDbObjectPtr<KvDbAssocDependency>& dependency) {
  return dependency ? dependency->dependentOnObject() : kNullId;
}

// In the database, but not yet in its block table.
KvDbObjectPtr<KvDbBlockTableRecord> newAnonymousBlock(KvDbDatabase& database);
void addToBlockTable(KvDbBlockTableRecord& block);
void transformEntities(const KvDbObjectIdArray& entityIds, const KvGeMatrix3d& transform);
// Moves a block reference by an offset in the coordinates of its block.
void moveAlongOwnAxes(KvDbObjectId referenceId, const KvGeVector3d& offset);

// Gives the item a new reference in the array block, all of whose properties but the layer are by block.
KvDbObjectPtr<KvDbBlockReference> addItemReference(KvDbAssocArrayItem& item, KvDbBlockTableRecord& arrayBlock,
                                                   KvDbObjectId sourceBlockId, KvDbObjectId layerId);
// Points the item's reference, unless that is erased, at another block.
void showInItem(const KvDbAssocArrayItem& item, KvDbObjectId blockId);

// Appends the blocks that the action depends on.
void appendBlocksOf(const KvDbAssocAction& action, KvDbObjectIdArray& objectIds);
