/*
 * Wraps a geometric constraint, and the curve parameter at which it acts, in nodes that keep an
 * entry in the solver in step with their own lifetime: constructors add the entry and store its
 * handle, destructors remove it by that handle. A constraint comes either from node ids, which the
 * model's registry turns into a solver constraint, or from operand handles that go straight to the
 * system. Rarely needed data sits in a block allocated on first use. The remaining queries work
 * out, from shared constraints and parameters, which ends of two curves meet.
 */
#include <algorithm>
#include <optional>

#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/spline_impl.h"
#include "solver/constraint_lookup.h"
#include "solver/solver_model.h"
#include "solver/solver_nodes.h"
#include "solver/type_codes.h"

namespace {

constexpr double kParameterTolerance = 1e-10;

// Nothing when the constraint has no parameter on the spline.
std::optional<bool> actsAtStart(const KvGeomConstraint& constraint, const KvConstrainedSpline& spline) {
  const KvHelpParameter* const parameter = constraint.getConnectedHelpParameterFor(&spline);
  if (!parameter) return std::nullopt;
  // Whatever is not at the start parameter counts as the other end: with a start of 0, a value of
  // 0 gives true and 1 gives false.
  return std::abs(parameter->getValue() - impOf(spline)->nurbSpline().startParam()) <= kParameterTolerance;
}

// Whether it is the start of a segment or an arc that meets the given end of the spline; nothing when neither end does.
std::optional<bool> meetsWithStart(const KvConstrainedGeometry& curve, const KvConstrainedSplineImpl& spline,
                                   bool atSplineStart) {
  const KvArray<KvNodeId>& ids = spline.definePointIds();
  // The emptiness test has to come first, since first() and last() below need an element.
  if (ids.isEmpty() || !(KvConstrainedBoundedLine::cast(&curve) || KvConstrainedArc::cast(&curve))) return std::nullopt;
  const auto* const splineEnd = spline.groupNode<KvConstrainedGeometry>(atSplineStart ? ids.first() : ids.last());
  if (!splineEnd) return std::nullopt;

  for (const KvConstrainedImplicitPoint* const point : implicitPointsOf(&curve)) {
    KvArray<KvGeomConstraint*> common;
    splineEnd->getCommonConstraints(point, common);
    // The point must share exactly one constraint with the spline's end point, and that one a
    // coincidence. Any other number or kind moves on to the next point.
    if (common.length() != 1 || !KvPointCoincidenceConstraint::cast(common.first())) continue;
    // The first coincident point decides. If it is neither a start nor an end point, the answer is
    // nothing and later points are not tried.
    return isStartOrEnd(*point) ? std::optional(point->pointType() == KvDb::kStartImplicit) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

CSdConstraint::CSdConstraint(ConstraintGroupSolverModel& model, KvGeomConstraint& constraint, KvArray<KvNodeId> nodeIds)
    : CSdNode(model),
      m_constraint(&constraint),
      m_typeCode(solverTypeCodeOf(constraint)),
      m_nodeIdCount(nodeIds.length()) {
  if (m_nodeIdCount <= std::ssize(m_fewNodeIds)) {
    std::ranges::copy(nodeIds, m_fewNodeIds.begin());
  } else {
    extras().manyNodeIds = std::move(nodeIds);
  }
  // The ids must be stored by now, because the registry receives this node. `this->` selects the
  // member function; the parameter of the same name may already have been moved from.
  m_handle = model.registry().createSolverConstraint(*this, this->nodeIds());
}

CSdConstraint::CSdConstraint(ConstraintGroupSolverModel& model, KvGeomConstraint& constraint,
                             std::span<const DcmGeometryHandle> operands)
    : CSdNode(model), m_constraint(&constraint), m_typeCode(solverTypeCodeOf(constraint)) {
  // This constraint is held by the node itself, through a smart pointer, and not just by the plain
  // pointer that the other constructor keeps.
  extras().ownHold = KvSmartPtr(&constraint);
  m_handle = system().addConstraint(*this, operands);
}

// Members are destroyed after this body, so a hold in the extras still lasts while the solver
// drops its entry.
CSdConstraint::~CSdConstraint() { system().removeConstraint(m_handle); }

std::span<const KvNodeId> CSdConstraint::nodeIds() const {
  // The count decides where the ids are, not the presence of extras, which may exist just for a
  // hold or a parameter node. The span points into this node and must not outlive it.
  if (m_nodeIdCount > std::ssize(m_fewNodeIds)) return {m_extras->manyNodeIds.begin(), m_extras->manyNodeIds.end()};
  return std::span(m_fewNodeIds).first(m_nodeIdCount);
}

std::array<KvNodeId, 3> CSdConstraint::symmetricIds() const {
  if (m_typeCode != kDcmSymmetric || m_nodeIdCount != 3) return {kNoNodeId, kNoNodeId, kNoNodeId};
  return {m_fewNodeIds[0], m_fewNodeIds[1], m_fewNodeIds[2]};
}

// A spline known to be touched at its start (true) and a line that meets it with its end point
// (false) give kDcmUnlikeEnds; start with start, or end with end, gives kDcmLikeEnds.
DcmEndMatch CSdConstraint::splineEndMatch() const {
  KvArray<KvConstrainedGeometry*> curves = geometriesOf(*m_constraint);
  if (curves.length() != 2) return kDcmUnknownEnds;
  // Brings a spline to the front if there is one. With two splines the order stays, and with none
  // the cast below yields null and the answer is unknown.
  if (!KvConstrainedSpline::cast(curves[0])) std::swap(curves[0], curves[1]);
  const auto* const spline = KvConstrainedSpline::cast(curves[0]);
  const std::optional<bool> isAtStart = spline ? actsAtStart(*m_constraint, *spline) : std::nullopt;
  if (!isAtStart) return kDcmUnknownEnds;

  const auto* const otherSpline = KvConstrainedSpline::cast(curves[1]);
  const std::optional<bool> isOtherAtStart =
      otherSpline ? actsAtStart(*m_constraint, *otherSpline) : meetsWithStart(*curves[1], *impOf(*spline), *isAtStart);
  if (!isOtherAtStart) return kDcmUnknownEnds;
  return *isAtStart == *isOtherAtStart ? kDcmLikeEnds : kDcmUnlikeEnds;
}

KvHelpParameter* CSdConstraint::helpParameterFor(const CSdGeometry& geometry) const {
  // A parameter connected to this very geometry wins. The recorded node is a fallback that does
  // not depend on which geometry was asked about.
  if (KvHelpParameter* const own = m_constraint->getConnectedHelpParameterFor(&geometry.geometry())) return own;
  const CSdParameter* const recorded = m_extras ? m_extras->helpParameterNode : nullptr;
  return recorded ? &recorded->helpParameter() : nullptr;
}

void CSdConstraint::setHelpParameterNode(const CSdParameter* node) { extras().helpParameterNode = node; }

CSdConstraint::Extras& CSdConstraint::extras() {
  if (!m_extras) m_extras = std::make_unique<Extras>();
  return *m_extras;
}

CSdParameter::CSdParameter(ConstraintGroupSolverModel& model, KvHelpParameter& parameter, const CSdGeometry* geometry,
                           const CSdConstraint* constraint, Hold hold)
    : CSdNode(model), m_helpParameter(&parameter) {
  if (hold == Hold::kByWrapper) m_ownHold = KvSmartPtr(&parameter);
  // Without both a geometry and a constraint the parameter is not added to the solver, and the
  // handle keeps its initial value, which the destructor then passes on.
  if (geometry && constraint) m_handle = system().addParameter(*this, geometry->handle(), constraint->handle());
}

CSdParameter::~CSdParameter() { system().removeParameter(m_handle); }
