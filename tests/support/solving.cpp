#include "support/solving.h"

#include "constraints/group/group_impl.h"
#include "database/host_services.h"
#include "geometry/ex_interface.h"
#include "solver/solver_model.h"
#include "solver2d/table/function_table.h"

ActiveSolver::ActiveSolver() : m_previousTable(*getDcmDimSysFunctions()), m_wasActive(provider().isSrvInit()) {
  if (!m_previousTable.isFilled) *getDcmDimSysFunctions() = solver2d::functionTable();
  provider().setSrvInit();
}

ActiveSolver::~ActiveSolver() {
  if (!m_wasActive) provider().setSrvUninit();
  *getDcmDimSysFunctions() = m_previousTable;
}

SolvedSketch::SolvedSketch(const KvGePlane& workPlane) : Sketch(workPlane) {
  kvdbHostApplicationServices()->setWorkingDatabase(&database());
}

ConstraintGroupSolverModel& SolvedSketch::model() const {
  return static_cast<ConstraintGroupSolverModel&>(*impOf(*read<KvDbAssoc2dConstraintGroup>(groupId())).solverModel());
}

KvGePoint3d SolvedSketch::at(double x, double y) const {
  return GeExInterface::planeToWorld(read<KvDbAssoc2dConstraintGroup>(groupId())->getWorkPlane()) *
         KvGePoint3d(x, y, 0);
}

