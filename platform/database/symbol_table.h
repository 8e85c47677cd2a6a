#pragma once

#include <unordered_map>

#include "database/object.h"
#include "filing/filed_fields.h"

// A named entry of a symbol table. The records that every database has cannot be erased (eNotApplicable).
class KvDbSymbolTableRecord : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbSymbolTableRecord, KvDbObject);

  const KvString& name() const;
  // eInvalidInput for an empty name, eDuplicateKey when another record of its table has it.
  Kvsys::ErrorStatus setName(const KvString& name);

  KV_FILED_FIELDS;

 protected:
  explicit KvDbSymbolTableRecord(KvString name) : m_name(std::move(name)) {}

  // In DXF, other programs look for the name in the part of the record's own kind, so each kind files it there, after
  // its marker. Files written before that have it in this class's part. Answers whether the name stands here.
  template <class Self, class Io>
  static bool fileNameOfKind(Self& self, Io& io);

  Kvsys::ErrorStatus subErase(bool erasing) override;

 private:
  friend class KvDbSymbolTable;

  void changeName(const KvString& name);

  KvString m_name;
  // Its table has it in the index under the present name.
  mutable bool m_isIndexed = false;
};

template <class Self, class Io>
bool KvDbSymbolTableRecord::fileNameOfKind(Self& self, Io& io) {
  constexpr int kNameCode = 2;
  if constexpr (!Io::kIsDxf) {
    return false;
  } else if constexpr (Io::kIsReading) {
    if (!io.isAt(kNameCode)) {
      io.require(!self.m_name.isEmpty(), Kvsys::eWrongDxfGroup);
      return false;
    }
    KvString name;
    io.string(kNameCode, name);
    self.changeName(name);
    return true;
  } else {
    KvString name = self.m_name;
    io.string(kNameCode, name);
    return true;
  }
}

// Hard-owns records of one class, whose names differ in more than case. An erased record counts as absent.
class KvDbSymbolTable : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbSymbolTable, KvDbObject);

  // Null when there is none.
  KvDbObjectId getIdAt(const KvString& name) const;
  bool has(const KvString& name) const { return !getIdAt(name).isNull(); }
  // In the order of adding.
  KvDbObjectIdArray recordIds() const;

  // Becomes the owner of a record that is open for write; one that is in the database already keeps its id. Throws
  // eWrongObjectType, eInvalidInput for a record without a name, eDuplicateKey and eWrongDatabase.
  KvDbObjectId add(KvDbSymbolTableRecord& record);

  virtual KvRxClass* recordClass() const = 0;

  KV_FILED_FIELDS;

 protected:
  KvDbSymbolTable() = default;

  // The name under which a record joins the table.
  virtual KvString nameFor(const KvDbSymbolTableRecord& record) const { return record.name(); }

 private:
  friend class KvDbSymbolTableRecord;

  void updateIndex() const;
  void addToIndex(const KvDbSymbolTableRecord& record) const;

  KvDbObjectIdArray m_recordIds;
  // By upper-case name, erased records too. It is made on demand, because a table is read before its records.
  mutable std::unordered_multimap<KvString, KvDbObjectId> m_index;
  mutable bool m_isIndexCurrent = false;
};

namespace KvDbSymbolUtilities {

// The name of a record, erased or not; `fallback` when the id is no record's.
KvString nameOf(KvDbObjectId recordId, const KvString& fallback = {});
// Null when the database has no such record.
KvDbObjectId getBlockId(const KvDbDatabase& database, const KvString& name);
KvDbObjectId getLayerId(const KvDbDatabase& database, const KvString& name);
KvDbObjectId getLinetypeId(const KvDbDatabase& database, const KvString& name);

}  // namespace KvDbSymbolUtilities
