#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>

#include "assoc/action_impl.h"
#include "constraints/group/group.h"
#include "constraints/group/group_solver.h"
#include "constraints/group/node_map.h"
#include "constraints/group/path_index.h"
#include "constraints/model/node_owner.h"

class KvConstrainedCurve;
class KvDbPolyline;

// The graph of a constraint group and all that is done to it. Operations that KvDbAssoc2dConstraintGroup has too are
// the same here, but assert no access and set no status. `group` and `groupId` always mean the object that holds this
// implementation.
class KV_EXPORT KvDbImpAssoc2dConstraintGroup : public KvDbImpAssocAction, public KvConstraintNodeOwner {
 public:
  explicit KvDbImpAssoc2dConstraintGroup(const KvGePlane& workPlane);
  ~KvDbImpAssoc2dConstraintGroup() override;

  const KvGePlane& workPlane() const final { return m_workPlane; }
  void setWorkPlane(const KvGePlane& workPlane) { m_workPlane = workPlane; }
  // Null until the group is made or evaluated while the constraint data provider is active.
  ConstraintGroupSolver* solverModel() const { return m_solverModel.get(); }
  // After a deletion: marks the group as changed, or as erased when it has no node left.
  void setStatusAfterDeletion(KvDbAssocAction& group);
  Kvsys::ErrorStatus transformActionBy(KvDbAssocAction& group, const KvGeMatrix3d& transform) override;

  // Nodes

  const ConstraintNodeMap& nodeMap() const { return m_nodeMap; }
  KvConstraintGroupNode* getGroupNodePtr(KvNodeId id) const final { return m_nodeMap.find(id); }
  // False for null, and for a node of another group.
  bool holds(const KvConstraintGroupNode* node) const { return node && getGroupNodePtr(node->nodeId()) == node; }
  void getImplicitPointsOf(KvNodeId curveId, KvArray<KvConstrainedImplicitPoint*>& points) const final;
  // Empty for geometry that is no curve.
  KvArray<KvConstrainedImplicitPoint*> implicitPointsOf(const KvConstrainedGeometry& geometry) const;
  Kvsys::ErrorStatus getConstrainedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const;
  Kvsys::ErrorStatus getConstraints(KvArray<KvGeomConstraint*>& constraints) const;
  Kvsys::ErrorStatus getHelpParameters(KvArray<KvHelpParameter*>& parameters) const;

  // Gives a counted node the next id and, unless that is null, its group, and takes it into the map (see
  // ConstraintNodeMap::insert). Throws eDuplicateKey when a file's counter was behind its nodes.
  Kvsys::ErrorStatus addNode(KvSmartPtr<KvConstraintGroupNode> node, KvDbObjectId groupId);
  // Makes a node and adds it.
  template <class Node>
  Node& addNew(KvDbObjectId groupId) {
    const auto made = makeCounted<Node>();
    addNode(made, groupId);
    return *made;
  }
  // Only takes the node out of the map, which may be the end of it, and tells the solver model. Deleting is the
  // business of deleteNodes.
  void removeNode(KvNodeId id);
  // See ConstraintNodeMap::hold.
  void holdNodes() { m_nodeMap.hold(); }
  void endNodeHold() { m_nodeMap.endHold(); }

  // Finding geometry (group_lookup.cpp)

  Kvsys::ErrorStatus getConstrainedGeometryByDependency(
      const KvDbAssocGeomDependency* dependency, KvConstrainedGeometry*& geometry,
      const KvDb::ImplicitPointType* pointType = nullptr,
      int definePointIndex = KvDbAssoc2dConstraintGroup::kAnyPointIndex, bool createMidPoint = false);
  Kvsys::ErrorStatus getConstrainedGeometryByPath(const KvDbFullSubentPath& path, KvConstrainedGeometry*& geometry,
                                                  bool createMidPoint);
  // Among all geometry, implicit points included, the first whose first path is this very one; null when there is none.
  KvConstrainedGeometry* findGeometryWithFirstPath(const KvDbFullSubentPath& path);

  // Binding entities (group_binding.cpp, group_axes.cpp)

