#pragma once

// For a class whose four record operations take the filer alone (the implementation of a body, a value parameter), and
// that describes its fields once for both formats and both directions:
//
//   template <class Self, class Io>
//   void KvDbImpExampleBody::fileFields(Self& self, Io& io) {   // declared by KV_FILED_FIELDS
//     filePartOf<KvDbImpAssocActionBody>(self, io);
//     io.marker(L"ZeRiExampleBody");
//     io.real(40, self.m_radius);
//   }
//   KV_DEFINE_RECORD_PART(KvDbImpExampleBody);
//
// Unlike KV_DEFINE_FILED_FIELDS it files no parent by itself, and a field that is not there gives eUnsupportedVersion.

#include "filing/checked_fields.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

#define KV_DEFINE_RECORD_PART(Class)                                                  \
  KV_DEFINE_RECORD_OPERATION_(Class, dwgInFields, KvDbDwgFiler, , RecordReader)       \
  KV_DEFINE_RECORD_OPERATION_(Class, dwgOutFields, KvDbDwgFiler, const, RecordWriter) \
  KV_DEFINE_RECORD_OPERATION_(Class, dxfInFields, KvDbDxfFiler, , RecordReader)       \
  KV_DEFINE_RECORD_OPERATION_(Class, dxfOutFields, KvDbDxfFiler, const, RecordWriter) \
  static_assert(true)

#define KV_DEFINE_RECORD_OPERATION_(Class, operation, Filer, constness, Io) \
  Kvsys::ErrorStatus Class::operation(Filer& filer) constness {             \
    Io<Filer> io(filer);                                                    \
    fileFields(*this, io);                                                  \
    return io.status();                                                     \
  }

// Files the part of `self` that its base class Base describes.
template <class Base, class Self, class Io>
void filePartOf(Self& self, Io& io) {
  io.nested([&] {
    if constexpr (Io::kIsReading && Io::kIsDxf) return self.Base::dxfInFields(io.filer());
    if constexpr (Io::kIsReading && !Io::kIsDxf) return self.Base::dwgInFields(io.filer());
    if constexpr (!Io::kIsReading && Io::kIsDxf) return self.Base::dxfOutFields(io.filer());
    if constexpr (!Io::kIsReading && !Io::kIsDxf) return self.Base::dwgOutFields(io.filer());
  });
}

// A 32-bit number (group 90) that always has this value; reading another gives eUnsupportedVersion.
template <class Io>
void fileFixedInt32(Io& io, std::int32_t expected) {
  std::int32_t filed = expected;
  io.int32(90, filed);
  io.require(filed == expected);
}

// A flag (group 290) that announces data which this module cannot read: written unset, and read set it gives
// eUnsupportedVersion.
template <class Io>
void fileUnsetFlag(Io& io) {
  bool isSet = false;
  io.boolean(290, isSet);
  io.require(!isSet);
}

// A number that has 16 bits in DWG and is a group 90 in DXF.
template <class Io, class Number>
void fileShort(Io& io, Number& field) {
  if constexpr (Io::kIsDxf) {
    io.int32(90, field);
  } else {
    io.int16(field);
  }
}
