/*
 * Asks the solver whether a constraint could be added, without adding it to the group. The
 * constructor gives the whole group its solver nodes, and `checkCandidate` then holds what must
 * not move, makes temporary nodes for operands that exist only as subentity paths, gathers the
 * operands in m_candidateNodes and has the solver judge them. The destructor takes all this back
 * in reverse, also after a check that stopped early. One object serves one check, since the holds,
 * temporary nodes and operands pile up until it is destroyed.
 */
#include "solver/pre_check.h"

#include <algorithm>
#include <numbers>
#include <optional>

#include "constraints/group/group_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/point_impl.h"
#include "constraints/model/help_parameter_impl.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "entities/xline.h"
#include "geometry/ex_interface.h"
#include "solver/constraint_lookup.h"
#include "solver/solver_model.h"
#include "solver/type_codes.h"
#include "subent/subent_index.h"

namespace {

using PreCheck = ConstraintPreCheckModel;

KvDbObjectPtr<KvDbEntity> openFirstEntity(const KvDbFullSubentPath& path) {
  return openTyped<KvDbEntity>(path.objectIds().isEmpty() ? kNullId : path.objectIds().first());
}

bool mustStay(const KvConstrainedGeometry& geometry) {
  const auto isFixed = [](const KvGeomConstraint* constraint) { return KvFixedConstraint::cast(constraint); };
  return KvConstrainedDatumLine::cast(&geometry) || std::ranges::any_of(constraintsOf(geometry), isFixed);
}

// Edge i runs from vertex i - 1 to vertex i, and the closing one back to the first.
std::optional<KvGeLine3d> lineAlongSegment(const KvDbPolyline& polyline, std::int64_t edgeIndex) {
  const int count = polyline.numVerts();
  // An open polyline of 4 vertices has edges 1 to 3, a closed one also edge 4, which runs from
  // vertex 3 to vertex 4 % 4 = 0. Without vertices every index is refused, so the remainder below
  // never divides by zero.
  if (edgeIndex < 1 || edgeIndex > (polyline.isClosed() ? count : count - 1)) return std::nullopt;
  KvGePoint3d start;
  KvGePoint3d end;
  polyline.getPointAt(static_cast<int>(edgeIndex - 1), start);
  polyline.getPointAt(static_cast<int>(edgeIndex % count), end);
  return KvGeLine3d(start, end - start);
}

// In world coordinates.
std::optional<KvGeLine3d> lineAlongEdge(const KvDbFullSubentPath& path) {
  const auto entity = openFirstEntity(path);
  if (path.subentId().type() != KvDb::kEdgeSubentType) return std::nullopt;
  if (const auto line = entity.as<KvDbLine>()) {
    return KvGeLine3d(line->startPoint(), line->endPoint() - line->startPoint());
  }
  if (const auto xline = entity.as<KvDbXline>()) return KvGeLine3d(xline->basePoint(), xline->unitDir());
  if (const auto ray = entity.as<KvDbRay>()) return KvGeLine3d(ray->basePoint(), ray->unitDir());
  // Only here does the index of the subentity matter; the other entities have a single line to
  // give.
  if (const auto polyline = entity.as<KvDbPolyline>()) return lineAlongSegment(*polyline, path.subentId().index());
  return std::nullopt;
}

}  // namespace

PreCheck::ConstraintPreCheckModel(ConstraintGroupSolverModel& model)
    : m_model(model),
      m_solverSystem(model.system()),
      m_planeMatrix(GeExInterface::worldToPlane(model.group().workPlane())),
      m_addedIds(model.registry().addMissingNodes()) {}

PreCheck::~ConstraintPreCheckModel() {
  // Comes first, because the held handles belong to registry nodes, and some of those may be among
  // the added ones that are deleted below.
  restore();
  // Each was made on earlier ones.
  while (!m_temporaryNodes.empty()) m_temporaryNodes.pop_back();
  // Comes last, because the temporary constraints were made on handles of these nodes.
  m_model.registry().deleteAddedNodes(m_addedIds);
}

