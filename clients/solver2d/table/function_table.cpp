/*
 * Fills the solver's table of entry points, most of which turn their handle back into a System and
 * pass the call on. createSystem makes the System and destroySystem deletes it, so the other calls
 * belong between the two. Slots whose arguments fit a member as they are go through Forward;
 * others have a function that first packs raw arrays into entries or spans. Both evaluate and
 * reevaluate end in a solve, the one measured from the start of a drag, the other from the present
 * shapes.
 */
#include "solver2d/table/function_table.h"

#include "solver2d/table/system.h"

namespace solver2d {
namespace {

// The handle is the address that createSystem gave. It is not checked, so it must not be null or
// already destroyed.
System& systemOf(DcmSolverHandle solver) { return *reinterpret_cast<System*>(solver); }

// Converts to the type of any slot, as a function that passes the slot's arguments on to a member of the system.
template <auto member>
struct Forward {
  template <class Result, class... Arguments>
  using Slot = Result (*)(DcmSolverHandle, Arguments...);

  template <class Result, class... Arguments>
  operator Slot<Result, Arguments...>() const {
    // The field being initialised fixes Result and Arguments. The lambda captures nothing, as
    // member is a template argument, and so it can become a plain function pointer.
    return [](DcmSolverHandle solver, Arguments... arguments) { return (systemOf(solver).*member)(arguments...); };
  }
};

template <class... Arguments>
void ignore(Arguments...) {}

template <class... Handles>
DcmConstraintHandle addConstraint(DcmSolverHandle solver, void* node, Handles... operands) {
  return systemOf(solver).addConstraint(node, {operands...});
}

DcmCheckResult checkConstraint(DcmSolverHandle solver, int typeCode, DcmGeometryHandle a, DcmGeometryHandle b,
                               DcmGeometryHandle c, DcmGeometryHandle d) {
  return systemOf(solver).checkConstraint(typeCode, {a, b, c, d});
}

DcmGeometryHandle addSplineGeometry(DcmSolverHandle solver, void* node, const DcmSpline* spline, std::int64_t*) {
  return systemOf(solver).addSpline(node, *spline);
}

void evaluate(DcmSolverHandle solver, int count, const DcmGeometryHandle* geometries,
              const DcmTransform* const* transforms, const double* values, const int* kinds, int* needsCompletion, int,
              int) {
  std::vector<Entry> entries(count);
  // kinds[i] says which array holds the value of entry i, and the other arrays are not read for
  // it. requestFor makes no wish from a null transform or a radius of 0.
  for (int i = 0; i < count; ++i) {
    entries[i].geometry = geometries[i];
    switch (kinds[i]) {
      case kDcmDragTransform: entries[i].transform = transforms[i]; break;
      case kDcmDragRadius:
      case kDcmDragMajorRadius: entries[i].radius = values[i]; break;
      case kDcmDragMinorRadius: entries[i].minorRadius = values[i]; break;
      default: break;
    }
  }
  systemOf(solver).dragStep(entries);
  // The step above has already solved and sent the moves, so nothing is left for
  // completeEvaluation.
  if (needsCompletion) *needsCompletion = 0;
}

void reevaluate(DcmSolverHandle solver, int count, const DcmGeometryHandle* geometries,
                const DcmTransform* const* transforms, const double* values, const double* secondValues, int) {
  std::vector<Entry> entries(count);
  for (int i = 0; i < count; ++i) {
    // There are no kinds here, so a value other than 0 marks the entry as a radius, and its
    // transform is dropped. Values 5 and 3 become two radius wishes; 0 and 0 let the transform
    // count.
    const bool isRadius = values[i] != 0 || secondValues[i] != 0;
    entries[i] = {geometries[i], isRadius ? nullptr : transforms[i], values[i], secondValues[i]};
  }
  systemOf(solver).edit(entries);
}

DcmSolveResult solve(DcmSolverHandle solver, int count, const DcmGeometryHandle* geometries, int solveOption) {
  const std::span listed(geometries, count);
  System& system = systemOf(solver);
  // The listed geometries are the ones to move under this option, and the ones to hold under any
  // other.
  const bool isSolved = solveOption == kDcmMoveListed ? system.solveMoving(listed) : system.solveKeeping(listed);
  return isSolved ? kDcmSolved : kDcmNotSolved;
}

}  // namespace

DcmFun functionTable() {
  return {
      .createSystem = [] { return reinterpret_cast<DcmSolverHandle>(new System); },
      .destroySystem = [](DcmSolverHandle solver) { delete &systemOf(solver); },
      .setOption = ignore,
      .addGeometry = Forward<&System::addGeometry>(),
      .addConstraint2 = addConstraint,
      .addConstraint3 = addConstraint,
      .addConstraint4 = addConstraint,
      .removeGeometry = Forward<&System::removeGeometry>(),
      .removeConstraint = Forward<&System::remove>(),
      .removeParameter = Forward<&System::remove>(),
      .getGeometryNode = Forward<&System::nodeOf>(),
      .addParameter =
          [](DcmSolverHandle solver, void*, DcmGeometryHandle geometry, DcmConstraintHandle constraint) {
            // The application's node is dropped, as the value is read later through the nodes of
            // the constraint and the geometry. The handle numbers a place in the list of
            // constraints, which is why removeParameter can share System::remove.
            return systemOf(solver).addParameter(geometry, constraint);
          },
      .evaluate = evaluate,
      .completeEvaluation = ignore,
      .reevaluate = reevaluate,
      .checkConstraint = checkConstraint,
      .addSplineGeometry = addSplineGeometry,
      .prepareEvaluation = ignore,
      .markGeometry = ignore,
      .getGeometryStatus = Forward<&System::geometryStatus>(),
      .getConstraintSolveStatus = Forward<&System::constraintSolveStatus>(),
      .getConstraintStatus = Forward<&System::constraintStatus>(),
      .switchGeometryFixed = Forward<&System::switchGeometryFixed>(),
      .switchConstraintFixed = Forward<&System::switchConstraintFixed>(),
      .resetSystem = [](DcmSolverHandle solver, int) { systemOf(solver).endDrag(); },
      .solve = solve,
      .getCallbacks = [](DcmSolverHandle solver, DcmCallbackTable* table) { *table = systemOf(solver).callbacks(); },
      .setCallbacks = [](DcmSolverHandle solver,
                         const DcmCallbackTable* table) { systemOf(solver).setCallbacks(*table); },
      .testConstraint = [](DcmSolverHandle solver, DcmConstraintHandle constraint, double tolerance,
                           double) { return systemOf(solver).testConstraint(constraint, tolerance); },
      .isFilled = true,
  };
}

}  // namespace solver2d
