#pragma once

#include <span>
#include <unordered_map>
#include <unordered_set>

#include "base/array.h"
#include "database/object_id.h"
#include "solver/geometry_snapshot.h"

class ConstraintGroupSolverModel;
class DcmSystem;
class DragEntries;
class KvGeomConstraint;

// Gives up the drag entries that the solver could not meet, so that a step can be tried again without them.
class EvaDynSetting {
 public:
  EvaDynSetting(const DcmSystem& system, DragEntries& entries) : m_system(system), m_entries(entries) {}

  // Takes out the entries of unsolved geometry, and the kept radii of an ellipse whose radii had to change. True when
  // it found any, even if all were the user's own, which stay.
  bool dropUnsolvedNodes();

 private:
  const DcmSystem& m_system;
  DragEntries& m_entries;
};

// Serves the drag that the solver does not follow: it remembers where the geometry was, and at the end deletes the
// constraints that the drag broke.
class DragGeometryRecorder {
 public:
  explicit DragGeometryRecorder(ConstraintGroupSolverModel& model) : m_model(model) {}

  void captureGeometry(std::span<KvConstrainedGeometry* const> geometries);
  // Deletes, on the edited entities, the fixed constraints whose geometry has moved and the other constraints of the
  // user that no longer hold. A part of a composite constraint takes the whole along.
  void removeFixedConstraints(const KvDbObjectIdArray& editedIds);
  void clear() {
    m_snapshots.clear();
    m_constraints.clear();
  }

 private:
  using EditedIds = std::unordered_set<KvDbObjectId>;

  // Null when the geometry was not captured.
  const GeometrySnapshot* findSnapshot(const KvConstrainedGeometry* geometry) const;
  bool hasMoved(const KvConstrainedGeometry* geometry, const EditedIds& editedIds) const;
  void collectBrokenConstraint(KvGeomConstraint& constraint, const EditedIds& editedIds);
  void removeDuplicateConstraints();
  bool isViolated(const KvGeomConstraint& constraint) const;

  ConstraintGroupSolverModel& m_model;
  std::unordered_map<const KvConstrainedGeometry*, GeometrySnapshot> m_snapshots;
  // Those that the last removal deleted.
  KvArray<KvGeomConstraint*> m_constraints;
};
