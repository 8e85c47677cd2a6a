#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "solver/dcm_functions.h"

class DcmSystem;
class KvGeMatrix3d;

// Of a matrix in the coordinates of the work plane.
DcmTransform toDcmTransform(const KvGeMatrix3d& matrix);

// One wish for the solver: a transform for a geometry, or a value for one of its radii.
struct DragEntry {
  // The key of what the user asked for. Such an entry comes first, and is never given up.
  static constexpr int kEditedKey = 0;
  // The key of an ellipse's radius that is to stay while the ellipse moves.
  static constexpr int kKeptEllipseRadiusKey = 2;

  DcmGeometryHandle node = nullptr;
  DcmTransform transform = kDcmIdentityTransform;
  double value = 0;
  DcmDragKind kind = kDcmDragTransform;
  int orderKey = kEditedKey;
};

// The wishes of one edit, in the order in which the solver gets them.
class DragEntries {
 public:
  std::span<const DragEntry> all() const { return m_entries; }
  bool contains(DcmGeometryHandle node) const { return m_positions.contains(node); }
  // The first one, or null. Anything but its node may be changed, until the next entry is added or removed.
  DragEntry* find(DcmGeometryHandle node, DcmDragKind kind);
  // In order, on the same terms.
  std::vector<DragEntry*> findAll(DcmGeometryHandle node);

  // Passes over an entry without a node.
  void append(const DragEntry& entry);
  // The pointers are to entries of this list, and may repeat.
  void remove(std::span<const DragEntry* const> entries);
  void removeAllOf(std::span<const DcmGeometryHandle> nodes);
  // By ascending order key; equal keys keep their order.
  void sort();
  void clear();

  // These hand the entries to the operation of the same name.
  bool evaluate(DcmSystem& system, int dragOption, int solveOption) const;
  void reevaluate(DcmSystem& system, int solveOption) const;

 private:
  void reindex();

  std::vector<DragEntry> m_entries;
  std::unordered_map<DcmGeometryHandle, std::vector<std::size_t>> m_positions;
};
