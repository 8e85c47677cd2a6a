/*
 * Collects the settings of a center mark or center line as named values and hands them over to an
 * action. The public classes are thin: their constructors fill an implementation object through
 * its setters, and their methods forward to it. A caller builds a mark or line object, adjusts it,
 * and then calls setOwner once, which moves the values to the action that owns the given body.
 * Changes meant for that action must therefore be made before setOwner. Getters read by name from
 * the same store, and a missing value falls back to a neutral one.
 */
#include <algorithm>

#include "annotations/center/center_parameters_impl.h"
#include "assoc/action.h"
#include "database/object_ptr.h"

using namespace CenterValues;
using CommonImp = KvDbImpSmartCenterCommonParameters;
using MarkImp = KvDbImpSmartCenterMarkParameters;
using LineImp = KvDbImpSmartCenterLineParameters;

// The shared class is registered as abstract: its constructor is protected and needs an
// implementation object from a derived class. Marks and lines can be created by themselves because
// all their constructor arguments have defaults.
KV_DEFINE_RX_CLASS(KvDbSmartCenterCommonParameters, rx::abstract(L"ZeRiSmartCenterCommonParameters"));
KV_DEFINE_RX_CLASS(KvDbSmartCenterMarkParameters, rx::creatable(L"KvDbSmartCenterMarkParameters"));
KV_DEFINE_RX_CLASS(KvDbSmartCenterLineParameters, rx::creatable(L"KvDbSmartCenterLineParameters"));

// What marks and lines share

KvDbSmartCenterCommonParameters::KvDbSmartCenterCommonParameters(std::unique_ptr<CommonImp> imp)
    : KvDbAssocArrayParameters(std::move(imp)) {}

// The unchecked cast holds because the constructor accepts nothing but a CommonImp or a class
// derived from it. A new constructor must keep to that.
CommonImp& KvDbSmartCenterCommonParameters::imp() const { return static_cast<CommonImp&>(RxParent::imp()); }

Kvsys::ErrorStatus KvDbSmartCenterCommonParameters::setOwner(KvDbObject* body) { return imp().setOwner(body); }

Kvsys::ErrorStatus KvDbSmartCenterCommonParameters::setCenterDepId(KvDbObjectId id, const KvString& expression,
                                                                   const KvString& evaluatorId,
                                                                   KvString& errorMessage) {
  return imp().setCenterDepId(id, expression, evaluatorId, errorMessage);
}

KvDbItemLocator KvDbSmartCenterCommonParameters::getCanonicalForm(const KvDbItemLocator& locator) const {
  return imp().getCanonicalForm(locator);
}

// The action is found through the body's owner, so the body must already belong to its action when
// this is called. A null body takes the same path with a null id and ends in eMissingObject.
Kvsys::ErrorStatus CommonImp::setOwner(const KvDbObject* body) {
  if (m_hasOwner) return Kvsys::eAlreadyOwned;
  const auto action = open<KvDbAssocAction>(body ? body->ownerId() : kNullId, kForWrite);
  if (!action) return Kvsys::eMissingObject;
  KV_RETURN_IF_FAILED(moveValuesTo(*action));
  // Set after the move has succeeded. If moveValuesTo fails, the object still counts as unowned
  // and setOwner can be called again.
  m_hasOwner = true;
  return Kvsys::eOk;
}

// The status is left aside on purpose of the fallback: a value that is not there leaves the
// variant empty, and the callers turn an empty variant into the empty text or the null id.
KvDbEvalVariant CommonImp::valueOrEmpty(const KvString& name, KvString& expression, KvString& evaluatorId) const {
  KvDbEvalVariant value;
  KvValue::UnitType unitType = KvValue::kUnitless;
  getValueParam(name, value, expression, evaluatorId, unitType);
  return value;
}

KvString CommonImp::text(const KvDbNamedValue& which, KvString& expression, KvString& evaluatorId) const {
  return valueOrEmpty(which.name, expression, evaluatorId).toString().value_or(KvString());
}

// Null both when no dependency was stored and when the stored value is not an object id.
KvDbObjectId CommonImp::centerDepId(KvString& expression, KvString& evaluatorId) const {
  return valueOrEmpty(kCenterDepId, expression, evaluatorId).toObjectId().value_or(kNullId);
}

Kvsys::ErrorStatus CommonImp::setCenterDepId(KvDbObjectId id, const KvString& expression, const KvString& evaluatorId,
                                             KvString& errorMessage) {
  return setValue({kCenterDepId}, id, expression, evaluatorId, errorMessage);
}

// Center marks

KvDbSmartCenterMarkParameters::KvDbSmartCenterMarkParameters(std::unique_ptr<MarkImp> imp)
    : KvDbSmartCenterCommonParameters(std::move(imp)) {}

