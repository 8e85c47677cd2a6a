#include "arrays/parameters/common_parameters_impl.h"

#include <ranges>

#include "arrays/parameters/array_values.h"
#include "arrays/parameters/item_impl.h"
#include "assoc/record_filing.h"
#include "database/object_ptr.h"
#include "entities/entity.h"

using namespace arrayValue;
using Counts = KvDbImpAssocArrayCommonParameters::Counts;

namespace {

template <class Io, class FiledCounts>
void fileCounts(Io& io, FiledCounts& counts) {
  switch (io.filer().filerType()) {
    case KvDb::kIdXlateFiler:
    case KvDb::kWblockCloneFiler:
    case KvDb::kDeepCloneFiler:
    case KvDb::kUndoFiler:
      io.int32(counts.items);
      io.int32(counts.rows);
      io.int32(counts.levels);
      break;
    default: break;
  }
}

// 0 for a number that is no valid count.
int toCount(double number) {
  const double rounded = std::floor(number + 0.5);
  return isValidCount(rounded) ? static_cast<int>(rounded) : 0;
}

// The grid whose last item this is.
Counts gridEndingAt(const KvDbItemLocator& last) {
  return {toCount(last.item() + 1.0), toCount(last.row() + 1.0), toCount(last.level() + 1.0)};
}

}  // namespace

std::optional<std::int64_t> Counts::positionOf(const KvDbItemLocator& locator) const {
  const auto within = [](int index, int count) { return index >= 0 && index < count; };
  if (!within(locator.item(), items) || !within(locator.row(), rows) || !within(locator.level(), levels)) return {};
  return locator.level() + levels * (locator.row() + std::int64_t{rows} * locator.item());
}

Counts Counts::updatedBy(const Counts& other) const {
  const auto pick = [](int own, int wanted) { return isValidCount(wanted) ? wanted : own; };
  return {pick(items, other.items), pick(rows, other.rows), pick(levels, other.levels)};
}

Kvsys::ErrorStatus KvDbImpAssocArrayCommonParameters::dwgInFields(KvDbDwgFiler& filer) {
  DwgRecordReader in(filer);
  Counts filed;
  filePartOf<KvDbImpAssocArrayParameters>(*this, in);
  fileCounts(in, filed);
  m_counts = m_counts.updatedBy(filed);
  return in.status();
}

Kvsys::ErrorStatus KvDbImpAssocArrayCommonParameters::dwgOutFields(KvDbDwgFiler& filer) const {
  DwgRecordWriter out(filer);
  filePartOf<KvDbImpAssocArrayParameters>(*this, out);
  fileCounts(out, m_counts);
  return out.status();
}

void KvDbImpAssocArrayCommonParameters::updateCachedCounts() {
  // The values are ahead of the items when a count was set but not evaluated before saving, so they serve only where
  // the locators tell nothing.
  const Counts stored = items().isEmpty() ? Counts() : gridEndingAt(items().last()->locator());
  m_counts = stored.total() > 0 && isGridOf(stored) ? stored : m_counts.updatedBy(countValues());
}

// A count from a file or an expression may be any number, even one that no int holds. The layout leaves it out.
Counts KvDbImpAssocArrayCommonParameters::countValues() const {
  return {toCount(real(kItems)), toCount(real(kRows)), toCount(real(kLevels))};
}

bool KvDbImpAssocArrayCommonParameters::asksForTooManyItems() const {
  return m_counts.updatedBy(countValues()).total() > kMaxItemTotal;
}

Kvsys::ErrorStatus KvDbImpAssocArrayCommonParameters::getItems(KvArray<KvDbAssocArrayItem*>& result) {
  const Counts counts = m_counts.updatedBy(countValues());
  if (counts.total() > kMaxItemTotal) return Kvsys::eInvalidInput;
  readSharedLayout();
  KV_RETURN_IF_FAILED(readLayout());

  if (!isGridOf(counts)) resizeTo(counts);
  m_counts = counts;
  for (const auto& item : items()) {
    KvDbImpAssocArrayItem& data = item->imp();
    if (!data.isErased()) data.setDefaultTransform(getItemTransform(data.locator()));
  }
  appendItemsTo(result);
  return Kvsys::eOk;
}

