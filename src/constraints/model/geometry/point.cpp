/*
 * Gives the public point classes their constructors and hands their questions to the
 * implementation. As with the lines, the implicit point stops its base from making an
 * implementation and makes its own, which knows the curve.
 */
#include "constraints/model/geometry/point.h"

#include "constraints/model/geometry/point_impl.h"

KV_DEFINE_RX_CLASS(KvConstrainedPoint, rx::creatable(L"AcConstrainedPoint"));
KV_DEFINE_RX_CLASS(KvConstrainedImplicitPoint, rx::creatable(L"AcConstrainedImplicitPoint"));

KvConstrainedPoint::KvConstrainedPoint(bool createImp) {
  if (createImp) makeImp<Imp>();
}

// The id is dropped; the default constructor supplies an unattached implementation.
KvConstrainedPoint::KvConstrainedPoint(KvDbObjectId) : KvConstrainedPoint() {}

KvGePoint3d KvConstrainedPoint::point() const { return callImp(*this, &Imp::point); }

KvConstrainedImplicitPoint::KvConstrainedImplicitPoint(bool createImp) : KvConstrainedPoint(/*createImp=*/false) {
  if (createImp) makeImp<Imp>();
}

KvConstrainedImplicitPoint::KvConstrainedImplicitPoint(KvNodeId curveId, KvDb::ImplicitPointType type, int index)
    : KvConstrainedPoint(/*createImp=*/false) {
  // The curve id is only stored, so the curve need not be in the group yet. The dropped status is
  // always eOk.
  makeImp<Imp>().setImplicitPointData(curveId, type, index);
}

KvDb::ImplicitPointType KvConstrainedImplicitPoint::pointType() const { return callImp(*this, &Imp::pointType); }

int KvConstrainedImplicitPoint::pointIndex() const { return callImp(*this, &Imp::pointIndex); }

KvNodeId KvConstrainedImplicitPoint::constrainedCurveId() const { return callImp(*this, &Imp::constrainedCurveId); }