// Answers eInvalidInput when the operands do not fit the type, and eConstraintRejected only when
// the solver itself refuses them; any other result of the solver counts as eOk. A failure on the
// way leaves the nodes made so far to the destructor.
Kvsys::ErrorStatus PreCheck::checkCandidate(KvGeomConstraint::GeomConstraintType type, const Geometries& geometries,
                                            const KvArray<KvDbFullSubentPath>& paths,
                                            const KvDbFullSubentPath& symmetryLine) {
  prepare();
  // Has to run before the operands are collected, since the nodes made here already stand in
  // m_candidateNodes and count as operands there.
  for (const KvDbFullSubentPath& path : paths) KV_RETURN_IF_FAILED(addSubentPathNode(path));
  const auto collect = [&] {
    switch (type) {
      case KvGeomConstraint::kHorizontal: return collectHorizontalVerticalNodes(geometries, KvGeVector3d::kXAxis);
      case KvGeomConstraint::kVertical: return collectHorizontalVerticalNodes(geometries, KvGeVector3d::kYAxis);
      case KvGeomConstraint::kSymmetric: return collectSymmetricNodes(geometries, symmetryLine);
      default: return collectGeometryNodes(geometries, 2);
    }
  };
  KV_RETURN_IF_FAILED(collect());

  // Follows the last change to the nodes, so that the solver prepares with the temporary ones in
  // place.
  m_solverSystem.prepareEvaluation();
  const DcmCheckResult result = m_solverSystem.checkConstraint(geomConstraintTypeToDcmCode(type), m_candidateNodes);
  return result == kDcmCheckRejected ? Kvsys::eConstraintRejected : Kvsys::eOk;
}

// Runs before there are temporary nodes, so it sees only those of the registry. Temporary nodes
// that must stay put are fixed where they are made.
void PreCheck::prepare() {
  for (const CSdGeometry* const node : m_model.registry().all<CSdGeometry>()) {
    // Only a handle for which the solver answered true is noted, so `restore` releases no more
    // than was held here.
    if (mustStay(node->geometry()) && m_solverSystem.fixGeometry(node->handle())) {
      m_heldGeometries.push_back(node->handle());
    }
  }
  for (const CSdParameter* const node : m_model.registry().all<CSdParameter>()) {
    KvConstrainedGeometry* curve = nullptr;
    node->helpParameter().getConnectedGeometry(curve);
    // The parameter keeps its value during the check only where its curve is an ellipse; those on
    // other curves stay free.
    if (KvConstrainedEllipse::cast(curve) && m_solverSystem.fixConstraint(node->handle())) {
      m_heldHelpParameters.push_back(node->handle());
    }
  }
}

void PreCheck::restore() {
  for (const DcmGeometryHandle handle : m_heldGeometries) m_solverSystem.unfixGeometry(handle);
  for (const DcmParameterHandle handle : m_heldHelpParameters) m_solverSystem.unfixConstraint(handle);
}

// Operands that are not bound yet

Kvsys::ErrorStatus PreCheck::addSubentPathNode(const KvDbFullSubentPath& path) {
  const auto entity = openFirstEntity(path);
  if (entity.as<KvDbLine>()) return addMidPoint<KvConstrainedBoundedLine>(path);
  // Makes no node, so the operand has to come with the geometries; otherwise the count falls short
  // when they are collected.
  if (entity.as<KvDbPolyline>()) return Kvsys::eOk;
  if (entity.as<KvDbArc>()) return addMidPoint<KvConstrainedArc>(path);
  const auto ellipse = entity.as<KvDbEllipse>();
  if (ellipse && path.subentId().type() == KvDb::kAxisSubentType) return addEllipseAxis(*ellipse, path.subentId());
  return Kvsys::eInvalidInput;
}

