/*
 * Checks the associative data of a drawing and returns what is wrong as lines of text, so an empty
 * list means that nothing was found. Four of the entry points look at one database: they compare
 * dependency links from both ends, run an audit that reports, look at the statuses of actions, and
 * measure entities against their constraints. The other two turn two databases into portraits,
 * maps from an exact name to a list of numbers, and list the differences. Names in a portrait are
 * built from handles and node numbers, because object ids belong to one database.
 */
#include "random_edits/invariants.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "arrays/array_body.h"
#include "assoc/network.h"
#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/dimensional_constraints.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/point.h"
#include "database/audit_info.h"
#include "database/block_table.h"
#include "database/geom_ref.h"
#include "dependencies/dependency.h"
#include "dependencies/dependency_chain.h"
#include "entities/block_reference.h"
#include "entities/circle.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "subent/subent_index.h"
#include "support/drawing.h"

namespace {

// Serves as a plain length, as the limit for a sine or cosine, and in isNear as a share of numbers
// larger than 1.
constexpr double kTolerance = 1e-6;

// Used to build fault messages, so it has to cope with the ids that are at fault: null, erased, or
// not to be opened at all. The handle appears just in the last case, as upper-case hexadecimal.
std::string nameOf(KvDbObjectId id) {
  if (id.isNull()) return "null";
  const auto object = open(id, kForRead, kOpenErased);
  if (!object) {
    std::ostringstream text;
    text << "the unopenable " << std::hex << std::uppercase << id.handle();
    return text.str();
  }
  return kvDbGetObjectName(*object).toUtf8() + (id.isErased() ? " (erased)" : "");
}

// Filters by class alone, and isKindOf accepts classes derived from T too. Whether an erased
// object can appear depends on what objectIds() lists.
template <class T>
std::vector<KvDbObjectId> liveOf(const KvDbDatabase& database) {
  std::vector<KvDbObjectId> ids = database.objectIds();
  std::erase_if(ids, [](KvDbObjectId id) { return !id.isKindOf(T::desc()); });
  return ids;
}

bool contains(const KvDbObjectIdArray& ids, KvDbObjectId id) { return std::ranges::find(ids, id) != ids.end(); }

// Erased, or absent: a file holds no erased object, so what depended on one depends on nothing once it is loaded.
bool isGone(KvDbObjectId id) { return id.isErased() || !open(id, kForRead, kOpenErased); }

// Compares the chain, as dependencyChainOf gives it, with the links stored in its members. For a
// chain A, B, C it expects A to point back to null, B to A and C to B, and C to have no next. The
// object must open, erased or not; checkDependency makes sure of that before it calls.
void checkChainOf(KvDbObjectId objectId, Faults& faults) {
  const auto object = open(objectId, kForRead, kOpenErased);
  const std::vector<KvDbObjectId> chain = dependencyChainOf(*object);
  // Starts null, which is what the first member of a chain must point back to.
  KvDbObjectId previous;
  for (const KvDbObjectId id : chain) {
    const auto member = read<KvDbAssocDependency>(id);
    if (member->prevDependencyOnObject() != previous) {
      faults.push_back("in the chain of " + nameOf(objectId) + ", " + nameOf(id) + " points back to " +
                       nameOf(member->prevDependencyOnObject()) + ", not to " + nameOf(previous));
    }
    // Membership and notification are kept separately, so a dependency can be linked into the
    // chain and still not be registered with the object.
    if (!object->hasPersistentReactor(id)) {
      faults.push_back(nameOf(id) + " is in the chain of " + nameOf(objectId) + " but is not its reactor");
    }
    previous = id;
  }
  // An empty chain has no last member to ask; a missing dependency is reported by checkDependency
  // instead.
  if (!chain.empty()) {
    if (const KvDbObjectId next = read<KvDbAssocDependency>(chain.back())->nextDependencyOnObject()) {
      faults.push_back("the chain of " + nameOf(objectId) + " stops at " + nameOf(chain.back()) +
                       " but that points on to " + nameOf(next));
    }
  }
}

// Goes from the dependency outwards, to its action and to its object, while checkAction goes the
// other way. The chains map keeps the chain of each object already met: with three dependencies on
// one line, the chain is checked once and searched three times, so its faults are not repeated.
void checkDependency(KvDbObjectId id, std::map<KvDbObjectId, std::vector<KvDbObjectId>>& chains, Faults& faults) {
  const auto dependency = read<KvDbAssocDependency>(id);
  const KvDbObjectId actionId = dependency->owningAction();
  // Tested before the read below, which needs an id that really is an action.
  if (!actionId.isKindOf(KvDbAssocAction::desc()) || !actionId.isValid()) {
    faults.push_back(nameOf(id) + " belongs to no live action but to " + nameOf(actionId));
  } else {
    KvDbObjectIdArray ids;
    read<KvDbAssocAction>(actionId)->getDependencies(true, true, ids);
    if (!contains(ids, id)) faults.push_back(nameOf(actionId) + " does not list its dependency " + nameOf(id));
  }
  // A dependency that is attached to nothing is in no chain, so the rest does not apply to it.
  if (!dependency->isAttachedToObject()) return;
  const KvDbObjectId objectId = dependency->dependentOnObject();
  if (objectId.isNull()) return faults.push_back(nameOf(id) + " is attached to nothing");
  // The object is absent altogether, so there is no chain to compare with. An erased object still
  // opens here and is checked.
  if (!open(objectId, kForRead, kOpenErased)) return;
  auto found = chains.find(objectId);
  if (found == chains.end()) {
    checkChainOf(objectId, faults);
    const auto object = open(objectId, kForRead, kOpenErased);
    found = chains.emplace(objectId, object ? dependencyChainOf(*object) : std::vector<KvDbObjectId>{}).first;
  }
  // The chain can be sound in itself and still lack this dependency, which checkChainOf alone
  // would not notice.
  if (std::ranges::find(found->second, id) == found->second.end()) {
    faults.push_back(nameOf(id) + " of " + nameOf(actionId) + " depends on " + nameOf(objectId) +
                     " but is missing from its chain");
  }
}

// Confirms that what the action lists is a live dependency that names this action as its owner,
// then that the network it belongs to lists it in turn.
void checkAction(KvDbObjectId id, Faults& faults) {
  const auto action = read<KvDbAssocAction>(id);
  KvDbObjectIdArray ids;
  action->getDependencies(true, true, ids);
  for (const KvDbObjectId dependencyId : ids) {
    // Comes before the read in the next branch, so that an erased or foreign object is reported
    // rather than read as a dependency.
    if (!dependencyId.isValid() || !dependencyId.isKindOf(KvDbAssocDependency::desc())) {
      faults.push_back(nameOf(id) + " lists " + nameOf(dependencyId) + " as a dependency");
    } else if (read<KvDbAssocDependency>(dependencyId)->owningAction() != id) {
      faults.push_back(nameOf(id) + " lists " + nameOf(dependencyId) + ", which belongs to another");
    }
  }
  const KvDbObjectId networkId = action->owningNetwork();
  // An action without a network is accepted, and there is no list to look it up in.
  if (networkId.isNull()) return;
  if (!networkId.isValid()) return faults.push_back(nameOf(id) + " belongs to the erased " + nameOf(networkId));
  const KvDbObjectIdArray actions = read<KvDbAssocNetwork>(networkId)->getActions();
  if (!contains(actions, id)) faults.push_back(nameOf(networkId) + " does not list its action " + nameOf(id));
}

// Keyed by id, so two results compare equal only if the same actions exist with the same statuses.
// The audit check relies on this.
std::map<KvDbObjectId, KvDbAssocStatus> statusesOf(const KvDbDatabase& database) {
  std::map<KvDbObjectId, KvDbAssocStatus> statuses;
  for (const KvDbObjectId id : liveOf<KvDbAssocAction>(database)) statuses[id] = read<KvDbAssocAction>(id)->status();
  return statuses;
}

// An input that is gone explains a failure.
bool hasLostAnInput(const KvDbAssocAction& action) {
  KvDbObjectIdArray ids;
  action.getDependencies(/*readWanted=*/true, /*writeWanted=*/true, ids);
  // Three ways to lose an input count: the dependency itself is gone, its status says erased, or
  // the object it is attached to is gone. The first test has to come first, since the others read
  // the dependency.
  return std::ranges::any_of(ids, [](KvDbObjectId id) {
    if (isGone(id)) return true;
    const auto dependency = read<KvDbAssocDependency>(id);
    if (dependency->status() == kErasedAssocStatus) return true;
    return dependency->isAttachedToObject() && isGone(dependency->dependentOnObject());
  });
}

// A sub-entity of a group, as its entity has it now, in the coordinates of the work plane.
struct Measured {
  KvGePoint3d point;       // a point, a center or the start of a line
  // Runs from start to end at full length, not as a unit vector: the midpoint check takes half of
  // it, and the other checks divide by its length.
  KvGeVector3d direction;  // of a line
  // Above zero for circles and arcs only. Zero radius with a zero direction marks a point, and the
  // checks tell the kinds apart by this.
  double radius = 0;
};

// From a whole line or circle.
double offsetFrom(const Measured& curve, const KvGePoint3d& point) {
  // Positive on either side of the circle: with radius 2 about the origin, the point (3, 0, 0) is
  // off by 1, and so is (1, 0, 0).
  if (curve.radius > 0) return std::abs(point.distanceTo(curve.point) - curve.radius);
  // The cross product is the area of a parallelogram, and dividing by its base leaves the height.
  // From the origin along (4, 0, 0), the point (9, 3, 0) gives 12 / 4 = 3, although it lies beyond
  // the end of the line.
  return (point - curve.point).crossProduct(curve.direction).length() / curve.direction.length();
}

// A segment of a polyline as a group sees it: from its vertex to the next, whichever way an arc turns.
struct Segment {
  KvGePoint3d start, end, mid, center;
  // Stays zero for a straight segment, whose center then means nothing; callers test this before
  // they use the center.
  double radius = 0;
};

// The segment that the edge index names, as the polyline's edges are numbered; none for an index that names nothing.
std::optional<Segment> segmentOf(const KvDbPolyline& polyline, std::int64_t edge) {
  const int count = polyline.numVerts();
  // Edge numbers start at 1 and segment positions at 0.
  int at = static_cast<int>(edge) - 1;
  bool isReversed = false;
  // An open polyline of 4 vertices has segments 0 to 2. Edges 1 to 3 name them, and edge 4 names
  // segment 2 again from its other end, so its straight form has start and end swapped below. On a
  // closed one, edge 4 is the closing segment and needs no such case.
  if (!polyline.isClosed() && at == count - 1) {
    at = count - 2;
    isReversed = true;
  }
  // Also catches a polyline too short to have a segment: with one vertex, the step above leaves -1
  // here.
  if (at < 0 || at >= (polyline.isClosed() ? count : count - 1)) return std::nullopt;
  Segment segment;
  if (polyline.segType(at) == KvDbPolyline::kArc) {
    KvGeCircArc3d arc;
    if (polyline.getArcSegAt(at, arc) != Kvsys::eOk) return std::nullopt;
    const KvGeInterval interval = arc.getInterval();
    // The middle of the parameter interval gives a point on the arc itself, not the middle of its
    // chord.
    segment = {arc.startPoint(), arc.endPoint(), arc.evalPoint((interval.lowerBound() + interval.upperBound()) / 2),
               arc.center(), arc.radius()};
  } else {
    KvGeLineSeg3d line;
    if (polyline.getLineSegAt(at, line) != Kvsys::eOk) return std::nullopt;
    segment = {line.startPoint(), line.endPoint(), line.startPoint() + (line.endPoint() - line.startPoint()) / 2};
    if (isReversed) std::swap(segment.start, segment.end);
  }
  return segment;
}

// The vertex of a line, a circle or a polyline that the index names.
std::optional<KvGePoint3d> pointAt(const KvDbEntity& entity, std::int64_t index) {
  // The point comes back in world coordinates; measure() takes it into the work plane. An index
  // that does not fit the kind of entity gives nothing.
  if (const auto* line = KvDbLine::cast(&entity)) {
    if (index == kStartVertexIndex) return line->startPoint();
    if (index == kEndVertexIndex) return line->endPoint();
    if (index == kMidVertexIndex) return line->startPoint() + (line->endPoint() - line->startPoint()) / 2;
  } else if (const auto* circle = KvDbCircle::cast(&entity)) {
    if (index == kCenterVertexIndex) return circle->center();
  } else if (const auto* polyline = KvDbPolyline::cast(&entity)) {
    KvGePoint3d point;
    // The larger offset has to be tested first, because an index above it is above the arc center
    // offset as well. What remains after subtracting is an edge number; a plain vertex index
    // counts from 1.
    if (index > kSegmentMidIndexOffset) {
      if (const auto segment = segmentOf(*polyline, index - kSegmentMidIndexOffset)) return segment->mid;
    } else if (index > kArcCenterIndexOffset) {
      const auto segment = segmentOf(*polyline, index - kArcCenterIndexOffset);
      // A straight segment has no center, so its index names nothing.
      if (segment && segment->radius > 0) return segment->center;
    } else if (index > 0 && polyline->getPointAt(static_cast<int>(index) - 1, point) == Kvsys::eOk) {
      return point;
    }
  }
  return std::nullopt;
}

// Measures the constraints of one group against its entities. check() collects a shape for each
// geometry through measure(), then works out by the kind of constraint how far they are from
// fulfilling it. It keeps references to the group and to the fault list, so both must outlive it.
class ConstraintMeasure {
 public:
  ConstraintMeasure(const KvDbAssoc2dConstraintGroup& group, Faults& faults)
      : m_group(group),
        m_imp(impOf(group)),
        m_toPlane(KvGeMatrix3d::worldToPlane(group.getWorkPlane())),
        m_faults(faults) {}