// Delegates to the constructor above so that the implementation object exists before the body
// calls its first setter.
KvDbSmartCenterMarkParameters::KvDbSmartCenterMarkParameters(
    double horizontalStartExtension, double horizontalEndExtension, double verticalStartExtension,
    double verticalEndExtension, double horizontalStartOvershoot, double horizontalEndOvershoot,
    double verticalStartOvershoot, double verticalEndOvershoot, const KvString& crossHairLengthExpression,
    const KvString& crossHairGapExpression, KvDbObjectId centerDepId, double cachedCircleRadius,
    const KvString& subentLineType, double subentLineWeight, double subentLinetypeScale, double cachedAssociateStatus)
    : KvDbSmartCenterMarkParameters(std::make_unique<MarkImp>()) {
  MarkImp& values = imp();
  values.setHorizontalStartExtension(horizontalStartExtension);
  values.setHorizontalEndExtension(horizontalEndExtension);
  values.setVerticalStartExtension(verticalStartExtension);
  values.setVerticalEndExtension(verticalEndExtension);
  values.setHorizontalStartOvershoot(horizontalStartOvershoot);
  values.setHorizontalEndOvershoot(horizontalEndOvershoot);
  values.setVerticalStartOvershoot(verticalStartOvershoot);
  values.setVerticalEndOvershoot(verticalEndOvershoot);
  // These texts are the values themselves and not the expression argument of the setter. With the
  // defaults, the stored values are "0.1x" and "0.05x", and both expressions stay empty.
  values.setCrossHairLengthExpression(crossHairLengthExpression);
  values.setCrossHairGapExpression(crossHairGapExpression);
  values.setCenterDepId(centerDepId);
  // Not a constructor argument: a new mark starts with all four visibility values stored as 1. To
  // hide the lines from the start, call setExtensionLinesHidden on the implementation before
  // setOwner.
  values.setExtensionLinesHidden(false);
  values.setCachedCircleRadius(cachedCircleRadius);
  values.setSubentLineType(subentLineType);
  values.setSubentLineWeight(subentLineWeight);
  values.setSubentLinetypeScale(subentLinetypeScale);
  values.setCachedAssociateStatus(cachedAssociateStatus);
}

// Hides the base class's imp() to give the mark's own type. The cast relies on the constructors
// passing a MarkImp up the chain.
MarkImp& KvDbSmartCenterMarkParameters::imp() const { return static_cast<MarkImp&>(RxParent::imp()); }

Kvsys::ErrorStatus KvDbSmartCenterMarkParameters::setCachedCircleRadius(double radius, const KvString& expression,
                                                                        const KvString& evaluatorId,
                                                                        KvString& errorMessage) {
  return imp().setCachedCircleRadius(radius, expression, evaluatorId, errorMessage);
}

// Stops at the first side that is shown, so expression and evaluatorId belong to the last side
// read and not to all four. A side without a stored visibility reads as 0, which equals kHidden,
// and so counts as hidden.
bool MarkImp::extensionLinesHidden(KvString& expression, KvString& evaluatorId) const {
  return std::ranges::all_of(
      kSides, [&](const Side& side) { return real({side.visibility}, expression, evaluatorId) == kHidden; });
}

Kvsys::ErrorStatus MarkImp::setExtensionLinesHidden(bool hidden, const KvString& expression,
                                                    const KvString& evaluatorId, KvString& errorMessage) {
  // The sides are written in the order left, right, bottom, top, and a failure ends the loop
  // without undoing anything. If bottom fails, left and right already have the new visibility
  // while bottom and top keep the old one.
  for (const Side& side : kSides) {
    KV_RETURN_IF_FAILED(setValue({side.visibility}, hidden ? kHidden : kShown, expression, evaluatorId, errorMessage));
  }
  return Kvsys::eOk;
}

// Center lines

KvDbSmartCenterLineParameters::KvDbSmartCenterLineParameters(std::unique_ptr<LineImp> imp)
    : KvDbSmartCenterCommonParameters(std::move(imp)) {}

