#include <algorithm>

#include "annotations/attached/dimension_bodies_impl.h"
#include "assoc/action.h"
#include "assoc/record_filing.h"
#include "dependencies/dependency.h"
#include "dependencies/params/compound_param.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/dimensions/ordinate_dimension.h"

namespace {

constexpr const wchar_t* kRotatedRecord = L"ACDBASSOCROTATEDDIMACTIONBODY";
constexpr const wchar_t* kAlignedRecord = L"ACDBASSOCALIGNEDDIMACTIONBODY";
constexpr const wchar_t* kAngularRecord = L"ACDBASSOC3POINTANGULARDIMACTIONBODY";
constexpr const wchar_t* kOrdinateRecord = L"ACDBASSOCORDINATEDIMACTIONBODY";

constexpr int kOriginCount = 2;

Kvsys::ErrorStatus moveOrigins(KvDbImpAssocAnnotationActionBody& body, const KvDbAssocAction& action,
                               KvDbLinearDimension& dimension) {
  const KvGePoint3d oldPoints[kOriginCount] = {dimension.xLine1Point(), dimension.xLine2Point()};
  KvGePoint3d newPoints[kOriginCount];
  KV_RETURN_IF_FAILED(body.updateReferencedPoints(action.objectId(), newPoints, oldPoints, kOriginCount));
  dimension.setXLine1Point(newPoints[0]);
  // With more parameters than origins, it is not known which one is the second origin's.
  if (action.paramCount() == kOriginCount) dimension.setXLine2Point(newPoints[1]);
  return Kvsys::eOk;
}

void settleDependencies(const KvDbAssocAction& action) {
  KvDbObjectIdArray dependencyIds;
  action.getDependencies(/*readWanted=*/true, /*writeWanted=*/true, dependencyIds);
  for (const KvDbObjectId id : dependencyIds) {
    const auto dependency = openTyped<KvDbAssocDependency>(id, kForWrite);
    if (dependency && dependency->status() != kIsUpToDateAssocStatus) {
      dependency->setStatus(kIsUpToDateAssocStatus, /*notifyOwningAction=*/false);
    }
  }
}

KvDbAssocStatus evaluateRotated(KvDbImpAssocAnnotationActionBody& body, KvDbAssocAction& action) {
  auto dimension = body.checkAccompanying(action.objectId(), action).as<KvDbRotatedDimension>();
  if (!dimension || hasMissingParams(action)) return kErasedAssocStatus;
  if (moveOrigins(body, action, *dimension) != Kvsys::eOk) return kFailedToEvaluateAssocStatus;
  // Closing tells the dimension's dependency of the change, so it must come before that is settled.
  dimension.close();
  settleDependencies(action);
  return kIsUpToDateAssocStatus;
}

}  // namespace

KV_DEFINE_RX_CLASS(KvDbAssocRotatedDimActionBody,
                   rx::filed(L"ZeRiAssocRotatedDimActionBody", kRotatedRecord, {.dwg = 31, .maintenance = 0}));
KV_DEFINE_RX_CLASS(KvDbAssocAlignedDimActionBody,
                   rx::filed(L"ZeRiAssocAlignedDimActionBody", kAlignedRecord, {.dwg = 31, .maintenance = 0}));
KV_DEFINE_RX_CLASS(KvDbAssoc3PointAngularDimActionBody,
                   rx::filed(L"ZeRiAssoc3PointAngularDimActionBody", kAngularRecord, {.dwg = 31, .maintenance = 0}));
KV_DEFINE_RX_CLASS(KvDbAssocOrdinateDimActionBody,
                   rx::filed(L"ZeRiAssocOrdinateDimActionBody", kOrdinateRecord, {.dwg = 31, .maintenance = 0}));

KvDbAssocRotatedDimActionBody::KvDbAssocRotatedDimActionBody() {
  setImpObject(std::make_unique<KvDbImpAssocRotatedDimActionBody>());
}

KvDbAssocAlignedDimActionBody::KvDbAssocAlignedDimActionBody() {
  setImpObject(std::make_unique<KvDbImpAssocAlignedDimActionBody>());
}

KvDbAssoc3PointAngularDimActionBody::KvDbAssoc3PointAngularDimActionBody() {
  setImpObject(std::make_unique<KvDbImpAssoc3PointAngularDimActionBody>());
}

KvDbAssocOrdinateDimActionBody::KvDbAssocOrdinateDimActionBody() {
  setImpObject(std::make_unique<KvDbImpAssocOrdinateDimActionBody>());
}

bool hasMissingParams(const KvDbAssocAction& action) {
  return action.paramCount() < kOriginCount || std::ranges::any_of(action.ownedParams(), &KvDbObjectId::isErased);
}

void KvDbImpAssocRotatedDimActionBody::evaluateOverride(KvDbObjectId actionId) {
  if (const auto action = open<KvDbAssocAction>(actionId, kForWrite))
    action->setStatus(evaluateRotated(*this, *action));
}

void KvDbImpAssocAlignedDimActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return;
  if (const auto dimension = checkAccompanying(actionId, *action).as<KvDbAlignedDimension>()) {
    failBeyondTheNumbers(*action, moveOrigins(*this, *action, *dimension));
  }
}

void KvDbImpAssocOrdinateDimActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return;
  const auto dimension = checkAccompanying(actionId, *action).as<KvDbOrdinateDimension>();
  if (!dimension) return;
  const KvGePoint3d oldPoint = dimension->definingPoint();
  KvGePoint3d newPoint;
  const Kvsys::ErrorStatus status = updateReferencedPoints(actionId, &newPoint, &oldPoint, 1);
  if (status == Kvsys::eOk) dimension->setDefiningPoint(newPoint);
  failBeyondTheNumbers(*action, status);
}

KvDifferences KvDbImpAssocRotatedDimActionBody::compareWith(const KvDbImpAssocActionBody* other,
                                                            KvDb::KvDbDwgVersion) const {
  if (!other) return {};
  const auto* const same = dynamic_cast<const KvDbImpAssocAnnotationActionBody*>(other);
  if (!same) return {difference::kObjects};

  KvDifferences differences;
  compareValues(differences, m_dimensionValue, same->dimensionValue(), L"undefinedAnnotationActionBody");
  for (const auto& [ownId, otherId] : {std::pair(m_firstPointParamId, same->firstPointParamId()),
                                       std::pair(m_secondPointParamId, same->secondPointParamId()),
                                       std::pair(m_dependencyId, same->assocDependencyId())}) {
    if (!ownId.isValid() || !otherId.isValid()) {
      differences.append(difference::kObjects);
      return differences;
    }
    compareClasses(differences, ownId, otherId);
  }
  compareValues(differences, m_annotationValue, same->annotationValue(), L"undefinedProperty");
  return differences;
}

void KvDbImpAssocRotatedDimActionBody::composeForLoad(KvDbObject&, KvDb::FileType, KvDb::KvDbDwgVersion,
                                                      KvDbAuditInfo*) {
  const auto isPointReference = [](KvDbObjectId id) { return bool(open<KvDbAssocOsnapPointRefActionParam>(id)); };
  KvDbObjectIdArray& paramIds = legacyParams().paramIds;
  if (paramIds.isEmpty() && isPointReference(m_firstPointParamId)) paramIds.append(m_firstPointParamId);
  if (paramIds.length() < kOriginCount && isPointReference(m_secondPointParamId)) paramIds.append(m_secondPointParamId);
}

template <class Self, class Io>
void KvDbImpAssocAnnotationActionBody::fileDimensionFields(Self& self, Io& io, const wchar_t* marker) {
  filePartOf<KvDbImpAssocAnnotationActionBody>(self, io);
  io.marker(marker);
  fileShort(io, self.m_dimensionValue);
  io.softPointer(330, self.m_firstPointParamId);
  io.softPointer(330, self.m_secondPointParamId);
}

template <class Self, class Io>
void KvDbImpAssocRotatedDimActionBody::fileFields(Self& self, Io& io) {
  fileDimensionFields(self, io, kRotatedRecord);
}
KV_DEFINE_RECORD_PART(KvDbImpAssocRotatedDimActionBody);

template <class Self, class Io>
void KvDbImpAssocAlignedDimActionBody::fileFields(Self& self, Io& io) {
  fileDimensionFields(self, io, kAlignedRecord);
}
KV_DEFINE_RECORD_PART(KvDbImpAssocAlignedDimActionBody);

template <class Self, class Io>
void KvDbImpAssoc3PointAngularDimActionBody::fileFields(Self& self, Io& io) {
  fileDimensionFields(self, io, kAngularRecord);
  io.softPointer(330, self.m_thirdPointParamId);
}
KV_DEFINE_RECORD_PART(KvDbImpAssoc3PointAngularDimActionBody);

template <class Self, class Io>
void KvDbImpAssocOrdinateDimActionBody::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocAnnotationActionBody>(self, io);
  // Stored drawings have the angular body's name here.
  io.marker(kAngularRecord);
  io.int32(90, self.m_ordinateValue);
  io.softPointer(330, self.m_firstOrdinateId);
  io.softPointer(330, self.m_secondOrdinateId);
}
KV_DEFINE_RECORD_PART(KvDbImpAssocOrdinateDimActionBody);
