/*
 * Connects the public node classes to their implementations, and keeps, audits and files a node's
 * id, flags and connections. Public calls go through callImp, which also covers a facade without
 * an implementation. A node stores its group and its neighbours as ids, so a query about them
 * resolves the group anew. One template both reads and writes the record, whose layout depends on
 * the format and the file version.
 */
#include <unordered_set>

#include "constraints/model/node_filing.h"
#include "constraints/model/node_impl.h"
#include "database/audit_info.h"
#include "database/object_ptr.h"

KV_DEFINE_RX_CLASS(KvGraphNode, rx::abstract(L"KvGraphNode"));
KV_DEFINE_RX_CLASS(KvConstraintGroupNode, rx::abstract(L"AcConstraintGroupNode"));

// KvGraphNode

KvGraphNode::KvGraphNode(bool createImp) {
  if (createImp) makeImp<KvImpGraphNode>();
}

KvGraphNode::~KvGraphNode() = default;

void KvGraphNode::adoptImp(std::unique_ptr<KvImpGraphNode> imp) { m_imp = std::move(imp); }

KvNodeId KvGraphNode::nodeId() const { return callImp(*this, &Imp::nodeId); }

void KvGraphNode::backup() { callImp(*this, &Imp::backup); }

Kvsys::ErrorStatus KvGraphNode::nodeToBeConnectedNotification(KvGraphNode* other) {
  return impOf(other) ? callImp(*this, &Imp::nodeToBeConnectedNotification, *impOf(other)) : Kvsys::eNotApplicable;
}

Kvsys::ErrorStatus KvGraphNode::nodeToBeDisconnectedNotification(KvGraphNode* other) {
  return impOf(other) ? callImp(*this, &Imp::nodeToBeDisconnectedNotification, *impOf(other)) : Kvsys::eNotApplicable;
}

Kvsys::ErrorStatus KvGraphNode::nodeToBeMovedNotification(KvGraph* target, const KvArray<KvGraphNode*>& nodes) {
  KvArray<KvImpGraphNode*> imps;
  // A null node, or one without an implementation, becomes a null entry, so positions match those
  // in `nodes`.
  for (const KvGraphNode* const node : nodes) imps.append(impOf(node));
  return callImp(*this, &Imp::nodeToBeMovedNotification, target, imps);
}

Kvsys::ErrorStatus KvGraphNode::dwgOutFields(KvDbDwgFiler& filer) const {
  return callImp(*this, &Imp::dwgOutFields, filer);
}

Kvsys::ErrorStatus KvGraphNode::dwgInFields(KvDbDwgFiler& filer) { return callImp(*this, &Imp::dwgInFields, filer); }

Kvsys::ErrorStatus KvGraphNode::dxfOutFields(KvDbDxfFiler& filer) const {
  return callImp(*this, &Imp::dxfOutFields, filer);
}

Kvsys::ErrorStatus KvGraphNode::dxfInFields(KvDbDxfFiler& filer) { return callImp(*this, &Imp::dxfInFields, filer); }

KvDbObjectId KvConstraintGroupNode::owningConstraintGroupId() const {
  return callImp(*this, &Imp::owningConstraintGroupId);
}

// KvConstraintNodeOwner

const KvConstraintNodeOwner* KvConstraintNodeOwner::of(KvDbObjectId groupId) {
  const KvDbObject* const group = kvdbResolve(groupId, KvDb::kSkipErased);
  return group ? dynamic_cast<const KvConstraintNodeOwner*>(group->impObject()) : nullptr;
}

const KvConstraintNodeOwner* KvConstraintNodeOwner::typedOf(KvDbObjectId groupId) {
  if (const KvConstraintNodeOwner* const group = of(groupId)) return group;
  // Resolving again tells the two failures of of() apart: an object of another class throws, while
  // an id that does not resolve ends in null.
  if (const KvDbObject* const other = kvdbResolve(groupId, KvDb::kSkipErased)) {
    kvdbThrowNotThatKindOfClass(*other, kvrxFindKvRxClass(L"KvDbAssoc2dConstraintGroup"));
  }
  return nullptr;
}

// KvImpConstraintGroupNode

KvImpGraphNode::~KvImpGraphNode() = default;

Kvsys::ErrorStatus KvImpConstraintGroupNode::setOwningConstraintGroupId(KvDbObjectId groupId) {
  m_owningGroupId = groupId;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvImpConstraintGroupNode::addConnectedNodeId(KvNodeId id) {
  // The id is not looked up first, so a repeated call lists it twice; audit() finds that.
  m_connectedNodeIds.append(id);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvImpConstraintGroupNode::removeConnectedNodeId(KvNodeId id, bool& isNowEmpty) {
  if (!m_connectedNodeIds.remove(id)) return Kvsys::eOperationFailed;
  isNowEmpty = m_connectedNodeIds.isEmpty();
  return Kvsys::eOk;
}

void KvImpConstraintGroupNode::audit(KvConstraintGroupNode&, KvDbAuditInfo& auditInfo) {
  KvArray<KvNodeId> distinct;
  std::unordered_set<KvNodeId> seen;
  for (const KvNodeId id : m_connectedNodeIds) {
    // insert() reports true only for a new id, so 5, 7, 5, 5 becomes 5, 7 and the order of
    // connection survives. Both repeats together count as one error.
    if (seen.insert(id).second) distinct.append(id);
  }
  if (distinct.length() == m_connectedNodeIds.length()) return;

  auditInfo.errorsFound(1);
  if (!auditInfo.fixErrors()) return;
  m_connectedNodeIds = std::move(distinct);
  auditInfo.errorsFixed(1);
}

template <class Self, class Io>
void KvImpConstraintGroupNode::fileFields(Self& self, Io& io) {
  const auto fileFlags = [&] {
    if constexpr (Io::kIsDxf) {
      io.int16(70, self.m_nodeFlags);
    } else {
      io.uint8(self.m_nodeFlags);
    }
  };
  // From version 30 on the group has a table of node ids, which the record only confirms.
  const bool groupFilesIds = io.fileVersion() >= KvDb::kVersion30;
  // The flags moved behind the connections one version later in DWG than in DXF.
  const bool flagsComeLast = io.fileVersion() >= (Io::kIsDxf ? KvDb::kVersion30 : KvDb::kVersion31);

  if (groupFilesIds) {
    // A copy, so that reading compares the filed id with the node's own instead of overwriting it.
    // When writing, the two are equal and the check below passes.
    KvNodeId filedId = self.m_nodeId;
    io.int32(90, filedId);
    if constexpr (Io::kIsReading) {
      // In this branch flagsComeLast is false only for DWG from version 30 up to, but not
      // including, 31. Only there can a node without an id take the filed one; elsewhere it fails
      // the check unless the filed id is 0 too.
      if (!flagsComeLast && self.m_nodeId == kNoNodeId) self.m_nodeId = filedId;
    }
    io.require(filedId == self.m_nodeId);
    if (!flagsComeLast) fileFlags();
  } else if (Io::kIsDxf || !Io::kIsReading || self.m_nodeId == kNoNodeId) {
    // The layout before version 30. A DWG read into a node that already has its id does not get
    // here: it goes straight to the connections, and the flags stay as constructed.
    if constexpr (Io::kIsDxf) io.softPointer(330, self.m_owningGroupId);
    io.int32(90, self.m_nodeId);
    fileFlags();
  }
  fileNodeIds(io, self.m_connectedNodeIds);
  if (flagsComeLast) fileFlags();
}
KV_DEFINE_NODE_RECORD(KvImpConstraintGroupNode, KvImpGraphNode);
