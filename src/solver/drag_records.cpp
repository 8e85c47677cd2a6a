#include "solver/drag_records.h"

#include <algorithm>
#include <unordered_set>

#include "constraints/group/group_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "solver/constraint_lookup.h"
#include "solver/solver_model.h"

namespace {

bool isKeptEllipseRadius(const DragEntry* entry) {
  return entry->orderKey == DragEntry::kKeptEllipseRadiusKey &&
         (entry->kind == kDcmDragMajorRadius || entry->kind == kDcmDragMinorRadius);
}

bool wasResized(const CSdGeometry* ellipse) {
  return ellipse && (ellipse->changes().majorRadiusChanged || ellipse->changes().minorRadiusChanged);
}

}  // namespace

bool EvaDynSetting::dropUnsolvedNodes() {
  const auto isHalfOfPair = [&](const DragEntry& entry) {
    return isKeptEllipseRadius(&entry) && std::ranges::any_of(m_entries.findAll(entry.node), [&](const auto* other) {
             return isKeptEllipseRadius(other) && other->kind != entry.kind;
           });
  };
  std::vector<const DragEntry*> unmet;
  for (const DragEntry& entry : m_entries.all()) {
    if (isUnsolved(m_system.getGeometryStatus(entry.node)) ||
        (isHalfOfPair(entry) && wasResized(m_system.getGeometryNode(entry.node)))) {
      unmet.push_back(&entry);
    }
  }
  if (unmet.empty()) return false;
  std::erase_if(unmet, [](const DragEntry* entry) { return entry->orderKey == DragEntry::kEditedKey; });
  m_entries.remove(unmet);
  return true;
}

void DragGeometryRecorder::captureGeometry(std::span<KvConstrainedGeometry* const> geometries) {
  clear();
  for (KvConstrainedGeometry* const geometry : geometries) {
    if (auto snapshot = GeometrySnapshot::of(*geometry)) m_snapshots.emplace(geometry, std::move(*snapshot));
  }
}

void DragGeometryRecorder::removeFixedConstraints(const KvDbObjectIdArray& editedIds) {
  const EditedIds edited(editedIds.begin(), editedIds.end());
  m_constraints.clear();
  for (KvGeomConstraint* const constraint : m_model.group().nodeMap().all<KvGeomConstraint>()) {
    if (!KvFixedConstraint::cast(constraint)) {
      collectBrokenConstraint(*constraint, edited);
    } else if (std::ranges::any_of(geometriesOf(*constraint), [&](auto* held) { return hasMoved(held, edited); })) {
      m_constraints.append(constraint);
    }
  }
  removeDuplicateConstraints();
  m_model.group().deleteEachConstraint(m_constraints);
}

const GeometrySnapshot* DragGeometryRecorder::findSnapshot(const KvConstrainedGeometry* geometry) const {
  const auto snapshot = m_snapshots.find(geometry);
  return snapshot == m_snapshots.end() ? nullptr : &snapshot->second;
}

bool DragGeometryRecorder::hasMoved(const KvConstrainedGeometry* geometry, const EditedIds& editedIds) const {
  const GeometrySnapshot* const snapshot = findSnapshot(geometry);
  return snapshot && editedIds.contains(entityOfGeometry(geometry)) && snapshot->hasMoved();
}

// A part of a composite constraint stands for the whole.
void DragGeometryRecorder::collectBrokenConstraint(KvGeomConstraint& constraint, const EditedIds& editedIds) {
  const auto isEdited = [&](const KvConstrainedGeometry* geometry) {
    return editedIds.contains(entityOfGeometry(geometry));
  };
  if (constraint.isImplied() || !std::ranges::any_of(geometriesOf(constraint), isEdited) || !isViolated(constraint)) {
    return;
  }
  KvGeomConstraint* const composite = constraint.getOwningCompositeConstraint();
  m_constraints.append(composite ? composite : &constraint);
}

void DragGeometryRecorder::removeDuplicateConstraints() {
  std::unordered_set<const KvGeomConstraint*> listed;
  m_constraints.removeIf([&](const KvGeomConstraint* constraint) { return !listed.insert(constraint).second; });
}

bool DragGeometryRecorder::isViolated(const KvGeomConstraint& constraint) const {
  const CSdConstraint* const node = m_model.registry().nodeOf(&constraint);
  return node && node->handle() && m_model.system().isViolated(node->handle());
}
