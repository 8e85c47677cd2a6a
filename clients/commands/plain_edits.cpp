/*
 * Edits single entities by plain geometry, with no regard to constraints. gripsOf names the part
 * that each grip moves, nearestGrip picks one of them, and moveGrip sends it to the routine for
 * that kind of part; stretch turns chosen point indices into vertex moves or a single grip move.
 * An offset counts from the entity as it is passed in, so a caller that repeats an edit with a
 * larger offset has to start from an unedited copy. Parts and indices that do not fit the entity
 * mostly leave it unchanged.
 */
#include "commands/plain_edits.h"

#include <algorithm>
#include <vector>

#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/xline.h"

namespace commands {
namespace {

KvGePoint3d midOf(const KvGeCurve3d& curve) { return curve.evalPoint(curve.getInterval().at(0.5)); }

// The tangent of a quarter of the sweep, negative when the arc runs clockwise about the given
// normal: a half circle gives 1 or -1, a quarter circle about 0.414 or -0.414.
double bulgeOf(const KvGeCircArc3d& arc, const KvGeVector3d& normal) {
  return std::copysign(std::tan((arc.endAng() - arc.startAng()) / 4), arc.normal().dotProduct(normal));
}

// A vertex from which no segment starts, such as the last of an open polyline, adds only its own
// grip.
void addPolylineGrips(const KvDbPolyline& polyline, std::vector<Grip>& grips) {
  for (int index = 0; index < polyline.numVerts(); ++index) {
    polyline.getPointAt(index, grips.emplace_back(Grip{{Part::kVertex, index}, {}}).position);
    if (KvGeCircArc3d arc; polyline.getArcSegAt(index, arc) == Kvsys::eOk) {
      grips.push_back({{Part::kSegment, index}, midOf(arc)});
    } else if (KvGeLineSeg3d line; polyline.getLineSegAt(index, line) == Kvsys::eOk) {
      grips.push_back({{Part::kSegment, index}, line.midPoint()});
    }
  }
}

std::vector<Grip> gripsOf(const KvDbEntity& entity) {
  std::vector<Grip> grips;
  const auto add = [&](Part::Kind kind, std::initializer_list<KvGePoint3d> positions) {
    for (const KvGePoint3d& position : positions) grips.push_back({{kind}, position});
  };
  // Both points are dereferenced unchecked, so this is for curves that have two ends; a closed
  // ellipse is kept out below.
  const auto addEnds = [&](const KvDbCurve& curve) {
    add(Part::kStart, {*curve.getStartPoint()});
    add(Part::kEnd, {*curve.getEndPoint()});
  };

  if (const auto* const line = KvDbLine::cast(&entity)) {
    addEnds(*line);
    add(Part::kWhole, {line->startPoint().midPointTo(line->endPoint())});
  } else if (const auto* const circle = KvDbCircle::cast(&entity)) {
    add(Part::kWhole, {circle->center()});
    for (int quarter = 0; quarter < 4; ++quarter)
      add(Part::kRadius, {circle->circArc().evalPoint(quarter * KvGe::kHalfPi)});
  } else if (const auto* const arc = KvDbArc::cast(&entity)) {
    add(Part::kWhole, {arc->center()});
    addEnds(*arc);
    add(Part::kRadius, {midOf(arc->circArc())});
  } else if (const auto* const ellipse = KvDbEllipse::cast(&entity)) {
    const KvGePoint3d center = ellipse->center();
    add(Part::kWhole, {center});
    add(Part::kRadius, {center + ellipse->majorAxis(), center - ellipse->majorAxis()});
    add(Part::kMinorRadius, {center + ellipse->minorAxis(), center - ellipse->minorAxis()});
    if (!ellipse->isClosed()) addEnds(*ellipse);
  } else if (const auto* const unbounded = KvDbUnboundedLine::cast(&entity)) {
    add(Part::kWhole, {unbounded->basePoint()});
    add(Part::kDirection, {unbounded->secondPoint()});
    // This second grip lies behind the base point; turnTowards tells the two apart by their side.
    if (KvDbXline::cast(&entity)) add(Part::kDirection, {unbounded->basePoint() - unbounded->unitDir()});
  } else if (const auto* const polyline = KvDbPolyline::cast(&entity)) {
    addPolylineGrips(*polyline, grips);
  } else {
    // The running number matters for a spline, where moveVertex takes it as the index of a control
    // point.
    const Part::Kind kind = KvDbSpline::cast(&entity) ? Part::kVertex : Part::kWhole;
    for (const KvGePoint3d& point : entity.getGripPoints())
      grips.push_back({{kind, static_cast<int>(grips.size())}, point});
  }
  return grips;
}

// An empty shape leaves the arc alone. One that runs the other way is reversed first, so that its
// start and end match the arc's own sense.
void reshape(KvDbArc& arc, std::optional<KvGeCircArc3d> shape) {
  if (!shape) return;
  if (shape->normal().dotProduct(arc.normal()) < 0) shape->reverseParam();
  arc.setCenter(shape->center());
  arc.setRadius(shape->radius());
  // Taken after the centre and radius are set, because the angles must be measured on the new
  // circle.
  const KvGeCircArc3d circle = arc.circArc();
  arc.setStartAngle(circle.paramOf(shape->startPoint()));
  arc.setEndAngle(circle.paramOf(shape->endPoint()));
}

// The other end and the angle of the arc stay.
void pullEnd(KvDbArc& arc, Part::Kind end, const KvGeVector3d& offset) {
  const KvGeCircArc3d old = arc.circArc();
  KvGePoint3d start = old.startPoint();
  KvGePoint3d finish = old.endPoint();
  (end == Part::kStart ? start : finish) += offset;
  // Keeping the bulge keeps the angle while the chord changes: a half circle of chord 2 and radius
  // 1 whose end is pulled out to a chord of 4 gets radius 2.
  reshape(arc, KvGeCircArc3d::fromBulge(start, finish, bulgeOf(old, arc.normal()), arc.normal()));
}

// Empty when no circle goes through the three points; the callers then keep the old shape.
std::optional<KvGeCircArc3d> bentThrough(const KvGeCircArc3d& arc, const KvGePoint3d& point) {
  return KvGeCircArc3d::throughPoints(arc.startPoint(), point, arc.endPoint());
}

void moveVertex(KvDbEntity& entity, int index, const KvGeVector3d& offset) {
  KvGePoint3d point;
  if (auto* const spline = KvDbSpline::cast(&entity); spline && spline->getControlPointAt(index, point) == Kvsys::eOk) {
    spline->setControlPointAt(index, point + offset);
  }
  if (auto* const polyline = KvDbPolyline::cast(&entity);
      polyline && polyline->getPointAt(index, point) == Kvsys::eOk) {
    // A polyline stores its vertices in its own plane, so the part of the offset along the normal
    // is dropped: with normal +z, (1,2,5) moves the vertex by (1,2).
    const KvGePoint3d inPlane = KvGeMatrix3d::worldToPlane(polyline->normal()) * (point + offset);
    polyline->setPointAt(index, {inPlane.x, inPlane.y});
  }
}

void moveEnd(KvDbEntity& entity, bool isStart, const KvGeVector3d& offset) {
  if (const auto* const polyline = KvDbPolyline::cast(&entity)) {
    return moveVertex(entity, isStart ? 0 : polyline->numVerts() - 1, offset);
  }
  const auto* const curve = KvDbCurve::cast(&entity);
  const std::optional<KvGePoint3d> end = !curve    ? std::nullopt
                                         : isStart ? curve->getStartPoint()
                                                   : curve->getEndPoint();
  if (!end) return;
  const KvGePoint3d target = *end + offset;
  if (auto* const line = KvDbLine::cast(&entity)) {
    isStart ? line->setStartPoint(target) : line->setEndPoint(target);
  } else if (auto* const arc = KvDbArc::cast(&entity)) {
    // The arc keeps its circle and only the angle follows: with centre (0,0) and radius 5, a
    // target of (0,8) puts the end at (0,5). moveGrip does not come here for arcs but goes to
    // pullEnd, which changes the circle.
    const double angle = arc->circArc().paramOf(target);
    isStart ? arc->setStartAngle(angle) : arc->setEndAngle(angle);
  } else if (auto* const ellipse = KvDbEllipse::cast(&entity)) {
    const double param = ellipse->ellipArc().paramOf(target);
    isStart ? ellipse->setStartParam(param) : ellipse->setEndParam(param);
  }
}

void moveSegment(KvDbPolyline& polyline, const Grip& grip, const KvGeVector3d& offset) {
  const int index = grip.part.index;
  // A curved segment keeps its ends and bends through the dragged point; a straight one takes both
  // its vertices along.
  if (KvGeCircArc3d arc; polyline.getArcSegAt(index, arc) == Kvsys::eOk) {
    if (const auto bent = bentThrough(arc, grip.position + offset))
      polyline.setBulgeAt(index, bulgeOf(*bent, polyline.normal()));
    return;
  }
  moveVertex(polyline, index, offset);
  // The remainder serves the closing segment: with 4 vertices, segment 3 moves vertices 3 and 0.
  moveVertex(polyline, (index + 1) % polyline.numVerts(), offset);
}

void turnTowards(KvDbUnboundedLine& line, const KvGePoint3d& grip, const KvGePoint3d& cursor) {
  // A grip behind the base point must not flip the line: with base (0,0), direction +x and the
  // grip (-1,0) dragged to (-1,-1), the direction becomes that of (1,1), not its opposite.
  const bool isAhead = (grip - line.basePoint()).dotProduct(line.unitDir()) > 0;
  line.setUnitDir(isAhead ? cursor - line.basePoint() : line.basePoint() - cursor);
}

}  // namespace

std::optional<Grip> nearestGrip(const KvDbEntity& entity, const KvGePoint3d& point) {
  const std::vector<Grip> grips = gripsOf(entity);
  if (grips.empty()) return std::nullopt;
  // Among grips equally near, the first in the order of gripsOf wins.
  return std::ranges::min(grips, {}, [&](const Grip& grip) { return grip.position.distanceTo(point); });
}

void moveGrip(KvDbEntity& entity, const Grip& grip, const KvGeVector3d& offset) {
  const Part::Kind kind = grip.part.kind;
  const KvGePoint3d cursor = grip.position + offset;
  // Arcs are dealt with before the switch, since setRadius would hold the centre, while here the
  // ends stay and the arc bends through the cursor.
  if (auto* const arc = KvDbArc::cast(&entity); arc && kind != Part::kWhole) {
    return kind == Part::kRadius ? reshape(*arc, bentThrough(arc->circArc(), cursor)) : pullEnd(*arc, kind, offset);
  }
  switch (kind) {
    case Part::kRadius:
    // The first grip point is the centre, so a circle about (0,0) gripped at (5,0) and dragged by
    // (2,0) gets radius 7.
    case Part::kMinorRadius: return setRadius(entity, kind, cursor.distanceTo(entity.getGripPoints().first()));
    case Part::kDirection: return turnTowards(*typedCast<KvDbUnboundedLine>(&entity), grip.position, cursor);
    case Part::kSegment: return moveSegment(*typedCast<KvDbPolyline>(&entity), grip, offset);
    default: return movePart(entity, grip.part, offset);
  }
}

void stretch(KvDbEntity& entity, const KvArray<int>& indices, const KvGeVector3d& offset) {
  if (indices.isEmpty()) return;
  if (KvDbPolyline::cast(&entity) || KvDbSpline::cast(&entity)) {
    for (const int index : indices) moveVertex(entity, index, offset);
    return;
  }
  // An ellipse moves only when all its stretch points are chosen, 4 if closed and 3 if open; with
  // fewer it stays put.
  if (const auto* const ellipse = KvDbEllipse::cast(&entity);
      ellipse && indices.length() < (ellipse->isClosed() ? 4 : 3))
    return;

  Grip grip;
  // Index 0 is the base point. When it is not chosen, the line turns about it towards the moved
  // second point.
  if (const auto* const line = KvDbUnboundedLine::cast(&entity); line && !indices.contains(0)) {
    grip = {{Part::kDirection}, line->secondPoint()};
  } else if (indices.length() == 1 && (KvDbLine::cast(&entity) || KvDbArc::cast(&entity))) {
    // A single even index pulls the start and an odd one the end, so 0 is the start and 1 the end.
    grip.part.kind = indices.first() % 2 == 0 ? Part::kStart : Part::kEnd;
  }
  moveGrip(entity, grip, offset);
}

// Radius, direction and segment parts do nothing here; they need moveGrip.
void movePart(KvDbEntity& entity, const Part& part, const KvGeVector3d& offset) {
  if (part.kind == Part::kWhole) entity.transformBy(KvGeMatrix3d::translation(offset));
  if (part.kind == Part::kStart || part.kind == Part::kEnd) moveEnd(entity, part.kind == Part::kStart, offset);
  if (part.kind == Part::kVertex) moveVertex(entity, part.index, offset);
}

void setRadius(KvDbEntity& entity, Part::Kind radius, double value) {
  if (auto* const circle = KvDbCircularCurve::cast(&entity)) circle->setRadius(value);
  if (auto* const ellipse = KvDbEllipse::cast(&entity)) {
    // A stretch along one axis, which also copes with the axes changing their roles.
    const KvGeVector3d major = ellipse->majorAxis();
    const KvGeVector3d minor = ellipse->minorAxis();
    const auto frame = [&](const KvGeVector3d& x, const KvGeVector3d& y) {
      return KvGeMatrix3d::coordSystem(ellipse->center(), x, y, ellipse->normal());
    };
    const KvGeMatrix3d resized =
        radius == Part::kRadius ? frame(major.normal() * value, minor) : frame(major, minor.normal() * value);
    // The inverse takes the ellipse into the frame of its old axes and resized brings it back with
    // one of them at the new length: for axes 4 and 2, a minor radius of 6 stretches by 3 along
    // the minor axis and leaves the other direction as it was.
    ellipse->transformBy(resized * frame(major, minor).inverse());
  }
}

}  // namespace commands
