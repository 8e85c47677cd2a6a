// The named values and geometry of array parameters, before and after they have an owner.

#include <cmath>
#include <limits>

#include "arrays/array_body.h"
#include "arrays/parameters/parameters_impl.h"
#include "assoc/action.h"
#include "database/object_ptr.h"
#include "dependencies/params/edge_param_impl.h"
#include "dependencies/params/vertex_param.h"

namespace {

// Callers dereference the result without a test, which holds only because a failed open throws
// here instead of returning an empty pointer.
KvDbObjectPtr<KvDbAssocArrayActionBody> openOwner(KvDbObjectId ownerId, KvDb::OpenMode mode) {
  return openOrThrow<KvDbAssocArrayActionBody>(ownerId, mode);
}

// The action's parameter of that name, made when it is missing. Empty when it is no Param.
template <class Param>
KvDbObjectPtr<Param> findOrAddParam(KvDbAssocArrayActionBody& body, const KvString& name, KvDbObjectId& paramId) {
  int index = 0;
  // Only a null id adds a parameter. An id that is already set goes straight to open, so an
  // existing parameter of another kind is neither replaced nor duplicated; the caller gets an
  // empty pointer.
  if (!paramId) body.addParam(name, Param::desc(), paramId, index);
  return open<Param>(paramId, kForWrite);
}

// A bare curve only replaces the geometry: the parameter goes on following its entity.
Kvsys::ErrorStatus setEdge(KvDbAssocArrayActionBody& body, KvDbAssocEdgeActionParam& param, const KvDbEdgeRef& edge) {
  // The edge and the dependency are read before the change, because afterwards the parameter
  // reports the new ones. The old edge is needed to restore the geometry on failure, the old id to
  // drop a dependency that is no longer used.
  KvArray<KvDbEdgeRef> oldEdge;
  param.getEdgeRef(oldEdge);
  const KvDbObjectId oldDependencyId = param.imp().dependencyId();

  param.assertWriteEnabled();
  // An edge that names an entity is set with a read dependency on it; an edge with a bare curve is
  // set without one.
  const Kvsys::ErrorStatus status = param.setEdgeRef(edge, /*isReadDependency=*/!edge.entity().isEmpty());
  if (status != Kvsys::eOk) param.setEdgeRef(oldEdge.first(), /*isReadDependency=*/false);
  // The ids are compared after the set, so a dependency that the parameter still uses is kept. If
  // the edge moves from one entity to another, the former dependency would otherwise stay on the
  // body and go on triggering it.
  if (oldDependencyId && oldDependencyId != param.imp().dependencyId()) {
    body.removeDependency(oldDependencyId, /*alsoEraseIt=*/true);
  }
  return status;
}

// Looks the name up first and lets the kind of geomRef choose the parameter class. Geometry that
// is neither edge nor vertex, or that meets a parameter of the other kind, changes nothing and
// still gives eOk. paramId then holds whatever the name lookup found, which is null for a new
// name.
Kvsys::ErrorStatus setOwnedGeometry(KvDbAssocArrayActionBody& body, const KvString& name, const KvDbGeomRef& geomRef,
                                    KvDbObjectId& paramId) {
  paramId = body.paramAtName(name);
  if (const KvDbEdgeRef* const edge = KvDbEdgeRef::cast(&geomRef)) {
    if (const auto param = findOrAddParam<KvDbAssocEdgeActionParam>(body, name, paramId)) {
      return setEdge(body, *param, *edge);
    }
  } else if (const KvDbVertexRef* const vertex = KvDbVertexRef::cast(&geomRef)) {
    if (const auto param = findOrAddParam<KvDbAssocVertexActionParam>(body, name, paramId)) {
      return param->setVertexRef(*vertex, /*isReadDependency=*/false);
    }
  }
  return Kvsys::eOk;
}

// The result shares nothing with the parameter, so it stays usable after the parameter is closed.
// Null means a parameter that is neither edge nor vertex; getGeomParam passes that on together
// with eOk.
KvSmartPtr<KvDbGeomRef> copyOfGeometry(const KvDbAssocActionParam& param) {
  if (const auto* const edgeParam = KvDbAssocEdgeActionParam::cast(&param)) {
    KvArray<KvDbEdgeRef> edges;
    edgeParam->getEdgeRef(edges);
    // The array is a local copy, so its edge can be moved out instead of copied again.
    return makeCounted<KvDbEdgeRef>(std::move(edges.first()));
  }
  if (const auto* const vertexParam = KvDbAssocVertexActionParam::cast(&param)) {
    auto vertex = makeCounted<KvDbVertexRef>();
    vertexParam->getVertexRef(*vertex);
    return vertex;
  }
  return nullptr;
}

}  // namespace

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::setOwner(const KvDbAssocArrayActionBody& body) {
  if (m_ownerId) return Kvsys::eAlreadyOwned;
  const auto action = open<KvDbAssocAction>(body.ownerId(), kForWrite);
  if (!body.objectId() || !action) return Kvsys::eNotInDatabase;

  // Both copies come before the owner id is set and the local stores are cleared. If one fails,
  // the parameters still count as unowned and keep all they held, so setOwner can be called again.
  // Values that reached the action the first time are then skipped by copyValuesTo, while geometry
  // is simply written once more.
  KV_RETURN_IF_FAILED(copyValuesTo(*action));
  KV_RETURN_IF_FAILED(copyGeometryTo(*reopenForWrite(body)));
  // From here on each getter and setter takes its owner branch, and the local stores are no longer
  // read.
  m_ownerId = body.objectId();
  m_localValues.clear();
  m_localGeometry.clear();
  return Kvsys::eOk;
}