  void check(const KvGeomConstraint& constraint) {
    // Reset for each constraint, since one object checks a whole group and an unmeasured geometry
    // must not silence the constraints after it.
    m_ok = true;
    KvArray<KvConstrainedGeometry*> geometries;
    constraint.getConnectedGeometries(geometries);
    std::vector<Measured> shapes;
    // Goes on after a failure, so that further geometries can still report faults. As long as m_ok
    // holds, no shape was left out and the shapes keep the order of the geometries.
    for (const KvConstrainedGeometry* geometry : geometries) {
      if (auto shape = measure(*geometry)) shapes.push_back(*shape);
    }
    // A dimensional constraint shows a value and drives nothing, so nothing holds it.
    if (!m_ok || KvExplicitConstraint::cast(&constraint)) return;
    const std::string what = std::string(constraint.isA()->name().toUtf8()) + " " +
                             std::to_string(constraint.nodeId()) + " of " + nameOf(m_group.objectId());
    const auto expect = [&](std::size_t count, double error) {
      if (shapes.size() < count) return m_faults.push_back(what + " has too few geometries to measure");
      // Written as a negation so that NaN counts as a fault too. It arises when a length of zero
      // is divided by, as for the direction of a lone point.
      if (!(error < kTolerance)) {
        std::ostringstream text;
        text << what << " is off by " << error;
        m_faults.push_back(text.str());
      }
    };
    // The error passed to expect is worked out before expect looks at the count, so an index past
    // the end has to give an empty shape instead of reading outside the vector.
    const auto at = [&](std::size_t index) -> const Measured& {
      static const Measured none;
      return index < shapes.size() ? shapes[index] : none;
    };
    // Zero for parallel vectors whichever way they point: (2, 0, 0) and (-3, 0, 0) give 0.
    const auto sine = [](const KvGeVector3d& u, const KvGeVector3d& v) {
      return u.crossProduct(v).length() / (u.length() * v.length());
    };
    const auto cosine = [](const KvGeVector3d& u, const KvGeVector3d& v) {
      return std::abs(u.dotProduct(v)) / (u.length() * v.length());
    };
    // Of a line, or between two points.
    const auto along = [&] {
      // Two points give their plain difference, so the error is a distance; one line gives a unit
      // vector, so the error is the sine or cosine of its angle. A rise of 0.004 over 4 is off by
      // 0.004 for points but by about 0.001 for a line.
      return shapes.size() == 2 ? at(1).point - at(0).point : at(0).direction / at(0).direction.length();
    };
    if (KvHorizontalConstraint::cast(&constraint)) {
      // The shapes are already in the coordinates of the work plane, so y is measured across the
      // plane's own x axis, not the world's.
      expect(1, std::abs(along().y));
    } else if (KvVerticalConstraint::cast(&constraint)) {
      expect(1, std::abs(along().x));
    } else if (KvParallelConstraint::cast(&constraint)) {
      expect(2, sine(at(0).direction, at(1).direction));
    } else if (KvPerpendicularConstraint::cast(&constraint)) {
      expect(2, cosine(at(0).direction, at(1).direction));
    } else if (KvColinearConstraint::cast(&constraint)) {
      // Parallel lines are not enough: two of them 3 apart have a sine of 0 but an offset of 3,
      // and the larger value decides.
      expect(2, std::max(sine(at(0).direction, at(1).direction), offsetFrom(at(0), at(1).point)));
    } else if (KvMidPointConstraint::cast(&constraint)) {
      // Of a line; the middle of an arc is where the check finds it.
      const int line = !at(0).direction.isZeroLength() ? 0 : !at(1).direction.isZeroLength() ? 1 : -1;
      // The other shape is the point. A line from (0, 0) with direction (6, 2) wants it at (3, 1).
      // If neither shape has a direction, nothing is checked.
      if (line >= 0) expect(2, at(1 - line).point.distanceTo(at(line).point + at(line).direction / 2));
    } else if (KvPointCoincidenceConstraint::cast(&constraint) || KvConcentricConstraint::cast(&constraint)) {
      // The point of a circle or an arc is its center, so one distance serves both kinds.
      expect(2, at(0).point.distanceTo(at(1).point));
    } else if (KvEqualRadiusConstraint::cast(&constraint)) {
      expect(2, std::abs(at(0).radius - at(1).radius));
    } else if (KvPointCurveConstraint::cast(&constraint)) {
      // The point and the curve may come in either order; the curve is the one with a radius or a
      // direction.
      const bool curveFirst = at(0).radius > 0 || !at(0).direction.isZeroLength();
      expect(2, offsetFrom(at(curveFirst ? 0 : 1), at(curveFirst ? 1 : 0).point));
    } else {
      // An unknown kind is a fault rather than a silent pass, so a new kind of constraint needs
      // its own branch above.
      m_faults.push_back(what + " is of a kind that this check cannot measure");
    }
  }

