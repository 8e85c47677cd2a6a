/*
 * Holds the steps that all setters share: they read the edit from the model's header and records,
 * and write solver nodes or drag entries into the model. A drag appends its entries first; later
 * steps find them again by node and kind and change them, so an update never creates one.
 * Transforms are brought into the work plane before they go into an entry. The curve base adds
 * what lines, circles and ellipses need in common, such as finding an implicit point or a symmetry
 * that has the curve as its axis.
 */
#include "drag/setters/geometry_setter.h"

#include <algorithm>

#include "constraints/group/group_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "drag/converters/data_converter.h"
#include "solver/solver_model.h"

// The implicit points are fetched here because derived setters look theirs up in this list while
// their own members are being initialized.
EvaSetGeometry::EvaSetGeometry(ConstraintGroupSolverModel& model, KvConstrainedGeometry& geometry)
    : m_model(model), m_geometry(geometry), m_implicitPoints(model.group().implicitPointsOf(geometry)) {}

void EvaSetGeometry::beginTransformDrag() {
  setNodeTransformFlag(false);
  addEditTransformEntry(&m_geometry);
  for (const Geometry* const point : m_implicitPoints) addEditTransformEntry(point);
}

// Reads the transform from the header anew at each step and gives the same one to the geometry and
// its points.
void EvaSetGeometry::updateTransformDrag() {
  const KvGeMatrix3d transform = m_model.inPlane(header().m_editTransform);
  setEntryTransform(&m_geometry, transform);
  for (const Geometry* const point : m_implicitPoints) setEntryTransform(point, transform);
}

void EvaSetGeometry::applyNormalizeData(const SdEvaNormalizeData& record) {
  // A translation is recorded as a transform too, so both kinds share one entry. A kind that is
  // not named here adds nothing.
  switch (record.dragType) {
    case kDragByTransform:
    case kDragByTranslation: addRecordedTransformEntry(&m_geometry); break;
    case kDragRadius: addRecordedValueEntry(kDcmDragRadius); break;
    case kDragMajorRadius: addRecordedValueEntry(kDcmDragMajorRadius); break;
    case kDragMinorRadius: addRecordedValueEntry(kDcmDragMinorRadius); break;
  }
}

void EvaSetGeometry::addOwnerSolveNode() {
  const auto* const point = KvConstrainedImplicitPoint::cast(&m_geometry);
  addSolveNode(point ? SdConsFunction_getOwningCurve(point) : &m_geometry);
}

// The edit

const AssocConstraintHeader& EvaSetGeometry::header() const { return m_model.header(); }

bool EvaSetGeometry::isStaticEvaluation() const { return header().m_evaMode == kEvaStatic; }

const KvGeomConstraint* EvaSetGeometry::constraintBeingAdded() const {
  return header().m_evaMode == kEvaAddConstraint ? KvGeomConstraint::cast(header().m_constraint) : nullptr;
}

std::optional<int> EvaSetGeometry::findPickedEntityIndex() const {
  const AssocConstraintHeader& edit = header();
  // Entities and subentities are matched in pairs by index, so lists of unequal length cannot be
  // used.
  if (edit.m_evaMode != kEvaAddConstraint || edit.m_entityIds.length() != edit.m_subentIds.length()) {
    return std::nullopt;
  }
  const KvDbFullSubentPath path = firstPathOf(m_geometry);
  for (int index = 0; path.leafId() && index < edit.m_entityIds.length(); ++index) {
    // Both ids must agree: two segments of one polyline share the entity and differ only in the
    // subentity. The first match is taken.
    if (edit.m_entityIds[index] == path.leafId() && edit.m_subentIds[index] == path.subentId()) return index;
  }
  return std::nullopt;
}

// The index must not be negative, as only the upper bound is tested.
std::optional<KvGePoint3d> EvaSetGeometry::pickedPoint(int index) const {
  if (index >= header().m_points.length()) return std::nullopt;
  return m_model.planeMatrix() * header().m_points[index];
}

std::optional<KvGeMatrix3d> EvaSetGeometry::getNormalizeTransform(const Geometry* target) const {
  // Null is answered here, so callers can pass an implicit point that the curve does not have.
  return target ? m_model.recordedTransform(target) : std::nullopt;
}

std::optional<double> EvaSetGeometry::getNormalizeValue(DcmDragKind kind) const {
  return m_model.recordedValue(&m_geometry, kind);
}

bool EvaSetGeometry::isFixed(const Geometry* target) { return isHeldBy<KvFixedConstraint>(target); }

// The nodes of a static solve

void EvaSetGeometry::addSolveNode(const Geometry* target) {
  if (const DcmGeometryHandle handle = m_model.handleOf(target)) m_model.solverNodes().push_back(handle);
}

void EvaSetGeometry::addSolveNodeFirst(const Geometry* target) {
  auto& nodes = m_model.solverNodes();
  if (const DcmGeometryHandle handle = m_model.handleOf(target)) nodes.insert(nodes.begin(), handle);
}

// The spline comes before its points in either direction: points 1, 2, 3 give the spline, 1, 2, 3,
// or reversed the spline, 3, 2, 1.
void EvaSetGeometry::addSplineSolveNodes(const Geometry& spline, bool isReversed) {
  ImplicitPoints points = m_model.group().implicitPointsOf(spline);
  if (isReversed) std::ranges::reverse(points);
  addSolveNode(&spline);
  for (const Geometry* const point : points) addSolveNode(point);
}

