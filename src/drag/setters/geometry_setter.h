#pragma once

#include <memory>

class ConstraintGroupSolverModel;
class KvConstrainedGeometry;
struct SdEvaNormalizeData;

// Stands for one geometry while a solver model prepares a call of the solver, and says what the edit asks of it: which
// nodes a solve is to keep, and which entries a drag has. It writes only into the model's lists and its own solver
// node. Geometry that is related to an edit is connected to edited geometry without being edited itself.
class EvaSetGeometry {
 public:
  EvaSetGeometry(ConstraintGroupSolverModel& model, KvConstrainedGeometry& geometry);
  virtual ~EvaSetGeometry() = default;

  virtual void addStaticSolveNodes();
  virtual void beginTransformDrag();
  void beginRelatedTransformDrag();
  void updateTransformDrag();
  void updateRelatedTransformDrag() {}
  virtual void beginDynamicDrag() {}
  void beginRelatedDynamicDrag();
  virtual void updateDynamicDrag() {}
  void updateRelatedDynamicDrag() {}
  void applyNormalizeData(const SdEvaNormalizeData& record);
  void addOwnerSolveNode();
};

// The setter of the geometry's class; null for what is neither a point nor a curve.
std::unique_ptr<EvaSetGeometry> makeEvaSet(ConstraintGroupSolverModel& model, KvConstrainedGeometry* geometry);
