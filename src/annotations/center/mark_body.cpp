/*
 * Reads and changes the settings, placement and geometry of a center mark, for the public class
 * and its implementation. The settings are value parameters found by name, and a Side supplies the
 * names, axis and sign of one extension line, so the same helpers serve all four. The geometry
 * rests on getArc, which takes the followed edge or else a circle made from the block reference
 * and the cached radius. Rotation and center are written straight to the block reference, so they
 * fail without one.
 */
#include "annotations/center/center_values.h"
#include "annotations/center/mark_body_impl.h"
#include "annotations/lookups.h"
#include "assoc/action.h"
#include "entities/block_reference.h"

using namespace CenterValues;
using Mark = KvDbCenterMarkActionBody;
using MarkImp = KvDbImpCenterMarkActionBody;

KV_DEFINE_RX_CLASS(KvDbCenterMarkActionBody,
                   rx::filed(L"ZeRiCenterMarkActionBody", L"ZeRiCenterMarkActionBody",
                             {.dwg = 31, .maintenance = 125, .proxyFlags = 1153, .appName = L"ZeRiSmartCenter"}));

namespace {

// The length starts as the unset value, so a read that leaves it alone leads to the radius too.
// Any value from kUnset upwards counts as unset. For a radius of 5, a stored 8 below that limit
// gives 8, and an unset one gives 5.
double extensionLength(const Mark& mark, const Side& side, const KvGeCircArc3d& arc) {
  constexpr double kUnset = KvDbSmartCenterCommonParameters::unsetExtensionValue();
  double length = kUnset;
  mark.getValueParamDouble(length, side.extension);
  return length >= kUnset ? arc.radius() : length;
}

// getArc falls back on the cached circle, so a mark that has lost its edge still has lengths.
// kMissingNumber comes back only when that circle cannot be had either.
double extensionLength(const Mark& mark, const Side& side) {
  KvGeCircArc3d arc;
  return mark.getArc(arc) == Kvsys::eOk ? extensionLength(mark, side, arc) : kMissingNumber;
}

// The status is dropped; a read that leaves the text alone yields kMissingExpression.
KvString expressionOf(const Mark& mark, Name name) {
  KvString expression = kMissingExpression;
  mark.getValueParamString(expression, name);
  return expression;
}

// Appends one point for each side in the order of kSides, on which getEndPoints relies. When there
// is no arc, nothing is appended.
Kvsys::ErrorStatus appendEndPoints(const Mark& mark, bool withOvershoot, KvGePoint3dArray& points) {
  KvGeCircArc3d arc;
  KV_RETURN_IF_FAILED(mark.getArc(arc));
  // The axes that the block reference has once it lies in the arc's plane.
  const KvGeVector3d xAxis = arc.normal().perpVector().rotateBy(mark.rotation(), arc.normal());
  // The normal crossed with the x axis gives the y axis of a right-handed frame in the arc's
  // plane.
  const KvGeVector3d axes[] = {xAxis, arc.normal().crossProduct(xAxis)};
  for (const Side& side : kSides) {
    double overshoot = 0;
    if (withOvershoot) mark.getValueParamDouble(overshoot, side.overshoot);
    // With the center (10,10), the axis (1,0), a sign of -1, an unset extension on a radius of 5
    // and an overshoot of 1, the point is 10 - (5 + 1) = 4 along x, so (4,10).
    points.append(arc.center() + axes[side.axis] * side.sign * (extensionLength(mark, side, arc) + overshoot));
  }
  return Kvsys::eOk;
}

// The targets are written only after all points are known, so a failure leaves the caller's points
// unchanged. They must come in the order of kSides, and there may be no more of them than sides,
// as the index is not checked.
Kvsys::ErrorStatus getEndPoints(const Mark& mark, bool withOvershoot, std::initializer_list<KvGePoint3d*> targets) {
  KvGePoint3dArray points;
  KV_RETURN_IF_FAILED(appendEndPoints(mark, withOvershoot, points));
  for (int i = 0; KvGePoint3d* const target : targets) *target = points[i++];
  return Kvsys::eOk;
}

}  // namespace

// The base is told to make no implementation object, because this class installs its own.
Mark::KvDbCenterMarkActionBody() : KvDbSmartCenterActionBody(kAssocDoNotCreateImpObject) {
  setImpObject(std::make_unique<MarkImp>());
}

// The cast is unchecked and relies on the constructor having installed a MarkImp.
MarkImp& Mark::imp() const { return static_cast<MarkImp&>(RxParent::imp()); }

Kvsys::ErrorStatus Mark::createInstance(const KvDbFullSubentPath& edgePath, KvDbObjectId& centerMarkId,
                                        KvDbObjectId& actionBodyId) {
  return MarkImp::createInstance(edgePath, centerMarkId, actionBodyId);
}

