/*
 * Gives path arrays typed access to their named values and derives the ones that depend on the
 * path. The public getters and setters, and those of the shadow class, work on one shared
 * implementation, which reads and writes the parameter store. The method decides which values
 * count: dividing computes the spacing from the path length and the item count, while measuring
 * keeps the spacing and, when the path is to be filled, computes the count. Offsets are checked
 * against the path before they are stored.
 */
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/path_parameters_impl.h"
#include "geometry/ex_interface.h"

using namespace arrayValue;

KV_DEFINE_RX_CLASS(KvDbAssocArrayPathParameters,
                   rx::filed(L"ZeRiAssocArrayPathParameters", L"ACDBASSOCARRAYPATHPARAMETERS",
                             {.dwg = 29, .maintenance = 6}));

KvDbAssocArrayPathParameters::KvDbAssocArrayPathParameters(double itemSpacing, double rowSpacing, double levelSpacing,
                                                           int itemCount, int rowCount, int levelCount,
                                                           double /*rowElevation*/)
    : KvDbAssocArrayCommonParameters(std::make_unique<KvDbImpAssocArrayPathParameters>()) {
  setItemSpacing(itemSpacing);
  setRowSpacing(rowSpacing);
  setLevelSpacing(levelSpacing);
  setItemCount(itemCount);
  setRowCount(rowCount);
  setLevelCount(levelCount);
  setRowElevation(0);
}

// The cast relies on the constructor above, which hands the base class an implementation of
// exactly this type.
KvDbImpAssocArrayPathParameters& KvDbAssocArrayPathParameters::imp() const {
  return static_cast<KvDbImpAssocArrayPathParameters&>(KvDbAssocArrayCommonParameters::imp());
}

int KvDbAssocArrayPathParameters::itemCount(KvString& expression, KvString& evaluatorId) const {
  return imp().integer(kItems, expression, evaluatorId);
}

double KvDbAssocArrayPathParameters::itemSpacing(KvString& expression, KvString& evaluatorId) const {
  // A computed spacing has no expression, so both strings are left as they were. When none can be
  // computed, the stored spacing answers instead.
  if (const auto spacing = imp().dividedSpacing()) return *spacing;
  return imp().real(kItemSpacing, expression, evaluatorId);
}

double KvDbAssocArrayPathParameters::startOffset(KvString&, KvString&) const { return imp().real(kStartOffset); }

double KvDbAssocArrayPathParameters::endOffset(KvString&, KvString&) const { return imp().real(kEndOffset); }

KvDbEdgeRef KvDbAssocArrayPathParameters::path() const { return imp().edge(arrayGeometry::kRowProfile); }

KvDbAssocArrayPathParameters::Method KvDbAssocArrayPathParameters::method() const {
  return static_cast<Method>(imp().integer(kMethod));
}

bool KvDbAssocArrayPathParameters::alignItems() const { return imp().integer(kAlignItems) != 0; }

