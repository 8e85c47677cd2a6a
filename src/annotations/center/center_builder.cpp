/*
 * Builds the objects behind a center mark or center line: an anonymous block, the reference that
 * shows it, an action and its body. start has to succeed before anything else is called, because
 * the other steps and the accessors use the pointers it fills without testing them. After it,
 * readEdge yields a dependency whose id goes to addInputEdge, writeReference ties the action to
 * its output, and bind hands the parameters to the body.
 */
#include "annotations/center/center_builder.h"

#include "annotations/center/center_drawing.h"
#include "annotations/center/center_parameters_impl.h"
#include "annotations/edge_naming.h"
#include "assoc/network.h"
#include "database/geometry_service.h"
#include "database/host_services.h"
#include "database/style_tables.h"
#include "dependencies/geom_dependency.h"
#include "dependencies/params/edge_param_impl.h"

namespace {

// Shared by the parameters of all input edges, which are told apart by their index.
constexpr const wchar_t* kInputEdge = L"InputEdge";

// As nameEdge, but an edge that cannot be named is refused as input.
Kvsys::ErrorStatus nameInputEdge(KvDbAssocGeomDependency& dependency, KvDbEntity& entity, const KvDbSubentId& edge,
                                 const KvDbAssocAction& action, int& index) {
  // Only a thrown KvError becomes eInvalidInput; a status that nameEdge returns is passed on
  // unchanged.
  try {
    return nameEdge(dependency, entity, edge, action, index);
  } catch (const KvError&) {
    return Kvsys::eInvalidInput;
  }
}

}  // namespace

Kvsys::ErrorStatus SmartCenterBuilder::start(const KvRxClass* bodyClass, KvDbObjectId neighbourId) {
  const auto neighbour = open(neighbourId);
  // The new reference goes into the same space as the neighbour. A neighbour that cannot be opened
  // ends here too, through the null id.
  const auto space = openTyped<KvDbBlockTableRecord>(neighbour ? neighbour->ownerId() : kNullId, kForWrite);
  if (!space) return Kvsys::eNullObject;
  const KvDbObjectId networkId = KvDbAssocNetwork::getInstanceFromObject(space.id(), /*createIfDoesNotExist=*/true);
  addBlockAndReference(*space);

  KvDbObjectId actionId, bodyId;
  if (KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(bodyClass, networkId, actionId, bodyId) !=
      Kvsys::eOk) {
    return Kvsys::eInvalidInput;
  }
  // Both objects have had their ids since addBlockAndReference, but they join the block table and
  // the space only now that the action and its body exist.
  openOrThrow<KvDbBlockTable>(space->database()->blockTableId(), kForWrite)->add(*m_block);
  kvdbGeometryService().appendEntity(*space, *m_reference);

  m_body = openTyped<KvDbSmartCenterActionBody>(bodyId, kForWrite);
  m_action = open<KvDbAssocAction>(actionId, kForWrite);
  return m_body && m_action ? m_action->setActionBody(bodyId) : Kvsys::eNullObject;
}

// The block enters the database first, because the reference needs its id.
void SmartCenterBuilder::addBlockAndReference(KvDbBlockTableRecord& space) {
  KvDbDatabase& database = *space.database();
  m_block = makeObject<KvDbBlockTableRecord>(anonymousBlockStr);
  kvdbDatabaseService().addObject(database, *m_block, database.blockTableId());

  m_reference = makeObject<KvDbBlockReference>();
  // Has to precede the setters below, since it would overwrite the linetype, layer and linetype
  // scale with the current ones of the database.
  m_reference->setDatabaseDefaults(&database);
  m_reference->setLinetype(findLinetypeIdByName(&database, {}).id());
  m_reference->setLayer(layerIdFromSetting(database));
  m_reference->setLinetypeScale(database.variables().smartCenter.linetypeScale);
  m_reference->setBlockTableRecord(m_block.id());
  kvdbDatabaseService().addObject(database, *m_reference, space.objectId());
}

Kvsys::ErrorStatus SmartCenterBuilder::readEdge(const KvDbFullSubentPath& path, KvDbObjectId& dependencyId) {
  const auto entity = open<KvDbEntity>(path.leafId(), kForWrite);
  if (!entity) return Kvsys::eNullObject;
  const auto dependency = makeObject<KvDbAssocGeomDependency>();
  int index = 0;
  // The index found here is the tag under which the body then registers the edge. Both steps come
  // before the dependency enters the database, so their failure leaves no object behind.
  KV_RETURN_IF_FAILED(nameInputEdge(*dependency, *entity, path.subentId(), action(), index));
  KV_RETURN_IF_FAILED(body().queryEdgePersSubentIdPE(entity.get(), path.subentId(), index));

  dependencyId = database().addKvDbObject(*dependency);
  dependency->setIsReadDependency(true);
  dependency->setIsWriteDependency(false);
  KvDbCompoundObjectId object;
  object.setFullPath(path.objectIds());
  const Kvsys::ErrorStatus attached = dependency->attachToObject(object);
  if (attached == Kvsys::eOk) return action().addDependency(dependencyId);
  // The dependency is already in the database here, so it is erased. `dependencyId` then names an
  // erased object and is of use only with eOk.
  dependency->erase();
  return attached;
}

// The write flag is what lets findSmartCenterActionBodyOfEntity get from the block reference back
// to the body, as it looks for actions that write the entity.
KvDbObjectId SmartCenterBuilder::writeReference() {
  const auto dependency = makeObject<KvDbAssocDependency>();
  database().addKvDbObject(*dependency);
  dependency->setIsReadDependency(true);
  dependency->setIsWriteDependency(true);
  dependency->attachToObject(m_reference.id());
  action().addDependency(dependency.id());
  return dependency.id();
}

// Calls with index 0 and 1 give two parameters of the same name. If the parameter cannot be opened
// nothing is bound, and the caller is not told.
void SmartCenterBuilder::addInputEdge(int index, KvDbObjectId dependencyId, const KvGeCurve3d* curve) {
  KvDbObjectId paramId;
  action().addParam(kInputEdge, KvDbAssocEdgeActionParam::desc(), paramId, index);
  const auto param = open<KvDbAssocEdgeActionParam>(paramId, kForWrite);
  if (!param) return;
  param->imp().setObject(m_action.id(), KvDbCompoundObjectId(dependencyId), /*isRead=*/true, /*isWrite=*/true);
  if (curve) param->setEdgeSubentityGeometry(curve);
}

Kvsys::ErrorStatus SmartCenterBuilder::bind(const KvSmartPtr<KvDbSmartCenterCommonParameters>& parameters) {
  // Setting this one on the action itself asks for the first evaluation.
  KV_RETURN_IF_FAILED(
      CenterValues::set(action(), CenterValues::kSubentLineWeight, static_cast<double>(reference().lineWeight())));
  // The linetype is read back from the reference, and the scale comes from the same setting that
  // addBlockAndReference used, so the parameters agree with what the reference has.
  parameters->imp().setSubentLineType(reference().linetype());
  parameters->imp().setSubentLinetypeScale(settings().linetypeScale);
  // The body holds the parameters before they are told their owner, and they get their line
  // properties before either step.
  body().parameters() = parameters;
  return parameters->setOwner(&body());
}