// Settings

double Mark::horizontalStartExtension() const { return extensionLength(*this, kLeft); }
double Mark::horizontalEndExtension() const { return extensionLength(*this, kRight); }
double Mark::verticalStartExtension() const { return extensionLength(*this, kBottom); }
double Mark::verticalEndExtension() const { return extensionLength(*this, kTop); }

// Start and end mean left and right on the horizontal axis, bottom and top on the vertical one.
// Once a length is set, the getters answer it instead of the radius.
Kvsys::ErrorStatus Mark::setHorizontalStartExtension(double length) {
  return setValueParamDouble(length, kLeft.extension);
}

Kvsys::ErrorStatus Mark::setHorizontalEndExtension(double length) {
  return setValueParamDouble(length, kRight.extension);
}

Kvsys::ErrorStatus Mark::setVerticalStartExtension(double length) {
  return setValueParamDouble(length, kBottom.extension);
}

Kvsys::ErrorStatus Mark::setVerticalEndExtension(double length) { return setValueParamDouble(length, kTop.extension); }

double Mark::horizontalStartOvershoot() const { return realOfAction(kLeft.overshoot); }
double Mark::horizontalEndOvershoot() const { return realOfAction(kRight.overshoot); }
double Mark::verticalStartOvershoot() const { return realOfAction(kBottom.overshoot); }
double Mark::verticalEndOvershoot() const { return realOfAction(kTop.overshoot); }

Kvsys::ErrorStatus Mark::setHorizontalStartOvershoot(double length) {
  return setValueParamDouble(length, kLeft.overshoot);
}

Kvsys::ErrorStatus Mark::setHorizontalEndOvershoot(double length) {
  return setValueParamDouble(length, kRight.overshoot);
}

Kvsys::ErrorStatus Mark::setVerticalStartOvershoot(double length) {
  return setValueParamDouble(length, kBottom.overshoot);
}

Kvsys::ErrorStatus Mark::setVerticalEndOvershoot(double length) { return setValueParamDouble(length, kTop.overshoot); }

// Stops at the first failure, and the sides already written keep the new value. If the top one
// fails, right and left have changed and bottom has not.
Kvsys::ErrorStatus Mark::setOvershoot(double length) {
  for (const Side& side : {kRight, kLeft, kTop, kBottom})
    KV_RETURN_IF_FAILED(setValueParamDouble(length, side.overshoot));
  return Kvsys::eOk;
}

KvString Mark::crossHairLengthExpression() const { return expressionOf(*this, kCrossHairLength); }
KvString Mark::crossHairGapExpression() const { return expressionOf(*this, kCrossHairGap); }

Kvsys::ErrorStatus Mark::setCrossHairLengthExpression(const KvString& expression) {
  return setValueParamString(expression, kCrossHairLength);
}

Kvsys::ErrorStatus Mark::setCrossHairGapExpression(const KvString& expression) {
  return setValueParamString(expression, kCrossHairGap);
}

Kvsys::ErrorStatus Mark::setExtensionLinesVisibility(KvDb::Visibility visibility) {
  // Any visibility other than kVisible is stored as hidden.
  const double value = visibility == KvDb::kVisible ? kShown : kHidden;
  for (const Side& side : kSides) KV_RETURN_IF_FAILED(setValueParamDouble(value, side.visibility));
  return Kvsys::eOk;
}

Kvsys::ErrorStatus MarkImp::setExtensionLinesVisibility(KvDbAssocAction& action, std::int32_t value) {
  const Kvsys::ErrorStatus left = set(action, kLeft.visibility, value);
  // Unlike the public setter, this goes on after a failure, so one side that cannot be written
  // does not hold back the others.
  for (const Side& side : {kRight, kBottom, kTop}) set(action, side.visibility, value);
  return left;
}

KvDb::Visibility MarkImp::getExtensionLinesVisibility(const KvDbAssocAction& action) {
  // All four values must be found before the left one is read. A hidden left line with no value
  // for the top one therefore still answers kVisible.
  for (const Side& side : kSides) {
    if (!find(action, side.visibility)) return KvDb::kVisible;
  }
  return real(action, kLeft.visibility) == kHidden ? KvDb::kInvisible : KvDb::kVisible;
}

// Placement

double Mark::rotation() const { return imp().rotation(parentAction()); }
Kvsys::ErrorStatus Mark::setRotation(double angle) { return imp().setRotation(angle, parentAction()); }
Kvsys::ErrorStatus Mark::setCenter(const KvGePoint3d& point) { return imp().setCenter(point, parentAction()); }

