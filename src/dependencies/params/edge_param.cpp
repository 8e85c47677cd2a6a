#include "assoc/action.h"
#include "assoc/record_filing.h"
#include "database/object_ptr.h"
#include "dependencies/dependency.h"
#include "dependencies/own_fields.h"
#include "dependencies/params/edge_curve.h"
#include "dependencies/params/edge_param_impl.h"
#include "entities/curve.h"
#include "filing/curve_io.h"

namespace {

// The record's writer refuses a curve that no file may hold.
bool mayBeKept(const KvGeCurve3d* curve) { return !curve || kvgeMayBeFiled(*curve); }

}  // namespace

KV_DEFINE_RX_CLASS(KvDbAssocEdgeActionParam,
                   rx::filed(L"ZeRiAssocEdgeActionParam", L"ACDBASSOCEDGEACTIONPARAM", {.dwg = 27, .maintenance = 8}));

KvDbAssocEdgeActionParam::KvDbAssocEdgeActionParam(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocActionParam(kAssocDoNotCreateImpObject) {
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocEdgeActionParam>());
}

KvDbImpAssocEdgeActionParam& KvDbAssocEdgeActionParam::imp() const {
  return static_cast<KvDbImpAssocEdgeActionParam&>(*impObject());
}

Kvsys::ErrorStatus KvDbAssocEdgeActionParam::getDependencies(bool readDependencies, bool writeDependencies,
                                                             KvDbObjectIdArray& ids) const {
  assertReadEnabled();
  return imp().getDependencies(readDependencies, writeDependencies, ids);
}

Kvsys::ErrorStatus KvDbAssocEdgeActionParam::setEdgeRef(const KvDbEdgeRef& ref, bool isReadDependency,
                                                        bool isWriteDependency, int order) {
  return imp().setEdgeRef(ref, isReadDependency, isWriteDependency, order, parentAction());
}

Kvsys::ErrorStatus KvDbAssocEdgeActionParam::getEdgeRef(KvArray<KvDbEdgeRef>& refs) const {
  return imp().getEdgeRef(refs);
}

Kvsys::ErrorStatus KvDbAssocEdgeActionParam::setEdgeSubentityGeometry(const KvGeCurve3d* curve) {
  assertWriteEnabled();
  return imp().setEdgeSubentityGeometry(curve);
}

Kvsys::ErrorStatus KvDbAssocEdgeActionParam::getDependentOnCompoundObject(KvDbCompoundObjectId& object) const {
  return imp().getDependentOnCompoundObject(object);
}

Kvsys::ErrorStatus KvDbAssocEdgeActionParam::detachDependencies() {
  assertWriteEnabled();
  return imp().detachDependencies(parentAction());
}

Kvsys::ErrorStatus KvDbImpAssocEdgeActionParam::getEdgeRef(KvArray<KvDbEdgeRef>& refs) const {
  refs.append(m_edgeRef);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocEdgeActionParam::setEdgeRef(const KvDbEdgeRef& ref, bool isRead, bool isWrite,
                                                           int /*order*/, KvDbObjectId actionId) {
  if (!mayBeKept(ref.curve())) return Kvsys::eInvalidInput;
  m_edgeRef = ref;
  return KvDbImpAssocSingleDependencyActionParam::setObject(actionId, ref.entity(), isRead, isWrite);
}

Kvsys::ErrorStatus KvDbImpAssocEdgeActionParam::setEdgeSubentityGeometry(const KvGeCurve3d* curve) {
  if (!mayBeKept(curve)) return Kvsys::eInvalidInput;
  m_edgeRef = KvDbEdgeRef(curve);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocEdgeActionParam::setObject(KvDbObjectId actionId, const KvDbCompoundObjectId& object,
                                                          bool isRead, bool isWrite) {
  return setObjectOnly(actionId, object, isRead, isWrite);
}

void KvDbImpAssocEdgeActionParam::composeForLoad(KvDbObject& param, KvDb::FileType, KvDb::KvDbDwgVersion,
                                                 KvDbAuditInfo*) {
  const auto dependency = open<KvDbAssocDependency>(dependencyId(), kForWrite);
  if (!dependency || !dependency->dependentOnObject().isKindOf(KvDbCurve::desc())) return;
  const auto action = open<KvDbAssocAction>(param.ownerId());
  const auto body = open(action ? action->actionBody() : kNullId);
  // Arrays are built on parameters, so their class is known here by its name only.
  if (body && body->isKindOf(kvrxFindKvRxClass(L"KvDbAssocArrayActionBody"))) {
    dependency->setStatus(kChangedDirectlyAssocStatus, /*notifyOwningAction=*/true);
  }
}

template <class Self, class Io>
void KvDbImpAssocEdgeActionParam::fileFields(Self& self, Io& io) {
  bool hasCurve = self.m_edgeRef.curve() != nullptr;
  io.marker(L"ZeRiAssocEdgeActionParam");
  fileFixedInt32(io, 0);
  io.softPointer(330, self.m_secondaryObjectId);
  io.boolean(290, hasCurve);
  if constexpr (Io::kIsReading) {
    const std::unique_ptr<KvGeCurve3d> curve = hasCurve ? readEdgeCurve(io) : nullptr;
    if (io.ok()) self.setEdgeSubentityGeometry(curve.get());
  } else if (hasCurve) {
    writeEdgeCurve(io, *self.m_edgeRef.curve());
  }
}
KV_DEFINE_PARAM_RECORD(KvDbImpAssocEdgeActionParam, KvDbImpAssocSingleDependencyActionParam);

KvDifferences KvDbImpAssocEdgeActionParam::compareWith(const KvDbImpAssocActionParam* other,
                                                       KvDb::KvDbDwgVersion version) const {
  return compareAs<KvDbImpAssocEdgeActionParam>(other, [&](const auto& same) {
    KvDifferences differences = KvDbImpAssocSingleDependencyActionParam::compareWith(other, version);
    compareValues(differences, m_secondaryObjectId.isNull(), same.m_secondaryObjectId.isNull());
    compareClasses(differences, m_secondaryObjectId, same.m_secondaryObjectId);
    compareEdgeCurves(differences, m_edgeRef.curve(), same.m_edgeRef.curve());
    return differences;
  });
}