namespace {

// A slot is a plain function, so there is one recording for the process.
struct Recording {
  DcmFun real{};
  std::vector<SolverCall> calls;
  DcmCallbackTable callbacks;
  int nodeCount = 0;
} s_recording;

const DcmFun& real = s_recording.real;

KvNodeId idOf(void* node) { return node ? static_cast<CSdGeometry*>(node)->geometry().nodeId() : kNoNodeId; }

SolverCall& note(const char* slot, DcmSolverHandle solver = nullptr,
                 std::span<const DcmGeometryHandle> geometries = {}) {
  SolverCall& call = s_recording.calls.emplace_back(SolverCall{.slot = slot});
  for (const DcmGeometryHandle handle : geometries) {
    if (handle) call.geometries.push_back(idOf(real.getGeometryNode(solver, handle)));
  }
  return call;
}

SolverCall& noteEntries(const char* slot, DcmSolverHandle solver, int count, const DcmGeometryHandle* geometries,
                        const DcmTransform* const* transforms, const double* values, int option) {
  SolverCall& call = note(slot, solver, std::span(geometries, count));
  call.number = option;
  for (const DcmTransform* const transform : std::span(transforms, count)) call.transforms.push_back(*transform);
  call.values.assign(values, values + count);
  return call;
}

template <auto slot, class... Handles>
DcmConstraintHandle addConstraint(DcmSolverHandle solver, void* node, Handles... operands) {
  ++s_recording.nodeCount;
  note("addConstraint", solver, std::array{operands...}).number = static_cast<CSdConstraint*>(node)->solverTypeCode();
  return (real.*slot)(solver, node, operands...);
}

void recordLife(DcmFun& table) {
  table.createSystem = [] { return note("createSystem"), real.createSystem(); };
  table.destroySystem = [](auto solver) { note("destroySystem"), real.destroySystem(solver); };
  table.setOption = [](auto solver, int option) { note("setOption").number = option, real.setOption(solver, option); };
  table.getCallbacks = [](auto solver, auto* callbacks) { note("getCallbacks"), real.getCallbacks(solver, callbacks); };
  table.setCallbacks = [](DcmSolverHandle solver, const DcmCallbackTable* callbacks) {
    note("setCallbacks");
    s_recording.callbacks = *callbacks;
    real.setCallbacks(solver, callbacks);
  };
}

void recordNodes(DcmFun& table) {
  table.addGeometry = [](DcmSolverHandle solver, void* node) {
    ++s_recording.nodeCount;
    note("addGeometry").geometries = {idOf(node)};
    return real.addGeometry(solver, node);
  };
  table.addSplineGeometry = [](DcmSolverHandle solver, void* node, const DcmSpline* spline, std::int64_t* status) {
    ++s_recording.nodeCount;
    SolverCall& call = note("addSplineGeometry", solver, std::span(spline->controlPoints, spline->controlPointCount));
    call.number = spline->flags;
    if (spline->weights) call.values.assign(spline->weights, spline->weights + spline->controlPointCount);
    return real.addSplineGeometry(solver, node, spline, status);
  };
  table.addConstraint2 = addConstraint<&DcmFun::addConstraint2>;
  table.addConstraint3 = addConstraint<&DcmFun::addConstraint3>;
  table.addConstraint4 = addConstraint<&DcmFun::addConstraint4>;
  table.addParameter = [](DcmSolverHandle solver, void* node, DcmGeometryHandle geometry, DcmConstraintHandle owner) {
    ++s_recording.nodeCount;
    note("addParameter", solver, {&geometry, 1});
    return real.addParameter(solver, node, geometry, owner);
  };
  table.removeGeometry = [](DcmSolverHandle solver, DcmGeometryHandle geometry) {
    --s_recording.nodeCount;
    note("removeGeometry");
    real.removeGeometry(solver, geometry);
  };
  table.removeConstraint = [](DcmSolverHandle solver, DcmConstraintHandle constraint) {
    --s_recording.nodeCount;
    note("removeConstraint");
    real.removeConstraint(solver, constraint);
  };
  table.removeParameter = [](DcmSolverHandle solver, DcmParameterHandle parameter) {
    --s_recording.nodeCount;
    note("removeParameter");
    real.removeParameter(solver, parameter);
  };
  table.switchGeometryFixed = [](DcmSolverHandle solver, DcmGeometryHandle geometry) {
    note("switchGeometryFixed", solver, {&geometry, 1});
    real.switchGeometryFixed(solver, geometry);
  };
}

void recordSolving(DcmFun& table) {
  using Handles = const DcmGeometryHandle*;
  using Transforms = const DcmTransform* const*;
  table.solve = [](DcmSolverHandle solver, int count, Handles geometries, int option) {
    note("solve", solver, std::span(geometries, count)).number = option;
    return real.solve(solver, count, geometries, option);
  };
  table.evaluate = [](DcmSolverHandle solver, int count, Handles geometries, Transforms transforms,
                      const double* values, const int* kinds, int* needsCompletion, int dragOption, int option) {
    noteEntries("evaluate", solver, count, geometries, transforms, values, option).kinds.assign(kinds, kinds + count);
    real.evaluate(solver, count, geometries, transforms, values, kinds, needsCompletion, dragOption, option);
  };
  table.reevaluate = [](DcmSolverHandle solver, int count, Handles geometries, Transforms transforms,
                        const double* values, const double* secondValues, int option) {
    SolverCall& call = noteEntries("reevaluate", solver, count, geometries, transforms, values, option);
    call.secondValues.assign(secondValues, secondValues + count);
    real.reevaluate(solver, count, geometries, transforms, values, secondValues, option);
  };
  table.completeEvaluation = [](DcmSolverHandle solver, int option) {
    note("completeEvaluation").number = option;
    real.completeEvaluation(solver, option);
  };
  table.checkConstraint = [](DcmSolverHandle solver, int typeCode, auto a, auto b, auto c, auto d) {
    note("checkConstraint", solver, std::array{a, b, c, d}).number = typeCode;
    return real.checkConstraint(solver, typeCode, a, b, c, d);
  };
}

}  // namespace

RecordingSolver::RecordingSolver() {
  DcmFun& table = *getDcmDimSysFunctions();
  s_recording = {.real = table};
  recordLife(table);
  recordNodes(table);
  recordSolving(table);
}

RecordingSolver::~RecordingSolver() { s_recording = {}; }

const std::vector<SolverCall>& RecordingSolver::calls() const { return s_recording.calls; }
void RecordingSolver::clear() { s_recording.calls.clear(); }
const DcmCallbackTable& RecordingSolver::callbacks() const { return s_recording.callbacks; }
int RecordingSolver::nodeCount() const { return s_recording.nodeCount; }

std::vector<SolverCall> RecordingSolver::callsOf(std::string_view slot) const {
  std::vector<SolverCall> matching = calls();
  std::erase_if(matching, [&](const SolverCall& call) { return call.slot != slot; });
  return matching;
}
