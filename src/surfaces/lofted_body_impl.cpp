/*
 * Builds a loft's surface, action, dependencies and parameters, and later recomputes the surface
 * from them. createInstance ties each input entity to the action by a read dependency and a named
 * path parameter, then runs the first evaluation. evaluateOverride walks those parameters, sorts
 * the entities by name into sections, guides and path, and lofts them into a new surface that
 * replaces the old one on success. The names are therefore the link between creation and
 * evaluation. The network kind inherits all this and adds one filed integer.
 */
#include "surfaces/lofted_body_impl.h"

#include <algorithm>
#include <limits>

#include "base/scope_guard.h"
#include "database/database.h"
#include "database/geometry_service.h"
#include "dependencies/dependency.h"
#include "dependencies/params/action_param.h"

using LoftedImp = KvDbImpAssocLoftedSurfaceActionBody;

namespace {

constexpr SurfaceValue<std::int32_t> kContinuity(SurfaceParamNames::kContinuity);
constexpr SurfaceValue<double> kBulge(SurfaceParamNames::kBulge);
// The smallest int, so no dependency can have a lower order than the output.
constexpr int kOutputOrder = std::numeric_limits<int>::min();

enum Role { kInput, kOutput };

KvDbObjectId addDependency(KvDbAssocAction& action, KvDbObjectId objectId, Role role) {
  const auto dependency = makeObject<KvDbAssocDependency>();
  // The dependency joins the database first, because the action refers to it by the id it gets
  // there.
  action.database()->addKvDbObject(*dependency);
  dependency->setIsReadDependency(role == kInput);
  dependency->setIsWriteDependency(role == kOutput);
  if (role == kOutput) dependency->setOrder(kOutputOrder);
  dependency->attachToObject(objectId);
  action.addDependency(dependency.id());
  return dependency.id();
}

// False when the entity does not open.
bool addInput(KvDbAssocAction& action, KvDbObjectId entityId, const wchar_t* name, int index) {
  // Tested before anything is made, so an entity that does not open leaves neither a dependency
  // nor a parameter behind.
  if (!open<KvDbEntity>(entityId)) return false;
  LoftedImp::createKvDdAssocPathActionParam(action.objectId(), entityId, addDependency(action, entityId, kInput), name,
                                            index);
  return true;
}

void addInputs(KvDbAssocAction& action, const KvArray<KvDbFullSubentPath>& crossSections,
               const KvArray<KvDbFullSubentPath>& guideCurves, const KvDbFullSubentPath& pathCurve) {
  // Sections and guides share one running index: three sections and two guides get 0 to 2 and 3 to
  // 4. The index also advances past an entity that does not open, which leaves a gap.
  int index = 0;
  for (const auto& section : crossSections)
    addInput(action, section.leafId(), SurfaceParamNames::kCrossSection, index++);
  for (const auto& guide : guideCurves) addInput(action, guide.leafId(), SurfaceParamNames::kGuideCurve, index++);
  // Without a path entity the parameter is still made, with null ids, so a new action has a path
  // parameter either way. Evaluation then finds no entity behind it and lofts without a path.
  if (!addInput(action, pathCurve.leafId(), SurfaceParamNames::kPathCurve, 0)) {
    LoftedImp::createKvDdAssocPathActionParam(action.objectId(), kNullId, kNullId, SurfaceParamNames::kPathCurve, 0);
  }
}

template <class T>
Kvsys::ErrorStatus getIfPresent(const SurfaceValue<T>& parameter, const KvDbAssocAction& action, T& value) {
  // The value is left untouched in this case, so the caller's own default survives.
  if (!parameter.isIn(action)) return Kvsys::eInvalidIndex;
  value = parameter.get(action);
  return Kvsys::eOk;
}

}  // namespace

Kvsys::ErrorStatus LoftedImp::createInstance(const KvArray<KvDbFullSubentPath>& crossSections,
                                             const KvArray<KvDbFullSubentPath>& guideCurves,
                                             const KvDbFullSubentPath& pathCurve, const KvDbLoftOptions&,
                                             KvDbObjectId& createdActionBodyId) {
  const auto isEmpty = [](const KvDbFullSubentPath& path) { return path.objectIds().isEmpty(); };
  // The path curve is not tested, since a loft may do without one.
  if (crossSections.length() < 2 || std::ranges::any_of(crossSections, isEmpty) ||
      std::ranges::any_of(guideCurves, isEmpty)) {
    return Kvsys::eInvalidInput;
  }
  KvDbDatabase* const database = crossSections.last().objectIds().first().database();
  if (!database) return Kvsys::eNoDatabase;

  NewSurfaceAction made;
  KV_RETURN_IF_FAILED(createSurfaceAndAction(crossSections.first().leafId(), KvDbAssocLoftedSurfaceActionBody::desc(),
                                             made, createdActionBodyId));
  const auto action = openOrThrow<KvDbAssocAction>(made.actionId, kForWrite);
  // The output gets the write dependency, which keeps it out of the search for read dependencies
  // in adoptOutputDependency.
  addDependency(*action, made.surfaceId, kOutput);
  addInputs(*action, crossSections, guideCurves, pathCurve);

  const auto body = openOrThrow<KvDbAssocLoftedSurfaceActionBody>(createdActionBodyId, kForWrite);
  const auto parameters = makeCounted<KvDbAssocLoftParameters>();
  // The order matters: the values are spread over the sections first, then attachToOwner moves
  // them into the action that owns the body.
  parameters->setProfileValues(crossSections, KvDbAssocLoftParameters::kDefaultBulge);
  static_cast<LoftedImp*>(body->impObject())->m_loftParameters = parameters;
  parameters->attachToOwner(body.get());

  // Undo recording is off for the first evaluation only, and the old setting returns when the
  // function ends.
  const KvScopedValue withoutUndo(database->state().isUndoRecording, false);
  body->evaluateOverride();
  // A loft that fails in the first evaluation still gives eOk here; the failure shows in the
  // action's status.
  return Kvsys::eOk;
}

