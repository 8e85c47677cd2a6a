// The pre-check of constraints that a group has already: the group is solved without them, each is asked for as a
// candidate, and then all are solved together.

#include <algorithm>

#include "base/scope_guard.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/help_parameter_impl.h"
#include "solver/pre_check.h"
#include "solver/solver_model.h"
#include "solver/type_codes.h"

namespace {

using Constraints = KvArray<KvGeomConstraint*>;

// While it lives, the parameters on ellipses are cut to whole numbers.
class TruncatedEllipseParameters {
 public:
  // The registry's parameters are walked, and those whose curve is an ellipse are changed.
  // Truncation goes towards zero, so 2.75 becomes 2 and -1.5 becomes -1.
  explicit TruncatedEllipseParameters(const CSdNodeRegistry& registry) {
    for (const CSdParameter* const node : registry.all<CSdParameter>()) {
      KvHelpParameterImpl& parameter = *impOf(node->helpParameter());
      KvConstrainedGeometry* curve = nullptr;
      parameter.getConnectedGeometry(curve);
      if (!KvConstrainedEllipse::cast(curve)) continue;
      // The exact value is kept before it is overwritten, because the fraction cannot be got back
      // from the whole number.
      m_saved.emplace_back(&parameter, parameter.getValue());
      parameter.setValue(std::trunc(parameter.getValue()));
    }
  }
  // A copy would write the saved values a second time when it dies, over whatever had been set
  // since.
  TruncatedEllipseParameters(const TruncatedEllipseParameters&) = delete;
  ~TruncatedEllipseParameters() {
    for (const auto& [parameter, value] : m_saved) parameter->setValue(value);
  }

 private:
  std::vector<std::pair<KvHelpParameterImpl*, double>> m_saved;
};

// Curvature constraints are left out together with their parameters, so that preCheckExisting can
// bring them in after it has taken its verdict.
CSdNodeRegistry::NodeIds idsWithHelpParameters(const Constraints& constraints) {
  CSdNodeRegistry::NodeIds ids;
  KvArray<KvHelpParameter*> parameters;
  for (const KvGeomConstraint* const constraint : constraints) {
    if (KvG2SmoothConstraint::cast(constraint)) continue;
    ids.append(constraint->nodeId());
    constraint->getConnectedHelpParameters(parameters);
  }
  for (const KvHelpParameter* const parameter : parameters) ids.append(parameter->nodeId());
  return ids;
}

// The list is empty, so no geometry is named as what the solver should rather keep.
void solve(ConstraintGroupSolverModel& model) { model.system().solve({}, kDcmKeepListed); }

// They have no points that could shape them.
void makeUnboundedLinesMovable(const CSdNodeRegistry& registry) {
  for (CSdGeometry* const node : registry.all<CSdGeometry>()) {
    // Rays count as bounded lines too, so they keep the setting they have.
    if (node->kind() == kDcmLine && !KvConstrainedBoundedLine::cast(&node->geometry())) node->setMovable(true);
  }
}

bool deservesSecondTry(const KvGeomConstraint& constraint) {
  // The exact class is compared, so a class derived from one of these three gets no second try.
  const KvRxClass* const rxClass = constraint.isA();
  return rxClass == KvParallelConstraint::desc() || rxClass == KvPerpendicularConstraint::desc() ||
         rxClass == KvColinearConstraint::desc();
}

// Asks with the constraint's geometry nodes alone; ids that lead to another kind of node are
// passed over.
bool couldBeAdded(ConstraintGroupSolverModel& model, const KvGeomConstraint& constraint) {
  std::vector<CSdGeometry*> operands;
  for (const KvNodeId id : model.registry().constraintNodeIds(constraint)) {
    if (auto* const node = model.registry().find<CSdGeometry>(id)) operands.push_back(node);
  }
  // The operands are captured by reference, so the second call sees them in their swapped order.
  const auto isAccepted = [&] {
    return model.system().checkConstraint(constraintClassToDcmCode(constraint), operands) != kDcmCheckRejected;
  };
  // Without geometry nodes there is nothing to ask the solver about, and the constraint passes.
  if (operands.empty() || isAccepted()) return true;
  if (operands.size() != 2 || !deservesSecondTry(constraint)) return false;
  // This solve changes the state of the solver in which the constraints that follow are asked for.
  solve(model);
  std::swap(operands[0], operands[1]);
  return isAccepted();
}

bool eachCouldBeAdded(ConstraintGroupSolverModel& model, const Constraints& constraints) {
  // The guard has to come before the solve, which is to work with the whole numbers. It gives the
  // exact values back after the last question, before preCheckExisting creates the nodes.
  const TruncatedEllipseParameters truncated(model.registry());
  solve(model);
  return std::ranges::all_of(constraints, [&](const auto* constraint) { return couldBeAdded(model, *constraint); });
}

bool isSatisfied(const CSdConstraint* node) {
  // A constraint without a node, as a curvature constraint may be at this point, does not count
  // against the group.
  if (!node) return true;
  const DcmConstraintSolveStatus status = node->system().getConstraintSolveStatus(node->handle());
  return status != kDcmConstraintOverdefined && status != kDcmConstraintUnsatisfied;
}

}  // namespace

Kvsys::ErrorStatus preCheckExisting(ConstraintGroupSolverModel& model, const Constraints& constraints) {
  // The functions below dereference each constraint without a test. An empty list passes this line
  // and can only end in eOk.
  if (constraints.contains(nullptr)) return Kvsys::eInvalidInput;
  CSdNodeRegistry& registry = model.registry();
  const CSdNodeRegistry::NodeIds ids = idsWithHelpParameters(constraints);
  model.header().m_evaMode = kEvaPreCheck;
  // Set up before the preparation, so the early return for a rejected constraint releases the
  // nodes as well.
  const KvScopeExit release([&] { registry.releaseAfterEvaluation(); });
  registry.prepareForEvaluation(ids);
  makeUnboundedLinesMovable(registry);
  if (!eachCouldBeAdded(model, constraints)) return Kvsys::eConstraintRejected;

  registry.createNodesForIds(ids);
  solve(model);
  // The verdict is taken before the deferred nodes join, so the last solve has no influence on it.
  const bool agree = std::ranges::all_of(
      constraints, [&](const auto* constraint) { return isSatisfied(registry.nodeOf(constraint)); });
  registry.addDeferredG2Nodes();
  solve(model);
  return agree ? Kvsys::eOk : Kvsys::eConstraintRejected;
}