 private:
  // Finds the entity behind a geometry and reads its present shape. An empty result always goes
  // with m_ok set to false, which makes check() drop the constraint, and with a fault too if the
  // entity is missing or of an unexpected kind.
  std::optional<Measured> measure(const KvConstrainedGeometry& geometry) {
    if (const auto* point = KvConstrainedImplicitPoint::cast(&geometry)) {
      // An implicit point is a place on a curve of the group, so the entity, and for a polyline
      // the segment, come from that curve's node.
      const auto* curve = KvConstrainedGeometry::cast(m_imp.getGroupNodePtr(point->constrainedCurveId()));
      const KvDbObjectPtr<KvDbEntity> entity = entityOf(curve ? *curve : geometry);
      if (!entity) return std::nullopt;
      if (const auto* line = KvDbLine::cast(entity.get())) {
        switch (point->pointType()) {
          case KvDb::kStartImplicit: return Measured{m_toPlane * line->startPoint()};
          case KvDb::kEndImplicit: return Measured{m_toPlane * line->endPoint()};
          case KvDb::kMidImplicit:
            return Measured{m_toPlane * (line->startPoint() + (line->endPoint() - line->startPoint()) / 2)};
          default: break;
        }
      } else if (const auto* circle = KvDbCircle::cast(entity.get())) {
        if (point->pointType() == KvDb::kCenterImplicit) return Measured{m_toPlane * circle->center()};
      } else if (const auto* polyline = KvDbPolyline::cast(entity.get()); polyline && curve) {
        if (const auto segment = segmentOf(*polyline, firstPathOf(*curve).subentId().index())) {
          // An arc node needs an arc segment and any other curve a straight one; on a mismatch the
          // constraint is skipped without a fault.
          if ((segment->radius > 0) != (KvConstrainedArc::cast(curve) != nullptr)) return unmeasurable();
          switch (point->pointType()) {
            case KvDb::kStartImplicit: return Measured{m_toPlane * segment->start};
            case KvDb::kEndImplicit: return Measured{m_toPlane * segment->end};
            case KvDb::kMidImplicit: return Measured{m_toPlane * segment->mid};
            case KvDb::kCenterImplicit:
              if (segment->radius > 0) return Measured{m_toPlane * segment->center};
              break;
            default: break;
          }
        }
      } else if (KvDbEllipse::cast(entity.get())) {
        return unmeasurable();
      }
      return unmeasured(geometry, *entity);
    }
    const KvDbObjectPtr<KvDbEntity> entity = entityOf(geometry);
    if (!entity) return std::nullopt;
    if (KvDbEllipse::cast(entity.get())) return unmeasurable();
    // A point bound by itself to a vertex.
    if (KvConstrainedPoint::cast(&geometry)) {
      // The geometry has no curve to go by here, so the index in its path alone says which point
      // of the entity it is.
      if (const auto point = pointAt(*entity, firstPathOf(geometry).subentId().index())) {
        return Measured{m_toPlane * *point};
      }
      return unmeasured(geometry, *entity);
    }
    if (const auto* polyline = KvDbPolyline::cast(entity.get())) {
      const KvDbSubentId part = firstPathOf(geometry).subentId();
      if (part.type() == KvDb::kEdgeSubentType) {
        if (const auto segment = segmentOf(*polyline, part.index())) {
          // A vertex edit may turn a bound line's segment into an arc, or the other way; the group's own geometry
          // then holds the constraint, not the segment.
          if ((segment->radius > 0) != (KvConstrainedArc::cast(&geometry) != nullptr)) return unmeasurable();
          // The direction is left zero, since the checks take a shape with a direction for a line.
          if (segment->radius > 0) return Measured{m_toPlane * segment->center, {}, segment->radius};
          return lineFrom(segment->start, segment->end);
        }
      }
      return unmeasured(geometry, *entity);
    }
    if (const auto* line = KvDbLine::cast(entity.get())) {
      return lineFrom(line->startPoint(), line->endPoint());
    }
    if (const auto* circle = KvDbCircle::cast(entity.get())) {
      return Measured{m_toPlane * circle->center(), {}, circle->radius()};
    }
    return unmeasured(geometry, *entity);
  }

