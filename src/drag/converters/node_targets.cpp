/*
 * Finds which geometries of a constraint group the nodes of an edit record stand for. The
 * dependencies are opened first, and each node is then translated into a part: the bound geometry
 * itself or one of its implicit points. The group is asked for that part through each matching
 * dependency. Polylines match their nodes to segments by vertex identifiers, while other entities
 * try every dependency that fits the node. A target keeps the node's position in the record, so
 * one node can give several targets or none.
 */
#include "drag/converters/node_targets.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ranges>

#include "constraints/group/group_impl.h"
#include "constraints/group/path_index.h"
#include "constraints/model/geometry/point.h"
#include "database/object_ptr.h"
#include "dependencies/geom_dependency.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/xline.h"
#include "subent/pers_subent_id.h"
#include "subent/subent_index.h"

namespace {

using Dependency = KvDbObjectPtr<KvDbAssocGeomDependency>;

// The geometry that is bound to a dependency, or one of its implicit points.
struct Part {
  // Empty for the bound geometry itself.
  std::optional<KvDb::ImplicitPointType> pointType = std::nullopt;
  // Matters only for kDefineImplicit, where it tells which control point of a spline is meant.
  int definePointIndex = KvDbAssoc2dConstraintGroup::kAnyPointIndex;
};

constexpr Part kItself;
constexpr Part kStart{KvDb::kStartImplicit};
constexpr Part kEnd{KvDb::kEndImplicit};
constexpr Part kMid{KvDb::kMidImplicit};
constexpr Part kCenter{KvDb::kCenterImplicit};

// The node index is the place in the list, so each list has to keep the order of the SdNode or
// SdPLineNodeType values. For a line, index 2 is kEnd; index 4 is past its four parts and gives
// nothing.
std::optional<Part> partAt(int nodeIndex, std::initializer_list<Part> parts) {
  if (nodeIndex < 0 || nodeIndex >= std::ssize(parts)) return std::nullopt;
  return std::data(parts)[nodeIndex];
}

std::optional<Part> splinePart(const KvDbSpline& spline, int nodeIndex) {
  if (nodeIndex == SdNode::kWholeSpline) return kItself;
  const int count = spline.numControlPoints();
  // With 5 control points, kSplineStart becomes 0 and kSplineEnd becomes 4, while node 5 is
  // refused below. Without control points every choice is refused, since no index is under a count
  // of 0.
  const int point = nodeIndex == SdNode::kSplineStart ? 0 : nodeIndex == SdNode::kSplineEnd ? count - 1 : nodeIndex;
  if (point < 0 || point >= count) return std::nullopt;
  return Part{KvDb::kDefineImplicit, point};
}

bool isText(const KvDbEntity& entity) { return KvDbText::cast(&entity) || KvDbMText::cast(&entity); }

// Nothing for a node that the entity does not have.
std::optional<Part> index2ImplicitType(const KvDbEntity& entity, int nodeIndex) {
  // These two have a single part, so the node index is not looked at.
  if (KvDbPoint::cast(&entity) || KvDbXline::cast(&entity)) return kItself;
  if (KvDbLine::cast(&entity)) return partAt(nodeIndex, {kItself, kStart, kEnd, kMid});
  // A ray's list stops after its start, so the end and the middle give nothing.
  if (KvDbRay::cast(&entity)) return partAt(nodeIndex, {kItself, kStart});
  if (KvDbCircle::cast(&entity)) return partAt(nodeIndex, {kItself, kCenter});
  if (KvDbArc::cast(&entity)) return partAt(nodeIndex, {kItself, kStart, kEnd, kMid, kCenter});
  if (const auto* const ellipse = KvDbEllipse::cast(&entity)) {
    if (nodeIndex >= SdNode::kEllipseStart && ellipse->isClosed()) return std::nullopt;
    // The two axis nodes name the geometry itself, as the whole does. What sets them apart is
    // `fits`, which lets through only the dependency on that axis.
    return partAt(nodeIndex, {kItself, kCenter, kItself, kItself, kStart, kEnd});
  }
  if (isText(entity)) return partAt(nodeIndex, {kItself, kItself});
  if (const auto* const spline = KvDbSpline::cast(&entity)) return splinePart(*spline, nodeIndex);
  // Polylines end here too; normalizePolyline handles them without this function.
  return std::nullopt;
}

bool isEllipseMajorAxis(int nodeIndex) { return nodeIndex == SdNode::kMajorAxis; }
bool isEllipseMinorAxis(int nodeIndex) { return nodeIndex == SdNode::kMinorAxis; }
bool isEllipseAxis(int nodeIndex) { return isEllipseMajorAxis(nodeIndex) || isEllipseMinorAxis(nodeIndex); }

// Every node other than kTextAxis looks for a dependency on a vertex.
bool isMatchedTextNode(int nodeIndex, const KvDbAssocGeomDependency& dependency) {
  return dependency.subentType() == (nodeIndex == SdNode::kTextAxis ? KvDb::kAxisSubentType : KvDb::kVertexSubentType);
}

bool isMatchedEllipseAxis(const KvDbEntity& ellipse, int nodeIndex, const KvDbAssocGeomDependency& dependency) {
  const auto* const id = KvDbAssocSimplePersSubentId::cast(dependency.persistentSubentId());
  // A dependency that names its part by another kind of identifier does not count as an axis.
  return id && id->subentId(&ellipse) == (isEllipseMajorAxis(nodeIndex) ? kMajorAxis : kMinorAxis);
}

// Ellipses and texts have dependencies on their axes too, which their axis nodes single out.
bool fits(const KvDbEntity& entity, int nodeIndex, const KvDbAssocGeomDependency& dependency) {
  if (isText(entity)) return isMatchedTextNode(nodeIndex, dependency);
  if (KvDbEllipse::cast(&entity) && isEllipseAxis(nodeIndex))
    return isMatchedEllipseAxis(entity, nodeIndex, dependency);
  // Everything else fits all dependencies, and the part makes the choice. An ellipse moved as a
  // whole thus reaches the geometry bound to its axes as well.
  return true;
}

bool isResizing(const SdEvaOriginalNode& node) {
  return node.dragType == kDragRadius || node.dragType == kDragMajorRadius || node.dragType == kDragMinorRadius;
}

// The end or the center that a vertex of a curved or straight entity is. Points, texts and splines name their parts
// otherwise.
std::optional<KvDb::ImplicitPointType> pointTypeOfVertex(const KvDbEntity& entity, const KvDbSubentId& vertex) {
  if (vertex.type() != KvDb::kVertexSubentType || KvDbPoint::cast(&entity) || isText(entity) ||
      KvDbSpline::cast(&entity))
    return std::nullopt;
  switch (vertex.index()) {
    case kStartVertexIndex: return KvDb::kStartImplicit;
    case kEndVertexIndex: return KvDb::kEndImplicit;
    case kCenterVertexIndex: return KvDb::kCenterImplicit;
    case kMidVertexIndex: return KvDb::kMidImplicit;
    default: return std::nullopt;
  }
}

// Good for one search: both normalize methods can be called only on a temporary and move the
// targets out of it.
class TargetFinder {
 public:
  TargetFinder(KvDbImpAssoc2dConstraintGroup& group, const KvDbObjectIdArray& dependencyIds) : m_group(group) {
    for (const KvDbObjectId id : dependencyIds) {
      // A dependency that cannot be opened is left out, and the others keep the order of the ids.
      if (auto dependency = open<KvDbAssocGeomDependency>(id)) m_dependencies.push_back(std::move(dependency));
    }
  }

