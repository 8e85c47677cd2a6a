#pragma once

// The wrappers that stand for a group's nodes in the solver. Each adds its solver node when it is made and removes it
// when it goes, and its address is what the solver hands to the callbacks. Its group node stays alive while it lives,
// so deleting from the group while a solver model is built is safe: the registry holds its group's nodes for as long
// as it has wrappers, and a wrapper of a node that belongs to no group holds that node itself.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/smart_ptr.h"
#include "constraints/model/constraint.h"
#include "constraints/model/geometry/point.h"
#include "constraints/model/help_parameter.h"
#include "database/object_ptr.h"
#include "solver/dcm_functions.h"

class ConstraintGroupSolverModel;
class CSdParameter;
class DcmSystem;
class KvDbEntity;

class CSdNode {
 public:
  enum NodeType { kGeometry = 0, kConstraint = 1, kParameter = 2 };
  // Who keeps the node that the wrapper stands for alive. Going through a reference of each wrapper would touch every
  // group node once more when the wrappers go.
  enum class Hold { kByGroup, kByWrapper };

  CSdNode(const CSdNode&) = delete;
  CSdNode& operator=(const CSdNode&) = delete;
  virtual ~CSdNode() = default;

  virtual NodeType nodeType() const = 0;
  ConstraintGroupSolverModel& model() const { return m_model; }
  DcmSystem& system() const;

 protected:
  explicit CSdNode(ConstraintGroupSolverModel& model);

 private:
  ConstraintGroupSolverModel& m_model;
};

// Each evaluation walks the geometry nodes several times and reads mostly what the first cache line holds, so they are
// kept in lines of their own.
class alignas(64) CSdGeometry final : public CSdNode {
 public:
  static constexpr NodeType kType = kGeometry;

  // What the solver has sent since these were last cleared.
  struct Changes {
    bool majorRadiusChanged = false;
    bool minorRadiusChanged = false;
    bool radiusChanged = false;
    bool transformed = false;
  };

  // Throws KvError_NotThatKindOfClass when the geometry's dependency is an object of another class.
  CSdGeometry(ConstraintGroupSolverModel& model, KvConstrainedGeometry& geometry, Hold hold);
  ~CSdGeometry() override;

  NodeType nodeType() const override { return kType; }
  KvConstrainedGeometry& geometry() const { return *m_geometry; }
  DcmGeometryKind kind() const { return static_cast<DcmGeometryKind>(m_kind); }
  // False when the kind rules out that the geometry is of a class of that kind, which then need not be tested.
  bool mayBe(DcmGeometryKind kind) const { return m_kind == kind || m_kind == kDcmOtherGeometry; }
  // Null without a solver, and for a spline that lacks control points.
  DcmGeometryHandle handle() const { return m_handle; }
  // Both are null for geometry without a sub-entity of its own.
  KvDbObjectId dependencyId() const { return m_dependencyId; }
  KvDbObjectId entityId() const { return m_entityId; }

  // A movable curve follows the transforms that the solver sends for it; any other is shaped by its points.
  bool isMovable() const { return m_movable; }
  void setMovable(bool isMovable) { m_movable = isMovable; }
  // Whether a transform for this node raises the header's m_transformReceived.
  bool marksHeader() const { return m_marksHeader; }
  void setMarksHeader(bool marksHeader) { m_marksHeader = marksHeader; }
  // The model learns that some node may have a flag raised.
  Changes& changes();
  const Changes& changes() const { return m_changes; }
  void clearChanges() { m_changes = {}; }
  // The last one that the solver sent; the identity before the first.
  const KvGeMatrix3d& transform() const { return m_transform ? *m_transform : KvGeMatrix3d::kIdentity; }

  // The curve of an implicit point, and the points of a curve; null where there is no such node.
  CSdGeometry* ownerCurve() const { return m_ownerCurve; }
  CSdGeometry* implicitPointNode(KvDb::ImplicitPointType type, int index = KvConstrainedImplicitPoint::kNoIndex) const;
  // For a point that goes before its curve.
  void unlinkFromCurve();

  // Records a transform from the solver and moves the geometry by it, as far as that is this node's part.
  void applyTransform(const KvGeMatrix3d& transform);
  // Raises no flag, and passes over what is no circle or arc.
  void setCircleRadius(double radius);
  // Has the model write this node's entity back.
  void markChanged();

