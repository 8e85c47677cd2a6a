// Making an array out of entities.

#include <limits>

#include "arrays/array_body_impl.h"
#include "arrays/parameters/array_values.h"
#include "arrays/parameters/item_impl.h"
#include "arrays/parameters/path_parameters_impl.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "arrays/placement.h"
#include "arrays/structure.h"
#include "assoc/network.h"
#include "database/cloning/deep_clone.h"
#include "database/database.h"
#include "database/geometry_service.h"

using namespace arrayValue;

namespace {

unsigned int skipNextFlags = 0;

// From one item to the next, for each unit of the sources' size.
constexpr double kSpacingFactor = 1.5;

KvGeVector3d defaultSpacings(KvGeExtents3d extents, const KvDbUcs& ucs) {
  const KvGeVector3d size = extents.isEmpty() ? KvGeVector3d() : extents.transformBy(axesOf(ucs).inverse()).diagonal();
  const auto spacing = [](double length) { return isZero(kSpacingFactor * length) ? 1 : kSpacingFactor * length; };
  return {spacing(size.x), spacing(size.y), spacing(size.z)};
}

KvGePoint3d firstGripOf(const KvDbEntity& entity) {
  const KvGePoint3dArray grips = entity.getGripPoints();
  return grips.isEmpty() ? centerOf(entity.getGeomExtents()) : grips.first();
}

bool canDescribeNewArray(const KvDbAssocArrayParameters* parameters) {
  if (!parameters || !parameters->hasImp() || parameters->imp().ownerId()) return false;
  const auto* const path = KvDbAssocArrayPathParameters::cast(parameters);
  return !path || path->path().curve();
}

class ArrayCreation {
 public:
  ArrayCreation(const KvDbEntity& firstSource, const KvSmartPtr<KvDbAssocArrayParameters>& parameters)
      : m_firstSource(firstSource),
        m_database(*firstSource.database()),
        m_ucs(m_database.currentUcs()),
        m_space(openOrThrow<KvDbBlockTableRecord>(firstSource.ownerId(), kForWrite)),
        m_parameters(parameters),
        m_rectangular(KvDbAssocArrayRectangularParameters::cast(parameters.get())),
        m_polar(KvDbAssocArrayPolarParameters::cast(parameters.get())),
        m_path(KvDbAssocArrayPathParameters::cast(parameters.get())) {}

  Kvsys::ErrorStatus run(const KvDbObjectIdArray& sourceIds, const KvGePoint3d& basePoint) {
    KV_RETURN_IF_FAILED(copySources(sourceIds));
    m_skipsDefaults = std::exchange(skipNextFlags, 0) & kSkipArrayDefaults;
    transformEntities(m_sourceBlock->entityIds(), sourcePlacement());
    addArrayEntity();
    KV_RETURN_IF_FAILED(addAction());
    addMissingVertex(arrayGeometry::kBaseNormal, KvGePoint3d::kOrigin + m_ucs.normal());
    addMissingVertex(arrayGeometry::kOrigin, KvGePoint3d::kOrigin);
    addMissingVertex(arrayGeometry::kBasePoint, m_polar || m_path ? basePoint : KvGePoint3d::kOrigin);
    if (m_rectangular) setRectangularDefaults();
    if (m_polar && !m_skipsDefaults) setPolarDefaults();
    if (m_path) setPathDefaults();
    KV_RETURN_IF_FAILED(addItemReferences());
    return addDependencies();
  }

  KvDbObjectId arrayId() const { return m_arrayId; }
  KvDbObjectId bodyId() const { return m_body.id(); }

 private:
  Kvsys::ErrorStatus copySources(const KvDbObjectIdArray& sourceIds) {
    m_sourceBlock = newAnonymousBlock(m_database);
    addToBlockTable(*m_sourceBlock);
    KvDbIdMapping idMap(m_database);
    KV_RETURN_IF_FAILED(kvdbDeepCloneObjects(sourceIds, m_sourceBlock.id(), idMap));

    const KvGeExtents3d extents = m_sourceBlock->getGeomExtents();
    const bool isSingleItem = m_rectangular && m_rectangular->rowCount() < 2 && m_rectangular->columnCount() < 2;
    m_anchor = isSingleItem ? firstGripOf(m_firstSource) : centerOf(extents);
    m_spacings = defaultSpacings(extents, m_ucs);
    return Kvsys::eOk;
  }

  KvGeMatrix3d sourcePlacement() const {
    if (m_rectangular || m_polar) return translationToOrigin(m_anchor);
    if (m_path && !m_skipsDefaults) return alignmentWithPath(*directedPathOf(*m_path), axesOf(m_ucs));
    return KvGeMatrix3d::kIdentity;
  }

  void addArrayEntity() {
    m_arrayBlock = newAnonymousBlock(m_database);
    addToBlockTable(*m_arrayBlock);
    const auto entity = makeObject<KvDbBlockReference>(KvGePoint3d::kOrigin, m_arrayBlock.id());
    entity->setDatabaseDefaults(&m_database);
    m_arrayId = kvdbGeometryService().appendEntity(*m_space, *entity);
  }

  Kvsys::ErrorStatus addAction() {
    const KvDbObjectId networkId = KvDbAssocNetwork::getInstanceFromObject(m_space.id(), /*createIfDoesNotExist=*/true);
    KvDbObjectId actionId, bodyId;
    if (KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(KvDbAssocArrayActionBody::desc(), networkId,
                                                                        actionId, bodyId) != Kvsys::eOk) {
      return Kvsys::eInvalidInput;
    }
    m_action = openOrThrow<KvDbAssocAction>(actionId, kForWrite);
    m_body = openOrThrow<KvDbAssocArrayActionBody>(bodyId, kForWrite);
    m_body->imp().setDbAssocArrayParameters(m_parameters);
    KV_RETURN_IF_FAILED(m_action->setActionBody(bodyId));
    return m_parameters->setOwner(*m_body);
  }