  std::vector<NodeTarget> normalizeCommon(const KvDbEntity& entity, const SdEvaOriginalData& record) && {
    for (int position = 0; position < record.nodes.length(); ++position) {
      const int nodeIndex = record.nodes[position].nodeIndex;
      const std::optional<Part> part = index2ImplicitType(entity, nodeIndex);
      // The position counts on past a node without a part, so the targets still point to the right
      // nodes of the record.
      if (!part) continue;
      for (const Dependency& dependency : m_dependencies) {
        if (!fits(entity, nodeIndex, *dependency)) continue;
        // A dependency may bind only an end or the center of the entity. What is bound is then a
        // point without implicit points of its own, so asking it for a start or an end would not
        // work.
        if (const auto vertex = vertexOfUnboundCurve(entity, *dependency)) {
          addVertexPoint(position, *dependency, *part, *vertex, entity, record);
        } else {
          add(position, *dependency, *part);
        }
      }
    }
    return std::move(m_targets);
  }

  std::vector<NodeTarget> normalizePolyline(const KvDbPolyline& polyline, const SdEvaOriginalData& record) && {
    const SegmentParts parts = partsByVertexIdentifier(record.plineNodeType);
    for (int position = 0; position < record.nodes.length(); ++position) {
      std::int32_t identifier = 0;
      polyline.getVertexIdentifierAt(record.nodes[position].nodeIndex, identifier);
      // The identifier starts at 0, so a node for which the polyline gives none is passed over.
      if (identifier == 0) continue;
      // A vertex between two segments belongs to both. With the segments 1-2 and 2-3, vertex 2 is
      // the end of the first and the start of the second and gives a target for each, if the group
      // has them.
      const auto [first, last] = parts.equal_range(identifier);
      for (const auto& [segment, part] : std::ranges::subrange(first, last) | std::views::values) {
        add(position, *segment, part);
      }
    }
    return std::move(m_targets);
  }