  // A line drawn to a point has no direction to measure; the solver may leave a polyline's segment so.
  std::optional<Measured> lineFrom(const KvGePoint3d& start, const KvGePoint3d& end) {
    if (start.distanceTo(end) < kTolerance) return unmeasurable();
    // The matrix moves and turns the start point but only turns the difference, which is a vector.
    return Measured{m_toPlane * start, m_toPlane * (end - start)};
  }
  static KvDbFullSubentPath firstPathOf(const KvConstrainedGeometry& geometry) {
    // A geometry may stand for several parts; the first one is measured. Without paths the result
    // is an empty path, not an error.
    KvArray<KvDbFullSubentPath> paths;
    geometry.getFullSubentPaths(paths);
    return paths.isEmpty() ? KvDbFullSubentPath() : paths.first();
  }
  // An ellipse or a point of one, which this check does not measure.
  std::optional<Measured> unmeasurable() {
    m_ok = false;
    return std::nullopt;
  }

  // Null for a datum or a construction line, which have no entity and are not measured; a fault for a missing one.
  KvDbObjectPtr<KvDbEntity> entityOf(const KvConstrainedGeometry& geometry) {
    KvArray<KvDbFullSubentPath> paths;
    geometry.getFullSubentPaths(paths);
    if (paths.isEmpty()) {
      m_ok = false;
      return nullptr;
    }
    const KvDbObjectId id = paths.first().leafId();
    // Opened without kOpenErased, so a geometry that still stands for an erased entity ends up as
    // a fault.
    auto entity = open<KvDbEntity>(id);
    if (!entity) {
      m_ok = false;
      m_faults.push_back("geometry " + std::to_string(geometry.nodeId()) + " of " + nameOf(m_group.objectId()) +
                         " stands for " + nameOf(id) + ", which does not open");
    }
    return entity;
  }