double MarkImp::rotation(KvDbObjectId actionId) const {
  const auto reference = open<KvDbBlockReference>(outputOf(actionId));
  return reference ? reference->rotation() : 0;
}

Kvsys::ErrorStatus MarkImp::setRotation(double angle, KvDbObjectId actionId) {
  const auto reference = open<KvDbBlockReference>(outputOf(actionId), kForWrite);
  if (!reference) return Kvsys::eNullObject;
  // Opened before the first write, so that if this throws, the reference still has its old
  // rotation.
  const auto action = openOrThrow<KvDbAssocAction>(actionId, kForWrite);
  // The reference and the cached rotation get the same angle, so the two must be changed together.
  reference->setRotation(angle);
  set(*action, kAssociationToBeBroken, std::int32_t{0});
  set(*action, kCachedRotation, angle);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus MarkImp::setCenter(const KvGePoint3d& point, KvDbObjectId actionId) {
  const auto reference = open<KvDbBlockReference>(outputOf(actionId), kForWrite);
  if (!reference) return Kvsys::eNullObject;
  const auto action = openOrThrow<KvDbAssocAction>(actionId, kForWrite);
  // Without the dependency, arcOfAction finds no edge, and getArc answers from the new position
  // and the cached radius. Only the id outlives this condition, so the dependency is not held open
  // while it is erased. A mark without an edge is just moved.
  if (const KvDbObjectId edgeId = openNthGeomDependency(*action, kForRead, 0).id()) {
    action->removeDependency(edgeId, /*alsoEraseIt=*/true);
  }
  reference->setPosition(point);
  return Kvsys::eOk;
}

// Geometry

Kvsys::ErrorStatus MarkImp::arcOfGeomDependency(KvGeCircArc3d& arc, const KvDbAssocGeomDependency* dependency) {
  // Opening the entity only tests that it is still there, since an id outlasts the object that it
  // names.
  if (!dependency || !open<KvDbEntity>(dependency->dependentOnObject())) return Kvsys::eMissingObject;
  return getCurveOf(*dependency, arc);
}

Kvsys::ErrorStatus MarkImp::arcOfAction(KvGeCircArc3d& arc, KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId);
  // The opened dependency is a temporary that lives until the end of this statement, so the raw
  // pointer is valid during the call but must not be kept.
  return action ? arcOfGeomDependency(arc, openNthGeomDependency(*action, kForRead, 0).get()) : Kvsys::eMissingObject;
}

Kvsys::ErrorStatus Mark::getArc(KvGeCircArc3d& arc) const {
  // Any failure leads to the cached circle, not only a missing edge; an edge that has become
  // another kind of curve does so as well.
  if (MarkImp::arcOfAction(arc, parentAction()) == Kvsys::eOk) return Kvsys::eOk;
  const auto reference = open<KvDbBlockReference>(imp().outputOf(parentAction()));
  if (!reference) return Kvsys::eNullObject;
  double radius = 0;
  // The arc is assigned even when this read fails, so callers must check the status before they
  // use it. With the reference at (3,4) and a cached radius of 2, the result is a circle of radius
  // 2 about (3,4).
  const Kvsys::ErrorStatus status = getValueParamDouble(radius, kCachedCircleRadius);
  arc = KvGeCircArc3d(reference->position(), reference->normal(), radius);
  return status;
}

Kvsys::ErrorStatus Mark::getCenter(KvGePoint3d& center) const {
  KvGeCircArc3d arc;
  // On failure the caller's point stays as it was.
  KV_RETURN_IF_FAILED(getArc(arc));
  center = arc.center();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus Mark::getExtensionEndPoints(KvGePoint3d& left, KvGePoint3d& right, KvGePoint3d& bottom,
                                               KvGePoint3d& top) const {
  return getEndPoints(*this, /*withOvershoot=*/false, {&left, &right, &bottom, &top});
}

Kvsys::ErrorStatus Mark::getExtensionEndPoints(KvGePoint3dArray& points) const {
  return appendEndPoints(*this, /*withOvershoot=*/false, points);
}

// The overshoots are added as they are stored, without the viewport scale that the evaluation of a
// center line applies.
Kvsys::ErrorStatus Mark::getOvershootEndPoints(KvGePoint3d& left, KvGePoint3d& right, KvGePoint3d& bottom,
                                               KvGePoint3d& top) const {
  return getEndPoints(*this, /*withOvershoot=*/true, {&left, &right, &bottom, &top});
}

// An array that already holds two points has six after a success, with the new ones last, so
// callers that reuse an array must clear it first.
Kvsys::ErrorStatus Mark::getOvershootEndPoints(KvGePoint3dArray& points) const {
  return appendEndPoints(*this, /*withOvershoot=*/true, points);
}
