#pragma once

// For a database class that keeps its fields itself and describes them once for both formats and both directions.
// The class says KV_FILED_FIELDS in its public part. Its source file includes filing/record_reader.h and
// filing/record_writer.h, and says:
//
//   template <class Self, class Io>
//   void Example::fileFields(Self& self, Io& io) {
//     io.marker(L"ZeRiExample");
//     io.real(40, self.m_radius);
//   }
//   KV_DEFINE_FILED_FIELDS(Example);

#define KV_FILED_FIELDS                                                \
  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer) override;        \
  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const override; \
  Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer) override;        \
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const override; \
  template <class Self, class Io>                                      \
  static void fileFields(Self& self, Io& io)

#define KV_DEFINE_FILED_FIELDS(Class)                                                                     \
  KV_DEFINE_FILING_(Class, dwgInFields, KvDbDwgFiler, , DwgRecordReader io(filer, Kvsys::eDamagedFile))   \
  KV_DEFINE_FILING_(Class, dwgOutFields, KvDbDwgFiler, const, DwgRecordWriter io(filer))                  \
  KV_DEFINE_FILING_(Class, dxfInFields, KvDbDxfFiler, , DxfRecordReader io(filer, Kvsys::eWrongDxfGroup)) \
  KV_DEFINE_FILING_(Class, dxfOutFields, KvDbDxfFiler, const, DxfRecordWriter io(filer))                  \
  static_assert(true)

#define KV_DEFINE_FILING_(Class, operation, Filer, constness, declareIo) \
  Kvsys::ErrorStatus Class::operation(Filer& filer) constness {          \
    KV_RETURN_IF_FAILED(RxParent::operation(filer));                     \
    declareIo;                                                           \
    fileFields(*this, io);                                               \
    return io.status();                                                  \
  }