  // The working copy of the entity, made when it is first asked for; null for geometry without an entity of its own.
  // All nodes on one entity share one, which belongs to the first of them.
  KvDbEntity* getDragClone();
  // The node that owns a working copy of a polyline replaces it by a fresh one.
  void refreshDragClone();

 private:
  void linkImplicitPoints();
  void setImplicitPoint(CSdGeometry& point, KvDb::ImplicitPointType type);
  bool movesByItself() const;
  void transformPoint(const KvGeMatrix3d& transform);
  void transformCurve(const KvGeMatrix3d& transform);

  // What few nodes have: a spline's define points, a working copy, and a node of no group.
  struct Extras {
    KvDbObjectPtr<KvDbEntity> dragClone;
    std::vector<CSdGeometry*> definePoints;
    KvSmartPtr<KvConstrainedGeometry> ownHold;
  };
  Extras& extras();

  // What the walks read comes first.
  KvConstrainedGeometry* m_geometry;
  DcmGeometryHandle m_handle = nullptr;
  KvDbObjectId m_dependencyId;
  KvDbObjectId m_entityId;
  std::int8_t m_kind;
  bool m_movable = false;
  bool m_marksHeader = false;
  Changes m_changes;
  CSdGeometry* m_ownerCurve = nullptr;
  std::array<CSdGeometry*, KvDb::kDefineImplicit> m_implicitPoints{};  // by type
  // Apart, since few nodes get them, and the model walks all the nodes several times in each evaluation.
  std::unique_ptr<KvGeMatrix3d> m_transform;
  std::unique_ptr<Extras> m_extras;
};

// A solve walks the constraint nodes too, so each takes one cache line.
class alignas(64) CSdConstraint final : public CSdNode {
 public:
  static constexpr NodeType kType = kConstraint;

  // The ids name geometry nodes of the model's registry.
  CSdConstraint(ConstraintGroupSolverModel& model, KvGeomConstraint& constraint, KvArray<KvNodeId> nodeIds);
  // For a constraint outside the group, which the wrapper holds.
  CSdConstraint(ConstraintGroupSolverModel& model, KvGeomConstraint& constraint,
                std::span<const DcmGeometryHandle> operands);
  ~CSdConstraint() override;

  NodeType nodeType() const override { return kType; }
  KvGeomConstraint& constraint() const { return *m_constraint; }
  // Null unless it has two to four operands that are in the solver. Such a node takes no part in solving.
  DcmConstraintHandle handle() const { return m_handle; }
  std::span<const KvNodeId> nodeIds() const;
  // The two mirror images and the axis of a symmetric constraint; kNoNodeId for any other.
  std::array<KvNodeId, 3> symmetricIds() const;

  DcmConstraintTypeCode solverTypeCode() const { return m_typeCode; }
  // Which ends meet where the constraint joins a spline to another curve.
  DcmEndMatch splineEndMatch() const;
  // The constraint's own parameter on that geometry, or else the one recorded here; null when there is neither.
  KvHelpParameter* helpParameterFor(const CSdGeometry& geometry) const;
  void setHelpParameterNode(const CSdParameter* node);

 private:
  // What few nodes have: more than four operands, a recorded help parameter, and a constraint of no group.
  struct Extras {
    KvArray<KvNodeId> manyNodeIds;
    const CSdParameter* helpParameterNode = nullptr;
    KvSmartPtr<KvGeomConstraint> ownHold;
  };
  Extras& extras();

  KvGeomConstraint* m_constraint;
  DcmConstraintTypeCode m_typeCode;
  int m_nodeIdCount = 0;
  // Up to four in the node itself, which is then all that is left behind when it goes; more apart.
  std::array<KvNodeId, 4> m_fewNodeIds{};
  DcmConstraintHandle m_handle = nullptr;
  std::unique_ptr<Extras> m_extras;
};

class CSdParameter final : public CSdNode {
 public:
  static constexpr NodeType kType = kParameter;

  // It enters the solver only when both the others are there.
  CSdParameter(ConstraintGroupSolverModel& model, KvHelpParameter& parameter, const CSdGeometry* geometry,
               const CSdConstraint* constraint, Hold hold);
  ~CSdParameter() override;

  NodeType nodeType() const override { return kType; }
  KvHelpParameter& helpParameter() const { return *m_helpParameter; }
  DcmParameterHandle handle() const { return m_handle; }

 private:
  KvHelpParameter* m_helpParameter;
  DcmParameterHandle m_handle = nullptr;
  KvSmartPtr<KvHelpParameter> m_ownHold;
};
