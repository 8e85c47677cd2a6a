/*
 * Checks the group's evaluation against a slow, plain model of deletion on 400 random sketches.
 * Each seed builds the same sketch twice. One copy is evaluated; in the other,
 * deleteWhatNoLongerResolves runs a PlainDeletion for each lost dependency in turn. Both are then
 * written out as text and compared, down to node ids and the order of links. This works only while
 * building a sketch depends on nothing but the seed.
 */
#include <algorithm>
#include <optional>
#include <random>
#include <ranges>
#include <set>
#include <sstream>

#include "constraints/model/connections.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/rigid_set_impl.h"
#include "constraints/model/geometry/spline.h"
#include "constraints/model/help_parameter_impl.h"
#include "database/ownership.h"
#include "dependencies/geom_dependency.h"
#include "entities/ellipse.h"
#include "entities/polyline.h"
#include "group/editing_fixture.h"
#include "solver/entity_nodes.h"

// When an evaluation finds entities, dimensions and variables erased, the group must end as if it had deleted what
// stood on each lost dependency in turn, each deletion with all that it takes along. Here that is written out plainly,
// walking the whole group at every step, and set beside what the evaluation does on the same sketch.

namespace {

using enum KvGeomConstraint::GeomConstraintType;
using NodeIds = std::vector<KvNodeId>;

// Null means that the node is gone or of another class. The deletion relies on this, since its
// lists may hold ids of nodes removed in the meantime.
template <class Node>
Node* nodeOf(const KvDbImpAssoc2dConstraintGroup& group, KvNodeId id) {
  return Node::cast(group.getGroupNodePtr(id));
}

// Ids are kept instead of pointers because nodes are destroyed while the lists are still being
// worked through.
template <class Node>
NodeIds idsOf(const KvArray<Node*>& nodes) {
  NodeIds ids;
  for (const Node* const node : nodes) ids.push_back(node->nodeId());
  return ids;
}

bool listed(const NodeIds& ids, KvNodeId id) { return std::ranges::find(ids, id) != ids.end(); }

// Order is kept and an id enters once. New ids land at the end, where a loop that is still walking
// the list will reach them.
void appendOnce(NodeIds& ids, KvNodeId id) {
  if (!listed(ids, id)) ids.push_back(id);
}

// One deletion: these constraints and this geometry, then the stages again and again until nothing more is found.
class PlainDeletion {
 public:
  explicit PlainDeletion(KvDbImpAssoc2dConstraintGroup& group) : m_group(group) {}

  // Both lists are taken by value, as they grow during the run. A deletion starts from constraints
  // or from one geometry; that geometry alone gets the special treatment of its points below.
  void run(NodeIds constraints, NodeIds geometries) {
    if (!constraints.empty()) {
      removeConstraintNodes(constraints, geometries);
    } else if (geometries.size() == 1) {
      // Implicit points tied to the starting geometry by implied constraints go with it, even
      // those that lie on another curve. If a segment starts the deletion and the end of a line
      // was put on it, that end goes too. Geometry found later by the sweep does not do this.
      for (const KvNodeId constraintId : constraintIdsOf(geometries.front())) {
        const auto* const constraint = nodeOf<KvGeomConstraint>(m_group, constraintId);
        if (!constraint->isImplied()) continue;
        for (const KvConstrainedGeometry* const tied : geometriesOf(*constraint)) {
          if (KvConstrainedImplicitPoint::cast(tied)) appendOnce(geometries, tied->nodeId());
        }
      }
    }
    do {
      // The loop goes by index because removing constraints can append further geometry to this
      // very list.
      for (std::size_t i = 0; i < geometries.size(); ++i) {
        NodeIds ofGeometry = constraintIdsOf(geometries[i]);
        removeConstraintNodes(ofGeometry, geometries);
      }
      // The call empties the list and refills it with whatever lost its support. The sweep has its
      // turn only when that leaves nothing, and a round in which it finds nothing either ends the
      // deletion.
      removeGeometryNodes(geometries);
      if (geometries.empty()) sweep(geometries);
    } while (!geometries.empty());
  }

 private:
  NodeIds constraintIdsOf(KvNodeId geometryId) const {
    const auto* const geometry = nodeOf<KvConstrainedGeometry>(m_group, geometryId);
    return geometry ? idsOf(constraintsOf(*geometry)) : NodeIds{};
  }

