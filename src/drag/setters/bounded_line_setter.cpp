/*
 * Turns an edit into solver input for a segment or a ray: a static solve gets a list of nodes, a
 * drag gets entries that say what moves and what would rather stay. The begin methods add the
 * entries, and the update method only changes the transforms of entries that are already there, so
 * a point passed over at the start is passed over later too. On the way the code decides whether
 * the solver node may move as a whole or is shaped by its points. The polyline helpers serve one
 * special case, a segment that is the symmetry axis of its own neighbour.
 */
#include "drag/setters/bounded_line_setter.h"

#include <algorithm>

#include "constraints/group/path_index.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/ellipse.h"
#include "entities/ellipse.h"
#include "entities/polyline.h"
#include "solver/entity_nodes.h"
#include "solver/solver_model.h"

namespace {

std::int64_t subentIndexOf(const KvConstrainedGeometry& geometry) { return firstPathOf(geometry).subentId().index(); }

// Where a segment stands in its polyline. Segments and vertices count from 1.
struct PolylineSegment {
  KvDbObjectId polylineId;
  int vertexCount;
  bool isClosed;
  std::int64_t number;

  // Nothing unless the line is a segment of a lightweight polyline and has a neighbour.
  static std::optional<PolylineSegment> of(const KvConstrainedBoundedLine& line) {
    const KvDbFullSubentPath path = firstPathOf(line);
    const auto polyline = open<KvDbPolyline>(path.leafId());
    // Three vertices are the least that give an open polyline two segments.
    if (!polyline || polyline->numVerts() < 3) return std::nullopt;
    return PolylineSegment{path.leafId(), polyline->numVerts(), polyline->isClosed(), path.subentId().index()};
  }

  // With 4 vertices an open polyline has 3 segments; a closed one has a fourth, from vertex 4 back
  // to vertex 1.
  int segmentCount() const { return isClosed ? vertexCount : vertexCount - 1; }
  std::int64_t startVertex() const { return number; }
  // The remainder wraps the closing segment: with 4 vertices, segment 2 ends at 2 % 4 + 1 = 3 and
  // segment 4 at 4 % 4 + 1 = 1.
  std::int64_t endVertex() const { return number % vertexCount + 1; }

  // The first and the last segment of a closed polyline touch as well: with 5 vertices, segments 1
  // and 5 have a gap of 4, which is vertexCount - 1. A gap of 0, the segment itself, does not
  // count.
  bool adjoins(std::int64_t other) const {
    const std::int64_t gap = std::abs(other - number);
    return gap == 1 || (isClosed && gap == vertexCount - 1);
  }
};

// The neighbouring segment that a mirrored geometry stands for: an arc by itself or by a point that it does not share
// with `segment`, a straight one by its mid point. Null when there is none.
const KvConstrainedCurve* findAdjacentPolylineSegment(const KvConstrainedGeometry& mirrored,
                                                      const PolylineSegment& segment) {
  const KvDbFullSubentPath path = firstPathOf(mirrored);
  if (path.leafId() != segment.polylineId) return nullptr;

  // Stays null for a straight segment that is mirrored as a whole; such a one is accepted only
  // through its mid point below.
  const KvConstrainedCurve* curve = KvConstrainedArc::cast(&mirrored);
  if (const auto* const point = KvConstrainedImplicitPoint::cast(&mirrored)) {
    const KvConstrainedCurve* const owner = SdConsFunction_getOwningCurve(point);
    const std::int64_t vertex = path.subentId().index();
    const bool isShared = vertex == segment.startVertex() || vertex == segment.endVertex();
    if (KvConstrainedArc::cast(owner) ? !isShared : point->pointType() == KvDb::kMidImplicit) curve = owner;
  }
  return curve && segment.adjoins(subentIndexOf(*curve)) ? curve : nullptr;
}

// Compares bare vertex numbers, so the curve must belong to the polyline that the number comes
// from.
bool hasVertex(const KvConstrainedCurve& curve, std::int64_t vertex) {
  return std::ranges::any_of(implicitPointsOf(&curve),
                             [&](const KvConstrainedGeometry* point) { return subentIndexOf(*point) == vertex; });
}

}  // namespace

