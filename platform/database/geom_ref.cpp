#include "database/geom_ref.h"

#include "entities/curve.h"

KV_DEFINE_HOST_CLASS(KvDbGeomRef, rx::abstract(L"ZeRiGeomRef"));
KV_DEFINE_HOST_CLASS(KvDbSubentRef, rx::creatable(L"ZeRiSubentRef"));
KV_DEFINE_HOST_CLASS(KvDbVertexRef, rx::creatable(L"ZeRiVertexRef"));
KV_DEFINE_HOST_CLASS(KvDbEdgeRef, rx::creatable(L"ZeRiEdgeRef"));
KV_DEFINE_HOST_CLASS(KvDbFaceRef, rx::creatable(L"ZeRiFaceRef"));
KV_DEFINE_HOST_CLASS(KvDbPathRef, rx::creatable(L"ZeRiPathRef"));

namespace {

template <class Ref>
Kvsys::ErrorStatus assign(Ref& target, const KvRxObject* source) {
  if (!source || source->isA() != target.isA()) return Kvsys::eWrongObjectType;
  target = *Ref::cast(source);
  return Kvsys::eOk;
}

}  // namespace

KvSmartPtr<KvDbGeomRef> KvDbGeomRef::clone() const {
  auto copy = createCounted<KvDbGeomRef>(isA());
  if (!copy || copy->copyFrom(this) != Kvsys::eOk) kvThrow(Kvsys::eNotApplicable);
  return copy;
}

Kvsys::ErrorStatus KvDbSubentRef::copyFrom(const KvRxObject* other) { return assign(*this, other); }
Kvsys::ErrorStatus KvDbVertexRef::copyFrom(const KvRxObject* other) { return assign(*this, other); }
Kvsys::ErrorStatus KvDbEdgeRef::copyFrom(const KvRxObject* other) { return assign(*this, other); }
Kvsys::ErrorStatus KvDbFaceRef::copyFrom(const KvRxObject* other) { return assign(*this, other); }
Kvsys::ErrorStatus KvDbPathRef::copyFrom(const KvRxObject* other) { return assign(*this, other); }

KvDbVertexRef::KvDbVertexRef(const KvDbGeomRef& referenced, const KvGePoint3d& point)
    : m_point(point), m_referenced(referenced.clone()) {
  if (const KvDbSubentRef* const source = KvDbSubentRef::cast(&referenced)) KvDbSubentRef::operator=(*source);
}

KvDbEdgeRef::KvDbEdgeRef(const KvDbEntity& entity) : KvDbSubentRef(entity.objectId()) {
  if (const KvDbCurve* const curveEntity = KvDbCurve::cast(&entity)) m_curve = curveEntity->getKvGeCurve();
}

KvDbEdgeRef::KvDbEdgeRef(KvDbCompoundObjectId entity, const KvDbSubentId& edgeSubentId,
                         const KvDbSubentId& faceSubentId, const KvGeCurve3d* curve)
    : KvDbSubentRef(std::move(entity), edgeSubentId), m_faceSubentId(faceSubentId) {
  setCurve(curve);
}