// The owner id is not touched. Without an owner, getValueParam therefore answers eNoSuchParameter
// for the moved names until they are set again.
Kvsys::ErrorStatus KvDbImpAssocArrayParameters::moveValuesTo(KvDbAssocAction& action) {
  KV_RETURN_IF_FAILED(copyValuesTo(action));
  m_localValues.clear();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::copyValuesTo(KvDbAssocAction& action) const {
  for (const auto& local : m_localValues) {
    // Declared inside the loop so that nothing left over from one parameter reaches the next.
    KvArray<KvDbEvalVariant> values;
    KvArray<KvString> expressions, evaluatorIds, errorMessages;
    // A readable parameter of that name stays as it is, with its value, expression and unit type.
    // If the action has 5 under a name and 3 is held here, 5 remains.
    if (action.getValueParamArray(local->name(), values, expressions, evaluatorIds) == Kvsys::eOk) continue;
    local->getValues(values);
    KV_RETURN_IF_FAILED(action.setValueParamArray(local->name(), values, expressions, evaluatorIds, errorMessages,
                                                  /*silentMode=*/true));
    KV_RETURN_IF_FAILED(action.setValueParamUnitType(local->name(), local->unitType()));
  }
  return Kvsys::eOk;
}

// Unlike copyValuesTo, this does not spare what is there: an edge or vertex held here replaces the
// geometry of a parameter of the same kind and name.
Kvsys::ErrorStatus KvDbImpAssocArrayParameters::copyGeometryTo(KvDbAssocArrayActionBody& body) const {
  for (const auto& [name, geomRef] : m_localGeometry) {
    KvDbObjectId paramId;
    KV_RETURN_IF_FAILED(setOwnedGeometry(body, name, *geomRef, paramId));
  }
  return Kvsys::eOk;
}

void KvDbImpAssocArrayParameters::setLocalValues(const KvString& name, const KvArray<KvDbEvalVariant>& values,
                                                 const KvValue::UnitType* unitType) {
  KvDbImpValueParam& param = findOrAddValueParam(m_localValues, name);
  param.setValues(values, /*keepInputVariableIds=*/false);
  if (unitType) param.setUnitType(*unitType);
}

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::setValueParam(const KvString& name, const KvDbEvalVariant& value,
                                                              const KvString& expression, const KvString& evaluatorId,
                                                              KvString& errorMessage,
                                                              const KvValue::UnitType* unitType) {
  if (!m_ownerId) {
    // Only the value and its unit type are held locally. The expression and the evaluator are not
    // stored, and errorMessage stays as the caller passed it.
    setLocalValues(name, {value}, unitType);
    return Kvsys::eOk;
  }
  const auto body = openOwner(m_ownerId, kForWrite);
  // The value goes first, so one that is refused returns here and leaves the unit type as it was.
  KV_RETURN_IF_FAILED(body->setValueParam(name, value, expression, evaluatorId, errorMessage, /*silentMode=*/true));
  return unitType ? body->setValueParamUnitType(name, *unitType) : Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::getValueParam(const KvString& name, KvDbEvalVariant& value,
                                                              KvString& expression, KvString& evaluatorId,
                                                              KvValue::UnitType& unitType) const {
  if (m_ownerId) {
    const auto body = openOwner(m_ownerId, kForRead);
    unitType = body->valueParamUnitType(name);
    return body->getValueParam(name, value, expression, evaluatorId);
  }
  const KvDbImpValueParam* const param = findValueParam(m_localValues, name);
  if (!param) return Kvsys::eNoSuchParameter;
  // A single read of an array gives its first value: after setValueParamArray with 3 and 5 the
  // answer is 3. An empty array leaves the caller's value alone and still succeeds. The expression
  // and evaluator strings are not written in this branch.
  if (!param->params().isEmpty()) value = param->params()[0].value;
  unitType = param->unitType();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::setValueParamArray(const KvString& name,
                                                                   const KvArray<KvDbEvalVariant>& values,
                                                                   const KvArray<KvString>&, const KvArray<KvString>&,
                                                                   KvArray<KvString>&,
                                                                   const KvValue::UnitType* unitType) {
  if (m_ownerId) return Kvsys::eNotImplemented;
  setLocalValues(name, values, unitType);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::getValueParamArray(const KvString& name,
                                                                   KvArray<KvDbEvalVariant>& values, KvArray<KvString>&,
                                                                   KvArray<KvString>&,
                                                                   KvValue::UnitType& unitType) const {
  if (m_ownerId) {
    // The unit type is delivered even though the values are refused, so a caller can use it
    // despite the eNotImplemented status.
    unitType = openOwner(m_ownerId, kForRead)->valueParamUnitType(name);
    return Kvsys::eNotImplemented;
  }
  const KvDbImpValueParam* const param = findValueParam(m_localValues, name);
  if (!param) return Kvsys::eNoSuchParameter;
  param->getValues(values);
  unitType = param->unitType();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::setGeomParam(const KvString& name, const KvDbGeomRef& geomRef,
                                                             KvDbObjectId& paramId) {
  if (m_ownerId) return setOwnedGeometry(*openOwner(m_ownerId, kForWrite), name, geomRef, paramId);
  // The clone keeps later changes to the caller's object out of the store. Here any kind of
  // geometry may follow any other under one name, and paramId is left alone because no parameter
  // object exists yet.
  m_localGeometry.insert_or_assign(name, geomRef.clone());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::getGeomParam(const KvString& name, KvSmartPtr<KvDbGeomRef>& geomRef,
                                                             KvDbObjectId& paramId) const {
  // Cleared first so that each failing path leaves null. geometry() ignores the status and relies
  // on this.
  geomRef = nullptr;
  if (m_ownerId) {
    paramId = openOwner(m_ownerId, kForRead)->paramAtName(name);
    const auto param = open<KvDbAssocActionParam>(paramId);
    if (!param) return Kvsys::eNoSuchParameter;
    geomRef = copyOfGeometry(*param);
    return Kvsys::eOk;
  }
  const auto found = m_localGeometry.find(name);
  if (found == m_localGeometry.end()) return Kvsys::eNoSuchParameter;
  // Handing out a clone keeps the stored geometry intact whatever the caller does with the result;
  // edge() even moves its contents away.
  geomRef = found->second->clone();
  return Kvsys::eOk;
}

void KvDbImpAssocArrayParameters::ownedValueParamNames(KvArray<KvString>& names) const {
  if (m_ownerId) return openOwner(m_ownerId, kForRead)->ownedValueParamNames(names);
  for (const auto& param : m_localValues) names.append(param->name());
}

void KvDbImpAssocArrayParameters::ownedGeomParamNames(KvArray<KvString>& names) const {
  if (!m_ownerId) {
    // The map yields the names in sorted order, not in the order they were set.
    for (const auto& [name, geomRef] : m_localGeometry) names.append(name);
  } else if (const auto action = openTyped<KvDbAssocAction>(openOwner(m_ownerId, kForRead)->parentAction())) {
    // Every owned action parameter is listed, whatever its kind, so getGeomParam can return null
    // geometry for a name from this list. Without a parent action nothing is appended.
    for (const KvDbObjectId paramId : action->ownedParams()) {
      if (const auto param = openTyped<KvDbAssocActionParam>(paramId)) names.append(param->name());
    }
  }
}

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::setValue(const KvDbNamedValue& which, const KvDbEvalVariant& value,
                                                         const KvString& expression, const KvString& evaluatorId,
                                                         KvString& errorMessage) {
  // The unit type is passed on every call, so setting a known value also puts its unit type back
  // to the one in the KvDbNamedValue.
  return setValueParam(which.name, value, expression, evaluatorId, errorMessage, &which.unitType);
}

KvDbEvalVariant KvDbImpAssocArrayParameters::valueOf(const KvDbNamedValue& which, KvString& expression,
                                                     KvString& evaluatorId) const {
  KvDbEvalVariant value;
  KvValue::UnitType unitType = KvValue::kUnitless;
  // Only a missing parameter brings in the default. After any other failure the answer is whatever
  // value holds at that point, not whenMissing.
  const bool isMissing = getValueParam(which.name, value, expression, evaluatorId, unitType) == Kvsys::eNoSuchParameter;
  return isMissing ? which.whenMissing : value;
}

double KvDbImpAssocArrayParameters::real(const KvDbNamedValue& which, KvString& expression,
                                         KvString& evaluatorId) const {
  return valueOf(which, expression, evaluatorId).toDouble().value_or(0);
}

int KvDbImpAssocArrayParameters::integer(const KvDbNamedValue& which, KvString& expression,
                                         KvString& evaluatorId) const {
  const KvDbEvalVariant value = valueOf(which, expression, evaluatorId);
  if (value.getType() != KvDbEvalVariant::kReal) return value.toInt32().value_or(0);
  // Adding a half and flooring sends 2.5 to 3 and -2.5 to -2, where std::round would give -3.
  const double rounded = std::floor(*value.toDouble() + 0.5);
  // The negated comparison also catches NaN, for which a plain "greater than" would be false. The
  // range is symmetric: -2147483647 passes and -2147483648 throws. The test must precede the cast,
  // since converting a double that does not fit is undefined.
  if (!(std::abs(rounded) <= std::numeric_limits<std::int32_t>::max())) kvThrow(Kvsys::eValueOutOfRange);
  return static_cast<int>(rounded);
}

Kvsys::ErrorStatus KvDbImpAssocArrayParameters::setGeometry(const KvString& name, const KvDbGeomRef& geomRef) {
  KvDbObjectId paramId;
  return setGeomParam(name, geomRef, paramId);
}

KvSmartPtr<KvDbGeomRef> KvDbImpAssocArrayParameters::geometry(const KvString& name) const {
  KvSmartPtr<KvDbGeomRef> geomRef;
  KvDbObjectId paramId;
  getGeomParam(name, geomRef, paramId);
  return geomRef;
}

std::optional<KvDbVertexRef> KvDbImpAssocArrayParameters::vertex(const KvString& name) const {
  const KvSmartPtr<KvDbGeomRef> geomRef = geometry(name);
  const KvDbVertexRef* const found = KvDbVertexRef::cast(geomRef.get());
  return found ? std::optional(*found) : std::nullopt;
}

KvDbEdgeRef KvDbImpAssocArrayParameters::edge(const KvString& name) const {
  const KvSmartPtr<KvDbGeomRef> geomRef = geometry(name);
  KvDbEdgeRef* const found = KvDbEdgeRef::cast(geomRef.get());
  // Moving is allowed because geometry() returned a private copy that is released at the end of
  // this function.
  return found ? std::move(*found) : KvDbEdgeRef();
}
