/*
 * Copies chosen geometry and constraints into a self-contained sketch with ids of its own, and
 * later brings its values up to date. The builder adds operands before their constraint, while the
 * two id lists run parallel to the copies, which lets a refresh find each source by position
 * alone.
 */
#include "solver2d/core/excerpt.h"

#include <utility>

namespace solver2d {
namespace {

// Puts the operand of the lower kind first. Each parameter moves with its operand, so kinds 2 and
// 0 with parameters a and b become 0 and 2 with b and a.
Constraint inOrderOfKinds(const Sketch& sketch, Constraint constraint) {
  auto& operands = constraint.operands;
  if (sketch.geometries[operands[0]].kind > sketch.geometries[operands[1]].kind) {
    std::swap(operands[0], operands[1]);
    std::swap(constraint.parameters[0], constraint.parameters[1]);
  }
  return constraint;
}

template <class Value>
bool assign(Value& target, const Value& source) {
  if (target == source) return false;
  target = source;
  return true;
}

}  // namespace

bool Excerpt::refresh(const Sketch& whole) {
  bool hasChanged = false;
  for (std::size_t i = 0; i < geometryIds.size(); ++i) {
    hasChanged |= assign(sketch.geometries[i].shape, whole.geometries[geometryIds[i]].shape);
  }
  for (std::size_t i = 0; i < constraintIds.size(); ++i) {
    const Constraint& source = whole.constraints[constraintIds[i]];
    if (!source.parameters[0] && !source.parameters[1]) continue;
    // The parameters need the same swap as when the constraint was added, or they would go to the
    // wrong operands.
    hasChanged |= assign(sketch.constraints[i].parameters, inOrderOfKinds(whole, source).parameters);
    hasChanged |= assign(sketch.constraints[i].sense, source.sense);
  }
  return hasChanged;
}

GeometryId ExcerptBuilder::addGeometry(GeometryId id) {
  if (id >= std::ssize(m_localIds)) m_localIds.resize(id + 1, kNoGeometry);
  if (m_localIds[id] != kNoGeometry) return m_localIds[id];
  Geometry geometry = m_whole.geometries[id];
  // Control points are added first, so their local ids are lower than the spline's.
  for (GeometryId& controlPoint : geometry.controlPoints) controlPoint = addGeometry(controlPoint);
  m_excerpt.sketch.geometries.push_back(std::move(geometry));
  m_excerpt.geometryIds.push_back(id);
  return m_localIds[id] = static_cast<GeometryId>(m_excerpt.geometryIds.size()) - 1;
}

void ExcerptBuilder::addConstraint(const Constraint& constraint, ConstraintId id) {
  Constraint local = inOrderOfKinds(m_whole, constraint);
  for (std::size_t i = 0; i < constraint.presentOperands().size(); ++i) {
    local.operands[i] = addGeometry(local.operands[i]);
  }
  m_excerpt.sketch.constraints.push_back(local);
  m_excerpt.constraintIds.push_back(id);
}

Excerpt ExcerptBuilder::finish() {
  // Resets just the entries this excerpt used, sparing a pass over the whole table.
  for (const GeometryId id : m_excerpt.geometryIds) m_localIds[id] = kNoGeometry;
  return std::exchange(m_excerpt, {});
}

}  // namespace solver2d
