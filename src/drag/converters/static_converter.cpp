#include "drag/converters/static_converter.h"

#include <algorithm>
#include <optional>

#include "constraints/group/group.h"
#include "database/object_ptr.h"
#include "dependencies/geom_dependency.h"
#include "drag/converters/polyline_pieces.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/xline.h"
#include "solver/constraint_header.h"
#include "solver/constraint_lookup.h"
#include "solver/data_provider.h"
#include "subent/subent_index.h"

namespace {

constexpr double kPlaneTolerance = 1e-10;

const KvDbConstraintDataProviderSd& provider() {
  return *KvDbConstraintDataProviderSd::getConstraintDataProviderSdInstance();
}

SdEvaMode editCodeOf(SdEditorType type) {
  switch (type) {
    case kSolveAgainEditor: return kEvaSolveAgain;
    case kAlignEditor: return kEvaAlign;
    case kSolveRenumberedEditor: return kEvaSolveRenumbered;
    case kLengthenEditor: return kEvaLengthen;
    case kPropertiesEditor: return kEvaProperties;
    case kAddConstraintEditor: return kEvaAddConstraint;
    default: return kEvaStatic;
  }
}

// Empty for an entity without constraints.
KvDbObjectPtr<KvDbEntity> openConstrained(KvDbObjectId id) {
  return SdEvaDataConverter::hasAssocConstraint(id) ? open<KvDbEntity>(id) : nullptr;
}

bool isText(const KvDbEntity* entity) { return KvDbText::cast(entity) || KvDbMText::cast(entity); }

std::optional<int> nodeAmong(const KvDbSubentId& subent, std::initializer_list<std::pair<KvDbSubentId, int>> nodes) {
  const auto found = std::ranges::find(nodes, subent, &std::pair<KvDbSubentId, int>::first);
  return found == nodes.end() ? std::nullopt : std::optional(found->second);
}

std::optional<int> nodeOfEdge(const KvDbEntity* entity) {
  if (KvDbSpline::cast(entity)) return SdNode::kWholeSpline;
  const bool isOneCurve =
      KvDbLine::cast(entity) || KvDbRay::cast(entity) || KvDbCircularCurve::cast(entity) || KvDbEllipse::cast(entity);
  return isOneCurve ? std::optional(SdNode::kWhole) : std::nullopt;
}

std::optional<int> nodeOfVertex(const KvDbEntity* entity, const KvDbSubentId& vertex) {
  using namespace SdNode;
  if (KvDbRay::cast(entity)) return kStart;
  if (KvDbCircle::cast(entity)) return kCenter;
  if (isText(entity)) return kTextPoint;
  if (KvDbLine::cast(entity))
    return nodeAmong(vertex, {{kStartVertex, kStart}, {kEndVertex, kEnd}, {kMidVertex, kMid}});
  if (KvDbArc::cast(entity)) {
    return nodeAmong(vertex,
                     {{kStartVertex, kStart}, {kEndVertex, kEnd}, {kMidVertex, kMid}, {kCenterVertex, kArcCenter}});
  }
  if (KvDbEllipse::cast(entity)) {
    return nodeAmong(vertex, {{kCenterVertex, kCenter}, {kStartVertex, kEllipseStart}, {kEndVertex, kEllipseEnd}});
  }
  if (const auto* const spline = KvDbSpline::cast(entity)) {
    if (spline->isClosed()) return static_cast<int>(vertex.index());
    return nodeAmong(vertex, {{kStartVertex, kSplineStart}, {kEndVertex, kSplineEnd}});
  }
  return std::nullopt;
}

std::optional<int> nodeOfAxis(const KvDbEntity* entity, const KvDbSubentId& axis) {
  if (isText(entity)) return SdNode::kTextAxis;
  if (!KvDbEllipse::cast(entity)) return std::nullopt;
  return nodeAmong(axis, {{kMajorAxis, SdNode::kMajorAxis}, {kMinorAxis, SdNode::kMinorAxis}});
}

std::optional<int> nodeOf(const KvDbEntity* entity, const KvDbSubentId& subent) {
  switch (subent.type()) {
    case KvDb::kEdgeSubentType: return nodeOfEdge(entity);
    case KvDb::kVertexSubentType: return nodeOfVertex(entity, subent);
    case KvDb::kAxisSubentType: return nodeOfAxis(entity, subent);
    default: return std::nullopt;
  }
}

void addOnce(SdEvaOriginalData& record, int nodeIndex) {
  if (!SdEvaDataConverter::hasNodeIndex(record.nodes, nodeIndex)) record.nodes.append({nodeIndex});
}

bool liesIn(const KvGePlane& plane, const KvDbEntity& entity) {
  const auto isOn = [&](const KvGePoint3d& point) {
    return std::abs(plane.signedDistanceTo(point)) <= kPlaneTolerance;
  };
  // These lie in many planes, of which the one that they report need not be the group's.
  if (const auto* const line = KvDbUnboundedLine::cast(&entity))
    return isOn(line->basePoint()) && isOn(line->secondPoint());
  if (const auto* const line = KvDbLine::cast(&entity)) return isOn(line->startPoint()) && isOn(line->endPoint());
  if (const auto* const point = KvDbPoint::cast(&entity)) return isOn(point->position());

  const std::optional<KvGePlane> own = entity.getPlane();
  return own && own->normal().isParallelTo(plane.normal()) && std::ranges::all_of(own->get(), isOn);
}

// In each run of identified vertices, the first identifier goes to the end and the others move up.
void shiftVertexIdentifiers(KvDbPolyline& polyline) {
  for (int position = 0; position + 1 < polyline.numVerts(); ++position) {
    const std::int32_t here = polyline.vertices()[position].identifier;
    const std::int32_t next = polyline.vertices()[position + 1].identifier;
    if (here == 0 || next == 0) continue;
    polyline.setVertexIdentifierAt(position, next);
    polyline.setVertexIdentifierAt(position + 1, here);
  }
}

}  // namespace

