/*
 * Keeps the wishes of an edit in one vector, whose order is their priority, with an index from
 * each node to the positions of its entries. Removing and sorting shift positions, so both rebuild
 * the index. To solve, the list is split into parallel arrays, one for each field, which live only
 * for the duration of the call.
 */
#include "solver/drag_entries.h"

#include <algorithm>

#include "geometry/matrix3d.h"
#include "solver/dcm_system.h"

namespace {

// The solver takes the entries as one array for each field.
template <class Field>
auto columnOf(std::span<const DragEntry> entries, Field field) {
  // A member pointer yields a reference, which a vector cannot hold, so the element type is
  // decayed to a plain value.
  std::vector<std::decay_t<std::invoke_result_t<Field, const DragEntry&>>> column(entries.size());
  std::ranges::transform(entries, column.begin(), field);
  return column;
}

// The solver gets pointers into the list itself, so the list must not change while it solves.
const DcmTransform* transformOf(const DragEntry& entry) { return &entry.transform; }

}  // namespace

DcmTransform toDcmTransform(const KvGeMatrix3d& m) {
  // Leaves out the third row and column, the direction normal to the plane. A move by (5, 2)
  // becomes 1, 0, 5, 0, 1, 2, 0, 0, 1.
  return {m(0, 0), m(0, 1), m(0, 3), m(1, 0), m(1, 1), m(1, 3), m(3, 0), m(3, 1), m(3, 3)};
}

DragEntry* DragEntries::find(DcmGeometryHandle node, DcmDragKind kind) {
  const auto found = m_positions.find(node);
  if (found == m_positions.end()) return nullptr;
  for (const std::size_t position : found->second) {
    if (m_entries[position].kind == kind) return &m_entries[position];
  }
  return nullptr;
}

std::vector<DragEntry*> DragEntries::findAll(DcmGeometryHandle node) {
  std::vector<DragEntry*> entries;
  if (const auto found = m_positions.find(node); found != m_positions.end()) {
    for (const std::size_t position : found->second) entries.push_back(&m_entries[position]);
  }
  return entries;
}

void DragEntries::append(const DragEntry& entry) {
  if (!entry.node) return;
  m_positions[entry.node].push_back(m_entries.size());
  m_entries.push_back(entry);
}

void DragEntries::remove(std::span<const DragEntry* const> entries) {
  if (entries.empty()) return;
  // The entries are marked first and erased together, since erasing one would shift those that the
  // other pointers mean. Null can serve as the mark because append takes no entry without a node.
  for (const DragEntry* const entry : entries) m_entries[entry - m_entries.data()].node = nullptr;
  std::erase_if(m_entries, [](const DragEntry& entry) { return !entry.node; });
  reindex();
}

void DragEntries::removeAllOf(std::span<const DcmGeometryHandle> nodes) {
  std::vector<const DragEntry*> entries;
  for (const DcmGeometryHandle node : nodes) std::ranges::copy(findAll(node), std::back_inserter(entries));
  remove(entries);
}

void DragEntries::sort() {
  std::ranges::stable_sort(m_entries, {}, &DragEntry::orderKey);
  reindex();
}

void DragEntries::clear() {
  m_entries.clear();
  m_positions.clear();
}

bool DragEntries::evaluate(DcmSystem& system, int dragOption, int solveOption) const {
  const auto kinds = columnOf(m_entries, [](const DragEntry& entry) -> int { return entry.kind; });
  // The temporary arrays last until the end of this full expression, and so outlive the call.
  return system.evaluate(columnOf(m_entries, &DragEntry::node), columnOf(m_entries, transformOf).data(),
                         columnOf(m_entries, &DragEntry::value).data(), kinds.data(), dragOption, solveOption);
}

void DragEntries::reevaluate(DcmSystem& system, int solveOption) const {
  // No kinds are passed: the array that a value stands in tells which radius it is.
  const auto values = columnOf(m_entries, [](const DragEntry& entry) {
    // A major radius of 7 gives 7 here and 0 in secondValues, a minor radius of 4 gives 0 and 4,
    // and a transform gives 0 in both.
    return entry.kind == kDcmDragRadius || entry.kind == kDcmDragMajorRadius ? entry.value : 0;
  });
  const auto secondValues =
      columnOf(m_entries, [](const DragEntry& entry) { return entry.kind == kDcmDragMinorRadius ? entry.value : 0; });
  system.reevaluate(columnOf(m_entries, &DragEntry::node), columnOf(m_entries, transformOf).data(), values.data(),
                    secondValues.data(), solveOption);
}

void DragEntries::reindex() {
  m_positions.clear();
  for (std::size_t position = 0; position < m_entries.size(); ++position) {
    m_positions[m_entries[position].node].push_back(position);
  }
}
