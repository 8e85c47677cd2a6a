#include "support/variables.h"

#include "database/compound_object_id.h"
#include "variables/named_object_index.h"

namespace {

void succeed(Kvsys::ErrorStatus status) {
  if (status != Kvsys::eOk) kvThrow(status);
}

}  // namespace

KvDbObjectId addVariable(KvDbObjectId networkId, const KvString& name, double value) {
  const auto variable = makeObject<KvDbAssocVariable>();
  succeed(edit<KvDbAssocNetwork>(networkId)->addAction(networkId.database()->addKvDbObject(*variable), true));
  succeed(variable->setName(name, /*updateReferencingExpressions=*/false));
  variable->setValue(value);
  return variable.id();
}

KvDbObjectId addVariable(KvDbObjectId networkId, const KvString& name, const KvString& expression) {
  const KvDbObjectId id = addVariable(networkId, name, 0.0);
  succeed(setExpression(id, expression));
  return id;
}

Kvsys::ErrorStatus setExpression(KvDbObjectId variableId, const KvString& expression) {
  KvString message;
  return edit<KvDbAssocVariable>(variableId)
      ->setExpression(expression, {}, /*checkForCycles=*/true, /*updateDependencies=*/true, message);
}

KvDbObjectId variableNamed(KvDbObjectId networkId, const KvString& name) {
  return KvDbNamedObjectIndex::getIndex(read(networkId).get(), KvDbAssocVariable::desc(), /*create=*/true)
      ->findByName(name);
}

KvDbObjectId addValueDependencyOn(KvDbObjectId variableId) {
  const auto dependency = makeObject<KvDbAssocValueDependency>();
  variableId.database()->addKvDbObject(*dependency);
  dependency->setIsWriteDependency(false);
  succeed(dependency->attachToObject(KvDbCompoundObjectId(variableId)));
  return dependency.id();
}
