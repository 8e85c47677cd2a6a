// Where the items of a path array go, and how they are turned.

#include "arrays/parameters/array_values.h"
#include "arrays/parameters/path_parameters_impl.h"

using namespace arrayValue;

// Takes a snapshot of the path and its values, which the transform functions below then use.
// Without a curve it returns before touching the previous snapshot. The cached station has to go,
// because it was computed from the old one.
Kvsys::ErrorStatus KvDbImpAssocArrayPathParameters::readLayout() {
  const KvDbEdgeRef path = edge(arrayGeometry::kRowProfile);
  if (!path.curve()) return Kvsys::eInvalidInput;
  m_lastStation.reset();
  m_curve = path.curve()->copy();
  // Only the copy is reversed, never the stored path. It must happen before the interval is read,
  // so that the start offset counts from the end where the items begin.
  if (!pathDirection()) m_curve->reverseParam();
  m_isClosed = m_curve->isClosed();
  m_isDivided = isDivided();
  m_alignsItems = integer(kAlignItems) != 0;
  m_maintainsZ = !isZero(real(kMaintainZ));
  m_orientation = static_cast<Orientation>(integer(kOrientation));
  m_tangentOrientationAngle = real(kTangentOrientationAngle);
  m_interval = intervalBetweenOffsets();
  // Comes last because it needs both the final curve and the offset interval.
  m_start = headingAt(m_interval.lowerBound());
  return Kvsys::eOk;
}

// An offset that does not fall within the curve is not applied.
KvGeInterval KvDbImpAssocArrayPathParameters::intervalBetweenOffsets() const {
  // A line or a ray counts from its start point to its end point.
  double lower = m_curve->hasStartPoint() ? m_curve->getInterval().lowerBound() : 0;
  double upper = m_curve->hasEndPoint() ? m_curve->getInterval().upperBound() : 1;
  if (const double offset = real(kStartOffset); !isZero(offset)) {
    const double start = m_curve->paramAtLength(lower, offset);
    if (start > lower + kTolerance && start <= upper + kTolerance) lower = start;
  }
  if (const double offset = real(kEndOffset); !isZero(offset)) {
    // Measured from the lower bound already moved by the start offset. With length 10 and offsets
    // 2 and 3, 8 remain, and the end lies 5 past the new start, at 7.
    const double end = m_curve->paramAtLength(lower, m_curve->length(lower, upper) - offset);
    if (end > lower + kTolerance && end < upper - kTolerance) upper = end;
  }
  return {lower, upper};
}

double KvDbImpAssocArrayPathParameters::paramOfItem(int index) const {
  // Measured items depend on the start of the interval alone, so the end offset does not move
  // them.
  if (!m_isDivided) return m_curve->paramAtLength(m_interval.lowerBound(), index * itemSpacing());
  return m_interval.at(static_cast<double>(index) / stepCount(cachedCounts().items, m_isClosed));
}

KvDbImpAssocArrayPathParameters::Heading KvDbImpAssocArrayPathParameters::headingAt(double param) const {
  const KvGeVector3d tangent = m_curve->evalDerivative(param).normal();
  // For a plane normal of Z and a tangent of X the side is Y, to the left of the path. Where the
  // path runs along the normal the product vanishes, and the plane's y axis stands in.
  const KvGeVector3d side = getPlaneMatrix().zAxis().crossProduct(tangent);
  return {tangent, side.isZeroLength() ? getPlaneMatrix().yAxis() : side.normal()};
}

// Each turn acts in the item's own coordinates. Stored arrays rely on that, although the axes are the world's.
KvGeMatrix3d KvDbImpAssocArrayPathParameters::turnFor(const Heading& here) const {
  constexpr KvGeVector3d kUp = KvGeVector3d::kZAxis;
  const KvGeVector3d normal = getPlaneMatrix().zAxis();
  const auto& [tangent, side] = m_alignsItems ? here : m_start;

  KvGeMatrix3d turn = getPlaneMatrix();
  if (!m_maintainsZ) {
    // Tilts the item with the slope of the path. On a flat path along X, X cross Y is Z, the angle
    // is 0 and nothing turns.
    turn.postMultBy(KvGeMatrix3d::rotation(kUp.angleTo(tangent.crossProduct(side).normal(), side), side));
  }
  switch (m_orientation) {
    case kTangent: {
      const KvGeVector3d sourceSide = getPlaneMatrix().yAxis().rotateBy(m_tangentOrientationAngle, kUp);
      turn.postMultBy(KvGeMatrix3d::rotation(sourceSide.angleTo(m_start.side, normal), kUp));
      [[fallthrough]];
    }
    case kAsSource:
      // Turns by how far the path has swung since its start: from a heading of X to one of Y the
      // side goes from Y to -X, a quarter turn.
      if (m_alignsItems) turn.postMultBy(KvGeMatrix3d::rotation(m_start.side.angleTo(side, normal), kUp));
      break;
    case kNormalToPath:
      turn.postMultBy(KvGeMatrix3d::coordSystem({}, side, normal, side.crossProduct(normal).normal()));
      break;
  }
  return turn;
}

const KvDbImpAssocArrayPathParameters::Station& KvDbImpAssocArrayPathParameters::stationAt(int index) const {
  // Rows and levels of one item share a station, so asking for them in succession evaluates the
  // curve once.
  if (!m_lastStation || m_lastStation->index != index) {
    const double param = paramOfItem(index);
    const Heading heading = headingAt(param);
    m_lastStation = {index, turnFor(heading).setTranslation(m_curve->evalPoint(param).asVector()), heading.side};
  }
  return *m_lastStation;
}

KvGeMatrix3d KvDbImpAssocArrayPathParameters::getItemTransform(const KvDbItemLocator& locator) const {
  if (!m_curve) return KvGeMatrix3d::kIdentity;
  const Station& station = stationAt(locator.item());
  // Rows are shifted along the side at this item, even when the items themselves are not aligned:
  // row 2 with spacing 5 lies 10 to that side.
  const KvGeVector3d offset = locator.row() * rowSpacing() * station.side + liftOf(locator);
  return KvGeMatrix3d(station.transform).setTranslation(station.transform.translation() + offset);
}
