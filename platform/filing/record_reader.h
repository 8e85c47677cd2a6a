#pragma once

#include "filing/record_fields.h"

// Reads one class's part of a record and keeps the first failure; fields after it stay as they are. See RecordFields.
//
//   DxfRecordReader in(filer, Kvsys::eWrongDxfGroup);
//   in.marker(L"ZeRiExample");
//   in.version(0);
//   in.list(90, m_ids, [&](auto& id) { in.softPointer(330, id); });
//   return in.status();
template <class Filer>
class RecordReader : public RecordFields<RecordReader<Filer>, Filer> {
  using Fields = RecordFields<RecordReader, Filer>;
  friend Fields;

 public:
  static constexpr bool kIsReading = true;
  using Fields::fail;
  using Fields::filer;
  using Fields::kIsDxf;
  using Fields::ok;

  // `mismatch` is the status for a field that is not there, a missing marker and a negative count.
  explicit RecordReader(Filer& source, Kvsys::ErrorStatus mismatch = Kvsys::eUnsupportedVersion)
      : Fields(source), m_mismatch(mismatch) {}
  void setMismatchStatus(Kvsys::ErrorStatus mismatch) { m_mismatch = mismatch; }

  // The subclass marker, which only DXF has.
  void marker([[maybe_unused]] const KvString& name) {
    if constexpr (kIsDxf) {
      if (ok() && !filer().atSubclassMarker(name)) fail(m_mismatch);
    }
  }
  // The record's version; any other number than `expected` gives eUnsupportedVersion.
  void version(int expected) { this->require(readVersion() == expected); }
  // The record's version for the caller to judge; -1 after a failure.
  int readVersion() {
    int filed = -1;
    this->versionField(filed);
    return filed;
  }

  // Whether the next group has this code.
  bool isAt(int code) const requires kIsDxf { return ok() && filer().peekGroup() && filer().peekGroup()->code == code; }

  // A 32-bit count and as many items, each read by `readItem(item)`. The list is emptied first and grows by the items
  // that were really there.
  template <class List, class ReadItem>
  void list(int code, List& items, ReadItem readItem) {
    int count = 0;
    this->int32(code, count);
    if (ok()) items.clear();
    repeat(count, [&] {
      typename List::value_type item{};
      readItem(item);
      if (ok()) items.push_back(std::move(item));
    });
  }
  template <class List, class ReadItem>
  void list(List& items, ReadItem readItem) requires(!kIsDxf) {
    list(0, items, readItem);
  }
  // The one loop over a count from a file: it ends at the first failure, or when `readItem()` takes nothing.
  template <class ReadItem>
  void repeat(std::int64_t count, ReadItem readItem) {
    if (count < 0) fail(m_mismatch);
    for (; count > 0 && ok(); --count) {
      const std::size_t before = filer().position();
      readItem();
      if (filer().position() == before) fail(m_mismatch);
    }
  }

  // A value that files itself with dwgInFields and dxfInFields.
  template <class T>
  void embedded(T& part) {
    if constexpr (kIsDxf) {
      this->nested([&] { return part.dxfInFields(filer()); });
    } else {
      this->nested([&] { return part.dwgInFields(filer()); });
    }
  }

 private:
  template <class Item, class T>
  void value([[maybe_unused]] int code, T& field) {
    if constexpr (kIsDxf) {
      if (const KvDxfGroup* const group = take(code)) field = static_cast<T>(valueOf<Item>(*group));
    } else if (auto item = filer().template read<Item>()) {
      field = static_cast<T>(std::move(*item));
    } else {
      fail(m_mismatch);
    }
  }

  template <KvDb::ReferenceType type>
  void id([[maybe_unused]] int code, KvDbObjectId& field) {
    if constexpr (kIsDxf) {
      if (const KvDxfGroup* const group = take(code)) field = group->asObjectId();
    } else if (const auto item = filer().readId(type)) {
      field = *item;
    } else {
      fail(m_mismatch);
    }
  }

  const KvDxfGroup* take(int code) requires kIsDxf {
    if (!this->require(isAt(code), m_mismatch)) return nullptr;
    filer().nextGroup();
    return &filer().currentGroup();
  }

  template <class Item>
  static Item valueOf(const KvDxfGroup& group) {
    if constexpr (std::integral<Item>) return static_cast<Item>(group.asInteger());
    if constexpr (std::same_as<Item, double>) return group.asDouble();
    if constexpr (std::same_as<Item, KvString>) return group.asString();
    if constexpr (std::same_as<Item, KvGePoint3d>) return group.asPoint();
    if constexpr (std::same_as<Item, KvGePoint2d>) return group.asPoint2d();
    if constexpr (std::same_as<Item, KvGeVector3d>) return group.asPoint().asVector();
    if constexpr (std::same_as<Item, KvBytes>) return group.asBytes();
  }

  Kvsys::ErrorStatus m_mismatch;
};

using DwgRecordReader = RecordReader<KvDbDwgFiler>;
using DxfRecordReader = RecordReader<KvDbDxfFiler>;