 private:
  // Those of one vertex stay in the order of the dependencies.
  using SegmentParts = std::multimap<std::int32_t, std::pair<const KvDbAssocGeomDependency*, Part>>;

  SegmentParts partsByVertexIdentifier(SdPLineNodeType type) const {
    SegmentParts parts;
    // The list follows SdPLineNodeType. A vertex is entered as the start of its segment here, and
    // as the end of the other one further down.
    const std::optional<Part> part = partAt(type, {kStart, kItself, kMid, kCenter});
    for (const Dependency& dependency : m_dependencies) {
      const auto* const edge = KvDbAssocEdgePersSubentId::cast(dependency->persistentSubentId());
      // Only dependencies on an edge tell which segment they belong to.
      if (!edge || !part) continue;
      parts.insert({edge->index1(), {dependency.get(), *part}});
      // A segment, its middle and its center go by the first vertex alone, and only vertices need
      // the second one. The edge 1-2 is entered for a vertex record under 1 as kStart and under 2
      // as kEnd, but for a segment record only under 1.
      if (type == kPLineVertex && edge->index2() != edge->index1()) {
        parts.insert({edge->index2(), {dependency.get(), kEnd}});
      }
    }
    return parts;
  }

  // The vertex at which a point is bound by itself, its entity not being bound as a curve.
  std::optional<KvDb::ImplicitPointType> vertexOfUnboundCurve(const KvDbEntity& entity,
                                                              const KvDbAssocGeomDependency& dependency) const {
    KvConstrainedGeometry* bound = nullptr;
    // The null point type asks for what is bound to the dependency itself.
    m_group.getConstrainedGeometryByDependency(&dependency, bound, nullptr, KvDbAssoc2dConstraintGroup::kAnyPointIndex);
    // A bound curve can answer for its own implicit points, so it goes the normal way.
    if (!bound || KvConstrainedCurve::cast(bound)) return std::nullopt;
    return pointTypeOfVertex(entity, firstPathOf(*bound).subentId());
  }

  // Such a point follows the node of its own vertex. The node of the whole entity stands for it only where the record
  // has none for that vertex and changes no radius: the whole of a resized arc moves as its center does, not as its
  // ends.
  void addVertexPoint(int nodePosition, const KvDbAssocGeomDependency& dependency, const Part& part,
                      KvDb::ImplicitPointType vertex, const KvDbEntity& entity, const SdEvaOriginalData& record) {
    // The point is what the dependency binds, so the group is asked for the geometry itself and
    // not for one of its implicit points.
    if (part.pointType == vertex) return add(nodePosition, dependency, kItself);
    // The node names another vertex, and that one's movement says nothing about this point.
    if (part.pointType) return;
    // When a line is dragged by its middle, the record has only kWhole and kMid, so a start bound
    // by itself follows the whole. For a ray dragged by its base the record also has kStart, and
    // the point follows that node instead.
    const bool isNamedOtherwise = std::ranges::any_of(record.nodes, [&](const SdEvaOriginalNode& node) {
      const std::optional<Part> other = index2ImplicitType(entity, node.nodeIndex);
      return isResizing(node) || (other && other->pointType == vertex);
    });
    if (!isNamedOtherwise) add(nodePosition, dependency, kItself);
  }

  void add(int nodePosition, const KvDbAssocGeomDependency& dependency, const Part& part) {
    KvConstrainedGeometry* geometry = nullptr;
    m_group.getConstrainedGeometryByDependency(&dependency, geometry, part.pointType ? &*part.pointType : nullptr,
                                               part.definePointIndex);
    // The group need not have a geometry for every part, and a node without one simply gives no
    // target here.
    if (geometry) m_targets.push_back({nodePosition, geometry});
  }

  KvDbImpAssoc2dConstraintGroup& m_group;
  // Kept open until the search ends, because SegmentParts holds plain pointers to them.
  std::vector<Dependency> m_dependencies;
  std::vector<NodeTarget> m_targets;
};

}  // namespace

std::vector<NodeTarget> findNodeTargets(KvDbImpAssoc2dConstraintGroup& group, const KvDbEntity& entity,
                                        const KvDbObjectIdArray& dependencyIds, const SdEvaOriginalData& record) {
  // A polyline's node indices count vertices or segments and have to be read with the record's
  // node type, so they cannot go through index2ImplicitType.
  if (const auto* const polyline = KvDbPolyline::cast(&entity)) {
    return TargetFinder(group, dependencyIds).normalizePolyline(*polyline, record);
  }
  return TargetFinder(group, dependencyIds).normalizeCommon(entity, record);
}
