#pragma once

// What stands in for an object whose class was not registered when its drawing was loaded. The host's part of the
// record works as for any object. The rest is kept unread and saved again unchanged, which is possible only in the
// format and version that it came from; its references take part in erasing and cloning.

#include "entities/entity.h"
#include "filing/dxf_filer.h"
#include "filing/file_format.h"
#include "filing/filed_class.h"
#include "filing/filed_fields.h"

// The unread part of a record.
class KvDbProxyData {
 public:
  KvDbProxyData() = default;
  KvDbProxyData(KvDbFiledClass originalClass, KvDbFileFormat format)
      : m_class(std::move(originalClass)), m_format(format) {}

  // Null for an object that is no proxy.
  static const KvDbProxyData* of(const KvDbObject& object);

  const KvDbFiledClass& originalClass() const { return m_class; }
  const KvDbFileFormat& format() const { return m_format; }

  // A file filer of another format gets eNotApplicable.
  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;

 private:
  struct Reference {
    KvDb::ReferenceType type;
    KvDbObjectId id;
  };

  bool suits(const KvDbFiler& filer, KvDb::FileType type) const;
  template <class Self, class Io>
  static void fileInMemory(Self& self, Io& io);

  KvDbFiledClass m_class;
  KvDbFileFormat m_format;
  KvBytes m_items;                      // from DWG
  std::vector<Reference> m_references;  // what the ids among the items stand for now
  std::vector<KvDxfGroup> m_groups;     // from DXF
};

class KvDbProxyObject : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbProxyObject, KvDbObject);

  explicit KvDbProxyObject(KvDbProxyData data = {}) : m_data(std::move(data)) {}

  const KvDbProxyData& proxyData() const { return m_data; }

  KV_FILED_FIELDS;

 private:
  KvDbProxyData m_data;
};

// It has the properties of an entity but no shape, and cannot be transformed.
class KvDbProxyEntity : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbProxyEntity, KvDbEntity);

  explicit KvDbProxyEntity(KvDbProxyData data = {}) : m_data(std::move(data)) {}

  const KvDbProxyData& proxyData() const { return m_data; }

  KV_FILED_FIELDS;

 private:
  KvDbProxyData m_data;
};

// A proxy entity or a proxy object, as the original class was.
KvDbObjectPtr<KvDbObject> kvdbMakeProxy(KvDbProxyData data);
bool kvdbIsProxyClass(const KvRxClass* rxClass);
