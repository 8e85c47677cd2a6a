#pragma once

#include "database/cloning/id_mapping.h"
#include "database/object_ptr.h"

class KvDbObjectOverrule;
class KvDbSymbolTableRecord;

// The steps of a clone; see deep_clone.h. All its state is in the mapping.
class KvDbCloner {
 public:
  enum Kind { kDeepClone, kWblock };

  KvDbCloner(Kind kind, KvDbIdMapping& idMap) : m_kind(kind), m_idMap(idMap) {}

  Kvsys::ErrorStatus run(const KvDbObjectIdArray& ids, KvDbObjectId ownerId);
  // Through the overrules that come after `previous`.
  KvDbObjectPtr<KvDbObject> clone(const KvDbObject& source, KvDbObject* owner, bool isPrimary,
                                  const KvDbObjectOverrule* previous = nullptr);
  KvDbObjectPtr<KvDbObject> cloneByDefault(const KvDbObject& source, KvDbObject* owner, bool isPrimary);

  // Gives `target` the fields of `source`, translated, and clones what those refer to as far as the mapping lacks it.
  // The target keeps its owner and reactors.
  void overwrite(KvDbObject& target, const KvDbObject& source);
  // Translates the clones that are in flux and lets them notify.
  void finishClones();

 private:
  void cloneReferences(const KvDbDwgFiler& record, KvDbObject& referrer);
  void cloneOwned(const KvDbObject& owned, KvDbObject& referrer);
  void cloneNeeded(const KvDbObject& needed);
  void cloneNeededRecord(const KvDbSymbolTableRecord& record);
  void translateClones();
  void translate(KvDbDwgFiler& record) const;
  void abort();
  template <class Visit>
  void forEachCloneInFlux(Visit visit) const;

  Kind m_kind;
  KvDbIdMapping& m_idMap;
};
