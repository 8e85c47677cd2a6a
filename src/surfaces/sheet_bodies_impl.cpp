/*
 * Rebuilds the output surface of an offset, extend or fillet action from the surfaces that the
 * action depends on, and files each kind's own fields. An evaluation opens the action and its
 * output, picks the inputs among the dependencies, reads the distance or radius from the action,
 * and passes the new surface to replaceSurface. When the modeler gives an error, the old surface
 * stays in place. Filing runs the base part first, then the marker and the kind's fields in record
 * order.
 */
#include "surfaces/sheet_bodies_impl.h"

#include "assoc/record_filing.h"
#include "dependencies/dependency.h"

namespace {

// The last object that is not the output; null when that is no surface.
const KvDbSurface* inputAmong(const std::vector<KvDbObjectPtr<KvDbObject>>& objects, const KvDbSurface& output) {
  const KvDbSurface* input = nullptr;
  for (const auto& object : objects) {
    // The output is in the list too, as write dependencies are included, and is told apart by
    // address. With a surface A, the output and then a curve, the curve takes the place of A and
    // the result is null.
    if (object.get() != &output) input = KvDbSurface::cast(object.get());
  }
  return input;
}

KvGePoint3d inXYPlane(const KvGePoint2d& point) { return {point.x, point.y, 0}; }

// A point in the plane: x in group 10 and y in group 20. A z that earlier files hold after them is read and left out.
template <class Io, class Point>
void fileHintPoint(Io& io, Point& point) {
  if constexpr (Io::kIsDxf) {
    // Both hint points use these groups, so only the order of the calls in fileFields tells them
    // apart.
    filePoint2d(io, 10, point);
  } else {
    io.real(point.x);
    io.real(point.y);
    requireValid(io, std::isfinite(point.x) && std::isfinite(point.y));
  }
}

}  // namespace

void KvDbImpAssocOffsetSurfaceActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto output = openNamedOutput<KvDbSurface>(actionId);
  if (!output) return;
  // The list keeps the objects open; input points at one of them, so the list must outlive it.
  const auto objects = dependentOnObjectsOf(*output.action);
  const KvDbSurface* const input = inputAmong(objects, *output.surface);
  KvDbObjectPtr<KvDbSurface> rebuilt;
  if (input && KvDbSurface::createOffsetSurface(input, distance(*output.action), rebuilt) == Kvsys::eOk) {
    replaceSurface(*output.surface, *rebuilt);
  }
}

template <class Self, class Io>
void KvDbImpAssocOffsetSurfaceActionBody::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocSurfaceActionBody>(self, io);
  io.marker(L"ZeRiAssocOffsetSurfaceActionBody");
  io.int32(90, self.m_offsetInt);
  io.boolean(290, self.m_offsetFlag);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocOffsetSurfaceActionBody);

void KvDbImpAssocExtendSurfaceActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto output = openNamedOutput<KvDbSurface>(actionId);
  if (!output) return;
  const auto objects = dependentOnObjectsOf(*output.action);
  const KvDbSurface* const input = inputAmong(objects, *output.surface);
  KvDbObjectId extendedId;
  if (!input ||
      KvDbSurface::createExtendSurface(input->objectId(), {}, distance(*output.action), KvDbSurface::kExtendEdge,
                                       /*isAssociativityEnabled=*/true, extendedId) != Kvsys::eOk) {
    return;
  }

  // The host has put the extension into the drawing, but it is the output that must hold it.
  const auto extended = openOrThrow<KvDbSurface>(extendedId, kForWrite);
  // The copy must be taken while the extension still exists. The erase then leaves the output as
  // the one surface to hold the result.
  const auto rebuilt = cloneOf(*extended);
  extended->erase();
  replaceSurface(*output.surface, *rebuilt);
}

template <class Self, class Io>
void KvDbImpAssocExtendSurfaceActionBody::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocPathBasedSurfaceActionBody>(self, io);
  io.marker(L"ZeRiAssocExtendSurfaceActionBody");
  io.int32(90, self.m_extendInt);
  io.uint8(280, self.m_extendOption);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocExtendSurfaceActionBody);

void KvDbImpAssocFilletSurfaceActionBody::evaluateOverride(KvDbObjectId actionId) {
  // Unlike the other two kinds, a fillet does not need surfaceObjectDepId.
  const auto output = openOutput<KvDbSurface>(actionId);
  if (!output) return;
  KvDbObjectIdArray dependencyIds, inputIds;
  output.action->getDependencies(/*readWanted=*/true, /*writeWanted=*/false, dependencyIds);
  for (const KvDbObjectId id : dependencyIds) {
    const auto dependency = openTyped<KvDbAssocDependency>(id, kForWrite);
    if (!dependency) continue;
    // A dependency on something other than a surface gives no input, but is still marked up to
    // date. Dependencies on surface A, a curve and surface B give the inputs A and B, which go
    // with the first and second hint point.
    if (const auto input = open<KvDbSurface>(dependency->dependentOnObject())) inputIds.append(input.id());
    dependency->setStatus(kIsUpToDateAssocStatus);
  }
  const double filletRadius = radius(*output.action);
  if (inputIds.length() < 2) kvThrow(Kvsys::eInvalidIndex);

  KvDbObjectPtr<KvDbSurface> rebuilt;
  const Kvsys::ErrorStatus status = KvDbSurface::createFilletSurface(
      inputIds[0], inXYPlane(m_filletHintPoint1), inputIds[1], inXYPlane(m_filletHintPoint2), filletRadius,
      KvDb::kTrimNone, /*projection=*/{}, rebuilt);
  if (status == Kvsys::eOk) replaceSurface(*output.surface, *rebuilt);
}

template <class Self, class Io>
void KvDbImpAssocFilletSurfaceActionBody::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocSurfaceActionBody>(self, io);
  io.marker(L"ZeRiAssocFilletSurfaceActionBody");
  io.int32(90, self.m_filletInt);
  io.int16(70, self.m_filletTrimMode);
  fileHintPoint(io, self.m_filletHintPoint1);
  fileHintPoint(io, self.m_filletHintPoint2);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocFilletSurfaceActionBody);
