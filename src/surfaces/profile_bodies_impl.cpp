/*
 * Rebuilds extruded, planar, swept and revolved surfaces from the objects their action depends on.
 * Each evaluation opens the output, picks its profile from the dependencies, takes sizes and
 * angles from the action and the rest from the existing surface, and builds a new surface aside.
 * The old one is replaced only when that succeeds, so an early return leaves it as it was. The
 * order of the dependencies matters, because it decides which object serves as profile.
 */
#include "surfaces/profile_bodies_impl.h"

#include <cmath>

#include "dependencies/dependency.h"
#include "entities/curve.h"

namespace {

using Objects = std::vector<KvDbObjectPtr<KvDbObject>>;

// Shorter vectors are not normalised, which keeps the division away from zero.
constexpr double kShortestSweepVector = 1e-300;

// Keeps the order of the objects. The pointers are borrowed, so the objects must outlive the
// result.
std::vector<const KvDbEntity*> curvesAmong(const Objects& objects) {
  std::vector<const KvDbEntity*> curves;
  for (const auto& object : objects) {
    if (const KvDbCurve* const curve = KvDbCurve::cast(object.get())) curves.push_back(curve);
  }
  return curves;
}

const KvDbCurve* lastIfCurve(const Objects& objects) {
  // Looks at the last object only: a line followed by a region gives null, although a curve is
  // present.
  return objects.empty() ? nullptr : KvDbCurve::cast(objects.back().get());
}

}  // namespace

void KvDbImpAssocExtrudedSurfaceActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto output = openNamedOutput<KvDbExtrudedSurface>(actionId);
  if (!output) return;
  const auto named = open<KvDbEntity>(open<KvDbAssocDependency>(surfaceObjectDepId())->dependentOnObject());
  const Objects objects = dependentOnObjectsOf(*output.action);
  const KvDbEntity* profile = nullptr;
  for (const auto& object : objects) {
    // Skips the object of the named dependency, so that it cannot become the profile. Of the
    // others the last entity wins: with the named surface, a line and a circle, the circle is
    // extruded.
    if (const KvDbEntity* const entity = KvDbEntity::cast(object.get()); entity != named.get()) profile = entity;
  }
  if (!profile) return;

  // The old vector gives only the direction, the action the height. From (0, 0, 5) and a height of
  // -3 the direction is (0, 0, 1), the extrusion runs along (0, 0, -3), and (0, 0, 3) is stored,
  // so the next rebuild finds the same direction.
  KvGeVector3d direction = output.surface->getSweepVec();
  if (const double length = direction.length(); length >= kShortestSweepVector) direction /= length;
  const double height = getExtrusionHeight(*output.action);
  KvDbSweepOptions options = output.surface->getSweepOptions();
  options.draftAngle = getExtrusionTaperAngle(*output.action);

  const auto rebuilt = makeObject<KvDbExtrudedSurface>();
  if (rebuilt->createExtrudedSurface(profile, direction * height, options) != Kvsys::eOk) return;
  // The next rebuild measures the height along this vector again, so a negative height must not turn it round.
  rebuilt->setSweepVec(direction * std::abs(height));
  replaceSurface(*output.surface, *rebuilt);
}

template <class Self, class Io>
void KvDbImpAssocExtrudedSurfaceActionBody::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocPathBasedSurfaceActionBody>(self, io);
  io.marker(L"ZeRiAssocExtrudedSurfaceActionBody");
  io.int32(90, self.m_extrudedInt);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocExtrudedSurfaceActionBody);

void KvDbImpAssocPlaneSurfaceActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto output = openNamedOutput<KvDbPlaneSurface>(actionId);
  if (!output) return;
  const Objects objects = dependentOnObjectsOf(*output.action);
  std::vector<KvDbObjectPtr<KvDbRegion>> regions;
  // The last object must be a curve, yet all curves among the objects go into the regions. If they
  // form several, only the first becomes the surface.
  if (!lastIfCurve(objects) || KvDbRegion::createFromCurves(curvesAmong(objects), regions) != Kvsys::eOk ||
      regions.empty())
    return;

  const auto rebuilt = makeObject<KvDbPlaneSurface>();
  if (rebuilt->createFromRegion(*regions.front()) != Kvsys::eOk) return;
  replaceSurface(*output.surface, *rebuilt);
  // Reached only after a successful rebuild. The other evaluations here set no status themselves.
  output.action->setStatus(kIsUpToDateAssocStatus);
}

template <class Self, class Io>
void KvDbImpAssocPlaneSurfaceActionBody::fileFields(Self& self, Io& io) {
  fileDerivedKind(self, io, L"ZeRiAssocPlaneSurfaceActionBody", self.m_planeInt);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocPlaneSurfaceActionBody);

void KvDbImpAssocSweptSurfaceActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto output = openNamedOutput<KvDbSweptSurface>(actionId);
  if (!output) return;
  KvDbSweepOptions options = output.surface->getSweepOptions();
  options.alignAngle = alignAngle(*output.action);
  options.twistAngle = twistAngle(*output.action);
  options.scaleFactor = scaleFactor(*output.action);
  const Objects objects = dependentOnObjectsOf(*output.action);
  const auto curves = curvesAmong(objects);
  // The first two curves are used in dependency order, so exchanging the dependencies exchanges
  // their roles; further curves are ignored.
  if (curves.size() < 2) return;

  const auto rebuilt = makeObject<KvDbSweptSurface>();
  if (rebuilt->createSweptSurface(curves[0], curves[1], options) == Kvsys::eOk)
    replaceSurface(*output.surface, *rebuilt);
}

template <class Self, class Io>
void KvDbImpAssocSweptSurfaceActionBody::fileFields(Self& self, Io& io) {
  fileDerivedKind(self, io, L"ZeRiAssocSweptSurfaceActionBody", self.m_sweptInt);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocSweptSurfaceActionBody);

void KvDbImpAssocRevolvedSurfaceActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto output = openNamedOutput<KvDbRevolvedSurface>(actionId);
  if (!output) return;
  const double angle = revolveAngle(*output.action);
  const Objects objects = dependentOnObjectsOf(*output.action);
  const KvDbCurve* const profile = lastIfCurve(objects);
  if (!profile) return;

  KvDbRevolvedSurface& old = *output.surface;
  const auto rebuilt = makeObject<KvDbRevolvedSurface>();
  // Only the profile and the angle come from the action. Axis, start angle and options are read
  // from the old surface, so they carry over from one rebuild to the next.
  const Kvsys::ErrorStatus status = rebuilt->createRevolvedSurface(profile, old.getAxisPnt(), old.getAxisVec(), angle,
                                                                   old.getStartAngle(), old.getRevolveOptions());
  if (status == Kvsys::eOk) replaceSurface(old, *rebuilt);
}

template <class Self, class Io>
void KvDbImpAssocRevolvedSurfaceActionBody::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocPathBasedSurfaceActionBody>(self, io);
  io.marker(L"ZeRiAssocRevolvedSurfaceActionBody");
  // Codes, order and marker form the stored layout, so a change to one of them would misread
  // existing drawings.
  io.int32(90, self.m_revolvedInt);
  io.boolean(290, self.m_revolvedFlag);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocRevolvedSurfaceActionBody);
