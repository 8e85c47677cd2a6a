// The item list of array parameters, and its record.

#include <set>

#include "arrays/parameters/item_impl.h"
#include "arrays/parameters/parameters_impl.h"
#include "assoc/record_filing.h"
#include "database/object_ptr.h"
#include "entities/entity.h"

namespace {

using ItemList = KvDbImpAssocArrayParameters::ItemList;

template <class Filer>
void fileItems(RecordWriter<Filer>& out, const ItemList& items) {
  out.int32(90, items.length());
  if (items.isEmpty()) return;
  out.string(1, items.first()->isA()->name());
  for (const auto& item : items) out.embedded(*item);
}

template <class Filer>
void fileItems(RecordReader<Filer>& in, ItemList& items) {
  int count = 0;
  in.int32(90, count);
  if (count == 0) return;
  KvString className;
  in.string(1, className);
  const KvRxClass* const itemClass = kvrxFindKvRxClass(className);
  in.require(itemClass && itemClass->isCreatable() && itemClass->isDerivedFrom(KvDbAssocArrayItem::desc()));
  in.repeat(count, [&] {
    auto item = createCounted<KvDbAssocArrayItem>(itemClass);
    in.embedded(*item);
    if (in.ok()) items.append(std::move(item));
  });
}

}  // namespace

KvDbImpAssocArrayParameters::~KvDbImpAssocArrayParameters() = default;

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::getItemPosition(const KvDbItemLocator& locator, KvGePoint3d& position,
                                                                KvGeMatrix3d& transform) const {
  KvSmartPtr<KvDbAssocArrayItem> item;
  KV_RETURN_IF_FAILED(getItemAt(locator, item));
  // Parameters that have no items at all find none without failing.
  if (!item) return Kvsys::eIndexOutOfRange;
  transform = item->imp().defaultTransform();
  position = transform.origin();
  return Kvsys::eOk;
}

void KvDbImpAssocArrayParameters::appendItemsTo(KvArray<KvDbAssocArrayItem*>& items) const {
  items.reserve(items.length() + m_items.length());
  for (const auto& item : m_items) items.append(item.get());
}

void KvDbImpAssocArrayParameters::collectItemGrips(KvGePoint3dArray& grips) const {
  for (const auto& item : m_items) {
    if (const auto entity = open<KvDbEntity>(item->entityProvider())) grips.appendAll(entity->getGripPoints());
  }
}

void KvDbImpAssocArrayParameters::getModifyBodyIds(KvDbObjectIdArray& bodyIds) const {
  std::set<KvDbObjectId> found;
  for (const auto& item : m_items) {
    if (!item->isErased() && item->imp().modifyBodyId()) found.insert(item->imp().modifyBodyId());
  }
  bodyIds = KvDbObjectIdArray::from(found);
}

template <class Self, class Io>
void KvDbImpAssocArrayParameters::fileFields(Self& self, Io& io) {
  if constexpr (Io::kIsReading) self.m_items.clear();
  fileFixedInt32(io, 0);
  fileItems(io, self.m_items);
  if constexpr (!Io::kIsDxf) {
    if (!self.m_items.isEmpty() && io.filer().filerType() == KvDb::kUndoFiler) io.softPointer(self.m_ownerId);
  }
}

KV_DEFINE_RECORD_PART(KvDbImpAssocArrayParameters);
