/*
 * Takes the overridden items over from the array and keeps a list of matching items for the
 * modification. getItems goes from the owner body to the modified array, marks each listed item as
 * the modification's, switches its reference to the substitute block and adds a new item with the
 * same locator. The body must have been set as owner before that. getItemAt then looks items up in
 * the list, and the exported class passes its calls on to this implementation.
 */
#include "arrays/modify/modify_parameters.h"

#include "arrays/modify/modify_body_impl.h"
#include "arrays/parameters/item_impl.h"
#include "arrays/structure.h"
#include "database/notification_disabler.h"

KV_DEFINE_RX_CLASS(KvDbAssocArrayModifyParameters,
                   rx::filed(L"ZeRiAssocArrayModifyParameters", L"ACDBASSOCARRAYMODIFYPARAMETERS",
                             {.dwg = 29, .maintenance = 6}));

namespace {

class KvDbImpAssocArrayModifyParameters final : public KvDbImpAssocArrayParameters {
 public:
  // Rebuilds the list on each successful call, so pointers from an earlier call may no longer be
  // valid.
  Kvsys::ErrorStatus getItems(KvArray<KvDbAssocArrayItem*>& result) override {
    if (ownerId().isNull()) return Kvsys::eNotInDatabase;
    const auto body = openTyped<KvDbAssocArrayActionBody>(ownerId()).as<KvDbAssocArrayModifyActionBody>();
    const auto array = body ? KvDbImpAssocArrayModifyActionBody::modifiedArray(body->parentAction()) : nullptr;
    const KvDbObjectId substituteBlockId = array ? body->getArraySourceBTR() : kNullId;
    // One test covers an owner of another type, a missing array and a missing substitute block. It
    // comes before the list is cleared, so a failed call changes nothing.
    if (substituteBlockId.isNull()) return Kvsys::eNullObject;

    const KvDbAssocDependencyNotificationDisabler quiet(*body->database());
    editItems().clear();
    for (const KvDbItemLocator& locator : body->imp().getOverridenItems()) {
      // Locators that the array no longer has are skipped, so the result can be shorter than the
      // list, or empty, which ends the modification in evaluateOverride.
      if (KvDbAssocArrayItem* const item = array->imp().getItemAt(locator)) takeOver(*item, substituteBlockId);
    }
    appendItemsTo(result);
    return Kvsys::eOk;
  }

  Kvsys::ErrorStatus getItemAt(const KvDbItemLocator& locator, KvSmartPtr<KvDbAssocArrayItem>& item) const override {
    KvDbAssocArrayItem* const found = m_itemsByLocator.find(items(), locator);
    if (!found) return Kvsys::eIndexOutOfRange;
    item = KvSmartPtr(found);
    return Kvsys::eOk;
  }

  KvGeMatrix3d getItemTransform(const KvDbItemLocator&) const override { return KvGeMatrix3d::kIdentity; }

 private:
  void takeOver(KvDbAssocArrayItem& arrayItem, KvDbObjectId substituteBlockId) {
    arrayItem.imp().setModifyBodyId(ownerId());
    auto item = makeCounted<KvDbAssocArrayItem>();
    item->imp().setLocator(arrayItem.locator());
    item->imp().setModifyBodyId(ownerId());
    // evaluateOverride calls showInItem for the new item too, so it needs the provider of the
    // array's item.
    item->setEntityProvider(arrayItem.entityProvider());
    editItems().append(std::move(item));
    showInItem(arrayItem, substituteBlockId);
  }

  // Mutable because getItemAt is const but may renew the remembered positions. It needs no reset
  // when the list is rebuilt, since it checks each position before use.
  mutable ItemFinder<KvDbItemLocator, &KvDbAssocArrayItem::locator> m_itemsByLocator;
};

}  // namespace

KvDbAssocArrayModifyParameters::KvDbAssocArrayModifyParameters()
    : KvDbAssocArrayParameters(std::make_unique<KvDbImpAssocArrayModifyParameters>()) {}

Kvsys::ErrorStatus KvDbAssocArrayModifyParameters::getItems(KvArray<KvDbAssocArrayItem*>& items) const {
  return imp().getItems(items);
}

Kvsys::ErrorStatus KvDbAssocArrayModifyParameters::getItemPosition(const KvDbItemLocator& locator,
                                                                   KvGePoint3d& position,
                                                                   KvGeMatrix3d& transform) const {
  return imp().getItemPosition(locator, position, transform);
}
