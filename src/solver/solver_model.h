#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "constraints/group/group_solver.h"
#include "solver/constraint_header.h"
#include "solver/dcm_system.h"
#include "solver/drag_entries.h"
#include "solver/drag_records.h"
#include "solver/node_registry.h"
#include "solver/node_scope.h"

class EvaSetGeometry;
struct SdEvaNormalizeData;

// Binds one constraint group to the solver. Each evaluation has the registry mirror the group, follows the edit that
// the header describes, and lets go of the solver's nodes again unless a drag goes on. On the way, one setter for each
// geometry concerned says what the solver is to wish for.
class ConstraintGroupSolverModel final : public ConstraintGroupSolver {
 public:
  using Geometries = std::vector<KvConstrainedGeometry*>;
  using Handles = std::vector<DcmGeometryHandle>;

  // Drag entries that a setter wants taken out once all setters have made theirs.
  struct DragExclusion {
    const KvConstrainedGeometry* geometry = nullptr;
    DcmDragKind kind = kDcmDragTransform;
    bool allKinds = false;
  };

  // Does not use the group yet.
  explicit ConstraintGroupSolverModel(KvDbImpAssoc2dConstraintGroup& group);
  ~ConstraintGroupSolverModel() override;

  void evaluate() override;
  bool isBuilt() const override { return m_isBuilt; }
  bool wantsChangedGeometryRead() const override { return m_header.m_evaMode == kEvaCancelDrag; }
  bool isHeldByEdit() const override { return m_header.m_rebuildModel; }
  // A constraint that is being added and goes, in the evaluation that was to solve it, leaves the header.
  void nodeLeaving(const KvConstraintGroupNode& node) override;

  // Frees what the model has fixed in the solver, and drops all that refers to the registry's nodes.
  void clear();
  // Reads the geometry of a running drag again, from the entities or else from their working copies.
  void reset(bool fromEntities);
  // Has the node's entity, or that of its curve, written when the edit ends.
  void markChanged(CSdGeometry& node);
  // That a geometry node has raised one of its change flags.
  void noteChangeFlags() { m_mayHaveChangeFlags = true; }

  KvDbImpAssoc2dConstraintGroup& group() const { return m_group; }
  DcmSystem& system() { return m_system; }
  AssocConstraintHeader& header() { return m_header; }
  const AssocConstraintHeader& header() const { return m_header; }
  CSdNodeRegistry& registry() { return m_registry; }
  const CSdNodeRegistry& registry() const { return m_registry; }
  CSdNodeScope& nodeScope() { return m_nodeScope; }

  // The geometry that takes part, by ascending node id. Each has a node in the registry.
  const Geometries& geometries() const { return m_geometries; }
  // Those of `geometries` that may be of a class of the solver's kind, in their order. The kinds of their nodes rule
  // out the others without a test of their classes.
  template <class Visit>
  void forEachGeometryOfKind(DcmGeometryKind kind, Visit visit) const {
    for (std::size_t i = 0; i < m_geometries.size(); ++i) {
      if (m_kinds[i] == kind || m_kinds[i] == kDcmOtherGeometry) visit(m_geometries[i]);
    }
  }
  // Both are null for null, and for geometry that is not in the solver.
  CSdGeometry* solverNodeOfGeometry(const KvConstrainedGeometry* geometry) const { return m_registry.nodeOf(geometry); }
  DcmGeometryHandle handleOf(const KvConstrainedGeometry* geometry) const;
  // Those of `geometries` that are bound to the entity, by ascending node id. Implicit points are not.
  std::span<CSdGeometry* const> nodesOn(KvDbObjectId entityId) const;

  // From the world into the work plane, and back; as of the last evaluation.
  const KvGeMatrix3d& planeMatrix() const { return m_planeMatrix; }
  const KvGeMatrix3d& backMatrix() const { return m_backMatrix; }
  // What a transform of the world does to the coordinates of the work plane.
  KvGeMatrix3d inPlane(const KvGeMatrix3d& transform) const { return m_planeMatrix * transform * m_backMatrix; }

  // What the setters read

  // Of the converter's first normalised record that moves the geometry, in the coordinates of the work plane.
  std::optional<KvGeMatrix3d> recordedTransform(const KvConstrainedGeometry* geometry) const;
  // Of its first record for that radius of the geometry.
  std::optional<double> recordedValue(const KvConstrainedGeometry* geometry, DcmDragKind kind) const;

  // What the setters write

  // The geometries listed for a static solve. Null handles and repetitions are taken out before it.
  Handles& solverNodes() { return m_solverNodes; }
  DragEntries& dragEntries() { return m_dragEntries; }
  void excludeFromDrag(const DragExclusion& exclusion) { m_dragExclusions.push_back(exclusion); }
  DcmSolveOption solveOption() const { return m_solveOption; }
  void setSolveOption(DcmSolveOption option) { m_solveOption = option; }

  // Null for null, and for a rigid set.
  std::unique_ptr<EvaSetGeometry> createEvaSet(KvConstrainedGeometry* geometry);