// On a true answer the callers clear the node's transform flag; on a false one they leave the flag
// as it was.
bool EvaSetBoundedLine::needsPointwiseUpdate() const {
  if (m_line.isRay()) return false;
  return SdConsFunction_findEllipseOfSameEntity(&m_line) ||
         std::ranges::any_of(std::array{m_startImplicitPoint, m_endImplicitPoint, m_midImplicitPoint},
                             SdConsFunction_isGeometryHeld) ||
         isHeldBy<KvEqualLengthConstraint>(&m_line);
}

const KvConstrainedGeometry* EvaSetBoundedLine::nearestEnd(const KvGePoint3d& point) const {
  // The ray is tested first, so that a ray is not asked for an end point.
  const bool isStart = m_line.isRay() || point.distanceTo(m_line.startPoint()) <= point.distanceTo(m_line.endPoint());
  return isStart ? m_startImplicitPoint : m_endImplicitPoint;
}

// A static solve

void EvaSetBoundedLine::addStaticSolveNodes() {
  if (needsPointwiseUpdate()) setNodeTransformFlag(false);
  // The line itself is listed when no constraint is being added or when addConstraintSolveNodes
  // leaves it to this line.
  if (!constraintBeingAdded() || !addConstraintSolveNodes()) addSolveNode(&m_line);
}

// The first case that matches decides. For the axis of an ellipse or a text the answer of
// addAxisSolveNodes is final, even when it is false, so the later cases are not tried for it.
bool EvaSetBoundedLine::addConstraintSolveNodes() {
  if (const auto* const ellipse = SdConsFunction_findEllipseOfSameEntity(&m_line)) {
    return addAxisSolveNodes(SdConsFunction_getImplicitPointOfType(ellipse, KvDb::kCenterImplicit));
  }
  if (const auto* const anchor = SdConsFunction_findTextPointOfSameEntity(&m_line)) return addAxisSolveNodes(anchor);

  if (isAdding<KvParallelConstraint, KvPerpendicularConstraint>()) {
    // Only the end near the pick is to stay here, which leaves the line free to turn about it.
    // Without a pick the end is null and is passed over, and the answer is still true, so the line
    // is not listed instead.
    if (isAdding<KvHorizontalConstraint, KvVerticalConstraint>() || !isPickedFirst()) {
      addSolveNode(pickedEnd());
    } else {
      // The line picked first is the reference for the other one, so it keeps its direction as
      // well as its start.
      addSolveNode(m_startImplicitPoint);
      addSolveNode(&m_line);
    }
    return true;
  }
  if (isAdding<KvEqualLengthConstraint>() && isPickedFirst()) {
    // With both ends in place the line keeps its length too.
    addSolveNode(m_startImplicitPoint);
    addSolveNode(m_endImplicitPoint);
    return true;
  }
  if (isAdding<KvSymmetricConstraint>() && isThirdGeometryOfConstraint()) {
    // Each call inserts at the very front, so they run backwards: the list begins with the line,
    // its start and its end, ahead of whatever was listed before.
    addSolveNodeFirst(m_endImplicitPoint);
    addSolveNodeFirst(m_startImplicitPoint);
    addSolveNodeFirst(&m_line);
    return true;
  }
  // Sets the option but still answers false below, so that the caller lists the line as usual.
  if (isAdding<KvColinearConstraint>()) model().setSolveOption(kDcmKeepListedInOrder);
  return false;
}

// The pivot is listed in either case; the line joins it only when it was picked first and so has
// to keep its direction. Picked later, it may turn about the pivot.
bool EvaSetBoundedLine::addAxisSolveNodes(const Geometry* pivot) {
  if (!isAdding<KvParallelConstraint, KvPerpendicularConstraint>()) return false;
  addSolveNode(pivot);
  if (isPickedFirst()) addSolveNode(&m_line);
  return true;
}

const KvConstrainedGeometry* EvaSetBoundedLine::pickedEnd() const {
  // The place among the picked entities is also the place of the picked point in the header, so
  // both lists are read with one index.
  const auto index = findPickedEntityIndex();
  const auto point = index ? pickedPoint(*index) : std::nullopt;
  return point ? nearestEnd(*point) : nullptr;
}

// Related to a drag

