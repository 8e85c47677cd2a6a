#include "support/sketch.h"

#include "assoc/network.h"
#include "constraints/group/group_impl.h"
#include "support/started_module.h"

static void mustSucceed(Kvsys::ErrorStatus status) {
  if (status != Kvsys::eOk) kvThrow(status);
}

Sketch::Sketch(const KvGePlane& workPlane) : m_groupId(addObject<KvDbAssoc2dConstraintGroup>(workPlane)) {
  mustSucceed(edit<KvDbAssocNetwork>(spaceNetwork())->addAction(m_groupId, /*isOwned=*/true));
}

Sketch::Sketch(Drawing drawing, KvDbObjectId counterpartOfGroup)
    : Drawing(std::move(drawing)), m_groupId(counterpartOf(counterpartOfGroup)) {}

KvDbObjectIdArray Sketch::dependencyIds() const { return impOf(*group()).dependencyIds(); }

KvRxObject* Sketch::bindAny(const KvDbFullSubentPath& path) {
  KvConstrainedGeometry* geometry = nullptr;
  mustSucceed(group()->addConstrainedGeometry(path, geometry));
  if (!geometry) kvThrow(Kvsys::eNullObject);
  return geometry;
}

KvConstrainedGeometry* Sketch::find(const KvDbFullSubentPath& path) const {
  KvConstrainedGeometry* geometry = nullptr;
  group()->getConstrainedGeometry(path, geometry);
  return geometry;
}

KvGeomConstraint* Sketch::constrain(KvGeomConstraint::GeomConstraintType type,
                                    const KvArray<KvDbFullSubentPath>& paths) {
  for (const KvDbFullSubentPath& path : paths) bindAny(path);
  KvGeomConstraint* constraint = nullptr;
  mustSucceed(group()->addGeometricalConstraint(type, paths, &constraint));
  return constraint;
}

std::vector<KvNodeId> Sketch::nodeIdsOf(const KvRxClass* kind) const {
  std::vector<KvNodeId> ids;
  for (const KvConstraintGroupNode* const node : impOf(*group()).nodeMap().all()) {
    if (node->isKindOf(kind)) ids.push_back(node->nodeId());
  }
  return ids;
}

Sketch Sketch::savedAndLoaded(FileFormat format) const { return {Drawing::savedAndLoaded(format), m_groupId}; }

ScriptedSolution::ScriptedSolution(std::function<void()> solve) : m_solve(std::move(solve)) {
  startedModule();
  m_previous = KvDbAssoc2dConstraintGroup::desc()->addX(AssocActionPE::desc(), this);
}

ScriptedSolution::~ScriptedSolution() {
  KvDbAssoc2dConstraintGroup::desc()->delX(AssocActionPE::desc());
  if (m_previous) KvDbAssoc2dConstraintGroup::desc()->addX(AssocActionPE::desc(), m_previous);
}