template <class Curve>
Kvsys::ErrorStatus PreCheck::addMidPoint(const KvDbFullSubentPath& path) {
  // The path has a first id here, because the caller has already found the type of the entity
  // behind it.
  const KvArray<Curve*> curves = boundOn<Curve>(path.objectIds().first());
  const CSdGeometry* const curve = curves.isEmpty() ? nullptr : nodeOf(curves.first());
  if (path.subentId() != kMidVertex || !curve) return Kvsys::eInvalidInput;
  const CSdGeometry* const start = curve->implicitPointNode(KvDb::kStartImplicit);
  const CSdGeometry* const end = curve->implicitPointNode(KvDb::kEndImplicit);
  // Both ends are needed for the constraint below. A curve that already has a mid point node is
  // refused, so it never gets a second one.
  if (!start || !end || curve->implicitPointNode(KvDb::kMidImplicit)) return Kvsys::eInvalidInput;

  CSdGeometry& point = addPoint(curves.first()->midPoint());
  // Without these two constraints the new point would have nothing to do with the curve, and the
  // solver would judge a point that is free to go anywhere.
  addConstraint<KvPointCurveConstraint>({curve->handle(), point.handle()});
  addConstraint<KvMidPointConstraint>({start->handle(), end->handle(), point.handle()});
  m_solverSystem.markGeometry(point.handle());
  m_candidateNodes.push_back(&point);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus PreCheck::addEllipseAxis(const KvDbEllipse& entity, const KvDbSubentId& axis) {
  const KvArray<KvConstrainedEllipse*> ellipses = boundOn<KvConstrainedEllipse>(entity.objectId());
  const CSdGeometry* const ellipse = ellipses.isEmpty() ? nullptr : nodeOf(ellipses.first());
  if (!ellipse) return Kvsys::eInvalidInput;

  const bool isMajor = axis == kMajorAxis;
  const KvGePoint3d center = m_planeMatrix * entity.center();
  // Half the axis vector, from the centre to one end. With the centre at (10, 0) and an axis of
  // (8, 0) in the plane, the reach is (4, 0) and the ends are (14, 0) and (6, 0).
  const KvGeVector3d reach = m_planeMatrix * (isMajor ? entity.majorAxis() : entity.minorAxis()) / 2;
  const auto segment = makeCounted<KvConstrainedBoundedLine>();
  impOf(*segment)->setStartAndEndPoints(center + reach, center - reach);
  CSdGeometry& line = addGeometry(*segment);
  const CSdGeometry& start = addPoint(center + reach);
  const CSdGeometry& end = addPoint(center - reach);

  // The parameters must match the ends built above: the major axis has its ends at 0 and pi, the
  // minor one at pi/2 and 3pi/2.
  const double startParameter = isMajor ? 0 : std::numbers::pi / 2;
  pinToEllipse(start, *ellipse, startParameter);
  pinToEllipse(end, *ellipse, startParameter + std::numbers::pi);
  addConstraint<KvPointCurveConstraint>({start.handle(), line.handle()});
  addConstraint<KvPointCurveConstraint>({end.handle(), line.handle()});

  // The sum of both indexes less the one gives the other: were they 1 and 2, axis 1 would give 3 -
  // 1 = 2.
  const KvDbSubentId otherAxis = axisSubent(kMajorAxisIndex + kMinorAxisIndex - axis.index());
  for (const auto* const bound : boundOn<KvConstrainedBoundedLine>(entity.objectId())) {
    const CSdGeometry* const other = nodeOf(bound);
    // Looks for a line that is already bound to the other axis, so that the new one is kept square
    // to it. One such line is enough.
    if (!other || firstPathOf(*bound).subentId() != otherAxis) continue;
    addConstraint<KvPerpendicularConstraint>({line.handle(), other->handle()});
    break;
  }
  m_candidateNodes.push_back(&line);
  return Kvsys::eOk;
}

// The candidate's operands

Kvsys::ErrorStatus PreCheck::collectHorizontalVerticalNodes(const Geometries& geometries,
                                                            const KvGeVector3d& direction) {
  // Nodes from paths count only where the geometries alone are no line and no pair.
  const bool needsPaths = geometries.isEmpty() || (geometries.length() == 1 && KvConstrainedPoint::cast(geometries[0]));
  std::vector<CSdGeometry*> operands;
  for (const KvConstrainedGeometry* const geometry : geometries) operands.push_back(nodeOf(geometry));
  // A single point and a path that gave a mid point make a pair here. Beside a single line, nodes
  // from paths are left out, though they stay in the solver until the end.
  if (needsPaths) operands.insert(operands.end(), m_candidateNodes.begin(), m_candidateNodes.end());

  const auto are = [&](std::size_t count, DcmGeometryKind kind) {
    // A geometry without a node has a null entry in the operands, which fails this test and so
    // ends in eInvalidInput.
    const auto isOfKind = [&](const CSdGeometry* node) { return node && node->kind() == kind; };
    return operands.size() == count && std::ranges::all_of(operands, isOfKind);
  };
  CSdGeometry* line = nullptr;
  if (are(1, kDcmLine)) line = operands[0];
  if (are(2, kDcmPoint)) line = lineThrough(*operands[0], *operands[1]);
  if (!line) return Kvsys::eInvalidInput;
  // Replaces the list instead of adding to it, because points from paths may be in it already and
  // the solver is to get just the line and its direction. m_temporaryNodes still owns those
  // points.
  m_candidateNodes = {line, datumLineAlong(direction)};
  return Kvsys::eOk;
}

Kvsys::ErrorStatus PreCheck::collectSymmetricNodes(const Geometries& geometries,
                                                   const KvDbFullSubentPath& symmetryLine) {
  // Without a path for the symmetry line, all three operands must already come from the geometries
  // and the other paths.
  if (symmetryLine == KvDbFullSubentPath()) return collectGeometryNodes(geometries, 3);
  const std::optional<KvGeLine3d> edge = lineAlongEdge(symmetryLine);
  if (!edge) return Kvsys::eInvalidInput;
  KV_RETURN_IF_FAILED(collectGeometryNodes(geometries, 2));

  const auto axis = makeCounted<KvConstrainedLine>();
  impOf(*axis)->setPointOnLineAndDirection(m_planeMatrix * edge->pointOnLine(), m_planeMatrix * edge->direction());
  // Added after the count of two was checked, so the symmetry line is the last of the three
  // operands.
  m_candidateNodes.push_back(&addGeometry(*axis));
  return Kvsys::eOk;
}

Kvsys::ErrorStatus PreCheck::collectGeometryNodes(const Geometries& geometries, std::size_t wantedCount) {
  for (const KvConstrainedGeometry* const geometry : geometries) {
    CSdGeometry* const node = nodeOf(geometry);
    if (!node) return Kvsys::eInvalidInput;
    m_candidateNodes.push_back(node);
  }
  // Nodes from paths are counted too and stand before the geometries: one mid point from a path
  // and one geometry make the two that are wanted.
  return m_candidateNodes.size() == wantedCount ? Kvsys::eOk : Kvsys::eInvalidInput;
}

CSdGeometry* PreCheck::nodeOf(const KvConstrainedGeometry* geometry) const {
  // The registry looks nodes up by id alone, and a geometry of another group can have an id that
  // is in use here. Without this test it would be given the node of a stranger.
  return m_model.group().holds(geometry) ? m_model.registry().nodeOf(geometry) : nullptr;
}

template <class Curve>
KvArray<Curve*> PreCheck::boundOn(KvDbObjectId entityId) const {
  KvArray<Curve*> curves = m_model.group().nodeMap().all<Curve>();
  curves.removeIf([&](const Curve* curve) { return boundEntityOf(*curve) != entityId; });
  return curves;
}

CSdGeometry* PreCheck::lineThrough(CSdGeometry& first, CSdGeometry& second) {
  // A line that the group already has through both points brings its own constraints into the
  // check, so it is preferred to a new one.
  if (const KvConstrainedLine* const known = findLineThrough(first.geometry(), second.geometry())) return nodeOf(known);

  // Relies on the caller having checked that both nodes are points, as the result of the cast is
  // used untested.
  const auto positionOf = [](const CSdGeometry& node) { return KvConstrainedPoint::cast(&node.geometry())->point(); };
  CSdGeometry& line =
      addGeometry(*makeCounted<KvConstrained2PointsConstructionLine>(positionOf(first), positionOf(second)));
  addConstraint<KvPointCurveConstraint>({first.handle(), line.handle()});
  addConstraint<KvPointCurveConstraint>({second.handle(), line.handle()});
  for (const CSdGeometry* const node : {&first, &second, &line}) m_solverSystem.markGeometry(node->handle());
  return &line;
}

CSdGeometry* PreCheck::datumLineAlong(const KvGeVector3d& direction) {
  for (const KvConstrainedDatumLine* const line : m_model.group().nodeMap().datumLines()) {
    // The sense of the direction counts as well: a datum line along (-1, 0, 0) is not taken for
    // (1, 0, 0).
    if (line->direction().isEqualTo(direction)) return nodeOf(line);
  }
  CSdGeometry& line = addGeometry(*makeCounted<KvConstrainedDatumLine>(KvGePoint3d::kOrigin, direction));
  // `prepare` has already run and held only the datum lines of the group, so the new one must be
  // fixed here, or the solver could turn it to suit the candidate.
  m_solverSystem.fixGeometry(line.handle());
  m_solverSystem.markGeometry(line.handle());
  return &line;
}

// Temporary nodes

CSdGeometry& PreCheck::addGeometry(KvConstrainedGeometry& geometry) {
  // The wrapper holds the geometry, whose creator lets go of it on returning. Each wrapper is
  // allocated on its own, so the references handed out stay valid while the vector grows.
  return static_cast<CSdGeometry&>(
      *m_temporaryNodes.emplace_back(std::make_unique<CSdGeometry>(m_model, geometry, CSdNode::Hold::kByWrapper)));
}

CSdGeometry& PreCheck::addPoint(const KvGePoint3d& position) {
  const auto point = makeCounted<KvConstrainedPoint>();
  impOf(*point)->setPoint(position);
  return addGeometry(*point);
}

template <class Constraint>
CSdConstraint& PreCheck::addConstraint(std::initializer_list<DcmGeometryHandle> operands) {
  // The operands must have their nodes already. As the constraint is added after them, the
  // destructor deletes it before them.
  auto node = std::make_unique<CSdConstraint>(m_model, *makeCounted<Constraint>(), std::span(operands));
  return static_cast<CSdConstraint&>(*m_temporaryNodes.emplace_back(std::move(node)));
}

// Being on the ellipse leaves the point free to slide along it; the fixed parameter takes this
// last freedom away, so that an axis end stays an axis end.
void PreCheck::pinToEllipse(const CSdGeometry& point, const CSdGeometry& ellipse, double parameter) {
  CSdConstraint& onEllipse = addConstraint<KvPointCurveConstraint>({point.handle(), ellipse.handle()});
  const auto helpParameter = makeCounted<KvHelpParameter>();
  impOf(*helpParameter)->setValue(parameter);
  auto node = std::make_unique<CSdParameter>(m_model, *helpParameter, &ellipse, &onEllipse, CSdNode::Hold::kByWrapper);
  // Done while `node` still owns the wrapper, for it is empty after the move below. The parameter
  // is added after its constraint and so deleted first, while the constraint that it was made on
  // still exists.
  onEllipse.setHelpParameterNode(node.get());
  m_solverSystem.fixConstraint(node->handle());
  m_temporaryNodes.push_back(std::move(node));
}
