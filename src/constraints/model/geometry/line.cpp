/*
 * Gives the public line classes their constructors and passes their questions on to an
 * implementation object. Each constructor chooses the implementation: a derived class keeps its
 * base from making one, then makes its own kind. Apart from that choice, no geometry is held or
 * computed here.
 */
#include "constraints/model/geometry/line.h"

#include "constraints/model/geometry/bounded_line_impl.h"

KV_DEFINE_RX_CLASS(KvConstrainedLine, rx::creatable(L"AcConstrainedLine"));
KV_DEFINE_RX_CLASS(KvConstrainedBoundedLine, rx::creatable(L"AcConstrainedBoundedLine"));
KV_DEFINE_RX_CLASS(KvConstrainedConstructionLine, rx::creatable(L"AcConstrainedConstructionLine"));
KV_DEFINE_RX_CLASS(KvConstrained2PointsConstructionLine, rx::creatable(L"AcConstrained2PointsConstructionLine"));
KV_DEFINE_RX_CLASS(KvConstrainedDatumLine, rx::creatable(L"AcConstrainedDatumLine"));

KvConstrainedLine::KvConstrainedLine(bool createImp) {
  if (createImp) makeImp<Imp>();
}

KvConstrainedLine::KvConstrainedLine(KvDbObjectId) : KvConstrainedLine() {}

// Imp::pointOnLine is virtual, so a derived implementation, such as that of a bounded line, gives
// its own answer through this same call.
KvGePoint3d KvConstrainedLine::pointOnLine() const { return callImp(*this, &Imp::pointOnLine); }

KvGeVector3d KvConstrainedLine::direction() const { return callImp(*this, &Imp::direction); }

// The argument is ignored. The base gets false because it would otherwise make a
// KvConstrainedLineImpl, which lacks what isRay and startPoint call.
KvConstrainedBoundedLine::KvConstrainedBoundedLine(bool) : KvConstrainedLine(/*createImp=*/false) { makeImp<Imp>(); }

KvConstrainedBoundedLine::KvConstrainedBoundedLine(KvDbObjectId dependencyId, bool isRay)
    : KvConstrainedLine(/*createImp=*/false) {
  makeImp<Imp>().attachAndRead(dependencyId, isRay);
}

bool KvConstrainedBoundedLine::isRay() const { return callImp(*this, &Imp::isRay); }

KvGePoint3d KvConstrainedBoundedLine::startPoint() const { return callImp(*this, &Imp::startPoint); }

KvGePoint3d KvConstrainedBoundedLine::endPoint() const { return callImp(*this, &Imp::endPoint); }

KvGePoint3d KvConstrainedBoundedLine::midPoint() const { return callImp(*this, &Imp::midPoint); }

// The construction line base makes no implementation, so this is the only one.
KvConstrained2PointsConstructionLine::KvConstrained2PointsConstructionLine(bool) { makeImp<Imp>(); }

KvConstrained2PointsConstructionLine::KvConstrained2PointsConstructionLine(const KvGePoint3d& first,
                                                                           const KvGePoint3d& second) {
  makeImp<Imp>(first, second);
}

// The implementation's default places the line at the origin, along the X axis.
KvConstrainedDatumLine::KvConstrainedDatumLine(bool) { makeImp<Imp>(); }

KvConstrainedDatumLine::KvConstrainedDatumLine(const KvGePoint3d& point, const KvGeVector3d& direction) {
  makeImp<Imp>(point, direction);
}
