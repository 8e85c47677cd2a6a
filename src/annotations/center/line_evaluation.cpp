/*
 * Recomputes a center line from its two edges and writes it into the block behind the action's
 * output. evaluateOverride passes the action to update, where coreOf finds the line between the
 * edges, extended lengthens it and draw stores it. The geometry is worked out in the coordinates
 * of the edges, and draw shifts it so that the block's origin lies at the middle of the unextended
 * line. An empty result from update leaves the action's status alone.
 */
#include <algorithm>

#include "annotations/center/center_drawing.h"
#include "annotations/center/center_values.h"
#include "annotations/center/line_body_impl.h"
#include "annotations/lookups.h"
#include "assoc/action.h"
#include "database/block_table.h"
#include "database/geometry_service.h"
#include "entities/block_reference.h"
#include "entities/line.h"
#include "entities/viewport.h"
#include "geometry/ex_interface.h"

using namespace CenterValues;
using LineImp = KvDbImpCenterLineActionBody;
using Segment = KvGeLineSeg3d;

namespace {

// A vector without a direction stays without one.
KvGeVector3d scaledTo(const KvGeVector3d& vector, double length) {
  // Below this length the division is skipped, since dividing by zero would give coordinates that
  // are no numbers. The result then stays practically zero, so a point moved by it stays where it
  // was.
  constexpr double kShortest = 1e-300;
  return (vector.length() < kShortest ? vector : vector / vector.length()) * length;
}

// The edge, running as the center line does. One that has an end at the crossing runs away from it, whatever its flag.
Segment oriented(Segment edge, int flag, const std::optional<KvGePoint3d>& crossing) {
  // With the crossing at (0,0), an edge from (0,0) to (4,0) is kept as it is even when its flag is
  // 0. If both ends equal the crossing within tolerance, the second test wins.
  if (crossing && crossing->isEqualTo(edge.startPoint())) flag = LineImp::kTowardsEnd;
  if (crossing && crossing->isEqualTo(edge.endPoint())) flag = LineImp::kTowardsStart;
  if (flag != LineImp::kTowardsEnd) edge.reverseParam();
  return edge;
}

// The second edge is turned if need be, so that starts pair with starts. For (0,0)-(10,0) and
// (12,4)-(2,4) the second becomes (2,4)-(12,4), and the result runs from (1,2) to (11,2). Without
// the turn, the midpoints would be (6,2) and (6,2).
Segment midLine(const Segment& first, Segment second) {
  if (!second.vector().isCodirectionalTo(first.vector())) second.reverseParam();
  return {first.startPoint().midPointTo(second.startPoint()), first.endPoint().midPointTo(second.endPoint())};
}

// It ends on the chord between the edges' ends. It starts on the chord between their starts, or at the crossing when
// that lies outside them.
Segment bisector(const Segment& first, const Segment& second, const KvGePoint3d& crossing) {
  // Two points at the same distance from the crossing have their midpoint on the bisector. With
  // the crossing at (0,0), the points (3,0) and (0,5) at distance 5 become (5,0) and (0,5), which
  // gives (2.5,2.5).
  const auto between = [&](const KvGePoint3d& a, const KvGePoint3d& b, double distance) {
    return (crossing + scaledTo(a - crossing, distance)).midPointTo(crossing + scaledTo(b - crossing, distance));
  };
  // The start side uses twice the reach, so that the two points stay apart when starts and ends
  // lie in the same directions from the crossing. With equal distances they would coincide there,
  // and the axis would have no direction.
  const double reach = std::max(first.length(), second.length());
  const KvGePoint3d endSide = between(first.endPoint(), second.endPoint(), reach);
  const KvGePoint3d startSide = between(first.startPoint(), second.startPoint(), 2 * reach);
  const Segment endChord(first.endPoint(), second.endPoint());
  const Segment startChord(first.startPoint(), second.startPoint());

  constexpr double kOnAxis = 1e-10;
  const Segment axis(endSide, startSide);
  // Edges (1,0)-(3,0) and (0,1)-(0,3) give an axis from (1,1) to (2,2), which misses the crossing
  // (0,0), so the line runs from (0,0) to (1.5,1.5). Edges (-2,0)-(2,0) and (0,-2)-(0,2) give an
  // axis from (2,2) to (-4,-4) through the crossing, so both chords count and the line runs from
  // (-1,-1) to (1,1).
  if (GeExInterface::distanceToSegment(crossing, axis) > kOnAxis) {
    return {crossing, Segment(endSide, crossing).carrierCrossing(endChord).value_or(endSide)};
  }
  return {axis.carrierCrossing(startChord).value_or(startSide), axis.carrierCrossing(endChord).value_or(endSide)};
}

// The center line before it is extended.
Segment coreOf(const LineImp::Segments& edges, const KvArray<int>& flags) {
  const std::optional<KvGePoint3d> crossing = edges[1].carrierCrossing(edges[0]);
  const Segment first = oriented(edges[0], flags[0], crossing);
  const Segment second = oriented(edges[1], flags[1], crossing);
  return crossing ? bisector(first, second, *crossing) : midLine(first, second);
}

// An unset length adds the overshoot to the core's end, while a set one is measured from the
// middle and replaces the core's own reach. With 5 from middle to end, an overshoot of 2 and a
// scale of 2, unset gives 5 + 4 = 9 from the middle, and a length of 3 gives (2 + 3) * 2 = 10.
Segment extended(const Segment& core, const KvDbAssocAction& action, double scale) {
  const KvGePoint3d middle = core.midPoint();
  const auto reach = [&](const KvGePoint3d& coreEnd, const KvGeVector3d& outwards, Name lengthName,
                         Name overshootName) {
    const double length = real(action, lengthName);
    const double overshoot = real(action, overshootName);
    if (length == KvDbSmartCenterCommonParameters::unsetExtensionValue())
      return coreEnd + scaledTo(outwards, overshoot * scale);
    return middle + scaledTo(outwards, (overshoot + length) * scale);
  };
  // The end comes first because the start is sent the opposite way from it, which keeps both on
  // one line through the middle. Only the direction of middle - end matters, as scaledTo sets the
  // length.
  const KvGePoint3d end = reach(core.endPoint(), core.endPoint() - middle, kEndExtLength, kEndOvershoot);
  return {reach(core.startPoint(), middle - end, kStartExtLength, kStartOvershoot), end};
}

double scaleOf(const KvDbViewport* viewport) {
  if (!viewport) return 1;
  // Named so that it lives until customScale has answered; an unnamed temporary would be gone
  // before the call.
  const ViewportOwnView ownView(*viewport);
  return viewport->customScale();
}

// False, and nothing changes, when the block's first entity is no line, or when the line reaches beyond the numbers.
bool draw(KvDbBlockReference& reference, KvDbBlockTableRecord& block, const KvGePoint3d& origin, const Segment& shown) {
  // The reference will stand at the origin without rotation, so the block needs coordinates
  // relative to it. With the origin at (5,2), an end at (10,2) is stored as (5,0).
  const KvGePoint3d start = shown.startPoint() - origin.asVector();
  const KvGePoint3d end = shown.endPoint() - origin.asVector();
  if (!origin.isFinite() || !start.isFinite() || !end.isFinite()) return false;
  const KvDbObjectIdArray entityIds = block.entityIds();
  // A new line joins the block only after its end points are set. All the checks that can fail
  // come before the first change to the reference.
  const auto line = entityIds.isEmpty() ? makeObject<KvDbLine>() : open<KvDbLine>(entityIds.first(), kForWrite);
  if (!line) return false;
  reference.setNormal(KvGeVector3d::kZAxis);
  reference.setPosition(origin);
  reference.setRotation(0);
  line->setStartPoint(start);
  line->setEndPoint(end);
  if (entityIds.isEmpty()) kvdbGeometryService().appendEntity(block, *line);
  return true;
}

bool isLive(const KvDbObjectPtr<KvDbAssocGeomDependency>& edge) { return edge && edge->status() != kErasedAssocStatus; }

// The status that the action is to get; nothing when it is to keep the one that it has.
std::optional<KvDbAssocStatus> update(const KvDbObjectPtr<KvDbEntity>& output, KvDbAssocAction& action) {
  KvDbBlockReference* const reference = KvDbBlockReference::cast(output.get());
  if (!reference) return std::nullopt;
  const auto first = openNthGeomDependency(action, kForRead, 0);
  const auto second = openNthGeomDependency(action, kForRead, 1);
  // One lost edge ends the following of both. Later evaluations find no dependencies, come here
  // again and leave the line as it is.
  if (!isLive(first) || !isLive(second)) {
    if (first) action.removeDependency(first.id(), /*alsoEraseIt=*/true);
    if (second) action.removeDependency(second.id(), /*alsoEraseIt=*/true);
    return kIsUpToDateAssocStatus;
  }

  KvArray<int> flags;
  // The status is not looked at, as the length test below covers a failed read.
  LineImp::getEdgeRefDirectionEnding(action, flags);
  const std::optional<LineImp::Segments> edges = LineImp::inputSegments(action.objectId());
  if (flags.length() < 2 || !edges) return std::nullopt;
  const auto block = openTyped<KvDbBlockTableRecord>(reference->blockTableRecord(), kForWrite);
  if (!block) return std::nullopt;
  // Done before the viewports are compared, so the properties reach the reference even when the
  // line is not redrawn.
  applyLineProperties(*reference, action);

  const auto viewport = viewportOfGeomDependency(*first);
  // Edges in different viewports have no common scale, so the line keeps its place and still
  // counts as up to date.
  if (viewport.id() != viewportOfGeomDependency(*second).id()) return kIsUpToDateAssocStatus;
  const Segment core = coreOf(*edges, flags);
  const Segment shown = extended(core, action, scaleOf(viewport.get()));
  // The middle is that of the core and not of the extended line, so unequal overshoots do not move
  // the reference. A core (0,0)-(10,0) with overshoots 2 and 4 at scale 1 keeps the position
  // (5,0), and its line runs from -7 to 9 in the block.
  return draw(*reference, *block, core.midPoint(), shown) ? kIsUpToDateAssocStatus : kFailedToEvaluateAssocStatus;
}

}  // namespace

void LineImp::evaluateOverride(KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return;
  // The output is closed first, so that its notifications precede the final status.
  const std::optional<KvDbAssocStatus> status = update(checkAccompanying(actionId, *action), *action);
  if (status) action->setStatus(*status);
}