  // Unlike unmeasurable(), this records a fault: the geometry is one that the check did not
  // expect, not one that it knowingly leaves out.
  std::optional<Measured> unmeasured(const KvConstrainedGeometry& geometry, const KvDbEntity& entity) {
    m_ok = false;
    m_faults.push_back("geometry " + std::to_string(geometry.nodeId()) + " on " + nameOf(entity.objectId()) +
                       " is of a kind that this check cannot measure");
    return std::nullopt;
  }

  const KvDbAssoc2dConstraintGroup& m_group;
  const KvDbImpAssoc2dConstraintGroup& m_imp;
  // Takes world coordinates into the group's work plane, so that horizontal and vertical mean the
  // plane's axes.
  KvGeMatrix3d m_toPlane;
  Faults& m_faults;
  bool m_ok = true;
};

// What a drawing shows of itself, each part under a name that holds what must match exactly, with the numbers that
// must match within the tolerance. Objects go by their handles, which a file keeps.
using Portrait = std::map<std::string, std::vector<double>>;

std::string handleOf(KvDbObjectId id) {
  std::ostringstream text;
  text << std::hex << std::uppercase << id.handle();
  return text.str();
}

// Handles, each with a slash after it, then the type and index of the part: a path through object
// 2A to a part of type 2 with index 3 reads "2A/2.3".
std::string textOf(const KvDbFullSubentPath& path) {
  std::string text;
  for (const KvDbObjectId id : path.objectIds()) text += handleOf(id) + "/";
  return text + std::to_string(int(path.subentId().type())) + "." + std::to_string(path.subentId().index());
}

std::vector<double> numbersOf(std::initializer_list<KvGePoint3d> points) {
  std::vector<double> numbers;
  for (const KvGePoint3d& point : points) numbers.insert(numbers.end(), {point.x, point.y, point.z});
  return numbers;
}

// Every path that names a part of the entity, and some that name nothing.
std::vector<KvDbFullSubentPath> pathsOf(KvDbObjectId id) {
  std::vector<KvDbFullSubentPath> paths;
  const auto add = [&](KvDbSubentId part) { paths.push_back({id, part}); };
  const auto entity = open<KvDbEntity>(id, kForRead, kOpenErased);
  if (const auto* polyline = KvDbPolyline::cast(entity.get())) {
    add(kStartVertex);
    add(kEndVertex);
    // Goes one past the last vertex on purpose. For an open polyline of 4 vertices, edge 4 names
    // the last segment backwards and edge 5 names nothing, and both answers belong in the
    // portrait.
    for (int number = 1; number <= polyline->numVerts() + 1; ++number) {
      add(edgeSubent(number));
      add(vertexSubent(number));
      add(vertexSubent(number + kArcCenterIndexOffset));
      add(vertexSubent(number + kSegmentMidIndexOffset));
    }
  } else if (entity) {
    // Asks for the same five parts whatever the entity is; a line has no center, and that the
    // group finds nothing there is worth comparing too.
    for (const KvDbSubentId part : {kOnlyEdge, kStartVertex, kEndVertex, kMidVertex, kCenterVertex}) add(part);
  }
  return paths;
}

void portrayGroup(const KvDbAssoc2dConstraintGroup& group, Portrait& portrait) {
  const std::string name = "group " + handleOf(group.objectId());
  std::set<KvDbObjectId> entities;
  for (const KvConstraintGroupNode* const node : impOf(group).nodeMap().all()) {
    std::string key = name + " node " + std::to_string(node->nodeId()) + " " + node->isA()->name().toUtf8() + " links";
    for (const KvNodeId link : impOf(node)->connectedNodeIds()) key += " " + std::to_string(link);
    // Indexing a map creates the entry. Its numbers stay empty because the key says everything, so
    // any change in type, number or links shows as a missing name.
    portrait[key];
    const auto* const geometry = KvConstrainedGeometry::cast(node);
    if (!geometry) continue;
    KvArray<KvDbFullSubentPath> paths;
    geometry->getFullSubentPaths(paths);
    std::string stands = name + " node " + std::to_string(node->nodeId()) + " stands for";
    for (const KvDbFullSubentPath& path : paths) {
      stands += " " + textOf(path);
      // Takes entities addressed directly; a path through several objects is left out of the
      // lookups below.
      if (path.objectIds().length() == 1 && path.leafId()) entities.insert(path.leafId());
    }
    portrait[stands];
  }
  for (const KvDbObjectId id : entities) {
    // Records which node the group returns for each part, or that it returns none, so that the
    // lookup by path is compared as well as the nodes themselves.
    for (const KvDbFullSubentPath& path : pathsOf(id)) {
      KvConstrainedGeometry* found = nullptr;
      group.getConstrainedGeometry(path, found, /*createMidPoint=*/false);
      portrait[name + " finds " + textOf(path) + " as " + (found ? std::to_string(found->nodeId()) : "nothing")];
    }
  }
}

// Where each item shows the origin and the x axis of its source block.
void portrayArray(const KvDbAssocArrayActionBody& body, Portrait& portrait) {
  const std::string name = "array " + handleOf(body.objectId());
  const KvDbObjectId arrayId = body.getArrayEntity();
  if (isGone(arrayId)) return;
  const auto array = read<KvDbBlockReference>(arrayId);
  int number = 0;
  for (const KvDbObjectId itemId : read<KvDbBlockTableRecord>(array->blockTableRecord())->entityIds()) {
    const auto item = open<KvDbBlockReference>(itemId);
    if (!item) continue;
    // The item's transform applies first, into the array's block, and the array's own transform
    // then takes it to where it is shown.
    const KvGeMatrix3d shown = array->blockTransform() * item->blockTransform();
    // Items are numbered by their order in the block, not named by handle, so items that were made
    // anew can still match. The two points show position, turn and scale along x.
    portrait[name + " item " + std::to_string(number++)] =
        numbersOf({shown * KvGePoint3d::kOrigin, shown * KvGePoint3d(1, 0, 0)});
  }
  KvDbVertexRef stored;
  KvGePoint3d position;
  // Without a base point there is no entry, so it counts as a difference only if the other drawing
  // has one.
  if (body.getSourceBasePoint(stored, position) == Kvsys::eOk) portrait[name + " base point"] = numbersOf({position});
}

// The shapes of the curves of the model space.
void portrayShapes(const KvDbDatabase& database, Portrait& portrait) {
  for (const KvDbObjectId id : read<KvDbBlockTableRecord>(database.modelSpaceId())->entityIds()) {
    const auto entity = open<KvDbEntity>(id);
    if (!entity) continue;
    const std::string name = kvDbGetObjectName(*entity).toUtf8() + " " + handleOf(id);
    if (const auto* line = KvDbLine::cast(entity.get())) {
      portrait[name] = numbersOf({line->startPoint(), line->endPoint()});
    } else if (const auto* circle = KvDbCircle::cast(entity.get())) {
      // The radius travels as the x of a second point, so that a circle fits the same list of
      // numbers.
      portrait[name] = numbersOf({circle->center(), KvGePoint3d(circle->radius(), 0, 0)});
    } else if (const auto* polyline = KvDbPolyline::cast(entity.get())) {
      // Whether the polyline is closed goes into the name, since it must match exactly. Three
      // numbers per vertex follow, so an added vertex shows as a different length.
      std::vector<double>& numbers = portrait[name + (polyline->isClosed() ? " closed" : " open")];
      for (const KvDbPolyline::Vertex& vertex : polyline->vertices()) {
        numbers.insert(numbers.end(), {vertex.point.x, vertex.point.y, vertex.bulge});
      }
    }
  }
}

Portrait portraitOf(const KvDbDatabase& database, bool withShapes) {
  Portrait portrait;
  for (const KvDbObjectId id : liveOf<KvDbAssoc2dConstraintGroup>(database)) {
    portrayGroup(*read<KvDbAssoc2dConstraintGroup>(id), portrait);
  }
  for (const KvDbObjectId id : liveOf<KvDbAssocArrayActionBody>(database)) {
    portrayArray(*read<KvDbAssocArrayActionBody>(id), portrait);
  }
  if (withShapes) {
    portrayShapes(database, portrait);
    for (const auto& [id, status] : statusesOf(database)) {
      // The status is part of the name and has no numbers, so it matches exactly or not at all.
      portrait["action " + handleOf(id) + " status " + std::to_string(status)];
    }
  }
  return portrait;
}

std::string textOf(const std::vector<double>& numbers) {
  std::ostringstream text;
  text << '(';
  for (std::size_t i = 0; i < numbers.size(); ++i) text << (i > 0 ? ", " : "") << numbers[i];
  return text.str() + ')';
}

bool isNear(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The allowance grows with the number: 0.001 at 1000, but never less than 0.000001. The
    // negated form makes NaN a difference, even from another NaN.
    if (!(std::abs(a[i] - b[i]) <= kTolerance * std::max(1.0, std::abs(a[i])))) return false;
  }
  return true;
}