Kvsys::ErrorStatus KvDbAssocArrayPathParameters::setItemCount(int count, const KvString& expression,
                                                              const KvString& evaluatorId, KvString& errorMessage) {
  return imp().setCount(kItems, count, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayPathParameters::setItemSpacing(double spacing, const KvString& expression,
                                                                const KvString& evaluatorId, KvString& errorMessage) {
  return imp().setValue(kItemSpacing, spacing, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayPathParameters::setStartOffset(double offset, const KvString& expression,
                                                                const KvString& evaluatorId) {
  if (!isOffsetValid(offset, /*isStart=*/true)) return Kvsys::eInvalidInput;
  KV_RETURN_IF_FAILED(imp().setValue(kStartOffset, offset, expression, evaluatorId));
  // Must follow the store, because the recount reads the start offset back from there.
  // setEndOffset has no such step, as the end offset plays no part in the count.
  imp().updateFillPathItemCount();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocArrayPathParameters::setEndOffset(double offset, const KvString& expression,
                                                              const KvString& evaluatorId) {
  if (!isOffsetValid(offset, /*isStart=*/false)) return Kvsys::eInvalidInput;
  return imp().setValue(kEndOffset, offset, expression, evaluatorId);
}

Kvsys::ErrorStatus KvDbAssocArrayPathParameters::setPath(const KvDbEdgeRef& path) {
  return imp().setGeometry(arrayGeometry::kRowProfile, path);
}

Kvsys::ErrorStatus KvDbAssocArrayPathParameters::setMethod(Method method) {
  return imp().setValue(kMethod, int{method});
}

Kvsys::ErrorStatus KvDbAssocArrayPathParameters::setAlignItems(bool align) {
  return imp().setValue(kAlignItems, int{align});
}

Kvsys::ErrorStatus KvDbAssocArrayPathParameters::setPathDirection(bool alongCurve) {
  return imp().setValue(kPathDirection, int{alongCurve});
}

bool KvDbAssocArrayPathParameters::isOffsetValid(double offset, bool isStart) const {
  return imp().isOffsetValid(offset, isStart);
}

bool KvDbAssocArrayPathParametersShadow::pathDirection() const { return m_parameters->imp().pathDirection(); }

bool KvDbAssocArrayPathParametersShadow::fillPath() const { return m_parameters->imp().fillPath(); }

Kvsys::ErrorStatus KvDbAssocArrayPathParametersShadow::setFillPath(bool fill) {
  return m_parameters->imp().setFillPath(fill);
}

std::optional<KvDbImpAssocArrayPathParameters::PathShape> KvDbImpAssocArrayPathParameters::pathShape() const {
  const KvDbEdgeRef path = edge(arrayGeometry::kRowProfile);
  if (!path.curve()) return std::nullopt;
  return PathShape{GeExInterface::curveLength(*path.curve()), path.curve()->isClosed()};
}

bool KvDbImpAssocArrayPathParameters::pathDirection() const { return integer(kPathDirection) != 0; }

bool KvDbImpAssocArrayPathParameters::fillPath() const { return !isZero(real(kFillPath)); }

Kvsys::ErrorStatus KvDbImpAssocArrayPathParameters::setFillPath(bool fill) {
  // Stored as a real, unlike the other flags here, which are integers; fillPath accordingly tests
  // it with isZero.
  return setValue(kFillPath, fill ? 1.0 : 0.0);
}

bool KvDbImpAssocArrayPathParameters::isDivided() const {
  return integer(kMethod) == KvDbAssocArrayPathParameters::kDivide;
}

// Empty unless the method is dividing, there is a curve, at least one item, and some length left
// between the offsets. A path of 100 with offsets 10 and 20 leaves 70 to share among the steps.
std::optional<double> KvDbImpAssocArrayPathParameters::dividedSpacing() const {
  const auto path = isDivided() ? pathShape() : std::nullopt;
  if (!path) return std::nullopt;
  const int count = integer(kItems);
  const double usable = path->length - real(kStartOffset) - real(kEndOffset);
  if (count < 1 || usable <= 0) return std::nullopt;
  return usable / stepCount(count, path->isClosed);
}

bool KvDbImpAssocArrayPathParameters::isOffsetValid(double offset, bool isStart) const {
  // Written as a negation so that NaN is refused along with negative offsets.
  if (!(offset >= 0)) return false;
  const auto path = pathShape();
  // Zero is accepted whatever the path length, and without a curve there is nothing to check
  // against.
  if (offset == 0 || !path) return true;
  // Dividing needs some length between the two offsets, so the bound is strict: on a path of 100
  // with 30 taken at the other end, 60 passes and 70 does not.
  if (isDivided()) return offset < path->length - real(isStart ? kEndOffset : kStartOffset) - kTolerance;
  if (!isStart) return true;

  const int count = integer(kItems);
  // A lone item takes up no length, unless the path is to be filled, where one step has to be
  // considered as well.
  const bool needsRoom = count > 1 || (count == 1 && fillPath());
  // The absolute value keeps a negative spacing from adding room instead of using it up.
  const double room = needsRoom ? stepCount(count, path->isClosed) * std::abs(real(kItemSpacing)) : 0;
  // Here the items may reach exactly to the end: if they need 60 of 100, an offset of 40 still
  // passes.
  return offset <= path->length - room + kTolerance;
}

// Changes the count only when measuring with a filled path and a usable length and spacing;
// otherwise the stored count stays. The result is true in each case, so it does not tell whether
// the count changed.
bool KvDbImpAssocArrayPathParameters::updateFillPathItemCount() {
  const bool isFilled = integer(kMethod) == KvDbAssocArrayPathParameters::kMeasure && fillPath();
  const auto path = isFilled ? pathShape() : std::nullopt;
  if (!path) return true;
  const double usable = path->length - real(kStartOffset);
  const double spacing = real(kItemSpacing);
  if (isZero(spacing) || usable <= 0) return true;

  // The tolerance lets a quotient just under a whole number, such as 4 less a rounding error,
  // count as 4.
  const double steps = std::trunc(usable / spacing + kTolerance);
  // An open path has an item at both ends; on a closed one the last would fall on the first. With
  // 90 usable and spacing 20 there are 4 steps, giving 5 items on an open path and 4 on a closed
  // one. A closed path too short for one step still gets 1.
  const double count = path->isClosed && steps != 0 ? steps : steps + 1;
  // The count is checked as a double, before the cast, since an oversized double cannot be
  // converted to int. An unchanged count is not written, which avoids marking an owning action as
  // changed for nothing.
  if (isValidCount(count) && count != integer(kItems)) setCount(kItems, static_cast<int>(count));
  return true;
}
