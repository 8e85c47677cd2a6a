// Bringing an array in line with its entity, its path and its parameters.

#include "arrays/array_body_impl.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/item_impl.h"
#include "arrays/parameters/path_parameters_impl.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "arrays/placement.h"
#include "arrays/structure.h"
#include "dependencies/params/edge_param.h"
#include "entities/curve.h"
#include "geometry/ex_interface.h"

using namespace arrayValue;

namespace {

void scaleValue(KvDbImpAssocArrayParameters& values, const KvDbNamedValue& which, double factor) {
  values.setValue(which, values.real(which) * factor);
}

// Each offset is checked against the other one. Checked against the other's old length, a pair that shrinks would be
// refused although it fits the shrunk path, so the end offset makes way until the start offset is set.
void scaleOffsets(KvDbAssocArrayPathParameters& parameters, double factor) {
  const double start = parameters.startOffset();
  const double end = parameters.endOffset();
  if (!isZero(end)) parameters.imp().setValue(kEndOffset, 0.0);
  if (!isZero(start)) parameters.setStartOffset(start * factor);
  if (!isZero(end) && parameters.setEndOffset(end * factor) != Kvsys::eOk) parameters.imp().setValue(kEndOffset, end);
}

void scalePath(KvDbAssocArrayPathParameters& parameters, double factor) {
  if (!parameters.imp().isDivided()) scaleValue(parameters.imp(), kItemSpacing, factor);
  if (KvDbEdgeRef path = parameters.path(); path.curve()) {
    path.curve()->transformBy(KvGeMatrix3d::scaling(factor));
    parameters.setPath(KvDbEdgeRef(path.curve()));
  }
  scaleOffsets(parameters, factor);
}

void scaleParameters(KvDbAssocArrayParameters& parameters, double factor) {
  KvDbImpAssocArrayParameters& values = parameters.imp();
  for (const wchar_t* const name : {arrayGeometry::kOrigin, arrayGeometry::kBasePoint, arrayGeometry::kBaseNormal}) {
    const KvGePoint3d point = pointOf(parameters, name);
    if (point.isEqualTo(KvGePoint3d::kOrigin)) continue;
    values.setGeometry(name, KvDbVertexRef(KvGeMatrix3d::scaling(factor) * point));
  }
  for (const KvDbNamedValue& which : {kRowSpacing, kLevelSpacing, kRowElevation}) scaleValue(values, which, factor);
  if (KvDbAssocArrayRectangularParameters::cast(&parameters)) scaleValue(values, kItemSpacing, factor);
  if (KvDbAssocArrayPolarParameters::cast(&parameters)) scaleValue(values, kRadius, factor);
  if (auto* const path = KvDbAssocArrayPathParameters::cast(&parameters)) scalePath(*path, factor);
}

// On a full ring the last step leads back to the first item.
void fitPathItemsToLength(KvDbAssocArrayPathParameters& parameters, double length, bool isFullRing) {
  const int count = parameters.itemCount();
  if (parameters.imp().isDivided()) {
    parameters.setItemSpacing(length / std::max(1, KvDbImpAssocArrayPathParameters::stepCount(count, isFullRing)));
    return;
  }

  const double spacing = parameters.itemSpacing();
  double fitting = std::trunc(length / spacing) + 1;
  if (parameters.imp().fillPath()) {
    if (isFullRing && fitting > 1) --fitting;
  } else if (length >= spacing * std::max(count - 1, 1)) {
    return;
  }
  if (isValidCount(fitting) && fitting != count) parameters.setItemCount(static_cast<int>(fitting));
}

void fitPathItemsTo(KvDbAssocArrayPathParameters& parameters, const KvGeCurve3d& curve) {
  const double wholeLength = GeExInterface::curveLength(curve);
  const double startOffset = parameters.startOffset();
  const double endOffset = parameters.imp().isDivided() ? parameters.endOffset() : 0;
  const double length = wholeLength - startOffset - endOffset;
  if (isZero(wholeLength) || length <= 0) return;
  fitPathItemsToLength(parameters, length, curve.isClosed() && isZero(startOffset) && isZero(endOffset));
}

class ArrayEvaluation {
 public:
  ArrayEvaluation(KvDbImpAssocArrayActionBody& body, KvDbAssocAction& action)
      : m_body(body), m_action(action), m_parameters(body.parameters()), m_oldTransform(body.getTransform()) {}

  // The action's new status; nothing when the array is in no state to be evaluated.
  std::optional<KvDbAssocStatus> run() {
    const auto entityDependency = readWriteDependencyOf(m_action);
    if (!entityDependency) return std::nullopt;
    m_entity = openTyped<KvDbBlockReference>(entityDependency->dependentOnObject(), kForWrite);
    if (!m_entity || entityDependency->status() == kErasedAssocStatus || m_action.status() == kErasedAssocStatus) {
      return end();
    }
    // Before anything of the array changes, since its items cannot be laid out.
    if (m_body.asksForTooManyItems()) return kFailedToEvaluateAssocStatus;

    followEntity(entityDependency->status());
    if (m_isMoved) absorbScale();
    if (auto* const path = KvDbAssocArrayPathParameters::cast(m_parameters.get()); path && !followPath(*path)) {
      return std::nullopt;
    }
    if (m_isPathBeyondTheNumbers) return kFailedToEvaluateAssocStatus;
    return m_entity->isErased() ? end() : updateItems();
  }

 private:
  KvDbObjectId pathParamId() const { return m_action.paramAtName(arrayGeometry::kRowProfile); }

