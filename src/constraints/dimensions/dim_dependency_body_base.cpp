/*
 * Finds the constraint and the variable behind an entity and keeps the entity's text in step with
 * them. Most operations start at constraint(), which goes from the body to its owning group and
 * searches there for the constraint that names the body's dependency. variable() goes one step
 * further, through the constraint's value dependency. The entity itself is reached only through
 * the virtual text and measurement functions of the derived class. Nothing but the id of the last
 * constraint found is remembered between calls, so each call follows the current links.
 */
#include "constraints/dimensions/dim_dependency_body_impl.h"
#include "constraints/group/group.h"
#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/circle_impl.h"
#include "constraints/model/geometry/ellipse_impl.h"
#include "database/host_services.h"
#include "variables/expression/value_text.h"
#include "variables/variable.h"

KV_DEFINE_RX_CLASS(KvDbAssocDimDependencyBodyBase, rx::abstract(L"ZeRiAssocDimDependencyBodyBase"));

namespace {

// One setting for the whole process, which no drawing stores here. In this file only the two
// accessors below touch it.
bool erasesDimensionWithDependency = true;

// Gives the shape of a constrained geometry, or nothing for a kind that has no counterpart here,
// such as a spline.
std::optional<KvDbSubentGeometry> subentGeometryOf(const KvConstrainedGeometry* geometry) {
  if (const auto* const point = KvConstrainedPoint::cast(geometry)) return KvDbSubentGeometry(point->point());
  if (const auto* const circle = impOf(KvConstrainedCircle::cast(geometry))) return KvDbSubentGeometry(circle->arc());
  if (const auto* const ellipse = impOf(KvConstrainedEllipse::cast(geometry))) {
    return KvDbSubentGeometry(ellipse->ellipse());
  }
  // The bounded line is tried before the plain line, so that it gives its ray or segment even
  // where the cast to the plain line would succeed too.
  if (const auto* const line = impOf(KvConstrainedBoundedLine::cast(geometry))) {
    return line->isRay() ? KvDbSubentGeometry(line->ray()) : KvDbSubentGeometry(line->lineSegment());
  }
  if (const auto* const line = impOf(KvConstrainedLine::cast(geometry))) return KvDbSubentGeometry(line->line());
  return std::nullopt;
}

Kvsys::ErrorStatus setExpressionOf(KvDbAssocVariable& variable, const KvString& expression) {
  KvString message;
  // The message is dropped, so a caller learns of a refused expression from the status alone.
  return variable.setExpression(expression, {}, /*checkForCycles=*/true, /*updateDependencies=*/true, message);
}

Kvsys::ErrorStatus setPlainValueOf(KvDbAssocVariable& variable, double value) {
  // The expression goes first, so that the number set next is not left under a formula that could
  // compute another one.
  setExpressionOf(variable, {});
  return variable.setValue(value);
}

}  // namespace

// Finds the constraint of the group that names this dependency. The id of the last one found is a
// mere hint: it is tested again on each call, so a stale id costs a full search but never gives
// the wrong constraint.
KvExplicitConstraint* KvDbAssocDimDependencyBodyBaseImpl::findConstraint(const KvDbAssoc2dConstraintGroup& group,
                                                                         KvDbObjectId dependencyId) const {
  const auto asMatch = [&](KvConstraintGroupNode* node) {
    KvExplicitConstraint* const constraint = KvExplicitConstraint::cast(node);
    return constraint && constraint->dimDependencyId() == dependencyId ? constraint : nullptr;
  };
  if (KvExplicitConstraint* const known = asMatch(group.getGroupNodePtr(m_lastFoundConstraintId))) return known;

  KvArray<KvGeomConstraint*> constraints;
  group.getConstraints(constraints);
  const auto found = std::ranges::find_if(constraints, asMatch);
  if (found == constraints.end()) return nullptr;
  // The member is updated although the method is const, which lets read-only queries such as
  // constraint() profit from the hint as well.
  m_lastFoundConstraintId = (*found)->nodeId();
  return asMatch(*found);
}