  // Internal constraints, such as those that tie a line to its own ends, do not count as use.
  // Members of a composite do, because the user asked for the composite.
  static bool isUserConstraint(const KvGeomConstraint& constraint) {
    return !constraint.isInternal() || constraint.getOwningCompositeConstraint();
  }

  // Works through a list that grows as composites hand over their members. A member brings its
  // whole composite down: with member 12 of composite 20 given, 20 is removed first, then 12 and
  // the other members.
  void removeConstraintNodes(NodeIds& constraints, NodeIds& geometries) {
    NodeIds handled;
    for (std::size_t i = 0; i < constraints.size(); ++i) {
      const auto* constraint = nodeOf<KvGeomConstraint>(m_group, constraints[i]);
      if (!constraint || listed(handled, constraint->nodeId())) continue;
      if (const KvCompositeConstraint* const composite = constraint->getOwningCompositeConstraint()) {
        if (listed(constraints, composite->nodeId())) {
          // The slot is blanked so that the member no longer counts as listed. When the composite
          // is reached, appendOnce can then add the member again; otherwise it would be skipped
          // and left in the group.
          constraints[i] = kNoNodeId;
          continue;
        }
        // Overwriting the slot serves the same end: the member's id disappears from the list and
        // comes back at its end once the composite is removed.
        constraints[i] = composite->nodeId();
        constraint = composite;
      }
      if (listed(handled, constraint->nodeId())) continue;
      handled.push_back(constraint->nodeId());
      removeConstraint(*constraint, constraints, geometries);
    }
  }

  // The node itself goes last, since its dependencies, members, help parameters and geometry are
  // all read from it first.
  void removeConstraint(const KvGeomConstraint& constraint, NodeIds& constraints, NodeIds& geometries) {
    const KvNodeId id = constraint.nodeId();
    if (const auto* const dimensional = KvExplicitConstraint::cast(&constraint)) {
      eraseDimension(dimensional->dimDependencyId());
      eraseVariable(dimensional->valueDependencyId());
    }
    if (const auto* const composite = KvCompositeConstraint::cast(&constraint)) {
      KvArray<KvGeomConstraint*> members;
      composite->getOwnedConstraints(members);
      for (const KvGeomConstraint* const member : members) {
        // The member must forget its composite before its turn comes, or it would be taken for
        // part of a composite that is already gone.
        impOf(*member)->setOwningCompositeId(kNoNodeId);
        appendOnce(constraints, member->nodeId());
      }
    }
    KvArray<KvHelpParameter*> parameters;
    constraint.getConnectedHelpParameters(parameters);
    NodeIds parameterIds = idsOf(parameters);
    // Each geometry loses its links to the constraint and to the constraint's help parameters.
    // Those left without links are handed to the caller, which removes them later.
    for (const KvConstrainedGeometry* const geometry : geometriesOf(constraint)) {
      bool isEmptied = false;
      impOf(*geometry)->removeConnectedNodeId(id, isEmptied);
      for (const KvNodeId parameterId : parameterIds) impOf(*geometry)->removeConnectedNodeId(parameterId, isEmptied);
      unlinkFromHelpParameters(parameterIds, geometry->nodeId());
      // A construction line is only defined by its implied constraints, so losing one is enough
      // for it to go, even if a user constraint is still linked to it.
      const bool isLooseConstructionLine = constraint.isImplied() && KvConstrainedConstructionLine::cast(geometry);
      if ((isEmptied || isLooseConstructionLine) && !staysWithoutConstraints(*geometry)) {
        appendOnce(geometries, geometry->nodeId());
      }
    }
    // Now the constraint lets go of the parameters as well, and those that have no link left are
    // removed.
    unlinkFromHelpParameters(parameterIds, id);
    m_group.removeNode(id);
  }

  // Having no links is not the end for two kinds of geometry. An implicit point on a curve waits
  // for its curve to go, and a spline stays while some point on it is constrained, for instance
  // when only its start is fixed.
  bool staysWithoutConstraints(const KvConstrainedGeometry& geometry) const {
    if (const auto* const point = KvConstrainedImplicitPoint::cast(&geometry)) {
      return point->constrainedCurveId() != kNoNodeId;
    }
    if (!KvConstrainedSpline::cast(&geometry)) return false;
    for (const KvConstraintGroupNode* const node : m_group.nodeMap().all()) {
      const auto* const point = KvConstrainedImplicitPoint::cast(node);
      if (point && point->constrainedCurveId() == geometry.nodeId() && !constraintsOf(*point).isEmpty()) return true;
    }
    return false;
  }

  // Removes from the group each parameter that this leaves without links, and drops it from the
  // caller's list too, so that it is not visited again.
  void unlinkFromHelpParameters(NodeIds& parameterIds, KvNodeId id) {
    // Going backwards keeps the indices of the entries not yet visited valid when one is erased.
    for (std::size_t i = parameterIds.size(); i-- > 0;) {
      bool isEmptied = false;
      if (auto* const parameter = nodeOf<KvHelpParameter>(m_group, parameterIds[i])) {
        impOf(*parameter)->removeConnectedNodeId(id, isEmptied);
      }
      if (!isEmptied) continue;
      m_group.removeNode(parameterIds[i]);
      parameterIds.erase(parameterIds.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  void eraseDimension(KvDbObjectId dependencyId) {
    // A constraint may have no dimension, in which case its id is null.
    if (!dependencyId) return;
    if (KvDbAssocDimDependencyBodyBase::getEraseDimensionIfDependencyIsErased()) {
      // The dimension has to be looked up before its dependency is erased below. If it is already
      // erased itself, it does not open and only the dependency is removed.
      const KvDbObjectId dimensionId = read<KvDbAssocDependency>(dependencyId)->dependentOnObject();
      if (auto dimension = open(dimensionId, kForWrite)) {
        // The dependency is detached first, so that erasing the dimension does not notify it in
        // the middle of its own removal.
        dimension->removePersistentReactor(dependencyId);
        dimension->erase();
      }
    }
    m_group.removeDependency(dependencyId, /*alsoEraseIt=*/true);
  }

  void eraseVariable(KvDbObjectId dependencyId) {
    // Without a value dependency that can be opened there is no variable to follow, and nothing is
    // removed.
    if (!open<KvDbAssocValueDependency>(dependencyId)) return;
    // The id is fetched while the dependency still exists. The variable is an action of the owning
    // network and is taken out there, not in the group.
    const KvDbObjectId variableId = read<KvDbAssocDependency>(dependencyId)->dependentOnObject();
    m_group.removeDependency(dependencyId, /*alsoEraseIt=*/true);
    edit<KvDbAssocNetwork>(m_group.owningNetwork())->removeAction(variableId, /*alsoEraseIt=*/true);
  }

  // Used in two halves: first the listed nodes go, then the list is rebuilt from the geometry that
  // depended on them. The caller can tell from an empty list that nothing followed.
  void removeGeometryNodes(NodeIds& geometries) {
    // Later finds go first, so points listed after their curve are removed before it.
    for (const KvNodeId id : geometries | std::views::reverse) {
      const auto* const geometry = nodeOf<KvConstrainedGeometry>(m_group, id);
      if (!geometry) continue;
      if (const KvDbObjectId dependencyId = geometry->geomDependencyId()) {
        m_group.removeDependency(dependencyId, /*alsoEraseIt=*/true);
      }
      // The rigid set must lose the member before the node disappears, as the check below goes by
      // its number of members.
      if (const KvConstrainedRigidSet* const rigidSet = geometry->getOwningRigidSet())
        impOf(*rigidSet)->removeMember(id);
      m_group.removeNode(id);
    }
    geometries.clear();

    // Use is worked out afresh from the horizontal and vertical constraints that are left, since
    // one datum line can serve several of them.
    NodeIds usedDatumLines;
    for (const KvConstraintGroupNode* const node : m_group.nodeMap().all()) {
      if (const auto* const horizontal = impOf(KvHorizontalConstraint::cast(node))) {
        usedDatumLines.push_back(horizontal->datumLineId());
      }
      if (const auto* const vertical = impOf(KvVerticalConstraint::cast(node))) {
        usedDatumLines.push_back(vertical->datumLineId());
      }
    }
    for (const KvConstrainedGeometry* const geometry : m_group.nodeMap().all<KvConstrainedGeometry>()) {
      const auto* const point = KvConstrainedImplicitPoint::cast(geometry);
      const auto* const rigidSet = KvConstrainedRigidSet::cast(geometry);
      // Three kinds cannot stand alone: an implicit point whose curve is gone, a datum line that
      // no constraint names, and a rigid set without members.
      if ((point && !m_group.getGroupNodePtr(point->constrainedCurveId())) ||
          (KvConstrainedDatumLine::cast(geometry) && !listed(usedDatumLines, geometry->nodeId())) ||
          (rigidSet && rigidSet->numOfConstrainedGeoms() == 0)) {
        appendOnce(geometries, geometry->nodeId());
      }
    }
  }

  // Finds the first bound geometry that no user constraint needs, directly or through something
  // related, and lists just that one. If everything is needed, the list stays empty.
  void sweep(NodeIds& geometries) const {
    std::set<KvNodeId> constrained;
    for (const KvGeomConstraint* const constraint : m_group.nodeMap().all<KvGeomConstraint>()) {
      if (!isUserConstraint(*constraint)) continue;
      for (const KvConstrainedGeometry* const geometry : geometriesOf(*constraint)) {
        constrained.insert(geometry->nodeId());
      }
    }
    // Constraining a point is also use of its curve. The loop runs over a copy, so ids added here
    // are not visited in the same pass.
    for (const KvNodeId id : std::set(constrained)) {
      if (const auto* const point = nodeOf<KvConstrainedImplicitPoint>(m_group, id)) {
        constrained.insert(point->constrainedCurveId());
      }
    }
    // Constraining an axis is use of the ellipse or text it belongs to. This comes after the pass
    // over points, so that an axis held only by one of its ends counts too.
    for (const KvNodeId id : std::set(constrained)) {
      const auto* const line = nodeOf<KvConstrainedBoundedLine>(m_group, id);
      if (!line) continue;
      if (const KvConstrainedEllipse* const ellipse = SdConsFunction_findEllipseOfSameEntity(line)) {
        constrained.insert(ellipse->nodeId());
      }
      if (const KvConstrainedPoint* const textPoint = SdConsFunction_findTextPointOfSameEntity(line)) {
        constrained.insert(textPoint->nodeId());
      }
    }

    for (const KvConstrainedGeometry* const geometry : m_group.nodeMap().all<KvConstrainedGeometry>()) {
      // Geometry without a dependency of its own, such as a datum line, is not a candidate. It
      // goes when what it rests on goes.
      if (geometry->geomDependencyId().isNull() || constrained.contains(geometry->nodeId())) continue;
      const auto* const point = KvConstrainedImplicitPoint::cast(geometry);
      if (point && constrained.contains(point->constrainedCurveId())) continue;
      KvArray<KvConstrainedGeometry*> neighbours;
      geometry->getConnectedGeometries(neighbours);
      // A constrained neighbour is enough to stay. A line with one fixed end is kept although
      // nothing is set on the line itself.
      if (std::ranges::any_of(neighbours, [&](const auto* other) { return constrained.contains(other->nodeId()); })) {
        continue;
      }
      geometries.push_back(geometry->nodeId());
      // One at a time, because each removal can take constraints along and so change what the next
      // sweep finds unused.
      return;
    }
  }

  KvDbImpAssoc2dConstraintGroup& m_group;
};

// False as soon as one link of the chain fails: the dependency's own status, some object on the
// path to the entity, or, for geometry, the part of the entity it refers to.
bool stillResolves(const KvDbAssocDependency& dependency) {
  if (dependency.status() == kErasedAssocStatus) return false;
  KvDbCompoundObjectId object;
  dependency.getDependentOnCompoundObject(object);
  // Where the dependency yields no compound path, its plain object id takes that place, so both
  // forms go through the same test.
  if (object.isEmpty() && dependency.dependentOnObject()) object.set(dependency.dependentOnObject());
  if (object.isEmpty()) return false;
  // The whole path counts. An entity inside a block is lost when the reference it is reached
  // through is erased.
  for (const KvDbObjectId id : object.fullPath()) {
    if (kvdbIsEffectivelyErased(id) || !open(id)) return false;
  }
  KvArray<KvDbSubentId> subentIds;
  const auto* const geomDependency = KvDbAssocGeomDependency::cast(&dependency);
  return !geomDependency || geomDependency->getTransientSubentIds(subentIds) == Kvsys::eOk;
}

// The deletions of an evaluation, one lost dependency after the other.
void deleteWhatNoLongerResolves(const Sketch& sketch) {
  const auto group = sketch.group();
  KvDbImpAssoc2dConstraintGroup& imp = impOf(*group);
  for (const KvDbObjectId id : sketch.dependencyIds()) {
    auto dependency = open<KvDbAssocDependency>(id, kForWrite);
    // A dependency that earlier deletions in this loop have already erased no longer opens and is
    // passed over.
    if (!dependency || stillResolves(*dependency)) continue;
    const bool isGeometrys = KvDbAssocGeomDependency::cast(dependency.get()) != nullptr;
    // The deletion erases this very dependency, so it must not still be open here. Its class is
    // read beforehand for that reason.
    dependency.close();
    if (isGeometrys) {
      const auto bound = imp.nodeMap().all<KvConstrainedGeometry>();
      const auto first = std::ranges::find(bound, id, &KvConstrainedGeometry::geomDependencyId);
      if (first != bound.end()) PlainDeletion(imp).run({}, {(*first)->nodeId()});
      continue;
    }
    // The users are gathered first, because a deletion changes the node map that this loop walks.
    NodeIds users;
    for (const KvExplicitConstraint* const constraint : imp.nodeMap().all<KvExplicitConstraint>()) {
      if (constraint->dimDependencyId() == id || constraint->valueDependencyId() == id) {
        users.push_back(constraint->nodeId());
      }
    }
    for (const KvNodeId user : users) {
      const auto* const constraint = nodeOf<KvGeomConstraint>(imp, user);
      // The node is looked up again by id, as the deletion for an earlier user may have taken it
      // along.
      if (constraint && !constraint->isInternal()) PlainDeletion(imp).run({user}, {});
    }
  }
}

// Each node as a line: its id, its class and its links; the number of dependencies last.
std::vector<std::string> describe(const Sketch& sketch) {
  std::vector<std::string> lines;
  for (const KvConstraintGroupNode* const node : impOf(*sketch.group()).nodeMap().all()) {
    std::ostringstream line;
    line << node->nodeId() << ' ' << node->isA()->name().toUtf8() << ':';
    // Links are written in their stored order, so the same links in a different order count as a
    // difference.
    for (const KvNodeId link : impOf(node)->connectedNodeIds()) line << ' ' << link;
    lines.push_back(line.str());
  }
  lines.push_back("dependencies: " + std::to_string(sketch.dependencyIds().length()));
  return lines;
}

// Lines, circles, splines, polylines and an ellipse on a small grid, bound in part and tied by constraints of many
// kinds, some of which are refused; then some of the entities, dimensions and variables are erased. The same seed
// makes the same sketch, node for node.
class ErasedSketch : public Sketch {
 public:
  // The order of the steps is part of the result: all curves are drawn before any is tied, and
  // nothing is erased until every constraint has been tried.
  explicit ErasedSketch(unsigned seed) : m_random(seed) {
    // It stays, and with it the group.
    constrain(kFixed, {edgeOf(line({0, -2, 0}, {4, -2, 0}))});
    for (int count = whole(4, 10); count > 0; --count) draw();
    for (int count = whole(6, 18); count > 0; --count) tie();
    // About one entity in three goes, and later one variable and one dimension in four. The last
    // two are drawn separately, so a constraint can lose either or both.
    for (const KvDbObjectId entity : m_entities) {
      if (whole(0, 2) == 0) edit(entity)->erase();
    }
    for (const Dimensioning& made : m_dimensionings) {
      if (whole(0, 3) == 0) edit(made.variable)->erase();
      if (whole(0, 3) == 0) edit(made.dimension)->erase();
    }
  }

 private:
  enum class Kind { kLine, kCircle, kSpline, kPolyline, kEllipse };
  // What a constraint can be put on. A polyline has one entry for each remembered segment, all
  // with the same entity, and for an ellipse the edge is one of its axes.
  struct Curve {
    Kind kind;
    KvDbFullSubentPath edge;
    KvDbObjectId entity;
  };

  // Both ends are included: whole(4, 10) takes the remainder by 7 and adds 4. The engine's numbers
  // are fixed by the standard, while those of the library's distributions are not, so a seed means
  // the same everywhere.
  int whole(int from, int to) { return from + static_cast<int>(m_random() % static_cast<unsigned>(to - from + 1)); }
  // Five values from 0 to 8 each way, coarse enough for entities to meet often. A braced list is
  // evaluated from left to right, so x is drawn before y.
  KvGePoint3d gridPoint() { return {2.0 * whole(0, 4), 2.0 * whole(0, 4), 0}; }
  // With four directions for all entities, many of them turn out parallel without any constraint.
  KvGeVector3d step() {
    const KvGeVector3d steps[] = {{2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {-2, 4, 0}};
    return steps[whole(0, 3)];
  }

  // Adds one entity and binds its curves. Start and step are drawn even where the step goes
  // unused, and lines take two of the six cases.
  void draw() {
    const KvGePoint3d from = gridPoint();
    const KvGeVector3d along = step();
    switch (whole(0, 5)) {
      case 0: remember(Kind::kCircle, add<KvDbCircle>(from, KvGeVector3d::kZAxis, 1.0 + whole(0, 1))); break;
      case 1: {
        const KvGePoint3dArray points{from, from + along, from + 2 * along + KvGeVector3d(1, 0, 0), from + 3 * along};
        remember(Kind::kSpline,
                 add<KvDbSpline>(KvGeNurbCurve3d(3, KvGeKnotVector(KvArray<double>{0, 0, 0, 0, 1, 1, 1, 1}), points)));
        break;
      }
      case 2: {
        // A zigzag, every other leg along the step.
        std::vector<KvDbPolyline::Vertex> vertices{{{from.x, from.y}}};
        KvGePoint3d at = from;
        const int segments = whole(2, 4);
        // Odd legs follow the step and even ones go 2 to the right. From (0, 0) with step (0, 2),
        // three segments pass through (0, 2) and (2, 2) to (2, 4).
        for (int segment = 1; segment <= segments; ++segment) {
          at += segment % 2 ? along : KvGeVector3d(2, 0, 0);
          vertices.push_back({{at.x, at.y}});
        }
        const KvDbObjectId polyline = add<KvDbPolyline>(std::move(vertices));
        m_entities.push_back(polyline);
        for (int segment = 1; segment <= segments; ++segment) {
          // About one segment in four is left out and so remains unbound. A polyline may even end
          // up with none.
          if (whole(0, 3) > 0) m_curves.push_back({Kind::kPolyline, edgeOf(polyline, segment), polyline});
        }
        break;
      }
      case 3: {
        const KvDbObjectId ellipse = add<KvDbEllipse>(from, KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
        m_entities.push_back(ellipse);
        m_curves.push_back({Kind::kEllipse, {ellipse, whole(0, 1) ? kMajorAxis : kMinorAxis}, ellipse});
        break;
      }
      default: remember(Kind::kLine, line(from, from + along)); break;
    }
    // When the new entity has no remembered curve, the last entry belongs to an earlier entity,
    // which is bound already.
    if (!m_curves.empty() && m_curves.back().entity == m_entities.back()) {
      // The curves of the new entity stand together at the end of the list, so the walk goes
      // backwards and stops at the first one of another entity. Segments are thus bound last to
      // first.
      for (auto curve = m_curves.end(); curve-- != m_curves.begin() && curve->entity == m_entities.back();) {
        bind(curve->edge);
      }
    }
  }

  void remember(Kind kind, KvDbObjectId entity) {
    m_entities.push_back(entity);
    m_curves.push_back({kind, edgeOf(entity), entity});
  }

  // Null when there is none of the kinds.
  const Curve* any(std::initializer_list<Kind> kinds) {
    // The pointers lead into m_curves and hold because no curve is added after the drawing phase.
    // If nothing fits, no random number is used up.
    std::vector<const Curve*> fitting;
    for (const Curve& curve : m_curves) {
      if (std::ranges::find(kinds, curve.kind) != kinds.end()) fitting.push_back(&curve);
    }
    return fitting.empty() ? nullptr : fitting[whole(0, static_cast<int>(fitting.size()) - 1)];
  }
  // An end of a line or a spline.
  std::optional<KvDbFullSubentPath> anyEnd() {
    const Curve* const curve = any({Kind::kLine, Kind::kSpline});
    if (!curve) return std::nullopt;
    return vertexOf(curve->entity, whole(0, 1) ? kStartVertexIndex : kEndVertexIndex);
  }

  // Tries one constraint of a random kind. The three smooth cases out of ten give composites and
  // help parameters a good share.
  void tie() {
    const auto tieAll = [&](KvGeomConstraint::GeomConstraintType type,
                            std::vector<std::optional<KvDbFullSubentPath>> paths) {
      KvArray<KvDbFullSubentPath> given;
      for (const auto& path : paths) {
        // A path is missing when no suitable curve was drawn. The constraint is then dropped
        // without asking the group.
        if (!path) return;
        given.append(*path);
      }
      // The status is ignored on purpose: a refused constraint can still leave nodes behind, and
      // those must be cleaned up alike in both copies.
      group()->addGeometricalConstraint(type, given);
    };
    const auto edge = [&](std::initializer_list<Kind> kinds) {
      const Curve* const curve = any(kinds);
      return curve ? std::optional(curve->edge) : std::nullopt;
    };
    const auto lines = {Kind::kLine, Kind::kPolyline, Kind::kEllipse};
    switch (whole(0, 9)) {
      case 0: tieAll(kFixed, {edge({Kind::kLine, Kind::kCircle, Kind::kSpline, Kind::kPolyline})}); break;
      // Both picks are independent, so the same curve can come up twice.
      case 1: tieAll(kParallel, {edge(lines), edge(lines)}); break;
      case 2: tieAll(kTangent, {edge({Kind::kLine, Kind::kPolyline}), edge({Kind::kCircle})}); break;
      case 3: tieAll(kCoincident, {anyEnd(), anyEnd()}); break;
      case 4: tieAll(kHorizontal, {anyEnd(), anyEnd()}); break;
      case 5:
      case 6: tieAll(kG2Smooth, {anyEnd(), anyEnd()}); break;
      // Neither a segment nor the end of a line is a spline, so this can be refused and yet leave
      // a point on the segment.
      case 7: tieAll(kG2Smooth, {edge({Kind::kPolyline}), anyEnd()}); break;
      case 8: tieAll(kHorizontal, {edge({Kind::kLine, Kind::kPolyline})}); break;
      default: dimension(); break;
    }
  }

  void dimension() {
    const Curve* const curve = any({Kind::kLine});
    // Leaving before anything is made avoids a variable and a dimension that no constraint could
    // use.
    if (!curve) return;
    const Dimensioning made = makeDimensioning(*this, L"d" + std::to_wstring(m_dimensionings.size()));
    // Recorded before the constraint is tried, so that its variable and dimension can be erased
    // later even if the group refuses it.
    m_dimensionings.push_back(made);
    group()->addDistanceConstraint(find(vertexOf(curve->entity, kStartVertexIndex)),
                                   find(vertexOf(curve->entity, kEndVertexIndex)), KvDistanceConstraint::kNoDirection,
                                   made.valueDependency, made.dimDependency, nullptr, nullptr, nullptr);
  }

  // The sequence of draws is the sketch. One more or one fewer call anywhere changes everything
  // after it for each seed.
  std::mt19937 m_random;
  std::vector<KvDbObjectId> m_entities;
  std::vector<Curve> m_curves;
  std::vector<Dimensioning> m_dimensionings;
};

TEST(ErasedEntities, AnEvaluationDeletesAsEachLostDependencyWouldInTurn) {
  int differing = 0;
  std::vector<std::string> firstEvaluated, firstDeleted;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    // Two separate builds are needed because both ways of deleting alter the sketch they work on.
    ErasedSketch evaluated(seed);
    evaluated.evaluate();
    const ErasedSketch deleted(seed);
    deleteWhatNoLongerResolves(deleted);
    if (describe(evaluated) == describe(deleted)) continue;
    // All differences are counted, but only the first is kept in full, headed by its seed so that
    // the sketch can be built again.
    if (differing++ == 0) {
      firstEvaluated = describe(evaluated);
      firstDeleted = describe(deleted);
      firstEvaluated.insert(firstEvaluated.begin(), "seed " + std::to_string(seed));
      firstDeleted.insert(firstDeleted.begin(), "seed " + std::to_string(seed));
    }
  }
  EXPECT_EQ(differing, 0);
  // With no difference both lists are empty and equal. Otherwise this prints the two outcomes side
  // by side.
  EXPECT_EQ(firstEvaluated, firstDeleted);
}

}  // namespace
