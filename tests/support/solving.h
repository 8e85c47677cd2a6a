#pragma once

#include <string>
#include <vector>

#include "solver/data_provider.h"
#include "solver/dcm_functions.h"
#include "support/sketch.h"

class ConstraintGroupSolverModel;

inline KvDbConstraintDataProviderSd& provider() {
  return *KvDbConstraintDataProviderSd::getConstraintDataProviderSdInstance();
}

// While it lives, the real solver fills the table and the provider is active. It must outlive the groups made
// meanwhile. A test may replace single slots; the table is put back at the end. Within another one it keeps that one's
// table.
class ActiveSolver {
 public:
  ActiveSolver();
  ActiveSolver(const ActiveSolver&) = delete;
  ~ActiveSolver();

 private:
  DcmFun m_previousTable;
  bool m_wasActive;
};

// A sketch whose group is solved, in the working database.
class SolvedSketch : private ActiveSolver, public Sketch {
 public:
  explicit SolvedSketch(const KvGePlane& workPlane = KvGePlane::kXYPlane);

  ConstraintGroupSolverModel& model() const;
  AssocConstraintHeader& header() const { return *provider().getAssocConstraintHeader(groupId()); }
  // From the work plane into the world.
  KvGePoint3d at(double x, double y) const;
  KvGeVector3d along(double x, double y) const { return at(x, y) - at(0, 0); }
};

// One call of a slot, with those of its arguments that the slot has.
struct SolverCall {
  std::string slot;
  // The group nodes behind the handles; kNoNodeId for a temporary one.
  std::vector<KvNodeId> geometries;
  // An option, or a constraint's type code.
  int number = 0;
  std::vector<DcmTransform> transforms;
  std::vector<double> values;
  std::vector<double> secondValues;
  std::vector<int> kinds;
};

// The real solver behind a table that notes the calls which change or solve something. Make it before the sketch.
class RecordingSolver : private ActiveSolver {
 public:
  RecordingSolver();
  ~RecordingSolver();

  const std::vector<SolverCall>& calls() const;
  // The three slots that add a constraint go by the one name "addConstraint".
  std::vector<SolverCall> callsOf(std::string_view slot) const;
  void clear();
  // As the module last installed them.
  const DcmCallbackTable& callbacks() const;
  // Added and not yet removed.
  int nodeCount() const;
};