Faults differencesBetween(const Portrait& live, const Portrait& other, const std::string& otherName) {
  Faults faults;
  constexpr std::size_t kShown = 12;
  // Drops what exceeds the limit, so that one edit gone wrong does not bury the message. An empty
  // result still means no difference, as the first one is kept.
  const auto note = [&](std::string fault) {
    if (faults.size() < kShown) faults.push_back(std::move(fault));
  };
  for (const auto& [key, numbers] : live) {
    const auto found = other.find(key);
    if (found == other.end()) {
      note("only the drawing has " + key);
    } else if (!isNear(numbers, found->second)) {
      note(key + " is at " + textOf(numbers) + ", in " + otherName + " at " + textOf(found->second));
    }
  }
  for (const auto& [key, numbers] : other) {
    // Names in both maps were compared by the first loop, so just those missing from the live
    // drawing are left to report.
    if (!live.contains(key)) note("only " + otherName + " has " + key);
  }
  return faults;
}

}  // namespace

// Compares constraint groups and arrays, but neither the shapes of curves nor the statuses of
// actions.
Faults differencesFromReload(const KvDbDatabase& live, const KvDbDatabase& loaded) {
  return differencesBetween(portraitOf(live, /*withShapes=*/false), portraitOf(loaded, /*withShapes=*/false),
                            "the drawing loaded again");
}