  KvDbAssocStatus end() {
    if (const auto pathDependency = dependencyOfParam(pathParamId())) pathDependency->detachFromObject();
    return kErasedAssocStatus;
  }

  void followEntity(KvDbAssocStatus entityStatus) {
    if (entityStatus == kChangedDirectlyAssocStatus) {
      m_body.transformBy(m_entity->blockTransform());
      m_isMoved = !m_body.getTransform().isEqualTo(m_oldTransform);
    }
    // Also a transform that stays is written: what depends on the entity must hear that its items change.
    if (entityStatus == kChangedDirectlyAssocStatus || entityStatus == kIsUpToDateAssocStatus) {
      m_entity->setBlockTransform(m_body.getTransform());
    }
  }

  void absorbScale() {
    if (!KvDbAssocArrayCommonParameters::cast(m_parameters.get()) || !m_body.getTransform().isUniScaledOrtho()) return;
    const double factor = m_body.getTransform().scale();
    if (fuzzyEqual(factor, 1, kTolerance) || isZero(factor)) return;

    // The parameters cannot mirror, so the entity keeps its signs.
    const auto [sx, sy, sz] = m_entity->scaleFactors();
    m_entity->setScaleFactors({std::copysign(1.0, sx), std::copysign(1.0, sy), std::copysign(1.0, sz)});
    m_body.transformBy(m_entity->blockTransform());
    scaleParameters(*m_parameters, factor);
    if (const auto sourceBlock = m_body.getSourceBTR(m_action.objectId())) {
      transformEntities(sourceBlock->entityIds(), KvGeMatrix3d::scaling(factor));
    }
  }

  // False when the path is no curve.
  bool followPath(KvDbAssocArrayPathParameters& parameters) {
    const auto param = open<KvDbAssocEdgeActionParam>(pathParamId(), kForWrite);
    const auto dependency = dependencyOfParam(param.id());
    if (!dependency) return true;

    const KvDbAssocStatus status = dependency->status();
    if (status == kErasedAssocStatus || (status == kIsUpToDateAssocStatus && m_isMoved)) param->detachDependencies();
    if (status != kChangedDirectlyAssocStatus) return true;

    if (m_isMoved) {
      // Moved together with its path: the items get there by following the curve.
      m_body.transformBy(m_oldTransform);
      m_entity->setBlockTransform(m_oldTransform);
    }
    const auto pathEntity = open<KvDbCurve>(dependency->dependentOnObject());
    if (!pathEntity) return false;
    if (const std::unique_ptr<KvGeCurve3d> curve = pathEntity->getKvGeCurve()) {
      curve->transformBy(m_body.getTransform().inverse());
      // A path that the parameter cannot keep, as one between two huge points of opposite sign, has no items.
      if (param->setEdgeSubentityGeometry(curve.get()) != Kvsys::eOk) {
        m_isPathBeyondTheNumbers = true;
        return true;
      }
      fitPathItemsTo(parameters, *curve);
    } else {
      m_entity->erase();
    }
    return true;
  }

  KvDbAssocStatus updateItems() {
    const KvDbObjectId sourceBlockId = objectOf(sourceDependencyOf(m_action));
    if (sourceBlockId.isNull()) return kErasedAssocStatus;
    const auto arrayBlock = open<KvDbBlockTableRecord>(objectOf(arrayBlockDependencyOf(m_action)), kForWrite);
    KvArray<KvDbAssocArrayItem*> items;
    if (sourceBlockId.isErased() || !arrayBlock || m_parameters->getItems(items) != Kvsys::eOk) {
      return kFailedToEvaluateAssocStatus;
    }

    const KvGeMatrix3d originShift = originShiftOf(*m_parameters);
    const KvDbObjectId layerId = m_entity->layerId();
    for (KvDbAssocArrayItem* const item : items) {
      auto reference = open<KvDbBlockReference>(item->entityProvider(), kForWrite);
      if (item->isErased()) {
        if (reference) reference->erase();
        continue;
      }
      if (!item->entityProvider().isValid()) reference = addItemReference(*item, *arrayBlock, sourceBlockId, layerId);
      if (!reference) continue;
      if (reference->blockTableRecord() != sourceBlockId) reference->setBlockTableRecord(sourceBlockId);
      if (reference->layerId() != layerId) reference->setLayer(layerId);
      reference->setBlockTransform(item->imp().transform() * originShift);
    }
    // This is what makes the modifications take their items over again.
    arrayBlock->assertWriteEnabled();
    return kIsUpToDateAssocStatus;
  }

  KvDbImpAssocArrayActionBody& m_body;
  KvDbAssocAction& m_action;
  const KvSmartPtr<KvDbAssocArrayParameters> m_parameters;
  const KvGeMatrix3d m_oldTransform;
  KvDbObjectPtr<KvDbBlockReference> m_entity;
  bool m_isMoved = false;
  bool m_isPathBeyondTheNumbers = false;
};

}  // namespace

void KvDbImpAssocArrayActionBody::evaluateOverride(KvDbObjectId actionId) {
  if (!parametersImp() || !parametersImp()->vertex(arrayGeometry::kOrigin)) return;
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return;
  if (const auto body = open<KvDbAssocArrayActionBody>(action->actionBody())) m_parameters->setOwner(*body);

  // The outputs are closed, and their dependencies told, before the status is set.
  const std::optional<KvDbAssocStatus> status = ArrayEvaluation(*this, *action).run();
  if (status) action->setStatus(*status);
}