SdEvaDataConverterStatic::SdEvaDataConverterStatic(SdEditorType type) : m_staticEvaMode(editCodeOf(type)) {
  setNeedStaticEva(true);
}

void SdEvaDataConverterStatic::addSubentNode(KvDbObjectId entityId, const KvDbSubentId& subent) {
  const auto opened = openConstrained(entityId);
  const KvDbEntity* const entity = opened.get();
  if (!entity || subent.isNull()) return;

  if (KvDbXline::cast(entity)) return addXlineNode(entityId);
  if (KvDbPoint::cast(entity)) return addPointNode(entityId);
  if (!KvDbPolyline::cast(entity)) {
    if (const std::optional<int> node = nodeOf(entity, subent)) addNode(entityId, *node);
  } else if (subent.type() == KvDb::kEdgeSubentType) {
    addPolylineNode(entityId, kPLineSegment, static_cast<int>(subent.index()) - 1);
  } else if (subent.type() == KvDb::kVertexSubentType) {
    const PolylinePoint point(subent.index());
    addPolylineNode(entityId, point.type, point.number - 1);
  }
}

void SdEvaDataConverterStatic::addEndNode(KvDbObjectId entityId, bool atStart) {
  const auto opened = openConstrained(entityId);
  const KvDbEntity* const entity = opened.get();
  const int end = atStart ? SdNode::kStart : SdNode::kEnd;
  if (KvDbLine::cast(entity)) return addLineNode(entityId, end);
  if (KvDbArc::cast(entity)) return addArcNode(entityId, end);
  if (KvDbEllipse::cast(entity)) return addEllipseNode(entityId, atStart ? SdNode::kEllipseStart : SdNode::kEllipseEnd);
  if (const auto* const polyline = KvDbPolyline::cast(entity)) {
    addPolylineNode(entityId, kPLineSegment, atStart ? 0 : polyline->numVerts() - 2);
  }
}

