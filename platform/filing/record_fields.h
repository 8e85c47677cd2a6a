#pragma once

#include <concepts>

#include "filing/dwg_filer.h"
#include "filing/dxf_filer.h"

// The vocabulary that RecordReader and RecordWriter share, so that a reader looks like its writer, line for line, and
// one template can be both for both formats. Each field is named with its DXF group code, which a DWG filer ignores and
// code for DWG alone leaves out. An integer field may be of any integral or enumeration type.
template <class Io, class Filer>
class RecordFields {
 public:
  static constexpr bool kIsDxf = std::same_as<Filer, KvDbDxfFiler>;

  Filer& filer() const { return m_filer; }
  KvDb::KvDbDwgVersion fileVersion() const { return KvDbDwgFilerUtil::dwgVersion(m_filer); }

  // The first failure; nothing is read or written after it.
  Kvsys::ErrorStatus status() const { return m_status; }
  bool ok() const { return m_status == Kvsys::eOk; }
  void fail(Kvsys::ErrorStatus status) {
    if (ok()) m_status = status;
  }
  // Answers ok().
  bool require(bool condition, Kvsys::ErrorStatus otherwise = Kvsys::eUnsupportedVersion) {
    if (!condition) fail(otherwise);
    return ok();
  }
  // Runs a part of the record that files itself and answers a status.
  template <std::invocable Part>
  void nested(Part part) {
    if (ok()) fail(part());
  }

#define KV_RECORD_FIELD(name, how)                               \
  template <class T>                                             \
  void name(int code, T&& field) {                               \
    if (ok()) static_cast<Io*>(this)->template how(code, field); \
  }                                                              \
  template <class T>                                             \
  void name(T&& field) requires(!kIsDxf) {                       \
    name(0, field);                                              \
  }
  KV_RECORD_FIELD(boolean, value<bool>)
  KV_RECORD_FIELD(uint8, value<std::uint8_t>)
  KV_RECORD_FIELD(int16, value<std::int16_t>)
  KV_RECORD_FIELD(int32, value<std::int32_t>)
  KV_RECORD_FIELD(int64, value<std::int64_t>)
  KV_RECORD_FIELD(real, value<double>)
  KV_RECORD_FIELD(string, value<KvString>)
  KV_RECORD_FIELD(point, value<KvGePoint3d>)
  KV_RECORD_FIELD(point2d, value<KvGePoint2d>)
  KV_RECORD_FIELD(vector, value<KvGeVector3d>)
  KV_RECORD_FIELD(bytes, value<KvBytes>)
  KV_RECORD_FIELD(softPointer, id<KvDb::kSoftPointerRef>)
  KV_RECORD_FIELD(hardPointer, id<KvDb::kHardPointerRef>)
  KV_RECORD_FIELD(softOwner, id<KvDb::kSoftOwnerRef>)
  KV_RECORD_FIELD(hardOwner, id<KvDb::kHardOwnerRef>)
#undef KV_RECORD_FIELD

 protected:
  explicit RecordFields(Filer& filer) : m_filer(filer) {}

  // A record's own version is 16 bits in DWG and a group 90 in DXF.
  template <class T>
  void versionField(T&& field) {
    if constexpr (kIsDxf) {
      int32(90, field);
    } else {
      int16(field);
    }
  }

 private:
  Filer& m_filer;
  Kvsys::ErrorStatus m_status = Kvsys::eOk;
};
