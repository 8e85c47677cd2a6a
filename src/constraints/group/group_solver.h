#pragma once

#include <memory>

class KvConstraintGroupNode;
class KvDbImpAssoc2dConstraintGroup;

// All that a constraint group needs of its solver model, which it owns.
class ConstraintGroupSolver {
 public:
  using Factory = std::unique_ptr<ConstraintGroupSolver> (*)(KvDbImpAssoc2dConstraintGroup& group);

  // The constraint data provider installs its factory for as long as it is active, and null otherwise. Without one,
  // groups neither make a model nor run the one they have.
  static Factory activeFactory();
  static void setActiveFactory(Factory factory);

  virtual ~ConstraintGroupSolver();

  // Solves, and writes the result into the constrained geometry and the entities.
  virtual void evaluate() = 0;
  // Whether the last run kept its system for the next step of a drag. The group then stays changed.
  virtual bool isBuilt() const = 0;
  // Whether the running edit wants the group to read its changed entities before the model runs.
  virtual bool wantsChangedGeometryRead() const = 0;
  // See KvDbImpAssocAction::isHeldByEdit.
  virtual bool isHeldByEdit() const = 0;
  // The node is about to leave the group, which may be its end: nothing may point at it from now on.
  virtual void nodeLeaving(const KvConstraintGroupNode& node) = 0;
};
