/*
 * Turns typed fields into DWG items or DXF groups. The public field methods come from
 * RecordFields, which checks the status and then calls the private value or id here; the filer
 * type selects the format at compile time. Since the method names match those of RecordReader, one
 * fileFields template can serve both directions.
 */
#pragma once

#include <iterator>

#include "filing/record_fields.h"

// Writes one class's part of a record, in the words of RecordReader.
template <class Filer>
class RecordWriter : public RecordFields<RecordWriter<Filer>, Filer> {
  using Fields = RecordFields<RecordWriter, Filer>;
  // RecordFields calls the private value and id through a cast to this class.
  friend Fields;

 public:
  static constexpr bool kIsReading = false;
  using Fields::filer;
  using Fields::kIsDxf;

  explicit RecordWriter(Filer& target) : Fields(target) {}
  // Means nothing to a writer; for a template that is reader and writer in one.
  void setMismatchStatus(Kvsys::ErrorStatus) {}

  void marker([[maybe_unused]] const KvString& name) {
    if constexpr (kIsDxf) this->string(KvDbDxfFiler::kSubclassMarkerCode, name);
  }
  void version(int number) { this->versionField(number); }

  template <class List, class WriteItem>
  void list(int code, const List& items, WriteItem writeItem) {
    // Written even for an empty list, as the reader expects a count before the items.
    this->int32(code, std::size(items));
    for (const auto& item : items) writeItem(item);
  }
  template <class List, class WriteItem>
  void list(const List& items, WriteItem writeItem) requires(!kIsDxf) {
    list(0, items, writeItem);
  }

  template <class T>
  void embedded(const T& part) {
    if constexpr (kIsDxf) {
      this->nested([&] { return part.dxfOutFields(filer()); });
    } else {
      this->nested([&] { return part.dwgOutFields(filer()); });
    }
  }

 private:
  template <class Item, class T>
  void value([[maybe_unused]] int code, const T& field) {
    // Converts to the width of the field, not of the variable: an int of 70000 filed as int16
    // becomes 4464, so the caller must keep values in range.
    const Item& item = static_cast<Item>(field);
    if constexpr (!kIsDxf) {
      filer().template write<Item>(item);
    } else if constexpr (std::integral<Item>) {
      // A group has one integer alternative, so each width, and bool as 0 or 1, is widened to 64
      // bits; the reader casts back.
      filer().write({code, std::int64_t{item}});
    } else if constexpr (std::same_as<Item, KvGeVector3d>) {
      // A group has no vector alternative; the reader turns the point back into a vector.
      filer().write({code, KvGePoint3d(item.x, item.y, item.z)});
    } else {
      filer().write({code, item});
    }
  }

  template <KvDb::ReferenceType type>
  void id([[maybe_unused]] int code, KvDbObjectId field) {
    if constexpr (kIsDxf) {
      // The kind of reference is not stored in DXF, so the code must express it, such as 330 for a
      // soft pointer and 340 for a hard one.
      filer().wrObjectId(code, field);
    } else {
      filer().writeId(type, field);
    }
  }
};

using DwgRecordWriter = RecordWriter<KvDbDwgFiler>;
using DxfRecordWriter = RecordWriter<KvDbDxfFiler>;
