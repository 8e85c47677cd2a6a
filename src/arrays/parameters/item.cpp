#include "arrays/parameters/array_filing.h"
#include "arrays/parameters/item_impl.h"
#include "assoc/record_filing.h"

KV_DEFINE_RX_CLASS(KvDbAssocArrayItem, rx::creatable(L"ZeRiAssocArrayItem"));

namespace {

enum ItemRecordFlag : int {
  kIsErased = 0x1,
  kHasRelativeTransform = 0x2,
  kHasFullTransform = 0x4,
  kHasEntityProvider = 0x8,
  kHasModifyBody = 0x10,
};

bool isPureTranslation(const KvGeMatrix3d& matrix) {
  return matrix.isEqualTo(KvGeMatrix3d::translation(matrix.translation()));
}

}  // namespace

KvDbAssocArrayItem::KvDbAssocArrayItem() : m_imp(std::make_unique<KvDbImpAssocArrayItem>()) {}

KvDbAssocArrayItem::KvDbAssocArrayItem(KvDbItemLocator&, const KvGeMatrix3d&) { kvThrow(Kvsys::eNotImplemented); }

KvDbAssocArrayItem& KvDbAssocArrayItem::operator=(const KvDbAssocArrayItem& other) {
  *m_imp = *other.m_imp;
  return *this;
}

KvDbAssocArrayItem::~KvDbAssocArrayItem() = default;

const KvDbItemLocator& KvDbAssocArrayItem::locator() const { return m_imp->locator(); }

KvDbObjectId KvDbAssocArrayItem::entityProvider() const { return m_imp->entityProvider(); }

void KvDbAssocArrayItem::setEntityProvider(KvDbObjectId entityId) { m_imp->setEntityProvider(entityId); }

bool KvDbAssocArrayItem::isErased() const { return m_imp->isErased(); }

Kvsys::ErrorStatus KvDbAssocArrayItem::setErased(bool erased) {
  m_imp->setErased(erased);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocArrayItem::setDefaultTransform(const KvGeMatrix3d& transform) {
  m_imp->setDefaultTransform(transform);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocArrayItem::transformBy(const KvGeMatrix3d& relativeTransform) {
  m_imp->transformBy(relativeTransform);
  return Kvsys::eOk;
}

bool KvDbAssocArrayItem::hasRelativeTransform() const { return m_imp->hasRelativeTransform(); }

Kvsys::ErrorStatus KvDbAssocArrayItem::getTransform(KvGeMatrix3d& transform, bool includeRelative) const {
  transform = includeRelative ? m_imp->transform() : m_imp->defaultTransform();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocArrayItem::copyFrom(const KvRxObject* source) {
  const KvDbAssocArrayItem* const item = cast(source);
  if (!item) return Kvsys::eInvalidInput;
  const bool wasErased = isErased();
  *this = *item;
  return setErased(wasErased);
}

Kvsys::ErrorStatus KvDbAssocArrayItem::dwgInFields(KvDbDwgFiler& filer) { return m_imp->dwgInFields(filer); }

Kvsys::ErrorStatus KvDbAssocArrayItem::dwgOutFields(KvDbDwgFiler& filer) const { return m_imp->dwgOutFields(filer); }

Kvsys::ErrorStatus KvDbAssocArrayItem::dxfInFields(KvDbDxfFiler& filer) { return m_imp->dxfInFields(filer); }

Kvsys::ErrorStatus KvDbAssocArrayItem::dxfOutFields(KvDbDxfFiler& filer) const { return m_imp->dxfOutFields(filer); }

KvGeMatrix3d KvDbImpAssocArrayItem::transform() const {
  if (m_relativeTransform == KvGeMatrix3d::kIdentity) return m_defaultTransform;
  const KvGeMatrix3d turn = KvGeMatrix3d(m_defaultTransform).setTranslation({});
  return KvGeMatrix3d::translation(m_defaultTransform.translation()) * m_relativeTransform * turn;
}

int KvDbImpAssocArrayItem::recordFlags() const {
  int flags = m_isErased ? kIsErased : kHasEntityProvider;
  if (hasRelativeTransform()) flags |= kHasRelativeTransform;
  if (!isPureTranslation(m_defaultTransform)) flags |= kHasFullTransform;
  if (m_modifyBodyId) flags |= kHasModifyBody;
  return flags;
}

template <class Self, class Io>
void KvDbImpAssocArrayItem::fileFields(Self& self, Io& io) {
  int flags = Io::kIsReading ? 0 : self.recordFlags();
  io.marker(L"ZeRiAssocArrayItem");
  fileFixedInt32(io, 0);
  fileLocator(io, self.m_locator);
  io.int32(90, flags);
  if (flags & kHasFullTransform) {
    fileMatrix(io, self.m_defaultTransform);
  } else {
    KvGePoint3d position = self.m_defaultTransform.origin();
    filePoint(io, 11, position);
    if constexpr (Io::kIsReading) {
      if (io.ok()) self.m_defaultTransform.setToTranslation(position.asVector());
    }
  }
  if (flags & kHasRelativeTransform) fileMatrix(io, self.m_relativeTransform);
  if constexpr (Io::kIsReading) {
    if (io.ok()) self.m_isErased = (flags & kIsErased) || !(flags & kHasEntityProvider);
  }
  if (!self.m_isErased) io.softPointer(330, self.m_entityProvider);
  if (flags & kHasModifyBody) io.softPointer(330, self.m_modifyBodyId);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocArrayItem);