std::optional<KvGeMatrix3d> KvDbImpAssocArrayCommonParameters::getUpcomingItemTransform(
    const KvDbItemLocator& locator) {
  readSharedLayout();
  if (readLayout() != Kvsys::eOk) return std::nullopt;
  return getItemTransform(locator);
}

void KvDbImpAssocArrayCommonParameters::readSharedLayout() {
  m_itemSpacing = real(kItemSpacing);
  m_rowSpacing = real(kRowSpacing);
  m_levelSpacing = real(kLevelSpacing);
  m_rowElevation = real(kRowElevation);
  updateCoordinateSystem();
}

void KvDbImpAssocArrayCommonParameters::updateCoordinateSystem() {
  if (const auto normal = vertex(arrayGeometry::kBaseNormal)) {
    m_planeMatrix = KvGeMatrix3d::planeToWorld(normal->point().asVector());
  }
}

bool KvDbImpAssocArrayCommonParameters::isGridOf(const Counts& counts) const {
  std::int64_t position = 0;
  return items().length() == counts.total() && std::ranges::all_of(items(), [&](const auto& item) {
           return counts.positionOf(item->locator()) == position++;
         });
}

// Going by the locators also mends a stored list that has gaps, doubles or strays.
void KvDbImpAssocArrayCommonParameters::resizeTo(const Counts& counts) {
  ItemList grid;
  grid.resize(static_cast<int>(counts.total()));
  std::vector<KvDbObjectId> droppedEntityIds;
  for (const auto& item : items()) {
    const auto position = counts.positionOf(item->locator());
    if (position && !grid.data()[*position]) {
      grid.data()[*position] = item;
    } else {
      droppedEntityIds.push_back(item->entityProvider());
    }
  }
  for (int position = 0; position < grid.length(); ++position) {
    if (grid[position]) continue;
    grid[position] = makeCounted<KvDbAssocArrayItem>();
    grid[position]->imp().setLocator(counts.locatorAt(position));
  }
  for (const KvDbObjectId entityId : droppedEntityIds | std::views::reverse) {
    if (const auto entity = openTyped<KvDbEntity>(entityId, kForWrite)) entity->erase();
  }
  editItems() = std::move(grid);
}

Kvsys::ErrorStatus KvDbImpAssocArrayCommonParameters::getItemAt(const KvDbItemLocator& locator,
                                                                KvSmartPtr<KvDbAssocArrayItem>& item) const {
  const auto position = m_counts.positionOf(locator);
  if (!position || !items().isValidIndex(*position)) return Kvsys::eIndexOutOfRange;
  item = items().data()[*position];
  return Kvsys::eOk;
}

KvDbItemLocator KvDbImpAssocArrayCommonParameters::getCanonicalForm(const KvDbItemLocator& locator) const {
  const auto fromStart = [](int index, int count) { return index < 0 ? index + count : index; };
  return {fromStart(locator.item(), m_counts.items), fromStart(locator.row(), m_counts.rows),
          fromStart(locator.level(), m_counts.levels)};
}

Kvsys::ErrorStatus KvDbImpAssocArrayCommonParameters::setCount(const KvDbNamedValue& which, int count,
                                                               const KvString& expression, const KvString& evaluatorId,
                                                               KvString& errorMessage) {
  return isValidCount(count) ? setValue(which, count, expression, evaluatorId, errorMessage) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus KvDbImpAssocArrayCommonParameters::getBasePlane(KvDbVertexRef& origin, KvGeVector3d& normal) const {
  const auto storedNormal = vertex(arrayGeometry::kBaseNormal);
  if (!storedNormal) return Kvsys::eNoSuchParameter;
  normal = storedNormal->point().asVector();
  const auto storedOrigin = vertex(arrayGeometry::kOrigin);
  if (!storedOrigin) return Kvsys::eNoSuchParameter;
  origin = *storedOrigin;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocArrayCommonParameters::setBasePlane(const KvDbVertexRef& origin,
                                                                   const KvGeVector3d& normal) {
  KV_RETURN_IF_FAILED(setGeometry(arrayGeometry::kBaseNormal, KvDbVertexRef(KvGePoint3d::kOrigin + normal)));
  return setGeometry(arrayGeometry::kOrigin, origin);
}
