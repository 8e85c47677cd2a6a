#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/circle_impl.h"
#include "constraints/model/geometry/ellipse_impl.h"
#include "constraints/model/geometry/spline_impl.h"
#include "dependencies/geom_dependency.h"
#include "entities/polyline.h"
#include "solver/constraint_lookup.h"
#include "solver/solver_model.h"
#include "solver/solver_nodes.h"

namespace {

DcmGeometryKind solverKindOf(const KvConstrainedGeometryImpl* geometry) {
  using enum KvConstrainedGeometryImpl::Kind;
  switch (geometry ? geometry->kind() : kOther) {
    case kPoint:
    case kImplicitPoint: return kDcmPoint;
    case kLine:
    case kBoundedLine: return kDcmLine;
    case kCircle:
    case kArc: return kDcmCircle;
    case kEllipse:
    case kBoundedEllipse: return kDcmEllipse;
    case kSpline: return kDcmSpline;
    default: return kDcmOtherGeometry;
  }
}

template <class Curve>
Curve transformed(Curve curve, const KvGeMatrix3d& transform) {
  curve.transformBy(transform);
  return curve;
}

void transformLine(KvConstrainedLine& line, const KvGeMatrix3d& transform) {
  KvConstrainedBoundedLineImpl* const bounded = impOf(KvConstrainedBoundedLine::cast(&line));
  if (bounded && !bounded->isRay()) {
    bounded->setStartAndEndPoints(transform * bounded->startPoint(), transform * bounded->endPoint());
  } else {
    impOf(line)->setPointOnLineAndDirection(transform * line.pointOnLine(), (transform * line.direction()).normal());
  }
}

}  // namespace

CSdNode::CSdNode(ConstraintGroupSolverModel& model) : m_model(model) {}

DcmSystem& CSdNode::system() const { return m_model.system(); }

CSdGeometry::CSdGeometry(ConstraintGroupSolverModel& model, KvConstrainedGeometry& geometry, Hold hold)
    : CSdNode(model),
      m_geometry(&geometry),
      m_dependencyId(geometry.geomDependencyId()),
      m_entityId(boundEntityOf(geometry)),
      m_kind(static_cast<std::int8_t>(solverKindOf(impOf(geometry)))) {
  if (hold == Hold::kByWrapper) extras().ownHold = KvSmartPtr(&geometry);
  m_handle = system().addGeometry(*this);
  linkImplicitPoints();
}

CSdGeometry::~CSdGeometry() { system().removeGeometry(m_handle); }

// Curves and their points. Whichever of the two is made later links them.

void CSdGeometry::linkImplicitPoints() {
  const CSdNodeRegistry& registry = model().registry();
  if (const auto* const point = KvConstrainedImplicitPoint::cast(m_geometry)) {
    if (auto* const curve = registry.find<CSdGeometry>(point->constrainedCurveId())) {
      curve->setImplicitPoint(*this, point->pointType());
    }
  } else if (const auto* const spline = impOf(KvConstrainedSpline::cast(m_geometry))) {
    for (const KvNodeId id : spline->definePointIds()) {
      if (auto* const definePoint = registry.find<CSdGeometry>(id))
        setImplicitPoint(*definePoint, KvDb::kDefineImplicit);
    }
  }
}

void CSdGeometry::setImplicitPoint(CSdGeometry& point, KvDb::ImplicitPointType type) {
  point.m_ownerCurve = this;
  if (type == KvDb::kDefineImplicit) {
    extras().definePoints.push_back(&point);
  } else if (type >= 0 && type < std::ssize(m_implicitPoints)) {
    m_implicitPoints[type] = &point;
  }
}

void CSdGeometry::unlinkFromCurve() {
  CSdGeometry* const curve = std::exchange(m_ownerCurve, nullptr);
  if (!curve) return;
  std::ranges::replace(curve->m_implicitPoints, this, nullptr);
  if (curve->m_extras) std::erase(curve->m_extras->definePoints, this);
}

