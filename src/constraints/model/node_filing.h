#pragma once

// For the implementation of a node that adds fields to its base class's record. The class says KV_FILED_FIELDS, and its
// source file:
//
//   template <class Self, class Io>
//   void KvExampleImpl::fileFields(Self& self, Io& io) {
//     io.real(40, self.m_radius);
//   }
//   KV_DEFINE_NODE_RECORD(KvExampleImpl, KvBaseImpl);
//
// The base's part comes first. A field that is not there gives eWrongDxfGroup in DXF and eUnsupportedVersion in DWG.

#include "constraints/model/node.h"
#include "filing/checked_fields.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

#define KV_DEFINE_NODE_RECORD(Class, Base)                                                                           \
  KV_DEFINE_NODE_FILING_(Class, Base, dwgInFields, KvDbDwgFiler, , DwgRecordReader io(filer))                        \
  KV_DEFINE_NODE_FILING_(Class, Base, dwgOutFields, KvDbDwgFiler, const, DwgRecordWriter io(filer))                  \
  KV_DEFINE_NODE_FILING_(Class, Base, dxfInFields, KvDbDxfFiler, , DxfRecordReader io(filer, Kvsys::eWrongDxfGroup)) \
  KV_DEFINE_NODE_FILING_(Class, Base, dxfOutFields, KvDbDxfFiler, const, DxfRecordWriter io(filer))                  \
  static_assert(true)

#define KV_DEFINE_NODE_FILING_(Class, Base, operation, Filer, constness, declareIo)                 \
  Kvsys::ErrorStatus Class::operation(Filer& filer) constness {                                     \
    if constexpr (!std::same_as<Base, KvImpGraphNode>) KV_RETURN_IF_FAILED(Base::operation(filer)); \
    declareIo;                                                                                      \
    fileFields(*this, io);                                                                          \
    return io.status();                                                                             \
  }

// A count and as many node ids, all under group 90. A negative count reads as an empty list.
template <class Io, class Ids>
void fileNodeIds(Io& io, Ids& ids) {
  if constexpr (Io::kIsReading) {
    int count = 0;
    io.int32(90, count);
    if (io.ok()) ids.clear();
    io.repeat(std::max(count, 0), [&] {
      KvNodeId id = kNoNodeId;
      io.int32(90, id);
      if (io.ok()) ids.push_back(id);
    });
  } else {
    io.list(90, ids, [&](KvNodeId id) { io.int32(90, id); });
  }
}
