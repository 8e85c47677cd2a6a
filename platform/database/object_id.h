#pragma once

#include <compare>
#include <cstdint>
#include <functional>

#include "base/array.h"

class KvDbDatabase;
class KvDbObject;

// Names an object within its database and in files. 0 names none.
using KvDbHandle = std::uint64_t;

// The database's record of one id. It lives as long as the database.
struct KvDbStub {
  KvDbObject* object = nullptr;
  KvDbDatabase* database = nullptr;
  KvDbHandle handle = 0;
  bool isErased = false;
};

// Names a database object for as long as its database lives. Ids are ordered by handle, which is the order of creation.
class KvDbObjectId {
 public:
  constexpr KvDbObjectId() = default;
  constexpr explicit KvDbObjectId(KvDbStub* stub) : m_stub(stub) {}

  bool isNull() const { return m_stub == nullptr; }
  explicit operator bool() const { return m_stub != nullptr; }
  bool isErased() const { return m_stub && m_stub->isErased; }
  // Neither null nor erased.
  bool isValid() const { return m_stub && !m_stub->isErased; }

  KvDbDatabase* database() const { return m_stub ? m_stub->database : nullptr; }
  KvDbHandle handle() const { return m_stub ? m_stub->handle : 0; }
  // The class of the object, erased or not, without opening it; null when there is no object.
  KvRxClass* objectClass() const;
  bool isKindOf(const KvRxClass* rxClass) const;
  KvDbStub* stub() const { return m_stub; }

  friend bool operator==(KvDbObjectId, KvDbObjectId) = default;
  friend std::strong_ordering operator<=>(KvDbObjectId a, KvDbObjectId b) {
    const auto byHandle = a.handle() <=> b.handle();
    return byHandle != 0 ? byHandle : std::compare_three_way()(a.m_stub, b.m_stub);
  }

 private:
  KvDbStub* m_stub = nullptr;
};

inline constexpr KvDbObjectId kNullId;

using KvDbObjectIdArray = KvArray<KvDbObjectId>;

template <>
struct std::hash<KvDbObjectId> {
  std::size_t operator()(KvDbObjectId id) const noexcept { return id.handle(); }
};

// An error that concerns one object.
class KvError_WithId : public KvError {
 public:
  KvError_WithId(Kvsys::ErrorStatus status, KvDbObjectId id);
  ~KvError_WithId() override;

  KvDbObjectId objectId() const { return m_id; }

 private:
  KvDbObjectId m_id;
};