// Compares shapes and statuses as well. Nothing is evaluated here: the caller has to load the copy
// before the live drawing is evaluated, and then evaluate both.
Faults differencesAfterEvaluation(const KvDbDatabase& live, const KvDbDatabase& copy) {
  return differencesBetween(portraitOf(live, /*withShapes=*/true), portraitOf(copy, /*withShapes=*/true),
                            "its copy, loaded before the evaluation and evaluated");
}

Faults brokenChains(const KvDbDatabase& database) {
  Faults faults;
  // Shared by the calls below, so that a chain with several dependencies is checked and reported
  // once.
  std::map<KvDbObjectId, std::vector<KvDbObjectId>> chains;
  for (const KvDbObjectId id : liveOf<KvDbAssocDependency>(database)) checkDependency(id, chains, faults);
  for (const KvDbObjectId id : liveOf<KvDbAssocAction>(database)) checkAction(id, faults);
  return faults;
}

Faults auditFindings(KvDbDatabase& database) {
  Faults faults;
  // Has to be taken before the audit runs, as it is what the statuses are compared with
  // afterwards.
  const auto before = statusesOf(database);
  KvDbAuditInfo report(KvDbAuditInfo::kReportOnly);
  database.audit(report);
  // Repairs count as findings too, even though the audit is asked only to report.
  if (report.numErrors() > 0 || report.numFixes() > 0) {
    faults.push_back("the audit found " + std::to_string(report.numErrors()) + " and repaired " +
                     std::to_string(report.numFixes()));
    for (const KvString& line : report.report()) faults.push_back("  " + line.toUtf8());
  }
  if (statusesOf(database) != before) faults.push_back("the audit changed the status of an action");
  return faults;
}