KvDbAssocDimDependencyBodyBase::KvDbAssocDimDependencyBodyBase(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocDependencyBody(kAssocDoNotCreateImpObject) {
  // The base class is told to make nothing, whatever the argument. A derived class that passes
  // kAssocDoNotCreateImpObject must install its own implementation, as KvDbAssocDimDependencyBody
  // does.
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbAssocDimDependencyBodyBaseImpl>());
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::getFromEntity(KvDbObjectId entityId, KvDbObjectId& bodyId) {
  const auto entity = open(entityId);
  // Dependencies are found among the entity's persistent reactors, which may include other
  // objects; those fail to open as a dependency and are passed over. An entity that does not open
  // gives an empty list and ends in the failure below.
  for (const KvDbObjectId id : entity ? kvdbDatabaseService().persistentReactors(*entity) : KvDbObjectIdArray()) {
    const auto dependency = open<KvDbAssocDependency>(id);
    if (const auto body = open<KvDbAssocDimDependencyBodyBase>(dependency ? dependency->dependencyBody() : kNullId)) {
      bodyId = body.id();
      return Kvsys::eOk;
    }
  }
  bodyId = kNullId;
  return Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::subErase(bool erasing) {
  // A dependency that is missing from the drawing looks erased, and lets its body go as well.
  const KvDbObjectId dependencyId = ownerId();
  // The dependency must already be in the state that the body is to take. Erasing the body while
  // its dependency is still there compares false with true and is refused, and so is bringing the
  // body back before its dependency.
  if (dependencyId.isNull() || dependencyId.isErased() != erasing) return Kvsys::eNotImplemented;
  return KvDbAssocDependencyBody::subErase(erasing);
}

bool KvDbAssocDimDependencyBodyBase::getEraseDimensionIfDependencyIsErased() { return erasesDimensionWithDependency; }

bool KvDbAssocDimDependencyBodyBase::setEraseDimensionIfDependencyIsErased(bool erasesDimension) {
  return erasesDimensionWithDependency = erasesDimension;
}

KvExplicitConstraint* KvDbAssocDimDependencyBodyBase::constraint() const {
  assertReadEnabled();
  const auto group = open<KvDbAssoc2dConstraintGroup>(owningAction());
  // The search uses the id of the body's own dependency, so the result is null both without a
  // group and when no constraint of the group names that dependency.
  return group ? impOf(*this).findConstraint(*group, parentDependency()) : nullptr;
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::getConstrainedGeoms(
    KvArray<KvConstrainedGeometry*>& geometries) const {
  const KvExplicitConstraint* const found = constraint();
  return found ? found->getConnectedGeometries(geometries) : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::getConstrainedGeoms(KvArray<KvDbFullSubentPath>& paths) const {
  KvArray<KvConstrainedGeometry*> connected;
  KV_RETURN_IF_FAILED(getConstrainedGeoms(connected));
  for (const KvConstrainedGeometry* const geometry : connected) {
    // Each geometry fills a list of its own, which is then appended, so the caller's earlier paths
    // stay in place.
    KvArray<KvDbFullSubentPath> own;
    geometry->getFullSubentPaths(own);
    paths.appendAll(own);
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::getConstrainedGeoms(KvArray<KvDbSubentGeometry>& geometries,
                                                                       KvGeVector3d& direction) const {
  KvArray<KvConstrainedGeometry*> connected;
  KV_RETURN_IF_FAILED(getConstrainedGeoms(connected));
  for (const KvConstrainedGeometry* const geometry : connected) {
    // A geometry without a counterpart is left out, so positions in this list need not match those
    // in the list of connected geometries.
    if (const auto entry = subentGeometryOf(geometry)) geometries.append(*entry);
  }
  const KvDistanceConstraint* const distance = KvDistanceConstraint::cast(constraint());
  // Unlike the list, which is appended to, the direction is overwritten; it is left untouched when
  // the call fails above.
  direction = distance ? distance->direction() : KvGeVector3d();
  return Kvsys::eOk;
}

bool KvDbAssocDimDependencyBodyBase::isConstraintActive() const {
  const KvExplicitConstraint* const found = constraint();
  return found && found->isActive();
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::deactivateConstraint() {
  assertWriteEnabled();
  KvExplicitConstraint* const found = constraint();
  return found ? found->deactivate() : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::reactivateConstraint() {
  assertWriteEnabled();
  KvExplicitConstraint* const found = constraint();
  return found ? found->reactivate() : Kvsys::eOperationFailed;
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::setIsReferenceOnly(bool isReferenceOnly) {
  assertWriteEnabled();
  const KvExplicitConstraint* const found = constraint();
  // A missing constraint is turned into the null id, so that it ends in the same failure as a
  // missing dependency.
  auto dependency = openTyped<KvDbAssocDependency>(found ? found->valueDependencyId() : kNullId, kForWrite);
  if (!dependency) return Kvsys::eOperationFailed;
  // Drawings hold the flags this way round: a reference-only constraint reads its variable and does not write it.
  if (dependency->isReadDependency() == isReferenceOnly && dependency->isWriteDependency() != isReferenceOnly) {
    // When the dependency already reads without writing and reference-only is asked for, nothing
    // changes, and the variable keeps its expression. Both flags must agree; if both are set, the
    // switch is carried out.
    return Kvsys::eOk;
  }
  dependency->setIsReadDependency(isReferenceOnly);
  dependency->setIsWriteDependency(!isReferenceOnly);
  // variable() opens this same dependency again for reading, so the open for writing has to end
  // first.
  dependency.close();

  const auto holder = openTyped<KvDbAssocVariable>(variable(), kForWrite);
  return holder ? setPlainValueOf(*holder, getEntityMeasurementOverride()) : Kvsys::eOperationFailed;
}

KvDbObjectId KvDbAssocDimDependencyBodyBase::variable() const {
  const KvExplicitConstraint* const found = constraint();
  const auto dependency = openTyped<KvDbAssocValueDependency>(found ? found->valueDependencyId() : kNullId);
  return dependency ? dependency->dependentOnObject() : kNullId;
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::getVariableNameAndExpression(KvString& name, KvString& expression,
                                                                                KvString& value) const {
  const auto holder = openTyped<KvDbAssocVariable>(variable());
  if (!holder) return Kvsys::eOperationFailed;
  name = holder->name();
  expression = holder->expression();
  value = formatEvalVariant(holder->value().toDouble().value_or(0));
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::setVariableNameAndExpression(const KvString& name,
                                                                                const KvString& expression) {
  assertWriteEnabled();
  const auto holder = openTyped<KvDbAssocVariable>(variable(), kForWrite);
  if (!holder) return Kvsys::eOperationFailed;
  if (!name.isEmpty()) KV_RETURN_IF_FAILED(holder->setName(name, /*updateReferencingExpressions=*/true));
  return setExpressionOf(*holder, expression);
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::setVariableValueToMeasuredValue() {
  // The measurement is taken before the variable is opened for writing, so the entity is not read
  // while the variable is held open.
  const double measurement = getEntityMeasurementOverride();
  const auto holder = openTyped<KvDbAssocVariable>(variable(), kForWrite);
  if (!holder) return Kvsys::eOperationFailed;
  // A variable that already holds exactly this number without an expression is not written, which
  // spares those that depend on it a needless change.
  if (holder->value() == measurement && holder->expression().isEmpty()) return Kvsys::eOk;
  return setPlainValueOf(*holder, measurement);
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::setEntityNameAndExpression(const KvString& name,
                                                                              const KvString& expression,
                                                                              const KvString& value) {
  assertWriteEnabled();
  // For a variable d1 of value 5 the text is (d1=5); with the expression d2*2 it is d1=d2*2 and
  // the value is not shown.
  impOf(*this).setEntityText(expression.isEmpty() ? L"(" + name + L"=" + value + L")" : name + L"=" + expression);
  // The implementation keeps the text as well as the entity, and the entity is given the kept
  // copy.
  setEntityTextOverride(impOf(*this).entityText());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::setNameAndExpression(const KvString& name,
                                                                        const KvString& expression) {
  // The variable comes first: if it refuses the name or the expression, the entity's text is not
  // touched.
  KV_RETURN_IF_FAILED(setVariableNameAndExpression(name, expression));
  return setEntityNameAndExpression(name, expression, /*value=*/{});
}

KvString KvDbAssocDimDependencyBodyBase::composeEntityText(int /*nameFormat*/) const {
  KvString name, expression, value;
  if (getVariableNameAndExpression(name, expression, value) != Kvsys::eOk) return {};
  // Unlike setEntityNameAndExpression, this puts no brackets around a plain value: d1 of value 5
  // gives d1=5. Nothing is stored or shown.
  return name + L"=" + (expression.isEmpty() ? value : expression);
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::getMeasuredValue(double& value) const {
  assertReadEnabled();
  value = getEntityMeasurementOverride();
  return Kvsys::eOk;
}

void KvDbAssocDimDependencyBodyBase::evaluateOverride() {
  // Only the body's own status changes, and the owning action is not told. Moving the entity and
  // renewing its text is left to updateDependentOnObjectOverride.
  setStatus(kIsUpToDateAssocStatus, /*notifyOwningAction=*/false);
}

Kvsys::ErrorStatus KvDbAssocDimDependencyBodyBase::isRelevantChangeOverride(bool& answer) const {
  answer = false;
  return Kvsys::eOk;
}
