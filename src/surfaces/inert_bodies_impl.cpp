/*
 * Covers the trim, patch and blend bodies, whose evaluation opens the output and drops the result,
 * so no surface is rebuilt. What remains is record keeping: each kind files its own fields behind
 * a marker, and the blend also gives access to its continuity and bulge arrays, which live in the
 * action, and to its options, which live in the body. A blend starts in createInstance, which
 * takes only the space from its first edge.
 */
#include "surfaces/inert_bodies_impl.h"

#include "surfaces/surface_kinds.h"

using BlendImp = KvDbImpAssocBlendSurfaceActionBody;

namespace {

// Whole-array access to the parameters that the header's start and end accessors reach by element:
// 0 is the start edge, 1 the end edge.
constexpr SurfaceValue<std::int16_t> kContinuities(SurfaceParamNames::kContinuity);
constexpr SurfaceValue<double> kBulges(SurfaceParamNames::kBulge);

}  // namespace

void KvDbImpAssocTrimSurfaceActionBody::evaluateOverride(KvDbObjectId actionId) { openOutput<KvDbEntity>(actionId); }

template <class Self, class Io>
void KvDbImpAssocTrimSurfaceActionBody::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocPathBasedSurfaceActionBody>(self, io);
  // The marker separates the base's fields from these. Both flags share code 290, so only their
  // order tells them apart; swapping the two lines would swap their values in stored drawings.
  io.marker(L"ZeRiAssocTrimSurfaceActionBody");
  io.int32(90, self.m_trimInt);
  io.boolean(290, self.m_trimFlag1);
  io.boolean(290, self.m_trimFlag2);
  fileReal(io, 40, self.m_trimReal);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocTrimSurfaceActionBody);

void KvDbImpAssocPatchSurfaceActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId);
  if (!action) return;
  openNamedOutput<KvDbEntity>(actionId);
  // The entities are opened only for the checks made on the way, so each is closed at once, before
  // the next parameter is tried.
  for (const KvDbObjectId id : action->ownedParams()) entityOfPath(id, /*alsoThroughWriteDependency=*/true).close();
}

template <class Self, class Io>
void KvDbImpAssocPatchSurfaceActionBody::fileFields(Self& self, Io& io) {
  fileDerivedKind(self, io, L"ZeRiAssocPatchSurfaceActionBody", self.m_patchInt);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocPatchSurfaceActionBody);

Kvsys::ErrorStatus BlendImp::createInstance(const KvArray<KvDbFullSubentPath>& edges,
                                            const KvArray<KvDbFullSubentPath>&, const KvDbBlendOptions&,
                                            KvDbObjectId& createdActionBodyId) {
  // Only the first edge is examined; an empty path further on in the array passes.
  if (edges.isEmpty() || edges.first().objectIds().isEmpty()) return Kvsys::eInvalidInput;
  const KvDbObjectId entityId = edges.first().objectIds().first();
  if (!entityId.database()) return Kvsys::eNoDatabase;
  // Filled by the call but not used here; the caller gets the body's id alone.
  NewSurfaceAction made;
  return createSurfaceAndAction(entityId, KvDbAssocBlendSurfaceActionBody::desc(), made, createdActionBodyId);
}

KvArray<std::int16_t> BlendImp::continuityValues(const KvDbAssocAction& action) { return kContinuities.getAll(action); }
KvArray<double> BlendImp::bulgeValues(const KvDbAssocAction& action) { return kBulges.getAll(action); }

Kvsys::ErrorStatus BlendImp::setContinuityValues(KvDbAssocAction& action, const KvArray<std::int16_t>& values) {
  return kContinuities.setAll(action, values);
}

Kvsys::ErrorStatus BlendImp::setBulgeValues(KvDbAssocAction& action, const KvArray<double>& values) {
  return kBulges.setAll(action, values);
}

Kvsys::ErrorStatus BlendImp::getBlendOptions(KvDbBlendOptions& options) const {
  options = m_blendOptions;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus BlendImp::setBlendOptions(const KvDbBlendOptions& options) {
  m_blendOptions = options;
  return Kvsys::eOk;
}

void BlendImp::evaluateOverride(KvDbObjectId actionId) { openNamedOutput<KvDbEntity>(actionId); }

template <class Self, class Io>
void BlendImp::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocPathBasedSurfaceActionBody>(self, io);
  io.marker(L"ZeRiAssocBlendSurfaceActionBody");
  io.int32(90, self.m_blendInt);
  io.boolean(290, self.m_blendFlag1);
  io.boolean(291, self.m_blendFlag2);
  io.boolean(292, self.m_blendFlag3);
  io.int16(72, self.m_blendShort1);
  io.boolean(293, self.m_blendFlag4);
  io.boolean(294, self.m_blendFlag5);
  io.int16(73, self.m_blendShort2);
}

KV_DEFINE_RECORD_PART(BlendImp);