void SdEvaDataConverterStatic::addEntityNodes(KvDbObjectId entityId, const KvGePoint3d& pickPoint) {
  const auto opened = openConstrained(entityId);
  const KvDbEntity* const entity = opened.get();
  if (const auto* const polyline = KvDbPolyline::cast(entity)) {
    for (int segment = 0; segment + 1 < polyline->numVerts(); ++segment)
      addPolylineNode(entityId, kPLineSegment, segment);
  } else if (KvDbSpline::cast(entity)) {
    addSplineNodeNearPoint(entityId, pickPoint);
  } else if (nodeOfEdge(entity) || isText(entity) || KvDbXline::cast(entity) || KvDbPoint::cast(entity)) {
    addNode(entityId, SdNode::kWhole);
  }
}

void SdEvaDataConverterStatic::addSplineNodeNearPoint(KvDbObjectId entityId, const KvGePoint3d& point) {
  const auto spline = open<KvDbSpline>(entityId);
  if (!spline || spline->isClosed()) return;
  addNode(entityId, std::max(0, SdConsFunction_nearestPointIndex(point, spline->nurbCurve().controlPoints())));
}

void SdEvaDataConverterStatic::addPolylineNode(KvDbObjectId entityId, SdPLineNodeType type, int nodeIndex) {
  addOnce(recordOf(entityId, type), nodeIndex);
}

void SdEvaDataConverterStatic::addNode(KvDbObjectId entityId, int nodeIndex) { addOnce(recordOf(entityId), nodeIndex); }

void SdEvaDataConverterStatic::releaseAllOriDatas() { releaseOriDatas(m_evaOriginalDatas); }

void SdEvaDataConverterStatic::attachToHeader() {
  KvDbObjectIdArray entityIds;
  for (const SdEvaOriginalData* const record : m_evaOriginalDatas) {
    if (record && hasAssocConstraint(record->entityId)) entityIds.append(record->entityId);
  }
  if (entityIds.isEmpty()) return;
  AssocConstraintHeader* const header =
      provider().getAssocConstraintHeader(provider().getAssocCons2DGroup(entityIds.first()));
  if (!header) return;

  header->m_evaMode = m_staticEvaMode;
  header->m_converter = this;
  header->m_entityIds = entityIds;
  if (m_staticEvaMode != kEvaSolveRenumbered) return;
  for (const KvDbObjectId id : entityIds) {
    if (const auto polyline = open<KvDbPolyline>(id, kForWrite)) shiftVertexIdentifiers(*polyline);
  }
}

bool SdEvaDataConverterStatic::isEntityInGroupPlane(KvDbObjectId entityId) {
  const auto group = openTyped<KvDbAssoc2dConstraintGroup>(provider().getAssocCons2DGroup(entityId), kForWrite);
  if (!group) return false;
  if (liesIn(group->getWorkPlane(), *openOrThrow<KvDbEntity>(entityId))) return true;
  removeEntityGeometry(group.get(), entityId);
  return false;
}

bool SdEvaDataConverterStatic::removeEntityGeometry(KvDbAssoc2dConstraintGroup* group, KvDbObjectId entityId) {
  KvDbObjectIdArray dependencyIds;
  if (const auto entity = open(entityId)) {
    KvDbAssocDependency::getDependenciesOnObject(entity.get(), /*readDependencies=*/true, /*writeDependencies=*/true,
                                                 dependencyIds);
  }
  if (!group || dependencyIds.isEmpty()) return false;

  return std::ranges::all_of(dependencyIds, [&](KvDbObjectId id) {
    // Nothing is bound to the dependency of another action, nor to one that an earlier deletion has taken along.
    if (!open<KvDbAssocGeomDependency>(id)) return true;
    const Kvsys::ErrorStatus status = group->deleteConstrainedGeometry(id);
    return status == Kvsys::eOk || status == Kvsys::eNullObject;
  });
}
