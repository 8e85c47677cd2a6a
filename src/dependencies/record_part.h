#pragma once

// For implementation classes that describe their own part of a record once, for both formats and both directions, in
//
//   template <class Self, class Io> static void fileFields(Self& self, Io& io);

#include "filing/record_reader.h"
#include "filing/record_writer.h"

template <class Class, class Filer>
Kvsys::ErrorStatus readRecordPart(Class& self, Filer& filer) {
  RecordReader<Filer> in(filer);
  Class::fileFields(self, in);
  return in.status();
}

template <class Class, class Filer>
Kvsys::ErrorStatus writeRecordPart(const Class& self, Filer& filer) {
  RecordWriter<Filer> out(filer);
  Class::fileFields(self, out);
  return out.status();
}

// A record's version, which must be `expected`, where DWG gives it 32 bits like DXF.
template <class Io>
void fileWideVersion(Io& io, int expected) {
  int version = expected;
  io.int32(90, version);
  io.require(version == expected);
}

// The four record operations of a class derived from KvDbImpAssocDependency: the parent's part, then its own.
#define KV_DEFINE_DEPENDENCY_RECORD(Class)                                                  \
  KV_DEFINE_DEPENDENCY_FILING_(Class, readDwgRecord, KvDbDwgFiler, , readRecordPart)        \
  KV_DEFINE_DEPENDENCY_FILING_(Class, writeDwgRecord, KvDbDwgFiler, const, writeRecordPart) \
  KV_DEFINE_DEPENDENCY_FILING_(Class, readDxfRecord, KvDbDxfFiler, , readRecordPart)        \
  KV_DEFINE_DEPENDENCY_FILING_(Class, writeDxfRecord, KvDbDxfFiler, const, writeRecordPart) \
  static_assert(true)

#define KV_DEFINE_DEPENDENCY_FILING_(Class, operation, Filer, constness, filePart) \
  Kvsys::ErrorStatus Class::operation(Filer& filer) constness {                    \
    KV_RETURN_IF_FAILED(KvDbImpAssocDependency::operation(filer));                 \
    return filePart(*this, filer);                                                 \
  }

// The same for a class derived from KvDbImpAssocActionParam.
#define KV_DEFINE_PARAM_RECORD(Class, Parent)                                                \
  KV_DEFINE_PARAM_FILING_(Class, Parent, dwgInFields, KvDbDwgFiler, , readRecordPart)        \
  KV_DEFINE_PARAM_FILING_(Class, Parent, dwgOutFields, KvDbDwgFiler, const, writeRecordPart) \
  KV_DEFINE_PARAM_FILING_(Class, Parent, dxfInFields, KvDbDxfFiler, , readRecordPart)        \
  KV_DEFINE_PARAM_FILING_(Class, Parent, dxfOutFields, KvDbDxfFiler, const, writeRecordPart) \
  static_assert(true)

#define KV_DEFINE_PARAM_FILING_(Class, Parent, operation, Filer, constness, filePart) \
  Kvsys::ErrorStatus Class::operation(Filer& filer, KvDbObjectId paramId) constness { \
    KV_RETURN_IF_FAILED(Parent::operation(filer, paramId));                           \
    return filePart(*this, filer);                                                    \
  }