void EvaSetBoundedLine::beginRelatedDrag() {
  // A symmetry axis stays as a whole, and this one entry covers it: its points get none.
  if (isThirdGeometryOfConstraint()) return addIdentityEntry(&m_line, kHeldPartOfLineStays);
  // Done before the test for a ray, whose points can be held as well. These entries have a lower
  // key than the anchor's, 6 against 10, so a held point prevails where both cannot stay.
  for (const Geometry* const point : implicitPoints()) {
    if (SdConsFunction_isGeometryHeld(point)) addIdentityEntry(point, kHeldPartOfLineStays);
  }
  if (m_line.isRay()) return;
  if (needsPointwiseUpdate()) setNodeTransformFlag(false);
  addIdentityEntry(anchoredEnd(), kRelatedLineKeepsAnchor);
}

// The end away from the grip stays. On a segment from (0,0) to (10,0), a grip at (3,0) is nearest
// to the start, so the end is the anchor; a grip at (8,0) makes it the start. Other edits, and a
// header without points, anchor the start.
const KvConstrainedGeometry* EvaSetBoundedLine::anchoredEnd() const {
  const bool hasGrip = header().m_evaMode == kEvaGripEdit || header().m_evaMode == kEvaStretch;
  const auto grip = hasGrip ? pickedPoint(0) : std::nullopt;
  return grip && nearestEnd(*grip) == m_startImplicitPoint ? m_endImplicitPoint : m_startImplicitPoint;
}

// A drag by the edit transform

void EvaSetBoundedLine::beginTransformDrag() {
  // Set ahead of the early return, so it holds for fixed segments and symmetric ones too.
  setNodeTransformFlag(m_line.isRay());
  // The test for a fixed segment must come first, because dragSymmetricPolylineSegment adds
  // entries when it succeeds. A fixed ray still gets its entries.
  if ((!m_line.isRay() && isFixed(&m_line)) || dragSymmetricPolylineSegment()) return;
  addEditTransformEntry(&m_line);
  for (const Geometry* const point : {m_midImplicitPoint, m_startImplicitPoint, m_endImplicitPoint})
    addEditTransformEntry(point);
}

bool EvaSetBoundedLine::dragSymmetricPolylineSegment() {
  if (!m_startImplicitPoint || !m_endImplicitPoint ||
      (header().m_evaMode != kEvaMove && header().m_evaMode != kEvaTransform))
    return false;
  const auto segment = PolylineSegment::of(m_line);
  if (!segment) return false;

  for (auto [near, image] : mirrorImages()) {
    if (!near || !image) continue;
    // The neighbour can be either one of the pair. The swap touches only the local copies; if
    // neither one is a neighbour, the lookup below gives null and the pair is skipped.
    if (!findAdjacentPolylineSegment(*near, *segment)) std::swap(near, image);
    const KvConstrainedCurve* const neighbour = findAdjacentPolylineSegment(*near, *segment);
    if (!neighbour) continue;
    // An image on another entity that the edit moves too goes with it: left to the symmetry, the rest of that entity
    // would stay behind.
    const KvDbObjectId imageEntity = entityOfGeometry(image);
    const bool isImageMoved = imageEntity != segment->polylineId && header().m_entityIds.contains(imageEntity);
    // With three vertices or more, at most two segments means an open polyline of just this
    // segment and its neighbour. Unlike the test above, this one also counts an image that lies on
    // the polyline itself.
    const bool movesAsAWhole = segment->segmentCount() <= 2 && !KvConstrainedArc::cast(neighbour) &&
                               header().m_entityIds.contains(imageEntity);
    if (isImageMoved || movesAsAWhole) continue;

    // The shared vertex first; the far one moves with the polyline too, even where no bound segment carries it.
    const bool sharesEnd = hasVertex(*neighbour, segment->endVertex());
    addEditTransformEntry(sharesEnd ? m_endImplicitPoint : m_startImplicitPoint);
    addEditTransformEntry(sharesEnd ? m_startImplicitPoint : m_endImplicitPoint);
    model().setSolveOption(kDcmMoveListed);
    excludeFromDrag(*image);
    return true;
  }
  return false;
}

