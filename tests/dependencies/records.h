/*
 * Turns single objects into DXF groups or DWG bytes and feeds handmade records into an object's
 * own reader, so that no file is needed. groupsOf and bytesOf give what an object writes;
 * readGroups and readDwg return the reader's status, which lets a test pass in a record that no
 * object would write.
 */
#pragma once

// Single records without the host's part, to check a layout or to feed a reader something damaged.

#include <gmock/gmock.h>

#include "database/object_ptr.h"
#include "filing/record_writer.h"
#include "support/printers.h"

using Groups = std::vector<KvDxfGroup>;

inline KvDxfGroup marker(const wchar_t* name) { return {100, KvString(name)}; }
inline KvDxfGroup number(int code, std::int64_t value) { return {code, value}; }

inline void PrintTo(const KvDxfGroup& group, std::ostream* out) {
  *out << group.code << ':' << group.asInteger() << group.asString().toUtf8() << '#' << group.asObjectId().handle();
}

inline Groups operator+(Groups head, const Groups& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// From the first subclass marker on.
inline Groups groupsOf(const KvDbObject& object, KvDb::KvDbDwgVersion version = KvDb::kCurrentVersion) {
  KvDbDxfFiler filer(KvDb::kFileFiler, object.database(), version);
  EXPECT_EQ(object.dxfOutFields(filer), Kvsys::eOk);
  // An object that writes no group 100 gives an empty list, because find then returns the end.
  return {std::ranges::find(filer.groups(), 100, &KvDxfGroup::code), filer.groups().end()};
}

inline Kvsys::ErrorStatus readGroups(KvDbObject& object, const Groups& groups,
                                     KvDb::FilerType type = KvDb::kFileFiler) {
  KvDbDxfFiler filer(type, object.database());
  // Records built from groupsOf begin at a marker, so the owner that the object already has is put
  // in front as group 330.
  filer.setGroups(Groups{{330, object.ownerId()}} + groups);
  return object.dxfInFields(filer);
}

// A copy filer holds none of the host's part.
template <class Write>
KvDbDwgFiler dwgRecord(Write write) {
  KvDbDwgFiler filer(KvDb::kCopyFiler);
  DwgRecordWriter out(filer);
  write(out);
  return filer;
}

inline std::string bytesOf(const KvDbObject& object) {
  return dwgRecord([&](auto& out) { out.embedded(object); }).bytes();
}

template <class Write>
Kvsys::ErrorStatus readDwg(KvDbObject& object, Write write) {
  KvDbDwgFiler filer = dwgRecord(write);
  return object.dwgInFields(filer);
}