// Records for A and B, with a spline S of three points, list A, S, 3, 2, 1, B. Null records are
// skipped and do not count as the first. The answer is true even when no record was listed, so it
// tells only that the edit is of this kind.
bool EvaSetGeometry::addEditedSplineSolveNodes(const Geometry& spline) {
  if (header().m_evaMode != kEvaProperties || !header().m_converter) return false;
  bool isFirst = true;
  for (const SdEvaNormalizeData* const record : header().m_converter->getEvaNormalizeDatas()) {
    if (!record) continue;
    addSolveNode(record->geometry);
    if (std::exchange(isFirst, false)) addSplineSolveNodes(spline, /*isReversed=*/true);
  }
  return true;
}

// The entries of a drag

void EvaSetGeometry::addIdentityEntry(const Geometry* target, OrderKey key) {
  m_model.dragEntries().append({.node = m_model.handleOf(target), .orderKey = key});
}

void EvaSetGeometry::addTransformEntry(const Geometry* target, const KvGeMatrix3d& transform) {
  m_model.dragEntries().append({.node = m_model.handleOf(target), .transform = toDcmTransform(transform)});
}

void EvaSetGeometry::addEditTransformEntry(const Geometry* target) {
  addTransformEntry(target, m_model.inPlane(header().m_editTransform));
}

// The answer is about the record, not the entry: it is true even when the target is not in the
// solver and is passed over. Callers use a false one to choose another entry.
bool EvaSetGeometry::addRecordedTransformEntry(const Geometry* target) {
  const auto transform = getNormalizeTransform(target);
  if (transform) addTransformEntry(target, *transform);
  return transform.has_value();
}

void EvaSetGeometry::addEndEntry(const Geometry* end) {
  if (!addRecordedTransformEntry(end)) addIdentityEntry(end, kOtherEndStays);
}

void EvaSetGeometry::addValueEntry(DcmDragKind kind, double value, OrderKey key) {
  // The entry belongs to the node of the geometry itself, since a radius is a property of the
  // curve and not of a point.
  m_model.dragEntries().append({.node = m_model.handleOf(&m_geometry), .value = value, .kind = kind, .orderKey = key});
}

bool EvaSetGeometry::addRecordedValueEntry(DcmDragKind kind) {
  const auto value = getNormalizeValue(kind);
  if (value) addValueEntry(kind, *value, kEdited);
  return value.has_value();
}

DragEntry* EvaSetGeometry::findEntry(const Geometry* target, DcmDragKind kind) const {
  return m_model.dragEntries().find(m_model.handleOf(target), kind);
}

void EvaSetGeometry::setEntryTransform(const Geometry* target, const KvGeMatrix3d& transform) {
  // Does nothing when the drag began without an entry for the target, so callers need not remember
  // which points were given one.
  if (DragEntry* const entry = findEntry(target, kDcmDragTransform)) entry->transform = toDcmTransform(transform);
}

void EvaSetGeometry::updateRecordedTransformEntry(const Geometry* target) {
  if (const auto transform = getNormalizeTransform(target)) setEntryTransform(target, *transform);
}

void EvaSetGeometry::setEntryValue(DcmDragKind kind, double value) {
  // Goes through all entries of the node, because an old value left in a second entry of the same
  // kind would contradict the new one.
  for (DragEntry* const entry : m_model.dragEntries().findAll(m_model.handleOf(&m_geometry))) {
    if (entry->kind == kind) entry->value = value;
  }
}

void EvaSetGeometry::setNodeTransformFlag(bool isMovable) {
  // A geometry without a solver node is passed over.
  if (CSdGeometry* const node = m_model.solverNodeOfGeometry(&m_geometry)) node->setMovable(isMovable);
}

// Curves

KvConstrainedImplicitPoint* EvaSetCurve::findImplicitPoint(KvDb::ImplicitPointType type) const {
  // Compares the type of each point; a curve without implicit points gives null.
  const auto found = std::ranges::find(implicitPoints(), type, &KvConstrainedImplicitPoint::pointType);
  return found == implicitPoints().end() ? nullptr : *found;
}

std::vector<EvaSetCurve::MirrorImages> EvaSetCurve::mirrorImages() const {
  const KvDbImpAssoc2dConstraintGroup& group = model().group();
  std::vector<MirrorImages> images;
  for (const KvGeomConstraint* const constraint : constraintsOf(*geometry())) {
    const CSdConstraint* const node = model().registry().nodeOf(constraint);
    if (!node) continue;
    const auto [first, second, axis] = node->symmetricIds();
    // The axis is the third id of the constraint. Where this curve is one of the two mirrored
    // geometries instead, the constraint is left out.
    if (axis == geometry()->nodeId()) images.emplace_back(group.node<Geometry>(first), group.node<Geometry>(second));
  }
  return images;
}

std::optional<KvGeMatrix3d> EvaSetCurve::recordedMotion() const {
  // The curve's own record prevails. With neither a record for the curve nor one for a center,
  // there is no motion.
  const auto own = getNormalizeTransform(geometry());
  return own ? own : getNormalizeTransform(findImplicitPoint(KvDb::kCenterImplicit));
}
