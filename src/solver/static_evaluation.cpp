// The evaluation of a group whose entities were changed behind its back. It works out the edit from the differences,
// and then has the solver make that edit, starting from the geometry as it was.

#include <algorithm>
#include <span>

#include "drag/converters/data_converter.h"
#include "drag/setters/geometry_setter.h"
#include "solver/entity_nodes.h"
#include "solver/solver_model.h"

namespace {

using Snapshot = GeometrySnapshot;
using Records = KvArray<SdEvaNormalizeData*>;

// Appends the records that lead from one snapshot of a geometry to another.
class ShapeComparer {
 public:
  ShapeComparer(KvConstrainedGeometry& geometry, Records& records) : m_geometry(&geometry), m_records(records) {}

  void compare(const Snapshot::Point& before, const Snapshot::Point& after) {
    recordMove(m_geometry, before.position, after.position);
  }

  void compare(const Snapshot::Segment& before, const Snapshot::Segment& after) {
    compareEnds(before, after);
    if (!(after.start - before.start).isEqualTo(after.end - before.end)) return;
    recordMove(m_geometry, before.start, after.start);
    recordMove(KvDb::kMidImplicit, before.start, after.start);
  }

  void compare(const Snapshot::Line& before, const Snapshot::Line& after) {
    if (before.point.isEqualTo(after.point) && before.direction.isEqualTo(after.direction)) return;
    recordMove(KvDb::kStartImplicit, before.point, after.point);
    const double angle = before.direction.angleTo(after.direction, KvGeVector3d::kZAxis);
    const KvGeMatrix3d turn = KvGeMatrix3d::rotation(angle, KvGeVector3d::kZAxis, after.point);
    record({m_geometry, kDragByTransform, turn * KvGeMatrix3d::translation(after.point - before.point)});
  }

  void compare(const Snapshot::Circle& before, const Snapshot::Circle& after) {
    compareCenters(before.center, after.center);
    compareRadii(kDragRadius, before.radius, after.radius, moveOf(before.center, after.center));
    if (before.ends) compareEnds(*before.ends, *after.ends);
  }

  // The direction of the axes is not compared.
  void compare(const Snapshot::Ellipse& before, const Snapshot::Ellipse& after) {
    compareCenters(before.center, after.center);
    const KvGeMatrix3d centerMove = moveOf(before.center, after.center);
    compareRadii(kDragMajorRadius, before.majorRadius, after.majorRadius, centerMove);
    compareRadii(kDragMinorRadius, before.minorRadius, after.minorRadius, centerMove);
    if (before.ends) compareEnds(*before.ends, *after.ends);
  }

  void compare(const Snapshot::Spline& before, const Snapshot::Spline& after) {
    // The counts differ by one when the edit has opened or closed the curve.
    const int count = static_cast<int>(std::min(before.controlPoints.size(), after.controlPoints.size()));
    for (int index = 0; index < count; ++index) {
      recordMove(definePointOf(*m_geometry, index), before.controlPoints[index], after.controlPoints[index]);
    }
  }

 private:
  void compareEnds(const Snapshot::Ends& before, const Snapshot::Ends& after) {
    recordMove(KvDb::kStartImplicit, before.start, after.start);
    recordMove(KvDb::kEndImplicit, before.end, after.end);
  }

  void compareCenters(const KvGePoint3d& before, const KvGePoint3d& after) {
    recordMove(m_geometry, before, after);
    recordMove(KvDb::kCenterImplicit, before, after);
  }

  // The record of a new radius carries the move of the center along.
  void compareRadii(SdDraggingTransformation radius, double before, double after, const KvGeMatrix3d& centerMove) {
    if (radiusDiffers(before, after)) record({m_geometry, radius, centerMove, after});
  }

  static KvGeMatrix3d moveOf(const KvGePoint3d& from, const KvGePoint3d& to) {
    return from.isEqualTo(to) ? KvGeMatrix3d::kIdentity : KvGeMatrix3d::translation(to - from);
  }

  void recordMove(KvDb::ImplicitPointType type, const KvGePoint3d& from, const KvGePoint3d& to) {
    if (!from.isEqualTo(to)) recordMove(SdConsFunction_getImplicitPointOfType(m_geometry, type), from, to);
  }

  // The target is null for a point that the curve does not have.
  void recordMove(KvConstrainedGeometry* target, const KvGePoint3d& from, const KvGePoint3d& to) {
    if (target && !from.isEqualTo(to)) record({target, kDragByTransform, moveOf(from, to)});
  }

  void record(const SdEvaNormalizeData& data) { m_records.append(new SdEvaNormalizeData(data)); }

  KvConstrainedGeometry* m_geometry;
  Records& m_records;
};

// Remembers where the geometry that is bound to entities was.
class StaticEvaRecorder {
 public:
  // The nodes and kinds go with the geometries, as the model lists them. A node's own geometry has the dependency that
  // the node was made with, so most geometry need not be opened to learn that it has none.
  void captureGeometry(std::span<KvConstrainedGeometry* const> geometries, std::span<CSdGeometry* const> nodes,
                       std::span<const DcmGeometryKind> kinds) {
    for (std::size_t i = 0; i < geometries.size(); ++i) {
      KvConstrainedGeometry* const geometry = geometries[i];
      const bool isNodesOwn = kinds[i] != kDcmOtherGeometry;
      if (!(isNodesOwn ? nodes[i]->dependencyId() : geometry->geomDependencyId())) continue;
      if (auto snapshot = Snapshot::of(*geometry)) m_before.push_back(std::move(*snapshot));
    }
  }

  void collectMovedGeometry(Records& records) const {
    for (const Snapshot& before : m_before) {
      const Snapshot after = Snapshot::of(*before.geometry).value();
      ShapeComparer comparer(*before.geometry, records);
      std::visit([&]<class Shape>(const Shape& shape) { comparer.compare(shape, std::get<Shape>(after.shape)); },
                 before.shape);
    }
  }

  void restoreGeometry() const {
    for (const Snapshot& before : m_before) before.restore();
  }

 private:
  std::vector<Snapshot> m_before;
};

}  // namespace

void ConstraintGroupSolverModel::evaluateStatic() {
  auto converter = std::make_unique<SdEvaDataConverter>();
  StaticEvaRecorder recorder;
  recorder.captureGeometry(m_geometries, m_nodes, m_kinds);
  reloadGeometry();
  recorder.collectMovedGeometry(converter->getEvaNormalizeDatas());
  recorder.restoreGeometry();
  if (converter->getEvaNormalizeDatas().isEmpty()) return evaluateEditCode7();

  // An abandoned edit may have left its own.
  delete std::exchange(m_header.m_converter, converter.release());
  m_solveOption = kDcmKeepListedInOrder;
  clearSegmentMovable();
  createDynamicSetters(takeUpRecords());
  dropFixedDragEntries();
  m_dragEntries.sort();
  clearChangeFlags();
  m_dragEntries.reevaluate(m_system, m_solveOption);
  m_system.resetSystem();

  SdConsFunction_fixSwappedEllipseAxes(*this);
  writeBack();
  SdConsFunction_updateTextAxisLines(*this);
  endEdit();
}

void ConstraintGroupSolverModel::skipStaticEvaluation() {
  reloadGeometry();
  clear();
  m_header.m_skipStaticOnce = false;
  AssocConstraintHeader::m_isForbidEvaStatic = false;
}