 private:
  using Setters = std::vector<std::unique_ptr<EvaSetGeometry>>;
  // The solver's options for a step of a drag.
  static constexpr int kPlainDragOption = 0;
  enum DcmCompletionOption : int { kCompleteTransformDrag = 0, kCompleteFully = 1 };

  // Shared by the paths (solver_model.cpp)

  static bool isSegment(const KvConstrainedGeometry& geometry);
  // An implicit point has that of its curve.
  static KvDbObjectId entityOfNode(const CSdGeometry& node);
  void followEdit();
  void syncFromGroup();
  void fixWhatMustStay(CSdGeometry& node);
  void fixGeometry(const CSdGeometry& node);
  void fixParameter(const CSdParameter& node);
  void releaseFixed();
  void dropFixedDragEntries();
  void clearChangeFlags();
  void clearSegmentMovable();
  void reloadGeometry();
  void writeBack();
  void writeInto(KvDbEntity& entity, const CSdGeometry& node) const;
  void writeWorkingEntities();
  // Indexes the converter's normalised records, and answers the geometry of each.
  Geometries takeUpRecords();
  const SdEvaNormalizeData* findRecord(const KvConstrainedGeometry* geometry, DcmDragKind kind) const;
  // Appends a setter for each geometry, and has it begin.
  void createSetters(const Geometries& geometries, void (EvaSetGeometry::*begin)(), Setters& setters);
  void endEdit();

  // No edit under way (static_evaluation.cpp)

  void evaluateStatic();
  void skipStaticEvaluation();

  // Single edits (single_edits.cpp)

  void evaluateSolveEdit();
  void evaluateReevaluateEdit();
  bool canReevaluateSeparately(const Geometries& edited) const;
  void reevaluateSeparately();
  void completeSolverNodes();
  void addEllipseAxisEndPoints();
  // Takes out null handles and repetitions; the first of each stays in its place.
  void dedupeSolverNodes();
  void applyEditToEditedEntities();
  void readEditedEntities();
  void writeEditedEntities();

  // Drags (drag_evaluation.cpp)

  void evaluateDragEdit();
  void evaluateDragEdit2();
  void evaluateEditCode7();
  void evaluateFreeDrag();
  void beginTransformDrag();
  void beginDynamicDrag();
  void createDynamicSetters(const Geometries& moved);
  // For the edited geometry and for what is related to it.
  void createDragSetters(const Geometries& edited, void (EvaSetGeometry::*beginEdited)(),
                         void (EvaSetGeometry::*beginRelated)());
  void freeEndsOfOtherSegments(const Geometries& edited, const Geometries& related);
  void finishFirstStep();
  void removeExcludedEntries();
  void disableSegmentTransforms();
  // Each once, and its curve in the place of an implicit point.
  Geometries collectMovedEntities(const Geometries& moved) const;
  // All that is connected to the edited geometry, but for that itself and implicit points. The walk goes from a spline
  // to its define points, but not back.
  Geometries collectRelatedGeometry(const Geometries& edited) const;
  void solveDragStep(DcmCompletionOption completion);
  Handles releaseDraggedMidpoints();
  void applyCopies();
  void checkSegmentDragEnd();
  void writeTextCopies();
  void writeDragResult();

  KvDbImpAssoc2dConstraintGroup& m_group;
  DcmSystem m_system;
  AssocConstraintHeader m_header;
  CSdNodeScope m_nodeScope{m_group};
  // After the system, which its nodes call as they go.
  CSdNodeRegistry m_registry{*this};
  DragGeometryRecorder m_recorder{*this};
  KvGeMatrix3d m_planeMatrix;
  KvGeMatrix3d m_backMatrix;
  DcmSolveOption m_solveOption = kDcmMoveListed;

  // All that follows lasts until `clear`.
  bool m_isBuilt = false;
  Geometries m_geometries;
  // The node of each of them, and its kind; the kind of none for geometry that is not its node's own.
  std::vector<CSdGeometry*> m_nodes;
  std::vector<DcmGeometryKind> m_kinds;
  // Each list by ascending node id.
  std::map<KvDbObjectId, std::vector<CSdGeometry*>> m_writeBackMap;
  // False while no node of the list has a change flag raised.
  bool m_mayHaveChangeFlags = false;
  // The list that was marked last, and its entity: a curve and its points are marked one after the other.
  KvDbObjectId m_lastMarkedEntity;
  std::vector<CSdGeometry*>* m_lastMarkedNodes = nullptr;
  Handles m_fixedGeometries;
  std::vector<DcmParameterHandle> m_fixedParameters;
  // Where the converter has its records of a geometry.
  std::unordered_map<const KvConstrainedGeometry*, std::vector<int>> m_recordPositions;
  Handles m_solverNodes;
  DragEntries m_dragEntries;
  EvaDynSetting m_dynSetting{m_system, m_dragEntries};
  std::vector<DragExclusion> m_dragExclusions;
  Setters m_editedSetters;
  Setters m_relatedSetters;
};