// Works as the mark's constructor does: the implementation object comes first, then the values in
// the order of the calls. Omitted extension lengths are stored as 1e60 and not left out.
KvDbSmartCenterLineParameters::KvDbSmartCenterLineParameters(
    double startExtLength, double endExtLength, double startOvershoot, double endOvershoot, KvDbObjectId centerDepId,
    double cachedCenterLineLength, double cachedCenterLineDirectionX, double cachedCenterLineDirectionY,
    double cachedCenterLineDirectionZ, const KvString& subentLineType, double subentLineWeight,
    double subentLinetypeScale, double cachedAssociateStatus)
    : KvDbSmartCenterLineParameters(std::make_unique<LineImp>()) {
  LineImp& values = imp();
  values.setStartExtLength(startExtLength);
  values.setEndExtLength(endExtLength);
  values.setStartOvershoot(startOvershoot);
  values.setEndOvershoot(endOvershoot);
  // Every new line starts with the pair 1, 0, as the ends are no constructor argument. A caller
  // who wants others replaces them with setEdgeRefDirectionEnding before setOwner.
  values.setEdgeRefDirectionEnding(1, 0);
  values.setCenterDepId(centerDepId);
  values.setCachedCenterLineLength(cachedCenterLineLength);
  // The three numbers are joined into a vector here, and the setter splits them again into one
  // value per axis. With the defaults this stores the zero vector, so the direction is no unit
  // vector until a real one is set.
  values.setCachedCenterLineDirection(
      {cachedCenterLineDirectionX, cachedCenterLineDirectionY, cachedCenterLineDirectionZ});
  values.setSubentLineType(subentLineType);
  values.setSubentLineWeight(subentLineWeight);
  values.setSubentLinetypeScale(subentLinetypeScale);
  values.setCachedAssociateStatus(cachedAssociateStatus);
}

LineImp& KvDbSmartCenterLineParameters::imp() const { return static_cast<LineImp&>(RxParent::imp()); }

double KvDbSmartCenterLineParameters::startOvershoot(KvString& expression, KvString& evaluatorId) const {
  return imp().startOvershoot(expression, evaluatorId);
}

double KvDbSmartCenterLineParameters::endOvershoot(KvString& expression, KvString& evaluatorId) const {
  return imp().endOvershoot(expression, evaluatorId);
}

Kvsys::ErrorStatus KvDbSmartCenterLineParameters::getEdgeRefDirectionEnding(KvArray<int>& ends) const {
  return imp().getEdgeRefDirectionEnding(ends);
}

Kvsys::ErrorStatus KvDbSmartCenterLineParameters::setEdgeRefDirectionEnding(const KvArray<int>& ends) {
  return imp().setEdgeRefDirectionEnding(ends);
}

// Each axis is a value of its own, and a missing one reads as 0. The three reads share one
// expression and one evaluatorId, so these do not come back per axis.
KvGeVector3d LineImp::cachedCenterLineDirection(KvString& expression, KvString& evaluatorId) const {
  KvGeVector3d direction;
  for (const int axis : {0, 1, 2}) direction[axis] = real({kCachedCenterLineDirection[axis]}, expression, evaluatorId);
  return direction;
}

Kvsys::ErrorStatus LineImp::setCachedCenterLineDirection(const KvGeVector3d& direction, const KvString& expression,
                                                         const KvString& evaluatorId, KvString& errorMessage) {
  // Stores one axis. The same expression and evaluatorId go with all three components.
  const auto store = [&](int axis) {
    return setValue({kCachedCenterLineDirection[axis]}, direction[axis], expression, evaluatorId, errorMessage);
  };
  return store(0) == Kvsys::eOk && store(1) == Kvsys::eOk ? store(2) : Kvsys::eUnsupportedVersion;
}

// What the array already holds stays in front: with 1, 0 stored and 5 in the array, the caller
// gets 5, 1, 0. A value that is no integer reads as 0. When nothing is stored, nothing is appended
// and the answer is still eOk, so check the length before indexing.
Kvsys::ErrorStatus LineImp::getEdgeRefDirectionEnding(KvArray<int>& ends) const {
  KvArray<KvDbEvalVariant> values;
  KvArray<KvString> expressions, evaluatorIds;
  KvValue::UnitType unitType = KvValue::kUnitless;
  getValueParamArray(kEdgeRefDirectionEnding, values, expressions, evaluatorIds, unitType);
  for (const KvDbEvalVariant& value : values) ends.append(value.toInt32().value_or(0));
  return Kvsys::eOk;
}

// The length is tested before either element is touched. Elements after the second are ignored: 1,
// 0, 1 stores the pair 1, 0.
Kvsys::ErrorStatus LineImp::setEdgeRefDirectionEnding(const KvArray<int>& ends) {
  return ends.length() < 2 ? Kvsys::eInvalidInput : setEdgeRefDirectionEnding(ends[0], ends[1]);
}

// Both ends live in one array parameter and are replaced together. They carry no expressions, and
// the messages about single values are not passed on.
Kvsys::ErrorStatus LineImp::setEdgeRefDirectionEnding(int first, int second) {
  KvArray<KvString> errorMessages;
  const KvValue::UnitType unitType = KvValue::kUnitless;
  return setValueParamArray(kEdgeRefDirectionEnding, {KvDbEvalVariant(first), KvDbEvalVariant(second)}, {}, {},
                            errorMessages, &unitType);
}