  void addMissingVertex(const wchar_t* name, const KvGePoint3d& point) {
    if (m_action->paramAtName(name).isNull()) m_parameters->imp().setGeometry(name, KvDbVertexRef(point));
  }

  void setRectangularDefaults() {
    m_rectangular->imp().setValue(kAlignItems, 0);
    if (!m_ucs.xAxis.isCodirectionalTo(KvGeVector3d::kXAxis)) m_rectangular->setAxisDirection(m_ucs.xAxis);
    m_rectangular->setColumnSpacing(m_spacings.x);
    m_rectangular->setRowSpacing(m_spacings.y);
    m_rectangular->setLevelSpacing(m_spacings.z);
    m_body->transformBy(KvGeMatrix3d::translation(m_anchor.asVector()));
    moveAlongOwnAxes(m_arrayId, m_anchor.asVector());
  }

  void setPolarDefaults() {
    aimFirstItem(*m_polar, m_anchor - pointOf(*m_polar, arrayGeometry::kOrigin),
                 pointOf(*m_polar, arrayGeometry::kBaseNormal).asVector());
    m_polar->setLevelSpacing(m_spacings.z);
    m_polar->setRowSpacing(m_spacings.y);
  }

  void setPathDefaults() {
    KvDbImpAssocArrayPathParameters& values = m_path->imp();
    if (const auto shape = values.pathShape()) {
      const double count = std::max(1.0, std::trunc(shape->length / m_spacings.x) + (shape->isClosed ? 0 : 1));
      if (isValidCount(count)) m_path->setItemCount(static_cast<int>(count));
    }
    m_path->setItemSpacing(m_spacings.x);
    m_path->setRowSpacing(m_spacings.y);
    m_path->setLevelSpacing(m_spacings.z);
    m_path->setAlignItems(true);
    values.setValue({kFillPath.name, KvValue::kUnitless}, 1.0);
    values.setValue(kMaintainZ, 1.0);
    values.setValue(kTangentOrientationAngle, 0.0);
    values.setValue(kOrientation, int{KvDbImpAssocArrayPathParameters::kTangent});
  }

  Kvsys::ErrorStatus addItemReferences() {
    KvArray<KvDbAssocArrayItem*> items;
    KV_RETURN_IF_FAILED(m_parameters->getItems(items));
    for (KvDbAssocArrayItem* const item : items) {
      if (item->entityProvider()) continue;
      addItemReference(*item, *m_arrayBlock, m_sourceBlock.id(), m_database.clayer())
          ->setBlockTransform(item->imp().transform());
    }
    return Kvsys::eOk;
  }

  Kvsys::ErrorStatus addDependencies() {
    // The dependencies are not to hear of the filling of the blocks.
    m_arrayBlock.downgradeOpen();
    m_sourceBlock.downgradeOpen();
    KV_RETURN_IF_FAILED(addDependencyOn(m_arrayBlock.id(), Access::kWrite, *m_action));
    KV_RETURN_IF_FAILED(addDependencyOn(m_sourceBlock.id(), Access::kRead, *m_action));
    return addDependencyOn(m_arrayId, Access::kReadAndWrite, *m_action, std::numeric_limits<std::int32_t>::min());
  }

  const KvDbEntity& m_firstSource;
  KvDbDatabase& m_database;
  const KvDbUcs m_ucs;
  const KvDbObjectPtr<KvDbBlockTableRecord> m_space;
  const KvSmartPtr<KvDbAssocArrayParameters> m_parameters;
  KvDbAssocArrayRectangularParameters* const m_rectangular;
  KvDbAssocArrayPolarParameters* const m_polar;
  KvDbAssocArrayPathParameters* const m_path;

  bool m_skipsDefaults = false;
  KvGePoint3d m_anchor;  // the point of the sources that goes to the origin of their block, unless there is a path
  KvGeVector3d m_spacings;
  KvDbObjectPtr<KvDbBlockTableRecord> m_sourceBlock;
  KvDbObjectPtr<KvDbBlockTableRecord> m_arrayBlock;
  KvDbObjectId m_arrayId;
  KvDbObjectPtr<KvDbAssocAction> m_action;
  KvDbObjectPtr<KvDbAssocArrayActionBody> m_body;
};

}  // namespace

unsigned int KvDbAssocArrayActionBody_setSkipNextFlags(unsigned int flags) {
  return std::exchange(skipNextFlags, flags);
}

Kvsys::ErrorStatus KvDbImpAssocArrayActionBody::createInstance(const KvDbObjectIdArray& sourceEntities,
                                                               const KvDbVertexRef& basePoint,
                                                               const KvSmartPtr<KvDbAssocArrayParameters>& parameters,
                                                               KvDbObjectId& arrayId, KvDbObjectId& bodyId) {
  if (sourceEntities.isEmpty() || !canDescribeNewArray(parameters.get())) return Kvsys::eInvalidInput;
  if (!sourceEntities.first().database()) return Kvsys::eNoDatabase;
  const auto firstSource = open<KvDbEntity>(sourceEntities.first());
  if (!firstSource) return Kvsys::eInvalidInput;

  ArrayCreation creation(*firstSource, parameters);
  const Kvsys::ErrorStatus status = creation.run(sourceEntities, basePoint.point());
  arrayId = creation.arrayId();
  bodyId = creation.bodyId();
  return status;
}
