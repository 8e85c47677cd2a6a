#pragma once

#include "database/subent_id.h"
#include "solver/node_registry.h"

class KvConstrainedLine;
class KvDbEllipse;

// Asks a group's own solver whether a constraint could be added. It lives for one check, for which it builds whatever
// nodes the group lacks in the solver and the temporary ones that the candidate needs, and it leaves the solver, the
// header and the geometry as it found them. A step answers eInvalidInput for operands that do not fit.
class ConstraintPreCheckModel {
 public:
  using Geometries = KvArray<KvConstrainedGeometry*>;

  explicit ConstraintPreCheckModel(ConstraintGroupSolverModel& model);
  ConstraintPreCheckModel(const ConstraintPreCheckModel&) = delete;
  ConstraintPreCheckModel& operator=(const ConstraintPreCheckModel&) = delete;
  ~ConstraintPreCheckModel();

  // See KvDbConstraintDataProviderSd::preCheckConstraint.
  Kvsys::ErrorStatus checkCandidate(KvGeomConstraint::GeomConstraintType type, const Geometries& geometries,
                                    const KvArray<KvDbFullSubentPath>& paths, const KvDbFullSubentPath& symmetryLine);

 private:
  // Fixes what must stay and is free at the moment; `restore` frees just that again.
  void prepare();
  void restore();

  // Each of these appends operands to m_candidateNodes.
  Kvsys::ErrorStatus addSubentPathNode(const KvDbFullSubentPath& path);
  template <class Curve>
  Kvsys::ErrorStatus addMidPoint(const KvDbFullSubentPath& path);
  Kvsys::ErrorStatus addEllipseAxis(const KvDbEllipse& entity, const KvDbSubentId& axis);
  Kvsys::ErrorStatus collectHorizontalVerticalNodes(const Geometries& geometries, const KvGeVector3d& direction);
  Kvsys::ErrorStatus collectSymmetricNodes(const Geometries& geometries, const KvDbFullSubentPath& symmetryLine);
  Kvsys::ErrorStatus collectGeometryNodes(const Geometries& geometries, std::size_t wantedCount);

  // Null for geometry that is not in the solver, or of another group.
  CSdGeometry* nodeOf(const KvConstrainedGeometry* geometry) const;
  template <class Curve>
  KvArray<Curve*> boundOn(KvDbObjectId entityId) const;
  CSdGeometry* lineThrough(CSdGeometry& first, CSdGeometry& second);
  CSdGeometry* datumLineAlong(const KvGeVector3d& direction);

  // Temporary nodes, in the coordinates of the work plane
  CSdGeometry& addGeometry(KvConstrainedGeometry& geometry);
  CSdGeometry& addPoint(const KvGePoint3d& position);
  template <class Constraint>
  CSdConstraint& addConstraint(std::initializer_list<DcmGeometryHandle> operands);
  void pinToEllipse(const CSdGeometry& point, const CSdGeometry& ellipse, double parameter);

  ConstraintGroupSolverModel& m_model;
  DcmSystem& m_solverSystem;
  KvGeMatrix3d m_planeMatrix;
  CSdNodeRegistry::NodeIds m_addedIds;
  std::vector<std::unique_ptr<CSdNode>> m_temporaryNodes;
  std::vector<DcmGeometryHandle> m_heldGeometries;
  std::vector<DcmParameterHandle> m_heldHelpParameters;
  std::vector<CSdGeometry*> m_candidateNodes;
};

// See KvDbConstraintDataProviderSd::preCheckConstraint2.
Kvsys::ErrorStatus preCheckExisting(ConstraintGroupSolverModel& model, const KvArray<KvGeomConstraint*>& constraints);