Faults unsettledActions(const KvDbDatabase& database) {
  Faults faults;
  for (const KvDbObjectId id : liveOf<KvDbAssocAction>(database)) {
    const auto action = read<KvDbAssocAction>(id);
    const KvDbAssocStatus status = action->status();
    if (status == kIsUpToDateAssocStatus) continue;
    // A failed evaluation is accepted when an input is gone, as with an erased line that a
    // dependency was attached to. Another status, or a failure with its inputs present, is
    // reported.
    if (status == kFailedToEvaluateAssocStatus && hasLostAnInput(*action)) continue;
    faults.push_back(nameOf(id) + " is left with status " + std::to_string(status));
  }
  return faults;
}

Faults constraintsNotHeld(const KvDbDatabase& database) {
  Faults faults;
  for (const KvDbObjectId id : liveOf<KvDbAssoc2dConstraintGroup>(database)) {
    const auto group = read<KvDbAssoc2dConstraintGroup>(id);
    // A group that is not up to date makes no promise about its geometry, so its constraints are
    // not measured.
    if (group->status() != kIsUpToDateAssocStatus) continue;
    KvArray<KvGeomConstraint*> constraints;
    impOf(*group).getConstraints(constraints);
    ConstraintMeasure measure(*group, faults);
    for (const KvGeomConstraint* constraint : constraints) {
      // A constraint that is inactive or disabled does not bind the geometry, so being off is no
      // fault.
      if (constraint->isActive() && constraint->isEnabled()) measure.check(*constraint);
    }
  }
  return faults;
}
