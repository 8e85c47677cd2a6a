/*
 * Keeps the class-specific rest of a record whose class is unknown, and files it again. DWG data
 * stays as raw items with a parallel list of their ids, DXF data as groups. File filers must match
 * the original format exactly; DWG filers that are not for files carry the whole proxy state
 * instead, through fileInMemory. Both proxy classes embed the same KvDbProxyData after their
 * parent's fields.
 */
#include "filing/proxy.h"

#include "database/object_ptr.h"
#include "filing/dxf_code.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

KV_DEFINE_HOST_CLASS(KvDbProxyObject, rx::creatable(L"ZeRiProxyObject"));
KV_DEFINE_HOST_CLASS(KvDbProxyEntity, rx::creatable(L"ZeRiProxyEntity"));

namespace {

// The view borrows the bytes, so they must outlive it.
std::string_view viewOf(const KvBytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

KvDb::ReferenceType referenceTypeOf(KvDxfCode::Type type) {
  switch (type) {
    case KvDxfCode::kHardPointerId: return KvDb::kHardPointerRef;
    case KvDxfCode::kSoftOwnerId: return KvDb::kSoftOwnerRef;
    case KvDxfCode::kHardOwnerId: return KvDb::kHardOwnerRef;
    // kObjectId, codes 320 to 329, has no reference type of its own and is filed as a soft
    // pointer, like kSoftPointerId.
    default: return KvDb::kSoftPointerRef;
  }
}

void fileId(auto& io, KvDb::ReferenceType type, auto& id) {
  switch (type) {
    case KvDb::kSoftPointerRef: return io.softPointer(id);
    case KvDb::kHardPointerRef: return io.hardPointer(id);
    case KvDb::kSoftOwnerRef: return io.softOwner(id);
    case KvDb::kHardOwnerRef: return io.hardOwner(id);
  }
}

// The value of a group that is written, or the place for that of one being read.
template <class T>
const T& valueOf(const KvDxfGroup& group) {
  // Throws std::bad_variant_access if the group holds another kind than its code calls for.
  return std::get<T>(group.value);
}
template <class T>
T& valueOf(KvDxfGroup& group) {
  // Switches the variant to T first, so that the reader has a field of the right type to assign
  // to.
  return group.value.emplace<T>();
}

// A group that came from a file, so that its value is of the type of its code.
void fileGroup(auto& io, auto& group) {
  // The code goes first because a reader needs it to choose the type of what follows: 330 leads to
  // a soft pointer, 40 to a real. A code of unknown type is filed without a value.
  io.int32(group.code);
  const KvDxfCode::Type type = KvDxfCode::_getType(group.code);
  if (KvDxfCode::isText(type)) io.string(valueOf<KvString>(group));
  if (KvDxfCode::isInteger(type)) io.int64(valueOf<std::int64_t>(group));
  if (KvDxfCode::isReal(type)) io.real(valueOf<double>(group));
  if (KvDxfCode::isObjectId(type)) fileId(io, referenceTypeOf(type), valueOf<KvDbObjectId>(group));
  if (type == KvDxfCode::kPoint) io.point(valueOf<KvGePoint3d>(group));
  if (type == KvDxfCode::kBinaryChunk) io.bytes(valueOf<KvBytes>(group));
}

}  // namespace

const KvDbProxyData* KvDbProxyData::of(const KvDbObject& object) {
  if (const auto* const proxy = KvDbProxyObject::cast(&object)) return &proxy->proxyData();
  if (const auto* const proxy = KvDbProxyEntity::cast(&object)) return &proxy->proxyData();
  return nullptr;
}

bool KvDbProxyData::suits(const KvDbFiler& filer, KvDb::FileType type) const {
  // The maintenance version counts too: data from DWG 27.25 does not suit a filer for DWG 27.
  return m_format == KvDbFileFormat{type, filer.version(), filer.maintenanceVersion()};
}

// For copying, cloning and listing references: all that the proxy knows, with every id as an item of its own.
template <class Self, class Io>
void KvDbProxyData::fileInMemory(Self& self, Io& io) {
  KvDbFiledClass::fileFields(self.m_class, io);
  io.int16(self.m_format.type);
  io.int16(self.m_format.version);
  io.int32(self.m_format.maintenanceVersion);
  io.bytes(self.m_items);
  io.list(self.m_references, [&](auto& reference) {
    // Precedes the id, since the reader picks the matching id call by it.
    io.uint8(reference.type);
    fileId(io, reference.type, reference.id);
  });
  io.list(self.m_groups, [&](auto& group) { fileGroup(io, group); });
}

Kvsys::ErrorStatus KvDbProxyData::dwgInFields(KvDbDwgFiler& filer) {
  if (!filer.isFileFiler()) {
    DwgRecordReader in(filer, Kvsys::eWrongItemType);
    fileInMemory(*this, in);
    return in.status();
  }
  if (!suits(filer, KvDb::kDwgFile)) return Kvsys::eNotApplicable;
  KvDbDwgFiler items(KvDb::kFileFiler, filer.database());
  // The parent class has already read its fields, so the rest is what belongs to the unknown
  // class.
  items.setBytes(filer.takeRest());
  m_items.assign(items.bytes().begin(), items.bytes().end());
  m_references.clear();
  // The order of the ids among the items is the only link between an item and its reference;
  // dwgOutFields depends on it.
  items.forEachId([&](KvDbObjectId id, KvDb::ReferenceType type) { m_references.push_back({type, id}); });
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbProxyData::dwgOutFields(KvDbDwgFiler& filer) const {
  if (!filer.isFileFiler()) {
    DwgRecordWriter out(filer);
    fileInMemory(*this, out);
    return out.status();
  }
  if (!suits(filer, KvDb::kDwgFile)) return Kvsys::eNotApplicable;
  KvDbDwgFiler items(KvDb::kFileFiler, filer.database());
  items.setBytes(viewOf(m_items));
  auto reference = m_references.begin();
  // Puts the present ids in place of those in the stored items, one reference per id in order.
  // m_references must hold as many entries as the items hold ids, as the iterator is not checked
  // against the end.
  items.overwriteIds([&] { return reference++->id; });
  filer.appendItems(items.bytes());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbProxyData::dxfInFields(KvDbDxfFiler& filer) {
  // Copies travel through the DWG filer, groups included, so a DXF filer that is not for files is
  // refused here.
  if (!filer.isFileFiler() || !suits(filer, KvDb::kDxfFile)) return Kvsys::eNotApplicable;
  m_groups.clear();
  while (!filer.atEnd()) {
    filer.nextGroup();
    m_groups.push_back(filer.currentGroup());
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbProxyData::dxfOutFields(KvDbDxfFiler& filer) const {
  // Other filers are accepted whatever the format, which lets kvdbEntGet list the groups; a proxy
  // that came from DWG has none to add.
  if (filer.isFileFiler() && !suits(filer, KvDb::kDxfFile)) return Kvsys::eNotApplicable;
  for (const KvDxfGroup& group : m_groups) filer.write(group);
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbProxyObject::fileFields(Self& self, Io& io) {
  io.embedded(self.m_data);
}

KV_DEFINE_FILED_FIELDS(KvDbProxyObject);

template <class Self, class Io>
void KvDbProxyEntity::fileFields(Self& self, Io& io) {
  io.embedded(self.m_data);
}

KV_DEFINE_FILED_FIELDS(KvDbProxyEntity);

KvDbObjectPtr<KvDbObject> kvdbMakeProxy(KvDbProxyData data) {
  // The choice decides which parent reads the host's part of the record, KvDbEntity or KvDbObject.
  // The flag is read before the data is moved.
  if (data.originalClass().isEntity) return makeObject<KvDbProxyEntity>(std::move(data));
  return makeObject<KvDbProxyObject>(std::move(data));
}

bool kvdbIsProxyClass(const KvRxClass* rxClass) {
  // Compares exact descriptors, so a class derived from a proxy class would not count.
  return rxClass == KvDbProxyObject::desc() || rxClass == KvDbProxyEntity::desc();
}
