// The group's record. Up to version 29 each node's record follows its class name. From version 30 on a table of all
// nodes with their classes and ids comes first, and then their records.

#include <algorithm>
#include <limits>

#include "assoc/network.h"
#include "assoc/record_filing.h"
#include "constraints/group/group_impl.h"
#include "constraints/model/node_impl.h"
#include "database/audit_info.h"
#include "database/host_services.h"

namespace {

using GroupImp = KvDbImpAssoc2dConstraintGroup;
using NodePtr = KvSmartPtr<KvConstraintGroupNode>;
using Nodes = KvArray<KvConstraintGroupNode*>;

// Written into every record, whichever node layout follows, while the reader consults it for the
// named list alone.
constexpr int kRecordVersion = 2;
// In a DWG file, such a record has each node's id between its class name and its record.
constexpr int kRecordWithLeadingNodeIds = 0;
constexpr int kFirstFileVersionWithNodeTable = 30;
// No counter gets this far, so only a damaged record has it.
constexpr KvNodeId kDamagedNodeId = std::numeric_limits<KvNodeId>::max();

// Writer and reader share this one template, so the fields ahead of the table cannot get out of
// step between the two.
template <class Io>
void fileNodeTableHead(Io& io) {
  io.version(0);
  fileFixedInt32(io, 0);
  fileUnsetFlag(io);
}

// No id goes beside the name: in a DWG file readNamedNodeList looks for one there only at record
// version 0, and otherwise relies on the embedded record to supply it.
template <class Writer>
void writeNamedNodeList(Writer& out, const Nodes& nodes) {
  out.list(90, nodes, [&](const KvConstraintGroupNode* node) {
    out.string(1, node->isA()->name());
    out.embedded(*node);
  });
}

// Here each node carries its own class name, so the DXF reader needs no class list.
void writeNodeTable(DxfRecordWriter& out, const Nodes& nodes) {
  out.list(90, nodes, [&](const KvConstraintGroupNode* node) {
    out.string(1, node->isA()->name());
    out.int32(90, node->nodeId());
  });
}

// Each class name is stored once, in order of first appearance, and the nodes refer to it by a
// number that starts at 1. Nodes of classes A, B, A give the list A, B and the numbers 1, 2, 1.
// readClassFrom undoes the shift, so the two must change together.
void writeNodeTable(DwgRecordWriter& out, const Nodes& nodes) {
  KvArray<const KvRxClass*> classes;
  for (const KvConstraintGroupNode* const node : nodes) {
    if (!classes.contains(node->isA())) classes.append(node->isA());
  }
  out.list(classes, [&](const KvRxClass* rxClass) { out.string(rxClass->name()); });
  out.list(nodes, [&](const KvConstraintGroupNode* node) {
    fileUnsetFlag(out);
    out.int32(classes.find(node->isA()) + 1);
    out.int32(node->nodeId());
  });
}

// The records carry no class name here, so they must come in the order of the table: the reader
// pairs them with its nodes by position alone.
template <class Writer>
void writeNodeGraph(Writer& out, const Nodes& nodes) {
  fileNodeTableHead(out);
  writeNodeTable(out, nodes);
  for (const KvConstraintGroupNode* const node : nodes) out.embedded(*node);
}

// Replaces the nodes of a map by those of a record.
template <class Reader>
class NodeReader {
 public:
  NodeReader(Reader& in, KvDbObjectId groupId, ConstraintNodeMap& nodes, bool& isDamaged)
      : m_in(in), m_groupId(groupId), m_nodes(nodes), m_isDamaged(isDamaged) {}

  // The old nodes go only after the count has been read, so a failure before that leaves the map
  // as it was. A failure further on leaves the nodes read so far.
  void readNamedNodeList(int recordVersion) {
    int count = 0;
    m_in.int32(90, count);
    if (!m_in.ok()) return;
    emptyMap();
    m_in.repeat(count, [&] {
      const NodePtr node = create(readClass());
      if (!Reader::kIsDxf && recordVersion == kRecordWithLeadingNodeIds) readId(node);
      readRecord(node);
    });
  }

  // The table's nodes are all made before the first record is read, and the old nodes go only once
  // the whole table has been read without failure.
  void readNodeGraph() {
    fileNodeTableHead(m_in);
    const std::vector<NodePtr> table = readNodeTable();
    if (!m_in.ok()) return;
    emptyMap();
    for (const NodePtr& node : table) readRecord(node);
  }

