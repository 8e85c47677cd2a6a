/*
 * Holds the implementation side of the center parameters: typed getters and setters over a store
 * of named values inherited from the array parameters. Macros generate most pairs from a value's
 * type, its storage code and its name in CenterValues, so the names used here and those read from
 * the action come from one list. The common class adds the one-time handover to the action, and
 * the mark and line classes add their own values. The macros are undefined at the end, so they do
 * not reach files that include this one.
 */
#pragma once

#include "annotations/center/center_parameters.h"
#include "annotations/center/center_values.h"
#include "arrays/parameters/parameters_impl.h"
#include "geometry/matrix3d.h"

// The getter and the setter of one value. A missing one reads as 0, or as the empty text.
#define KV_CENTER_VALUE_(Type, read, code, getter, setter, name)                                                  \
  Type getter(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const {                \
    return read({CenterValues::name}, expression, evaluatorId);                                                   \
  }                                                                                                               \
  Kvsys::ErrorStatus setter(const Type& value, const KvString& expression = {}, const KvString& evaluatorId = {}, \
                            KvString& errorMessage = dummyString()) {                                             \
    return setValue({CenterValues::name}, {value, KvDbEvalVariant::code}, expression, evaluatorId, errorMessage); \
  }                                                                                                               \
  static_assert(true)
// The static_assert that ends the macro above takes the semicolon written after each use. The last
// argument is pasted behind CenterValues::, so it may also be a member such as kLeft.extension.
#define KV_CENTER_REAL(getter, setter, name) KV_CENTER_VALUE_(double, real, kRealCode, getter, setter, name)
// Unlike a real, a text names its storage code at each use, because not all texts here are stored
// under kStringCode.
#define KV_CENTER_TEXT(getter, setter, name, code) KV_CENTER_VALUE_(KvString, text, code, getter, setter, name)

// The constructors store nothing: those of the public classes do, in the order in which the action is to get the
// values.
class KvDbImpSmartCenterCommonParameters : public KvDbImpAssocArrayParameters {
 public:
  // Succeeds at most once per object. The public setOwner forwards to this.
  Kvsys::ErrorStatus setOwner(const KvDbObject* body);

  // Written out by hand because the macros cover reals and texts, while this value is an object
  // id.
  KvDbObjectId centerDepId(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  Kvsys::ErrorStatus setCenterDepId(KvDbObjectId id, const KvString& expression = {}, const KvString& evaluatorId = {},
                                    KvString& errorMessage = dummyString());
  KV_CENTER_TEXT(subentLineType, setSubentLineType, kSubentLineType, kStringCode);
  KV_CENTER_REAL(subentLineWeight, setSubentLineWeight, kSubentLineWeight);
  KV_CENTER_REAL(subentLinetypeScale, setSubentLinetypeScale, kSubentLinetypeScale);
  KV_CENTER_REAL(cachedAssociateStatus, setCachedAssociateStatus, kCachedAssociateStatus);
  // Neither public constructor stores this one, so it reads as 0 until someone sets it.
  KV_CENTER_REAL(associationToBeBroken, setAssociationToBeBroken, kAssociationToBeBroken);

  // With no items to offer, the overrides answer eOk and leave the caller's arguments as they
  // came.
  Kvsys::ErrorStatus getItems(KvArray<KvDbAssocArrayItem*>&) override { return Kvsys::eOk; }
  Kvsys::ErrorStatus getItemAt(const KvDbItemLocator&, KvSmartPtr<KvDbAssocArrayItem>&) const override {
    return Kvsys::eOk;
  }
  // The same identity for each locator, since no item is ever moved.
  KvGeMatrix3d getItemTransform(const KvDbItemLocator&) const override { return KvGeMatrix3d::kIdentity; }
  // Any locator already counts as canonical and comes back unchanged.
  virtual KvDbItemLocator getCanonicalForm(const KvDbItemLocator& locator) const { return locator; }

 protected:
  // Protected, so that an object of this kind exists only as the base of a mark or a line.
  KvDbImpSmartCenterCommonParameters() = default;

  // Protected and not private because the getters that the macros generate in the mark class call
  // it too.
  KvString text(const KvDbNamedValue& which, KvString& expression, KvString& evaluatorId) const;

 private:
  KvDbEvalVariant valueOrEmpty(const KvString& name, KvString& expression, KvString& evaluatorId) const;

  // Turns true in setOwner after a successful move and is not reset, which is what makes a second
  // call answer eAlreadyOwned.
  bool m_hasOwner = false;
};

// The values of a center mark: an extension, an overshoot and a visibility for each of its four
// sides, plus the cross hair texts and the cached circle radius and rotation.
class KvDbImpSmartCenterMarkParameters : public KvDbImpSmartCenterCommonParameters {
 public:
  // Filing is not supported.
  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler&) override { return Kvsys::eUnsupportedVersion; }
  // Writes nothing and still answers eOk, so this object does not make a save fail. Reading, by
  // contrast, is refused.
  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler&) const override { return Kvsys::eOk; }
  Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler&) override { return Kvsys::eUnsupportedVersion; }
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler&) const override { return Kvsys::eOk; }

  // Start and end follow the sign of the axis: horizontal start is the left side at negative x and
  // horizontal end the right, vertical start is the bottom at negative y and vertical end the top.
  // Keep this pairing in the overshoots below.
  KV_CENTER_REAL(horizontalStartExtension, setHorizontalStartExtension, kLeft.extension);
  KV_CENTER_REAL(horizontalEndExtension, setHorizontalEndExtension, kRight.extension);
  KV_CENTER_REAL(verticalStartExtension, setVerticalStartExtension, kBottom.extension);
  KV_CENTER_REAL(verticalEndExtension, setVerticalEndExtension, kTop.extension);
  KV_CENTER_REAL(horizontalStartOvershoot, setHorizontalStartOvershoot, kLeft.overshoot);
  KV_CENTER_REAL(horizontalEndOvershoot, setHorizontalEndOvershoot, kRight.overshoot);
  KV_CENTER_REAL(verticalStartOvershoot, setVerticalStartOvershoot, kBottom.overshoot);
  KV_CENTER_REAL(verticalEndOvershoot, setVerticalEndOvershoot, kTop.overshoot);
  KV_CENTER_REAL(cachedCircleRadius, setCachedCircleRadius, kCachedCircleRadius);
  // Not stored by the constructor, so it reads as 0 until it is set.
  KV_CENTER_REAL(cachedRotation, setCachedRotation, kCachedRotation);
  // Stored drawings have these two texts under the code of a real.
  KV_CENTER_TEXT(crossHairLengthExpression, setCrossHairLengthExpression, kCrossHairLength, kRealCode);
  KV_CENTER_TEXT(crossHairGapExpression, setCrossHairGapExpression, kCrossHairGap, kRealCode);

  // True when all four are.
  bool extensionLinesHidden(KvString& expression = dummyString(), KvString& evaluatorId = dummyString()) const;
  // Writes one flag to all four sides. Sides that differ can be stored only through their separate
  // visibility values.
  Kvsys::ErrorStatus setExtensionLinesHidden(bool hidden, const KvString& expression = {},
                                             const KvString& evaluatorId = {}, KvString& errorMessage = dummyString());
};