  Kvsys::ErrorStatus addConstrainedGeometry(const KvDbFullSubentPath& path, KvConstrainedGeometry*& geometry,
                                            KvDbAssoc2dConstraintGroup& group);
  Kvsys::ErrorStatus addVertexOfCurve(const KvDbFullSubentPath& path, const KvArray<KvDbSubentId>& edges,
                                      KvConstrainedGeometry*& geometry, KvDbAssoc2dConstraintGroup& group);
  // For a dependency that the group owns. Null when its sub-entity cannot be constrained.
  KvConstrainedGeometry* createConstrainedGeometryForDependency(const KvDbAssocGeomDependency& dependency);
  // With the constraints that tie it to its curve.
  KvConstrainedImplicitPoint& addImplicitPoint(KvConstrainedCurve& curve, KvDb::ImplicitPointType type,
                                               int index = KvDbAssoc2dConstraintGroup::kAnyPointIndex);
  // These two do nothing unless the path names an axis. Its owner is the edge of its ellipse or the point of its text.
  Kvsys::ErrorStatus addAxisOwnerGeometry(const KvDbFullSubentPath& path, KvConstrainedGeometry*& owner,
                                          KvDbAssoc2dConstraintGroup& group);
  Kvsys::ErrorStatus linkAxisToOwnerGeometry(const KvDbFullSubentPath& path, KvConstrainedGeometry* owner,
                                             KvConstrainedGeometry* axis, KvDbObjectId groupId);
  // Joins a new segment of a lightweight polyline to the bound segments with which it shares a vertex.
  void addPolylineSegmentCoincidences(const KvDbFullSubentPath& path, KvConstrainedGeometry* segment);
  // Joins the bound segments of a polyline that have come to share a vertex, as binding the later one would have, once
  // an edit of the polyline brought them together. An edit that puts a vertex between two joined segments parts them:
  // their joint goes first.
  void joinPolylineSegmentsThatMeet(const KvDbPolyline& polyline);
  // Takes away the implied coincidences between two of these points, of the bound segments of one polyline, that lie at
  // different vertices now. False when there is none.
  bool separatePolylineSegmentsThatParted(const std::map<KvNodeId, std::int64_t>& vertexOfPoint);

  // Creating constraints

  Kvsys::ErrorStatus addGeometricalConstraintByPaths(KvDbObjectId groupId, KvGeomConstraint::GeomConstraintType type,
                                                     const KvArray<KvDbFullSubentPath>& paths,
                                                     KvGeomConstraint** constraint, const KvGeMatrix3d* directions);
  Kvsys::ErrorStatus addGeometricalConstraintImp(KvDbObjectId groupId, KvGeomConstraint::GeomConstraintType type,
                                                 const KvArray<KvConstrainedGeometry*>& geometries,
                                                 KvGeomConstraint** constraint, const KvGeMatrix3d* directions);
  Kvsys::ErrorStatus addDistanceConstraint(KvDbAssoc2dConstraintGroup& group, KvConstrainedGeometry* first,
                                           KvConstrainedGeometry* second,
                                           KvDistanceConstraint::DirectionType directionType,
                                           KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                           const KvGeVector3d* fixedDirection, const KvConstrainedLine* directionLine,
                                           KvDistanceConstraint** constraint);
  Kvsys::ErrorStatus addAngleConstraint(KvDbAssoc2dConstraintGroup& group, KvConstrainedLine* first,
                                        KvConstrainedLine* second, KvAngleConstraint::SectorType sectorType,
                                        KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                        KvAngleConstraint** constraint);
  Kvsys::ErrorStatus add3PointAngleConstraint(KvDbAssoc2dConstraintGroup& group, KvConstrainedPoint* first,
                                              KvConstrainedPoint* second, KvConstrainedPoint* third,
                                              KvAngleConstraint::SectorType sectorType, KvDbObjectId valueDependencyId,
                                              KvDbObjectId dimDependencyId, Kv3PointAngleConstraint** constraint);
  Kvsys::ErrorStatus addRadiusDiameterConstraint(KvDbAssoc2dConstraintGroup& group, KvConstrainedGeometry* geometry,
                                                 KvRadiusDiameterConstraint::RadiusDiameterConstrType type,
                                                 KvDbObjectId valueDependencyId, KvDbObjectId dimDependencyId,
                                                 KvRadiusDiameterConstraint** constraint);

  // Deleting. Any of these may free any node: keep ids across a call, not pointers.