 private:
  static constexpr Kvsys::ErrorStatus kBadId = Reader::kIsDxf ? Kvsys::eWrongDxfGroup : Kvsys::eUnsupportedVersion;

  std::vector<NodePtr> readNodeTable() {
    std::vector<const KvRxClass*> classes;
    if constexpr (!Reader::kIsDxf) m_in.list(classes, [&](const KvRxClass*& rxClass) { rxClass = readClass(); });

    std::vector<NodePtr> table;
    // Once the reader has failed, create yields null entries. readNodeGraph returns before it
    // would read records into them.
    m_in.list(90, table, [&](NodePtr& node) {
      node = create(Reader::kIsDxf ? readClass() : readClassFrom(classes));
      readId(node);
    });
    return table;
  }

  // Null for an unknown name.
  const KvRxClass* readClass() {
    KvString name;
    m_in.string(1, name);
    return kvrxFindKvRxClass(name);
  }

  // With two classes only the numbers 1 and 2 are accepted, while 0 and 3 fail the requirement.
  // The flag has to be taken first, since the writer puts one ahead of each number.
  const KvRxClass* readClassFrom(const std::vector<const KvRxClass*>& classes) {
    fileUnsetFlag(m_in);
    int number = 0;
    m_in.int32(90, number);
    return m_in.require(number >= 1 && number <= std::ssize(classes)) ? classes[number - 1] : nullptr;
  }

  // Null once the reader has failed.
  NodePtr create(const KvRxClass* rxClass) const {
    // Tested before the class is used, so that a failed read ends with the reader's status and not
    // with an exception about a class.
    if (!m_in.ok()) return nullptr;
    NodePtr node = createCounted<KvConstraintGroupNode>(rxClass);
    if (!node) kvThrow(Kvsys::eUnknownClassName);
    return node;
  }

  void readId(const NodePtr& node) {
    KvNodeId id = kNoNodeId;
    m_in.int32(90, id);
    if (m_in.require(id != kNoNodeId, kBadId) && impOf(*node)) impOf(*node)->setNodeId(id);
  }

  // Of two nodes with one id the first stays.
  void readRecord(const NodePtr& node) {
    if (!m_in.ok()) return;
    m_in.embedded(*node);
    // The id is checked only after the record, since in the named list it normally comes with the
    // record itself.
    if (!m_in.require(node->nodeId() != kNoNodeId, kBadId)) return;
    impOf(*node)->setOwningConstraintGroupId(m_groupId);
    // A repeated id does not fail the read. It only sets the group's flag, and composeForLoad then
    // empties the whole group.
    if (node->nodeId() == kDamagedNodeId || !m_nodes.insert(node)) m_isDamaged = true;
  }

  // The flag is reset along with the map, so that it speaks of the record being read and not of an
  // earlier one.
  void emptyMap() {
    m_nodes.clear();
    m_isDamaged = false;
  }

  Reader& m_in;
  KvDbObjectId m_groupId;
  ConstraintNodeMap& m_nodes;
  bool& m_isDamaged;
};

}  // namespace

// Self is a const group for a writer and a mutable one for a reader. The plane passes through
// local copies, so a reader has to put them back with set.
template <class Self, class Io>
void GroupImp::fileSettings(Self& self, Io& io) {
  if constexpr (Io::kIsDxf) {
    io.int16(70, self.m_groupFlag);
  } else {
    io.boolean(self.m_groupFlag);
  }
  KvGePoint3d origin = self.m_workPlane.pointOnPlane();
  KvGeVector3d uAxis = self.m_workPlane.uAxis();
  KvGeVector3d vAxis = self.m_workPlane.vAxis();
  filePoint(io, 10, origin);
  fileVector(io, 10, uAxis);
  fileVector(io, 10, vAxis);
  if constexpr (Io::kIsReading) self.m_workPlane.set(origin, uAxis, vAxis);
  io.hardOwner(360, self.m_ownedObjectId);
}

