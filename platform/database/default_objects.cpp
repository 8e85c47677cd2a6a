/*
 * Makes the objects that every drawing starts with, and answers questions about them later.
 * createDefaultObjects notes each new id in the header's roots, and rootIds, isRoot and
 * hasSoundRoots work from those ids alone, whether they were made here or read from a file. A
 * further root needs its place in createDefaultObjects, rootIds and hasSoundRoots as well as in
 * the header's own filing.
 */
#include <algorithm>
#include <array>

#include "database/block_table.h"
#include "database/database.h"
#include "database/dictionary.h"
#include "database/object_ptr.h"
#include "database/style_tables.h"

namespace {

// The opened table is a temporary, so it is not held beyond this statement and the next call can
// open it for write again.
template <class Record>
KvDbObjectId addRecord(KvDbObjectId tableId, const KvString& name) {
  return openOrThrow<KvDbSymbolTable>(tableId, kForWrite)->add(*makeObject<Record>(name));
}

// True when each id passes. Validity is tested first, so the class is asked only of an object that
// is there.
template <class T, class... Ids>
bool areLive(Ids... ids) {
  return ((ids.isValid() && ids.isKindOf(T::desc())) && ...);
}

}  // namespace

// Containers come before their contents, since each record is added through its open table.
// Handles are given out in the order of the calls, so a reordering changes the handles in new
// drawings.
void KvDbDatabase::createDefaultObjects() {
  KvDbDatabaseRoots& made = m_header.roots;
  made.namedObjectsDictionary = addKvDbObject(*makeObject<KvDbDictionary>());
  made.blockTable = addKvDbObject(*makeObject<KvDbBlockTable>());
  made.layerTable = addKvDbObject(*makeObject<KvDbLayerTable>());
  made.linetypeTable = addKvDbObject(*makeObject<KvDbLinetypeTable>());
  made.dimStyleTable = addKvDbObject(*makeObject<KvDbDimStyleTable>());
  // Unlike the five objects above, which have no owner, this one is added to the database by
  // setAt, with the named objects dictionary as its owner.
  made.materialDictionary = openOrThrow<KvDbDictionary>(made.namedObjectsDictionary, kForWrite)
                                ->setAt(materialDictionaryStr, *makeObject<KvDbDictionary>());

  made.modelSpace = addRecord<KvDbBlockTableRecord>(made.blockTable, modelSpaceStr);
  made.paperSpace = addRecord<KvDbBlockTableRecord>(made.blockTable, paperSpaceStr);
  made.layerZero = addRecord<KvDbLayerTableRecord>(made.layerTable, layerZeroNameStr);
  made.byBlockLinetype = addRecord<KvDbLinetypeTableRecord>(made.linetypeTable, byBlockNameStr);
  made.byLayerLinetype = addRecord<KvDbLinetypeTableRecord>(made.linetypeTable, byLayerNameStr);
  made.continuousLinetype = addRecord<KvDbLinetypeTableRecord>(made.linetypeTable, continuousNameStr);
  made.standardDimStyle = addRecord<KvDbDimStyleTableRecord>(made.dimStyleTable, standardNameStr);
  made.byBlockMaterial = openOrThrow<KvDbDictionary>(made.materialDictionary, kForWrite)
                             ->setAt(byBlockNameStr, *makeObject<KvDbMaterial>());

  // These must wait until the records exist, as they are copies of the ids just made.
  variables().currentSpace = made.modelSpace;
  variables().currentLayer = made.layerZero;
  variables().currentLinetype = made.byLayerLinetype;
  variables().currentDimStyle = made.standardDimStyle;
}

// The size must grow with the list: with too few entries this still compiles, and the remaining
// ids are default ones.
std::array<KvDbObjectId, 14> KvDbDatabase::rootIds() const {
  const KvDbDatabaseRoots& ids = roots();
  return {
      ids.namedObjectsDictionary, ids.blockTable,         ids.layerTable,       ids.linetypeTable,  ids.dimStyleTable,
      ids.materialDictionary,     ids.modelSpace,         ids.paperSpace,       ids.layerZero,      ids.byBlockLinetype,
      ids.byLayerLinetype,        ids.continuousLinetype, ids.standardDimStyle, ids.byBlockMaterial};
}

// Roots that are not yet made or read are null themselves, so without the first test a null id
// would count as a root.
bool KvDbDatabase::isRoot(KvDbObjectId id) const { return !id.isNull() && std::ranges::count(rootIds(), id) > 0; }

bool KvDbDatabase::hasSoundRoots() const {
  const KvDbDatabaseRoots& ids = roots();
  return areLive<KvDbDictionary>(ids.namedObjectsDictionary, ids.materialDictionary) &&
         areLive<KvDbBlockTable>(ids.blockTable) && areLive<KvDbLayerTable>(ids.layerTable) &&
         areLive<KvDbLinetypeTable>(ids.linetypeTable) && areLive<KvDbDimStyleTable>(ids.dimStyleTable) &&
         areLive<KvDbBlockTableRecord>(ids.modelSpace, ids.paperSpace) &&
         areLive<KvDbLayerTableRecord>(ids.layerZero) &&
         areLive<KvDbLinetypeTableRecord>(ids.byBlockLinetype, ids.byLayerLinetype, ids.continuousLinetype) &&
         areLive<KvDbDimStyleTableRecord>(ids.standardDimStyle) && areLive<KvDbMaterial>(ids.byBlockMaterial);
}