  Kvsys::ErrorStatus deleteConstraint(KvGeomConstraint* constraint);
  // Those that are not internal, in one cascade. False when there is none.
  bool deleteEachConstraint(KvArray<KvGeomConstraint*> constraints);
  // Deletes these, what hangs on them, and what then serves no more.
  Kvsys::ErrorStatus deleteNodes(const KvArray<KvGeomConstraint*>& constraints,
                                 const KvArray<KvConstrainedGeometry*>& geometries);
  Kvsys::ErrorStatus deleteConstrainedGeometry(KvDbObjectId geomDependencyId);
  // Takes each of these ids once out of the list of dependencies, as many removeDependency calls would, and leaves the
  // dependencies alone. One pass serves them all, where each call would search and shift the list.
  void forgetDependencies(std::unordered_set<KvDbObjectId> dependencyIds);
  // Ids without geometry are skipped.
  Kvsys::ErrorStatus deleteConstrainedGeometriesOfDependencies(const KvDbObjectIdArray& dependencyIds);

  // Evaluation (group_evaluation.cpp)

  // Drops what no longer resolves. Then the solver model solves or, while the provider is not active, an AssocActionPE;
  // with neither, the group stays changed.
  void evaluate(KvDbAssocAction& group, KvDbAssocEvaluationCallback& callback) override;
  bool isRelevantDependencyChange(const KvDbAssocDependency& dependency) const override;
  void evaluateDependency(KvDbAssocDependency& dependency) override;
  // A dependency that the group only writes, such as that of a dimension, makes the group changed directly when it is
  // erased, so that the next evaluation takes its constraint away: otherwise it would count for nothing once something
  // that the group reads changes without news.
  Kvsys::ErrorStatus ownedDependencyStatusChanged(KvDbAssocAction& group, KvDbAssocDependency& dependency,
                                                  KvDbAssocStatus previousStatus) override;
  bool isHeldByEdit() const override { return m_solverModel && m_solverModel->isHeldByEdit(); }
  // Writes changed geometry into its entities, and updates the dimensions.
  void writeBackWriteDependencies();

  // Deep clone and reference editing

  Kvsys::ErrorStatus addMoreObjectsToDeepClone(KvDbAssocAction& group, KvDbIdMapping& idMap,
                                               KvDbObjectIdArray& objectIds) override;
  Kvsys::ErrorStatus postProcessAfterDeepClone(KvDbAssocAction& group, KvDbIdMapping& idMap) override;
  void geometryReplacedByReferenceEdit(KvDbAssocAction& group, KvDbObjectId dependencyId) override;

  // The record (group_filing.cpp). A node's class name that is unknown or abstract throws eUnknownClassName.

  Kvsys::ErrorStatus dwgInFields(KvDbObject& group, KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(const KvDbObject& group, KvDbDwgFiler& filer) const override;
  Kvsys::ErrorStatus dxfInFields(KvDbObject& group, KvDbDxfFiler& filer) override;
  Kvsys::ErrorStatus dxfOutFields(const KvDbObject& group, KvDbDxfFiler& filer) const override;
  // A group whose record named a node id twice is reported, emptied and taken out of its network.
  void composeForLoad(KvDbObject& group, KvDb::FileType fileType, KvDb::KvDbDwgVersion version,
                      KvDbAuditInfo* auditInfo) override;

 private:
  // Deletes what hangs on dependencies that no longer resolve, and reads changed entities if the running edit wants it.
  void refreshFromDependencies();
  void runSolverModel(KvDbAssocAction& group, ConstraintGroupSolver::Factory factory);
  template <class Self, class Io>
  static void fileSettings(Self& self, Io& io);
  template <class Reader>
  Kvsys::ErrorStatus readRecord(Reader in, KvDbObjectId groupId);
  template <class Writer>
  Kvsys::ErrorStatus writeRecord(Writer out) const;

  KvGePlane m_workPlane;
  KvNodeId m_lastNodeId = kNoNodeId;
  ConstraintNodeMap m_nodeMap;
  SubentPathIndex m_pathIndex{m_nodeMap};
  bool m_hasRepeatedNodeId = false;
  // These two are only filed.
  bool m_groupFlag = false;
  KvDbObjectId m_ownedObjectId;
  // After the node map, since the model's wrappers hold the map's nodes until the model goes.
  std::unique_ptr<ConstraintGroupSolver> m_solverModel;
};

inline KvDbImpAssoc2dConstraintGroup& impOf(const KvDbAssoc2dConstraintGroup& group) {
  return static_cast<KvDbImpAssoc2dConstraintGroup&>(*KvDbImpAssocAction::getImpObject(&group));
}