template <class Reader>
Kvsys::ErrorStatus GroupImp::readRecord(Reader in, KvDbObjectId groupId) {
  const int version = in.readVersion();
  fileSettings(*this, in);
  // The ids are gathered apart first, so that a read that fails up to here leaves the list of
  // dependencies untouched.
  KvDbObjectIdArray ids;
  in.list(90, ids, [&](KvDbObjectId& id) { in.hardOwner(360, id); });
  if (!in.ok()) return in.status();
  editDependencies().clear();
  // Ownership has no field of its own: each id is filed as a hard owner reference, so each comes
  // back as owned.
  for (const KvDbObjectId id : ids) editDependencies().append(id, /*isOwned=*/true);
  // addNode counts on from this value. If it lies behind the ids of the nodes that follow, a later
  // addNode can throw eDuplicateKey.
  in.int32(90, m_lastNodeId);

  // The index works on the node map, whose nodes are about to be replaced, so its contents go
  // first.
  m_pathIndex.clear();
  NodeReader nodes(in, groupId, m_nodeMap, m_hasRepeatedNodeId);
  if (in.fileVersion() < kFirstFileVersionWithNodeTable) {
    nodes.readNamedNodeList(version);
  } else {
    nodes.readNodeGraph();
  }
  return in.status();
}

// The order is that of readRecord: version, settings, dependencies, counter, nodes. Neither can be
// changed alone.
template <class Writer>
Kvsys::ErrorStatus GroupImp::writeRecord(Writer out) const {
  out.version(kRecordVersion);
  fileSettings(*this, out);
  out.list(90, dependencyIds(), [&](KvDbObjectId id) { out.hardOwner(360, id); });
  out.int32(90, m_lastNodeId);

  if (out.fileVersion() < kFirstFileVersionWithNodeTable) {
    writeNamedNodeList(out, m_nodeMap.all());
  } else {
    writeNodeGraph(out, m_nodeMap.all());
  }
  return out.status();
}

// The base class's fields come first in the record. When they fail, the group's own are not read
// and its nodes stay as they were.
Kvsys::ErrorStatus GroupImp::dwgInFields(KvDbObject& group, KvDbDwgFiler& filer) {
  KV_RETURN_IF_FAILED(KvDbImpAssocAction::dwgInFields(group, filer));
  return readRecord(DwgRecordReader(filer), group.objectId());
}

Kvsys::ErrorStatus GroupImp::dwgOutFields(const KvDbObject& group, KvDbDwgFiler& filer) const {
  KV_RETURN_IF_FAILED(KvDbImpAssocAction::dwgOutFields(group, filer));
  return writeRecord(DwgRecordWriter(filer));
}

Kvsys::ErrorStatus GroupImp::dxfInFields(KvDbObject& group, KvDbDxfFiler& filer) {
  KV_RETURN_IF_FAILED(KvDbImpAssocAction::dxfInFields(group, filer));
  return readRecord(DxfRecordReader(filer, Kvsys::eWrongDxfGroup), group.objectId());
}

Kvsys::ErrorStatus GroupImp::dxfOutFields(const KvDbObject& group, KvDbDxfFiler& filer) const {
  KV_RETURN_IF_FAILED(KvDbImpAssocAction::dxfOutFields(group, filer));
  return writeRecord(DxfRecordWriter(filer));
}

void GroupImp::composeForLoad(KvDbObject& group, KvDb::FileType fileType, KvDb::KvDbDwgVersion version,
                              KvDbAuditInfo* auditInfo) {
  KvDbImpAssocAction::composeForLoad(group, fileType, version, auditInfo);
  // Without a database the test ends before the exchange and the flag stays set. With one, the
  // flag is cleared as it is read, so a second call does not report the group again.
  if (!group.database() || !std::exchange(m_hasRepeatedNodeId, false)) return;

  KvDbDatabaseService& host = kvdbDatabaseService();
  const KvString fault = host.messageText(*group.database(), KvDbMessage::kDamagedConstraintGroup);
  host.printMessage(*group.database(), kvDbGetObjectName(group) + L": " + fault);
  // Neither the dependencies nor the group are erased here. The group only lets go of them, and
  // its network of the group.
  removeAllDependencies(/*alsoEraseThem=*/false);
  m_nodeMap.clear();
  if (const auto network = open<KvDbAssocNetwork>(owningNetwork(), kForWrite)) {
    network->removeAction(group.objectId(), /*alsoEraseIt=*/false);
  }
}