// The values of a center line, which has a start and an end where a mark has four sides.
class KvDbImpSmartCenterLineParameters : public KvDbImpSmartCenterCommonParameters {
 public:
  // A line built with default lengths returns 1e60 here, not 0. It reads as 0 once setOwner has
  // moved the value away.
  KV_CENTER_REAL(startExtLength, setStartExtLength, kStartExtLength);
  KV_CENTER_REAL(endExtLength, setEndExtLength, kEndExtLength);
  KV_CENTER_REAL(startOvershoot, setStartOvershoot, kStartOvershoot);
  KV_CENTER_REAL(endOvershoot, setEndOvershoot, kEndOvershoot);
  KV_CENTER_REAL(cachedCenterLineLength, setCachedCenterLineLength, kCachedCenterLineLength);

  // Held as three reals, one per axis, because a stored value is a single number. Getter and
  // setter both go through the names in kCachedCenterLineDirection.
  KvGeVector3d cachedCenterLineDirection(KvString& expression = dummyString(),
                                         KvString& evaluatorId = dummyString()) const;
  Kvsys::ErrorStatus setCachedCenterLineDirection(const KvGeVector3d& direction, const KvString& expression = {},
                                                  const KvString& evaluatorId = {},
                                                  KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus getEdgeRefDirectionEnding(KvArray<int>& ends) const;
  Kvsys::ErrorStatus setEdgeRefDirectionEnding(const KvArray<int>& ends);
  // Does the storing for the overload above, which checks the length first. The line's constructor
  // calls it directly.
  Kvsys::ErrorStatus setEdgeRefDirectionEnding(int first, int second);
};

#undef KV_CENTER_TEXT
#undef KV_CENTER_REAL
#undef KV_CENTER_VALUE_
