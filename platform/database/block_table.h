#pragma once

#include "database/symbol_table.h"
#include "geometry/extents.h"

class KvDbEntity;

inline constexpr const wchar_t* modelSpaceStr = L"*Model_Space";
inline constexpr const wchar_t* paperSpaceStr = L"*Paper_Space";
// The name for a block that is to get a unique one when it joins the block table.
inline constexpr const wchar_t* anonymousBlockStr = L"*U";

// A space or the definition of a block. It hard-owns its entities, and can be filled and referred to as soon as it is
// in a database, also before it joins the block table.
class KvDbBlockTableRecord : public KvDbSymbolTableRecord {
 public:
  KV_RX_CLASS(KvDbBlockTableRecord, KvDbSymbolTableRecord);

  explicit KvDbBlockTableRecord(KvString name = {}) : KvDbSymbolTableRecord(std::move(name)) {}

  bool isAnonymous() const;
  // The model space or any paper space.
  bool isLayout() const;

  // Takes an entity that is open for write and in no block yet; one that is in the database already keeps its id.
  // Throws eNoDatabase and eWrongDatabase.
  KvDbObjectId appendKvDbEntity(KvDbEntity& entity);
  // In the order of appending.
  KvDbObjectIdArray entityIds(KvDb::ErasedObjects erased = KvDb::kSkipErased) const;
  KvGeExtents3d getGeomExtents() const;

  // The references that show this block directly and are not erased, oldest first.
  KvDbObjectIdArray getBlockReferenceIds() const;

  KV_FILED_FIELDS;

 private:
  KvDbObjectIdArray m_entityIds;
};

// An anonymous block joins it under a new name, "*U" and a number, unless it has such a name and that is free.
class KvDbBlockTable : public KvDbSymbolTable {
 public:
  KV_RX_CLASS(KvDbBlockTable, KvDbSymbolTable);

  KvRxClass* recordClass() const override { return KvDbBlockTableRecord::desc(); }

 protected:
  KvString nameFor(const KvDbSymbolTableRecord& record) const override;
};
