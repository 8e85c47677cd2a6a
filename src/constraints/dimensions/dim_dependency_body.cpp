/*
 * Connects a dimensional constraint to the dimension entity that shows it. createAndPostToDatabase
 * makes a dependency and its body and attaches them to a dimension. Once a constraint group owns
 * the dependency, updateDependentOnObjectOverride moves the dimension and writes the variable into
 * its text. The text and measurement overrides are the hooks through which the base class reaches
 * the entity, and each opens the dimension anew.
 */
#include "constraints/dimensions/dim_dependency_body_impl.h"
#include "constraints/group/group.h"
#include "constraints/model/dimensional_constraints_impl.h"
#include "database/compound_object_id.h"
#include "database/host_services.h"
#include "dependencies/dependency.h"
#include "entities/dimensions/dimension.h"
#include "entities/dimensions/dimension_service.h"
#include "geometry/ex_interface.h"

KV_DEFINE_RX_CLASS(KvDbAssocDimDependencyBody,
                   rx::filed(L"ZeRiAssocDimDependencyBody", L"ASSOCDIMDEPENDENCYBODY", {.dwg = 27, .maintenance = 6}));
KV_DEFINE_RX_CLASS(KvDbBlockParameterDependencyBody,
                   rx::filed(L"ZeRiBlockParameterDependencyBody", L"BLOCKPARAMDEPENDENCYBODY",
                             {.dwg = 27, .maintenance = 6, .proxyFlags = 1}));

KvDbAssocDimDependencyBody::KvDbAssocDimDependencyBody() : KvDbAssocDimDependencyBodyBase(kAssocDoNotCreateImpObject) {
  setImpObject(std::make_unique<KvDbAssocDimDependencyBodyImpl>());
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBody::createAndPostToDatabase(KvDbObjectId dimensionId,
                                                                       KvDbObjectId& dependencyId,
                                                                       KvDbObjectId& bodyId) {
  const auto dependency = createObject<KvDbAssocDependency>(KvDbAssocDependency::desc());
  const auto body = createObject(desc());
  if (dimensionId.isNull() || !dependency || !body) return Kvsys::eOperationFailed;
  // The dependency refers to its body by id, so both objects enter the dimension's database before
  // they are linked. The null test above has to come first, because the database is taken from the
  // dimension's id.
  dependencyId = kvdbDatabaseService().addObject(*dimensionId.database(), *dependency);
  bodyId = kvdbDatabaseService().addObject(*dimensionId.database(), *body);
  if (dependencyId.isNull() || bodyId.isNull()) return Kvsys::eOperationFailed;

  dependency->setDependencyBody(bodyId);
  dependency->attachToObject(KvDbCompoundObjectId(dimensionId));
  // The constraint sets the dimension and the dimension only shows it, so the dependency writes
  // and does not read.
  dependency->setIsReadDependency(false);
  dependency->setIsWriteDependency(true);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBody::updateDependentOnObjectOverride() {
  const auto group = open<KvDbAssoc2dConstraintGroup>(owningAction());
  if (!group) return Kvsys::eOperationFailed;
  // For a constraint of another kind the cast gives null, the dimension is not moved, and only its
  // text is brought up to date.
  if (const KvDistanceConstraintImpl* const distance = impOf(KvDistanceConstraint::cast(constraint()))) {
    distance->updateDimension(GeExInterface::planeToWorld(group->getWorkPlane()));
  }
  KvString name, expression, value;
  // Without a variable there is nothing to show, which counts as success. The dimension keeps its
  // text, although it may have been moved just above.
  if (getVariableNameAndExpression(name, expression, value) != Kvsys::eOk) return Kvsys::eOk;
  return setEntityNameAndExpression(name, expression, value);
}

KvString KvDbAssocDimDependencyBody::getEntityTextOverride() const {
  const auto dimension = openTyped<KvDbDimension>(dependentOnObject());
  return dimension ? kvdbDimensionService().dimensionText(*dimension) : KvString();
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBody::setEntityTextOverride(const KvString& text) {
  const auto dimension = openTyped<KvDbDimension>(dependentOnObject(), kForWrite);
  if (!dimension) return Kvsys::eOperationFailed;
  dimension->setDimensionText(text);
  return Kvsys::eOk;
}

double KvDbAssocDimDependencyBody::getEntityMeasurementOverride() const {
  const auto dimension = openTyped<KvDbDimension>(dependentOnObject());
  return dimension ? kvdbDimensionService().measurement(*dimension) : 0;
}