// Takes out the whole curve even when only one of its points is mirrored, and its points with it,
// since an entry left on one of them could still drag the image.
void EvaSetBoundedLine::excludeFromDrag(const Geometry& other) {
  const auto* const implicitPoint = KvConstrainedImplicitPoint::cast(&other);
  const Geometry* const whole = implicitPoint ? SdConsFunction_getOwningCurve(implicitPoint) : &other;
  if (!whole) return;
  model().excludeFromDrag({.geometry = whole});
  for (const Geometry* const point : implicitPointsOf(whole)) model().excludeFromDrag({.geometry = point});
}

// A drag by the converter's records

void EvaSetBoundedLine::beginDynamicDrag() {
  // Tested before the static evaluation, so an axis adds no entries there either.
  if (SdConsFunction_isGeometryOfEntityClass(&m_line, KvDbEllipse::desc())) {
    // An axis follows its ellipse.
    setNodeTransformFlag(false);
  } else if (isStaticEvaluation()) {
    addStaticReevaluationEntries();
  } else if (addDynamicEntries() && isHeldBy<KvColinearConstraint>(&m_line)) {
    model().setSolveOption(kDcmKeepListedInOrder);
  }
}

void EvaSetBoundedLine::addStaticReevaluationEntries() {
  addRecordedTransformEntry(&m_line);
  addRecordedTransformEntry(m_midImplicitPoint);
  if (!isFixed(&m_line)) addEntriesOfMovedEnds();
}

bool EvaSetBoundedLine::addDynamicEntries() {
  const auto motion = getNormalizeTransform(&m_line);
  // The line has no record of its own, so a segment is shaped by its ends. A ray adds nothing, yet
  // answers true, so the caller still looks for a colinear constraint.
  if (!motion) {
    if (m_line.isRay()) return true;
    if (!m_startImplicitPoint || !m_endImplicitPoint) return false;
    addEntriesOfMovedEnds();
    setNodeTransformFlag(false);
    return true;
  }

  const bool isLineFixed = isFixed(&m_line);
  const bool carriesPoints = !isLineFixed && !m_line.isRay();
  // A point's own record prevails over the motion of the line. Without one, the point goes along
  // only on a segment that is not fixed.
  const auto addPoint = [&](const Geometry* point) {
    if (!addRecordedTransformEntry(point) && carriesPoints) addTransformEntry(point, *motion);
  };
  addTransformEntry(&m_line, *motion);
  addPoint(m_midImplicitPoint);
  for (const Geometry* const point : implicitPoints()) {
    // The mid point already had its turn above and must not get a second entry.
    if (point != m_midImplicitPoint) addPoint(point);
  }
  if (!m_line.isRay() || isLineFixed) setNodeTransformFlag(false);
  return true;
}

void EvaSetBoundedLine::addEntriesOfMovedEnds() {
  // With no record for either end nothing is added. With one, that end moves and the other is
  // asked to stay, so the segment stretches instead of shifting.
  if (!getNormalizeTransform(m_startImplicitPoint) && !getNormalizeTransform(m_endImplicitPoint)) return;
  addEndEntry(m_startImplicitPoint);
  addEndEntry(m_endImplicitPoint);
}

void EvaSetBoundedLine::updateDynamicDrag() {
  // Comes first because the code below would pass the motion of the line on to the ends, which a
  // fixed segment must not do.
  if (updateFixedPolylineSegment()) return;
  const auto motion = getNormalizeTransform(&m_line);
  if (!motion) {
    if (m_line.isRay()) return;
    updateRecordedTransformEntry(m_startImplicitPoint);
    updateRecordedTransformEntry(m_endImplicitPoint);
    return;
  }

  setEntryTransform(&m_line, *motion);
  for (const Geometry* const point : implicitPoints()) {
    setEntryTransform(point, getNormalizeTransform(point).value_or(*motion));
  }
}

bool EvaSetBoundedLine::updateFixedPolylineSegment() {
  const auto motion = getNormalizeTransform(&m_line);
  // Nothing is written until every test has passed, so after a false answer the caller can start
  // its own update from scratch.
  if (!m_midImplicitPoint || !motion || !isFixed(&m_line)) return false;
  const auto entity = open(entityOfGeometry(&m_line));
  if (!entity || entity->isA() != KvDbPolyline::desc()) return false;
  setEntryTransform(&m_line, *motion);
  updateRecordedTransformEntry(m_midImplicitPoint);
  return true;
}