Kvsys::ErrorStatus LoftedImp::getContinuity(ProfileType, int& continuity, const KvDbAssocAction& action) {
  return getIfPresent(kContinuity, action, continuity);
}

Kvsys::ErrorStatus LoftedImp::getBulge(ProfileType, double& bulge, const KvDbAssocAction& action) {
  return getIfPresent(kBulge, action, bulge);
}

Kvsys::ErrorStatus LoftedImp::setContinuity(ProfileType, int continuity, KvDbAssocAction& action,
                                            const KvString& expression, const KvString& evaluatorId) {
  return kContinuity.set(action, continuity, expression, evaluatorId);
}

Kvsys::ErrorStatus LoftedImp::setBulge(ProfileType, double bulge, KvDbAssocAction& action, const KvString& expression,
                                       const KvString& evaluatorId) {
  return kBulge.set(action, bulge, expression, evaluatorId);
}

// Despite the field's name, stored lofts hold their first read dependency there.
void LoftedImp::adoptOutputDependency(KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId);
  KvDbObjectIdArray ids;
  // Searches only while the field is null. With an id already there, or an action that does not
  // open, the list stays empty and the field keeps its value.
  if (action && m_surfaceObjectDepId.isNull()) action->getDependencies(/*readWanted=*/true, /*writeWanted=*/false, ids);
  if (!ids.isEmpty()) m_surfaceObjectDepId = ids.first();
}

void LoftedImp::evaluateOverride(KvDbObjectId actionId) {
  adoptOutputDependency(actionId);
  const auto output = openOutput<KvDbLoftedSurface>(actionId);
  if (!output) return;

  // Keeps every input open until the loft is done; the raw pointers in the lists below point into
  // these objects.
  std::vector<KvDbObjectPtr<KvDbEntity>> inputs;
  std::vector<const KvDbEntity*> sections, guides;
  const KvDbEntity* path = nullptr;
  for (const KvDbObjectId id : output.action->ownedParams()) {
    // Write dependencies are not followed, so the surface being rebuilt is not picked up as its
    // own input.
    const KvDbEntity* const entity = inputs.emplace_back(entityOfPath(id, /*alsoThroughWriteDependency=*/false)).get();
    if (!entity) continue;
    const KvString name = open<KvDbAssocActionParam>(id)->name();
    // Sections and guides keep the order of the action's parameters; the index given at creation
    // is not consulted. With several path parameters the last one that opens wins.
    if (name == SurfaceParamNames::kCrossSection) sections.push_back(entity);
    if (name == SurfaceParamNames::kGuideCurve) guides.push_back(entity);
    if (name == SurfaceParamNames::kPathCurve) path = entity;
  }

  const auto rebuilt = makeObject<KvDbLoftedSurface>();
  // The number of sections is not checked here, so the service decides whether they suffice. The
  // options come from the existing surface, not from the action.
  const bool isLofted =
      kvdbGeometryService().loft(*rebuilt, sections, guides, path, output.surface->getLoftOptions()) == Kvsys::eOk;
  if (isLofted) replaceSurface(*output.surface, *rebuilt);
  output.action->setStatus(isLofted ? kIsUpToDateAssocStatus : kFailedToEvaluateAssocStatus);
}

void LoftedImp::compareOwnFields(KvDifferences& differences, const KvDbImpAssocSurfaceActionBody& other) const {
  KvDbImpAssocPathBasedSurfaceActionBody::compareOwnFields(differences, other);
  // The cast requires the other body to be a loft too. A difference in this field is reported, but
  // not as an error.
  compareValues(differences, m_loftedInt, static_cast<const LoftedImp&>(other).m_loftedInt, difference::kNotError);
}

template <class Self, class Io>
void LoftedImp::fileFields(Self& self, Io& io) {
  fileDerivedKind(self, io, L"ZeRiAssocLoftedSurfaceActionBody", self.m_loftedInt);
}

KV_DEFINE_RECORD_PART(LoftedImp);

template <class Self, class Io>
void KvDbImpAssocNetworkSurfaceActionBody::fileFields(Self& self, Io& io) {
  // Only the marker and the integer differ from the loft's filing.
  fileDerivedKind(self, io, L"ZeRiAssocNetworkSurfaceActionBody", self.m_networkInt);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocNetworkSurfaceActionBody);
