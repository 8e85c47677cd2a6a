// The group finds the geometry for a path on a polyline through an index. Here every answer it gives is held against a
// plain walk over the dependencies on the path's first object, in their order, while the polyline's vertices are
// inserted, removed, moved and numbered, the polyline is closed, opened and replaced, and its segments, vertices and
// centres are bound and unbound. A bound segment remembers where it was found last; its number is held against a
// search along the vertices.

#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/geometry.h"
#include "constraints/model/geometry/point.h"
#include "dependencies/geom_dependency.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "subent/pers_subent_id.h"
#include "support/sketch.h"

namespace {

using testing::ElementsAre;

constexpr std::int64_t kCenterOffset = 1'000'000;
constexpr std::int64_t kMidOffset = 10'000'000;

using PointPairs = std::vector<std::pair<KvNodeId, KvNodeId>>;

// A sketch with one polyline, and what the group must answer about it.
class PolylineSketch : public Sketch {
 public:
  KvDbFullSubentPath firstPath(const KvConstrainedGeometry& geometry) const {
    if (m_still) return m_still->paths.at(&geometry);
    KvArray<KvDbFullSubentPath> paths;
    if (geometry.getFullSubentPaths(paths) != Kvsys::eOk || paths.isEmpty()) return {};
    return paths[0];
  }
  static KvArray<KvConstrainedImplicitPoint*> pointsOf(const KvConstrainedGeometry& geometry) {
    KvArray<KvConstrainedImplicitPoint*> points;
    if (const auto* const curve = KvConstrainedCurve::cast(&geometry)) curve->getConstrainedImplicitPoints(points);
    return points;
  }

  KvArray<KvConstrainedGeometry*> allGeometry() const {
    if (m_still) return m_still->geometry;
    KvArray<KvConstrainedGeometry*> geometries;
    group()->getConstrainedGeometries(geometries);
    return geometries;
  }

  // The first geometry, in node id order, that is bound to the dependency.
  KvConstrainedGeometry* boundTo(KvDbObjectId dependencyId) const {
    for (KvConstrainedGeometry* const geometry : allGeometry()) {
      if (geometry->geomDependencyId() == dependencyId) return geometry;
    }
    return nullptr;
  }

  // While nothing changes, the geometry and its paths are read once; the walks take far longer otherwise.
  void holdStill() {
    m_still.reset();
    Still still{.geometry = allGeometry()};
    for (const KvConstrainedGeometry* const geometry : still.geometry) still.paths[geometry] = firstPath(*geometry);
    m_still = std::move(still);
  }
  void moveOn() { m_still.reset(); }

  static KvConstrainedImplicitPoint* pointOfKind(const KvConstrainedGeometry& curve, KvDb::ImplicitPointType kind) {
    for (KvConstrainedImplicitPoint* const point : pointsOf(curve)) {
      if (point->pointType() == kind) return point;
    }
    return nullptr;
  }

  // Which implicit point of the curve the vertex path names; null when none does.
  KvConstrainedImplicitPoint* pointNamedBy(const KvConstrainedGeometry& curve, const KvDbFullSubentPath& curvePath,
                                           const KvDbFullSubentPath& path) const {
    const std::int64_t vertex = path.subentId().index();
    switch (vertex) {
      case kStartVertexIndex: return pointOfKind(curve, KvDb::kStartImplicit);
      case kEndVertexIndex: return pointOfKind(curve, KvDb::kEndImplicit);
      case kCenterVertexIndex: return pointOfKind(curve, KvDb::kCenterImplicit);
      case kMidVertexIndex: return pointOfKind(curve, KvDb::kMidImplicit);
      default: break;
    }
    if (vertex >= 0 && vertex < kCenterOffset) {
      for (const KvDb::ImplicitPointType end : {KvDb::kStartImplicit, KvDb::kEndImplicit}) {
        KvConstrainedImplicitPoint* const point = pointOfKind(curve, end);
        if (point && firstPath(*point) == path) return point;
      }
      return nullptr;
    }
    if (vertex > kMidOffset) {
      return vertex - kMidOffset == curvePath.subentId().index() ? pointOfKind(curve, KvDb::kMidImplicit) : nullptr;
    }
    if (vertex > kCenterOffset) {
      return vertex - kCenterOffset == curvePath.subentId().index() ? pointOfKind(curve, KvDb::kCenterImplicit)
                                                                    : nullptr;
    }
    return nullptr;
  }

  // What the group must answer for the path: the first dependency on the path's first object whose geometry stands
  // for the path, or has an implicit point that does.
  KvConstrainedGeometry* walkedGeometryFor(const KvDbFullSubentPath& path) const {
    KvDbObjectIdArray dependencyIds;
    KvDbAssocDependency::getDependenciesOnObject(read(path.objectIds().first()).get(), true, true, dependencyIds);
    for (const KvDbObjectId dependencyId : dependencyIds) {
      if (!read<KvDbAssocGeomDependency>(dependencyId)) continue;
      KvConstrainedGeometry* const bound = boundTo(dependencyId);
      if (!bound) continue;
      const KvDbFullSubentPath boundPath = firstPath(*bound);
      if (boundPath.objectIds().isEmpty()) continue;
      if (boundPath == path) return bound;
      if (path.subentId().type() != KvDb::kVertexSubentType ||
          path.objectIds().length() != boundPath.objectIds().length()) {
        continue;
      }
      if (KvConstrainedImplicitPoint* const point = pointNamedBy(*bound, boundPath, path)) return point;
    }
    return nullptr;
  }

  // The lowest node, implicit points included, whose own first path is the path.
  KvConstrainedGeometry* walkedGeometryWithFirstPath(const KvDbFullSubentPath& path) const {
    for (KvConstrainedGeometry* const geometry : allGeometry()) {
      if (firstPath(*geometry) == path) return geometry;
    }
    return nullptr;
  }

  // The joints that binding the segment must have made: between each point of another curve on the polyline and each
  // of its own points at the same vertex, in node id order.
  PointPairs walkedJointsOf(const KvConstrainedGeometry& segment) const {
    PointPairs joints;
    const KvArray<KvConstrainedImplicitPoint*> own = pointsOf(segment);
    for (const KvConstrainedGeometry* const other : allGeometry()) {
      if (other == &segment || !KvConstrainedCurve::cast(other)) continue;
      if (firstPath(*other).leafId() != firstPath(segment).leafId()) continue;
      for (const KvConstrainedImplicitPoint* const point : pointsOf(*other)) {
        const KvDbFullSubentPath vertex = firstPath(*point);
        for (const KvConstrainedImplicitPoint* const ownPoint : own) {
          if (vertex.leafId() && vertex == firstPath(*ownPoint))
            joints.emplace_back(point->nodeId(), ownPoint->nodeId());
        }
      }
    }
    return joints;
  }

  PointPairs jointsAfter(KvNodeId lastNodeId) const {
    PointPairs joints;
    for (const KvNodeId id : nodeIds<KvPointCoincidenceConstraint>()) {
      if (id <= lastNodeId) continue;
      const KvArray<KvNodeId>& ends = impOf(*node(id))->connectedNodeIds();
      joints.emplace_back(ends[0], ends[1]);
    }
    return joints;
  }

  KvNodeId lastNodeId() const {
    const std::vector<KvNodeId> ids = nodeIds();
    return ids.empty() ? kNoNodeId : ids.back();
  }

  KvConstrainedGeometry* lookedUp(const KvDbFullSubentPath& path) const {
    KvConstrainedGeometry* geometry = nullptr;
    group()->getConstrainedGeometry(path, geometry, /*createMidPoint=*/false);
    return geometry;
  }

  // Binds the path and tells what differs from the walk: whether a bound geometry is taken again or a new one made,
  // and the joints with the other segments.
  std::string bindAndCompare(const KvDbFullSubentPath& path) {
    holdStill();
    KvConstrainedGeometry* const expected = walkedGeometryFor(path);
    moveOn();
    const KvNodeId before = lastNodeId();
    const int dependenciesBefore = dependencyIds().length();
    KvConstrainedGeometry* made = nullptr;
    const Kvsys::ErrorStatus status = group()->addConstrainedGeometry(path, made);

    std::ostringstream differs;
    if (expected) {
      if (made != expected || dependencyIds().length() != dependenciesBefore) {
        differs << "binds anew where node " << expected->nodeId() << " stands for it";
      }
      return differs.str();
    }
    if (path.subentId().type() == KvDb::kVertexSubentType) {
      // A vertex is bound as a point of the segments, which are bound first, or not at all.
      if (status != Kvsys::eOk && (made || dependencyIds().length() != dependenciesBefore)) {
        differs << "fails and leaves what it bound";
      } else if (status == Kvsys::eOk && (!KvConstrainedImplicitPoint::cast(made) || firstPathOf(*made) != path)) {
        differs << "answers node " << (made ? made->nodeId() : 0) << ", which is no point of a segment at the vertex";
      }
    } else if (made && made->nodeId() <= before) {
      differs << "takes node " << made->nodeId() << " where the walk finds none";
    } else if (status == Kvsys::eOk && made && path.subentId().type() == KvDb::kEdgeSubentType) {
      holdStill();
      const PointPairs walked = walkedJointsOf(*made);
      moveOn();
      const PointPairs joined = jointsAfter(before);
      if (joined != walked) differs << "joins " << joined.size() << " pairs where the walk joins " << walked.size();
    }
    return differs.str();
  }

  // Every path of the polyline that names something, and some that name nothing.
  static std::vector<KvDbFullSubentPath> pathsOf(KvDbObjectId polyline, int vertexCount) {
    std::vector<KvDbFullSubentPath> paths{vertexOf(polyline, kStartVertexIndex), vertexOf(polyline, kEndVertexIndex)};
    for (int number = 1; number <= vertexCount + 1; ++number) {
      paths.push_back(edgeOf(polyline, number));
      paths.push_back(vertexOf(polyline, number));
      paths.push_back(vertexOf(polyline, number + kCenterOffset));
      paths.push_back(vertexOf(polyline, number + kMidOffset));
    }
    return paths;
  }

  // The number of look-ups that differ from the walk, with the first of them described.
  struct Differences {
    int count = 0;
    int checks = 0;
    std::string first;

    void note(bool differs, const std::string& what) {
      ++checks;
      if (!differs) return;
      if (count++ == 0) first = what;
    }
  };

  void compareLookups(KvDbObjectId polyline, Differences& differences, const std::string& where) {
    holdStill();
    for (const KvDbFullSubentPath& path : pathsOf(polyline, read<KvDbPolyline>(polyline)->numVerts())) {
      const KvConstrainedGeometry* const found = lookedUp(path);
      const KvConstrainedGeometry* const walked = walkedGeometryFor(path);
      std::ostringstream what;
      what << where << ": path " << int(path.subentId().type()) << "/" << path.subentId().index() << " finds "
           << (found ? found->nodeId() : 0) << ", the walk " << (walked ? walked->nodeId() : 0);
      differences.note(found != walked, what.str());

      const KvConstrainedGeometry* const first = impOf(*group()).findGeometryWithFirstPath(path);
      const KvConstrainedGeometry* const walkedFirst = walkedGeometryWithFirstPath(path);
      differences.note(first != walkedFirst, what.str() + " (first path)");
    }
    const auto polylineRead = read<KvDbPolyline>(polyline);
    for (const KvConstrainedGeometry* const geometry : allGeometry()) {
      if (!KvConstrainedCurve::cast(geometry) || firstPath(*geometry).leafId() != polyline) continue;
      const auto dependency = read<KvDbAssocGeomDependency>(geometry->geomDependencyId());
      const auto* const id = KvDbAssocEdgePersSubentId::cast(dependency->persistentSubentId());
      if (!id) continue;
      const std::int64_t numbered = firstPath(*geometry).subentId().index();
      const std::int64_t searched = searchedSegmentNumber(*polylineRead, *id);
      std::ostringstream what;
      what << where << ": node " << geometry->nodeId() << " is segment " << numbered << ", the search finds "
           << searched;
      differences.note(numbered != searched, what.str());
    }
    moveOn();
  }

  // The number of the segment that a segment's vertex identifiers name, found by a walk along the vertices: the segment
  // that leaves the vertex with the first identifier, else the one that reaches the vertex with the second. Without
  // either it stays numbered 1. An open polyline does not wrap from its last vertex to its first, except where it has
  // only two vertices.
  static std::int64_t searchedSegmentNumber(const KvDbPolyline& polyline, const KvDbAssocEdgePersSubentId& id) {
    const int count = polyline.numVerts();
    std::optional<int> start;
    std::optional<int> end;
    for (int index = 0; index < count && !(start && end); ++index) {
      std::int32_t identifier = 0;
      polyline.getVertexIdentifierAt(index, identifier);
      if (identifier == id.index1()) {
        start = index;
      } else if (identifier == id.index2()) {
        end = index;
      }
    }
    const bool wraps = polyline.isClosed() || count == 2;
    const auto numberEndingAt = [&](int vertex) { return vertex == 0 ? count : vertex; };
    if (count == 2 && !(start && end)) return 1;
    if (start && (wraps || *start + 1 < count)) return numberEndingAt((*start + 1) % count);
    if (end && (wraps || *end > 0)) return numberEndingAt(*end);
    return kOnlyEdgeIndex;
  }

  KvDbObjectId polyline(int vertexCount, bool isClosed) {
    std::vector<KvDbPolyline::Vertex> vertices;
    for (int i = 0; i < vertexCount; ++i) vertices.push_back({{2.0 * i, double(i % 2)}, i % 3 == 1 ? 0.5 : 0.0});
    return add<KvDbPolyline>(std::move(vertices), isClosed);
  }

  // One random edit of the polyline or of what is bound; a description of it.
  std::string randomStep(std::mt19937& random, KvDbObjectId id) {
    const auto below = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    const int count = read<KvDbPolyline>(id)->numVerts();
    std::ostringstream step;
    switch (const int kind = below(14); kind) {
      case 0:
      case 1: {
        const int position = below(count + 1);
        edit<KvDbPolyline>(id)->addVertexAt(position, {double(below(20)), double(below(20))}, below(3) == 0 ? 0.4 : 0);
        step << "insert at " << position;
        break;
      }
      case 2:
      case 3: {
        if (count <= 2) return "";
        const int position = below(count);
        edit<KvDbPolyline>(id)->removeVertexAt(position);
        step << "remove at " << position;
        break;
      }
      case 4: {
        const int position = below(count);
        edit<KvDbPolyline>(id)->setPointAt(position, {double(below(20)), double(below(20))});
        edit<KvDbPolyline>(id)->setBulgeAt(position, below(2) == 0 ? 0.0 : -0.3);
        step << "move " << position;
        break;
      }
      case 5: {
        const KvDbObjectIdArray dependencies = dependencyIds();
        if (dependencies.length() < 12) return "";
        group()->deleteConstrainedGeometry(dependencies[below(dependencies.length())]);
        step << "unbind";
        break;
      }
      case 10: {
        // The host may number a vertex itself, or number it again, with an identifier that no vertex has: one that it
        // lost, or one above all.
        const auto readable = read<KvDbPolyline>(id);
        std::set<std::int32_t> unused;
        for (std::int32_t identifier = 1; identifier <= readable->highestVertexIdentifier() + 3; ++identifier) {
          unused.insert(identifier);
        }
        for (const KvDbPolyline::Vertex& vertex : readable->vertices()) unused.erase(vertex.identifier);
        const int position = below(count);
        const std::int32_t identifier = *std::next(unused.begin(), below(static_cast<int>(unused.size())));
        step << "number " << position << " (" << readable->vertices()[position].identifier << ") as " << identifier;
        edit<KvDbPolyline>(id)->setVertexIdentifierAt(position, identifier);
        break;
      }
      case 11: {
        edit<KvDbPolyline>(id)->setClosed(!read<KvDbPolyline>(id)->isClosed());
        step << (read<KvDbPolyline>(id)->isClosed() ? "close" : "open");
        break;
      }
      case 12: {
        // A vertex taken out and put back elsewhere keeps its identifier.
        const int from = below(count);
        const int to = below(count);
        const KvDbPolyline::Vertex vertex = read<KvDbPolyline>(id)->vertices()[from];
        const auto edited = edit<KvDbPolyline>(id);
        edited->removeVertexAt(from);
        edited->addVertexAt(to, vertex.point, vertex.bulge, -1, -1, vertex.identifier);
        step << "take " << from << " to " << to;
        break;
      }
      case 13: {
        // Another polyline put in its place, with the same vertices; two of them may have exchanged identifiers.
        std::vector<KvDbPolyline::Vertex> vertices = read<KvDbPolyline>(id)->vertices();
        const int one = below(count);
        const int other = below(count);
        std::swap(vertices[one].identifier, vertices[other].identifier);
        const bool isClosed = read<KvDbPolyline>(id)->isClosed();
        edit<KvDbPolyline>(id)->handOverTo(*makeObject<KvDbPolyline>(std::move(vertices), isClosed));
        step << "replace, exchanging the identifiers of " << one << " and " << other;
        break;
      }
      default: {
        const int number = 1 + below(count);
        const KvDbFullSubentPath path = kind <= 7   ? edgeOf(id, number)
                                        : kind == 8 ? vertexOf(id, number)
                                                    : vertexOf(id, number + kCenterOffset);
        step << "bind " << int(path.subentId().type()) << "/" << path.subentId().index();
        if (const std::string differs = bindAndCompare(path); !differs.empty()) step << " DIFFERS: " << differs;
      }
    }
    return step.str();
  }

 private:
  struct Still {
    KvArray<KvConstrainedGeometry*> geometry;
    std::map<const KvConstrainedGeometry*, KvDbFullSubentPath> paths;
  };
  std::optional<Still> m_still;
};

TEST(PathLookup, EveryAnswerIsThatOfTheWalkAfterRandomVertexEdits) {
  PolylineSketch::Differences differences;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    PolylineSketch sketch;
    std::mt19937 random(seed);
    const KvDbObjectId id = sketch.polyline(2 + int(seed % 5), /*isClosed=*/seed % 4 == 0);
    for (int stepNumber = 0; stepNumber < 150; ++stepNumber) {
      const std::string step = sketch.randomStep(random, id);
      if (step.empty()) continue;
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(stepNumber) + " " + step;
      differences.note(step.find("DIFFERS") != std::string::npos, where);
      sketch.compareLookups(id, differences, where);
    }
  }
  EXPECT_EQ(differences.count, 0) << "of " << differences.checks << " checks; the first: " << differences.first;
}

}  // namespace

// The last segment is bound first and loses its end vertex, and with it the highest identifier. Binding segment 4
// gives its start vertex that identifier again, so the first segment now ends there: it is segment 3.
TEST(PathLookup, ASegmentWhoseVertexIdentifierComesBackIsFoundAndJoined) {
  PolylineSketch sketch;
  std::vector<KvDbPolyline::Vertex> vertices;
  for (int i = 0; i < 7; ++i) vertices.push_back({{2.0 * i, 0}});
  const KvDbObjectId id = sketch.add<KvDbPolyline>(std::move(vertices));

  const KvConstrainedGeometry* const first = sketch.bind(edgeOf(id, 6));
  ASSERT_EQ(first->nodeId(), 1);
  edit<KvDbPolyline>(id)->removeVertexAt(6);
  EXPECT_EQ(sketch.bind(edgeOf(id, 4))->nodeId(), 6);

  EXPECT_EQ(sketch.find(edgeOf(id, 3)), first);
  EXPECT_EQ(sketch.find(vertexOf(id, 4)), sketch.node(4));
  EXPECT_EQ(sketch.bind(edgeOf(id, 3)), first);
  EXPECT_EQ(sketch.dependencyIds().length(), 2);
  ASSERT_THAT(sketch.nodeIds<KvPointCoincidenceConstraint>(), ElementsAre(11));
  EXPECT_THAT(impOf(*sketch.node(11))->connectedNodeIds(), ElementsAre(4, 7));
}

// A host may put another polyline in the place of a bound one, with the same vertices numbered otherwise, and perhaps
// an entity of another kind in between. The segment named by the identifiers 1 and 2 then starts at the third vertex,
// and the one named by 3 and 4 at the first.
TEST(PathLookup, APolylinePutInThePlaceOfABoundOneIsLookedUpAnew) {
  for (const bool isLineBetween : {false, true}) {
    PolylineSketch sketch;
    std::vector<KvDbPolyline::Vertex> vertices;
    for (int i = 0; i < 5; ++i) vertices.push_back({{2.0 * i, 0}});
    const KvDbObjectId id = sketch.add<KvDbPolyline>(vertices);
    const KvConstrainedGeometry* const first = sketch.bind(edgeOf(id, 1));
    const KvConstrainedGeometry* const third = sketch.bind(edgeOf(id, 3));
    ASSERT_EQ(sketch.find(edgeOf(id, 1)), first);

    const std::int32_t renumbered[] = {3, 4, 1, 2};
    for (int i = 0; i < 4; ++i) vertices[i].identifier = renumbered[i];
    if (isLineBetween) edit(id)->handOverTo(*makeObject<KvDbLine>(KvGePoint3d(0, 0, 0), KvGePoint3d(8, 0, 0)));
    edit(id)->handOverTo(*makeObject<KvDbPolyline>(vertices));
    EXPECT_EQ(sketch.find(edgeOf(id, 1)), third) << isLineBetween;
    EXPECT_EQ(sketch.find(edgeOf(id, 3)), first) << isLineBetween;
    // Between the two, it meets the end of the one and the start of the other.
    EXPECT_EQ(sketch.bind(edgeOf(id, 2))->nodeId(), 11) << isLineBetween;
    EXPECT_EQ(sketch.dependencyIds().length(), 3) << isLineBetween;
    ASSERT_THAT(sketch.nodeIds<KvPointCoincidenceConstraint>(), ElementsAre(16, 17)) << isLineBetween;
    EXPECT_THAT(impOf(*sketch.node(16))->connectedNodeIds(), ElementsAre(2, 14)) << isLineBetween;
    EXPECT_THAT(impOf(*sketch.node(17))->connectedNodeIds(), ElementsAre(9, 12)) << isLineBetween;
  }
}
