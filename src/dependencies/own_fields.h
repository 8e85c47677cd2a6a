#pragma once

// For implementation classes that describe their own part of a record once, for both formats and both directions, in
//
//   template <class Self, class Io> static void fileFields(Self& self, Io& io);

#include "filing/record_reader.h"
#include "filing/record_writer.h"

template <class Class, class Filer>
Kvsys::ErrorStatus readOwnFields(Class& self, Filer& filer) {
  RecordReader<Filer> in(filer);
  Class::fileFields(self, in);
  return in.status();
}

template <class Class, class Filer>
Kvsys::ErrorStatus writeOwnFields(const Class& self, Filer& filer) {
  RecordWriter<Filer> out(filer);
  Class::fileFields(self, out);
  return out.status();
}

// Marker and version of a dependency's record. A fault in the version gives eUnsupportedVersion; a missing marker, and
// any field that is missing later, gives `mismatch`.
template <class Io>
void fileRecordHead(Io& io, const wchar_t* marker, int version, Kvsys::ErrorStatus mismatch) {
  io.setMismatchStatus(mismatch);
  io.marker(marker);
  io.setMismatchStatus(Kvsys::eUnsupportedVersion);
  io.version(version);
  io.setMismatchStatus(mismatch);
}

// The host's four record operations of a class derived from KvDbImpObject: the host's part, then the given call, which
// may use `object` and `filer`.
#define KV_DEFINE_OBJECT_FILING(Class, dwgIn, dwgOut, dxfIn, dxfOut) \
  KV_DEFINE_FILING_AFTER_(Class, KvDbImpObject, dwgIn, dwgOut, dxfIn, dxfOut)

// The same for a class further down: its parent's record, then its own fields.
#define KV_DEFINE_DERIVED_OBJECT_FILING(Class, Parent)                                              \
  KV_DEFINE_FILING_AFTER_(Class, Parent, readOwnFields(*this, filer), writeOwnFields(*this, filer), \
                          readOwnFields(*this, filer), writeOwnFields(*this, filer))

#define KV_DEFINE_FILING_AFTER_(Class, Parent, dwgIn, dwgOut, dxfIn, dxfOut)         \
  KV_DEFINE_OBJECT_FILING_(Class, Parent, dwgInFields, KvDbDwgFiler, , dwgIn)        \
  KV_DEFINE_OBJECT_FILING_(Class, Parent, dwgOutFields, KvDbDwgFiler, const, dwgOut) \
  KV_DEFINE_OBJECT_FILING_(Class, Parent, dxfInFields, KvDbDxfFiler, , dxfIn)        \
  KV_DEFINE_OBJECT_FILING_(Class, Parent, dxfOutFields, KvDbDxfFiler, const, dxfOut) \
  static_assert(true)

#define KV_DEFINE_OBJECT_FILING_(Class, Parent, operation, Filer, constness, call)            \
  Kvsys::ErrorStatus Class::operation(constness KvDbObject& object, Filer& filer) constness { \
    KV_RETURN_IF_FAILED(Parent::operation(object, filer));                                    \
    return call;                                                                              \
  }

// The four record operations of a class derived from KvDbImpAssocDependency: the parent's part, then its own.
#define KV_DEFINE_DEPENDENCY_RECORD(Class)                                                 \
  KV_DEFINE_DEPENDENCY_FILING_(Class, readDwgRecord, KvDbDwgFiler, , readOwnFields)        \
  KV_DEFINE_DEPENDENCY_FILING_(Class, writeDwgRecord, KvDbDwgFiler, const, writeOwnFields) \
  KV_DEFINE_DEPENDENCY_FILING_(Class, readDxfRecord, KvDbDxfFiler, , readOwnFields)        \
  KV_DEFINE_DEPENDENCY_FILING_(Class, writeDxfRecord, KvDbDxfFiler, const, writeOwnFields) \
  static_assert(true)

#define KV_DEFINE_DEPENDENCY_FILING_(Class, operation, Filer, constness, fileOwnFields) \
  Kvsys::ErrorStatus Class::operation(Filer& filer) constness {                         \
    KV_RETURN_IF_FAILED(KvDbImpAssocDependency::operation(filer));                      \
    return fileOwnFields(*this, filer);                                                 \
  }

// The same for a class derived from KvDbImpAssocActionParam.
#define KV_DEFINE_PARAM_RECORD(Class, Parent)                                               \
  KV_DEFINE_PARAM_FILING_(Class, Parent, dwgInFields, KvDbDwgFiler, , readOwnFields)        \
  KV_DEFINE_PARAM_FILING_(Class, Parent, dwgOutFields, KvDbDwgFiler, const, writeOwnFields) \
  KV_DEFINE_PARAM_FILING_(Class, Parent, dxfInFields, KvDbDxfFiler, , readOwnFields)        \
  KV_DEFINE_PARAM_FILING_(Class, Parent, dxfOutFields, KvDbDxfFiler, const, writeOwnFields) \
  static_assert(true)

#define KV_DEFINE_PARAM_FILING_(Class, Parent, operation, Filer, constness, fileOwnFields) \
  Kvsys::ErrorStatus Class::operation(Filer& filer, KvDbObjectId paramId) constness {      \
    KV_RETURN_IF_FAILED(Parent::operation(filer, paramId));                                \
    return fileOwnFields(*this, filer);                                                    \
  }