CSdGeometry* CSdGeometry::implicitPointNode(KvDb::ImplicitPointType type, int index) const {
  const auto at = [](const auto& nodes, int i) { return i >= 0 && i < std::ssize(nodes) ? nodes[i] : nullptr; };
  if (type != KvDb::kDefineImplicit) return at(m_implicitPoints, type);
  return m_extras ? at(m_extras->definePoints, index) : nullptr;
}

// Results

void CSdGeometry::applyTransform(const KvGeMatrix3d& transform) {
  if (m_transform) {
    *m_transform = transform;
  } else {
    m_transform = std::make_unique<KvGeMatrix3d>(transform);
  }
  changes().transformed = true;
  if (m_marksHeader) model().header().m_transformReceived = true;
  if (m_kind == kDcmPoint) {
    transformPoint(transform);
  } else if (m_kind == kDcmLine || m_kind == kDcmCircle || m_kind == kDcmEllipse) {
    transformCurve(transform);
  }
}

// The points of a movable curve have moved with it, except for the ends that it keeps apart from its shape.
bool CSdGeometry::movesByItself() const {
  const auto* const point = KvConstrainedImplicitPoint::cast(m_geometry);
  if (!point) return true;
  if (!m_ownerCurve) return false;
  if (!m_ownerCurve->m_movable) return true;
  const KvConstrainedGeometry* const curve = &m_ownerCurve->geometry();
  if (const auto* const line = KvConstrainedBoundedLine::cast(curve)) return line->isRay();
  return (KvConstrainedArc::cast(curve) || KvConstrainedBoundedEllipse::cast(curve)) &&
         point->pointType() != KvDb::kCenterImplicit;
}

void CSdGeometry::transformPoint(const KvGeMatrix3d& transform) {
  if (!movesByItself()) return;
  KvConstrainedPointImpl& point = *impOf(static_cast<KvConstrainedPoint&>(*m_geometry));
  point.setPoint(transform * point.point());
  markChanged();
}

void CSdGeometry::transformCurve(const KvGeMatrix3d& transform) {
  if (!m_movable) return;
  if (auto* const line = KvConstrainedLine::cast(m_geometry)) {
    transformLine(*line, transform);
  } else if (auto* const circle = impOf(KvConstrainedCircle::cast(m_geometry))) {
    const KvGeCircArc3d moved = transformed(circle->arc(), transform);
    circle->setCenterAndRadius(moved.center(), moved.radius());
  } else if (auto* const ellipse = impOf(KvConstrainedEllipse::cast(m_geometry))) {
    const KvGeEllipArc3d moved = transformed(ellipse->ellipse(), transform);
    ellipse->setEllipse(moved.center(), moved.majorAxis(), moved.majorRadius(), moved.minorRadius());
  }
  markChanged();
}

void CSdGeometry::setCircleRadius(double radius) {
  if (auto* const circle = impOf(KvConstrainedCircle::cast(m_geometry))) circle->setRadius(radius);
}

void CSdGeometry::markChanged() { model().markChanged(*this); }

CSdGeometry::Changes& CSdGeometry::changes() {
  model().noteChangeFlags();
  return m_changes;
}

// Working copies

KvDbEntity* CSdGeometry::getDragClone() {
  CSdGeometry* const owner = model().registry().firstNodeOn(m_entityId);
  if (!owner) return nullptr;
  KvDbObjectPtr<KvDbEntity>& clone = owner->extras().dragClone;
  if (!clone) {
    if (const auto entity = openTyped<KvDbEntity>(m_entityId)) clone = cloneOf(*entity);
  }
  return clone.get();
}

void CSdGeometry::refreshDragClone() {
  if (!m_extras || !m_extras->dragClone) return;
  if (const auto polyline = open<KvDbPolyline>(m_entityId)) m_extras->dragClone = cloneOf(*polyline);
}

CSdGeometry::Extras& CSdGeometry::extras() {
  if (!m_extras) m_extras = std::make_unique<Extras>();
  return *m_extras;
}
