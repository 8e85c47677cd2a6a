#pragma once

// Cloning objects together with what they own (a deep clone, within one database) or with all that they need (a wblock,
// into another). Either runs in this order, and another may run within it:
//
//   beginDeepClone
//   for each object: its overrules, then subDeepClone or subWblockClone. The default copies the fields, persistent
//   reactor
//     ids included, through the object's own filing; gives the clone an id and the owner that was passed, if any;
//     stores the pair; clones what the object owns (a wblock: also what it points hard at); and sends `copied` to the
//     source's reactors and objectCloned to the editor reactors.
//   beginDeepCloneXlation, in which more objects may be cloned
//   the clones' ids are translated, silently: a pair gives its value, even a null one; without a pair an id stays if it
//   is
//     in the destination database, and else becomes null
//   endDeepClone, with all clones closed; or abortDeepClone, after which the clones are gone
//
// The host puts entities into blocks and records into tables, under a new name where theirs is taken. Any other clone
// that was passed an owner merely has that owner's id, with the pair's isOwnerXlated clear, for its module to place it.

#include "base/overrule.h"
#include "database/cloning/id_mapping.h"
#include "database/object_ptr.h"

// A whole clone. Ids that do not open are passed over. A KvError on the way aborts it and gives its status;
// eWrongDatabase when the objects, the owner and the mapping do not agree. The owner may be null.
Kvsys::ErrorStatus kvdbDeepCloneObjects(const KvDbObjectIdArray& ids, KvDbObjectId ownerId, KvDbIdMapping& idMap);
// A record that the objects point at is not cloned when the destination has one of its name.
Kvsys::ErrorStatus kvdbWblockCloneObjects(const KvDbObjectIdArray& ids, KvDbObjectId ownerId, KvDbIdMapping& idMap);

// One more object for a clone that is running. The owner may be null, or open in any mode.
KvDbObjectPtr<KvDbObject> kvdbDeepClone(const KvDbObject& object, KvDbIdMapping& idMap, KvDbObject* owner,
                                        bool isPrimary);
KvDbObjectPtr<KvDbObject> kvdbWblockClone(const KvDbObject& object, KvDbIdMapping& idMap, KvDbObject* owner,
                                          bool isPrimary);

class KvDbObjectOverrule : public KvRxOverrule {
 public:
  KV_RX_CLASS(KvDbObjectOverrule, KvRxOverrule);

  // The defaults pass the call on. A failure aborts the clone.
  virtual Kvsys::ErrorStatus deepClone(const KvDbObject& subject, KvDbObject* owner, KvDbObjectPtr<KvDbObject>& clone,
                                       KvDbIdMapping& idMap, bool isPrimary);
  virtual Kvsys::ErrorStatus wblockClone(const KvDbObject& subject, KvDbObject* owner, KvDbObjectPtr<KvDbObject>& clone,
                                         KvDbIdMapping& idMap, bool isPrimary);
};
