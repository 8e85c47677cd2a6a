/*
 * Pins down what constraint nodes file in DXF and DWG and checks that they read it back. dxfOf and
 * dwgOf file a node at a chosen version, readDxf feeds it a list of groups, and reloaded sends it
 * through one format into a new node of its class. The place of the flags depends on the version,
 * with the step at 30 in DXF and at 31 in DWG. From version 30 on, a node must have its id before
 * it reads its record.
 */
#include "constraints/model/dimensional_constraints_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/point_impl.h"
#include "constraints/model/help_parameter_impl.h"
#include "dependencies/records.h"
#include "model/hand_made_graph.h"

namespace {

using namespace Kvsys;
using testing::ElementsAre;
using testing::IsEmpty;

// Beyond the range of the signed field that files it.
constexpr KvNodeId kLargeId = 0xF0000007;

struct NodeRecord : HandMadeGraph {
  Groups dxfOf(const KvGraphNode& node, int version = KvDb::kCurrentVersion) {
    KvDbDxfFiler filer(KvDb::kFileFiler, &database(), KvDb::KvDbDwgVersion{version});
    EXPECT_EQ(node.dxfOutFields(filer), eOk);
    return filer.groups();
  }
  ErrorStatus readDxf(KvGraphNode& node, const Groups& groups, int version = KvDb::kCurrentVersion) {
    KvDbDxfFiler filer(KvDb::kFileFiler, &database(), KvDb::KvDbDwgVersion{version});
    filer.setGroups(groups);
    return node.dxfInFields(filer);
  }
  // Lets a test spell out a DWG record value by value, either to compare its bytes with a filed
  // node or to have a node read it.
  template <class Write>
  KvDbDwgFiler dwg(int version, Write write) {
    KvDbDwgFiler filer(KvDb::kFileFiler, &database(), KvDb::KvDbDwgVersion{version});
    DwgRecordWriter out(filer);
    write(out);
    return filer;
  }
  KvDbDwgFiler dwgOf(const KvGraphNode& node, int version) {
    return dwg(version, [&](auto& out) { out.embedded(node); });
  }

  // A new node of the same class, read from the node's record as a group would do it.
  KvSmartPtr<KvConstraintGroupNode> reloaded(const KvGraphNode& node, FileFormat format) {
    auto copy = createCounted<KvConstraintGroupNode>(node.isA());
    // From version 30 on, a record with another id is refused, so the copy gets the id first.
    // Before that, the node takes its id from the record.
    if (format.version >= KvDb::kVersion30) impOf(*copy)->setNodeId(node.nodeId());
    if (format.isDxf()) {
      EXPECT_EQ(readDxf(*copy, dxfOf(node, format.version), format.version), eOk);
    } else {
      KvDbDwgFiler filer = dwgOf(node, format.version);
      EXPECT_EQ(copy->dwgInFields(filer), eOk);
      // Nothing may be left over, or whatever follows the node in a file would be read from the
      // wrong place.
      EXPECT_TRUE(filer.atEnd());
    }
    return copy;
  }

  // Node 1, connected to 5 and 3.
  KvHelpParameter& parameter() {
    // This is node 1 only if no other node was added before it, and the records below count on
    // that.
    auto& node = addNode<KvHelpParameter>();
    impOf(node)->addConnectedNodeId(5);
    impOf(node)->addConnectedNodeId(3);
    impOf(node)->setValue(0.1);
    impOf(node)->setHelpFlag();
    return node;
  }
};

TEST_F(NodeRecord, DxfLayoutChangesAtVersion30) {
  const KvHelpParameter& node = parameter();
  // The number of connections comes first, then the ids in the order they were added, 5 before 3,
  // not sorted.
  const Groups connections = {number(90, 2), number(90, 5), number(90, 3)};
  const Groups own = {{40, 0.1}, number(290, 1)};
  // At version 29 the group and the flags stand before the connections. At 30 the group is gone
  // and the flags come after them.
  EXPECT_EQ(dxfOf(node, 29), (Groups{{330, groupId}, number(90, 1), number(70, 4)} + connections + own));
  EXPECT_EQ(dxfOf(node, 30), Groups{number(90, 1)} + connections + Groups{number(70, 4)} + own);
  EXPECT_EQ(reloaded(node, dxfFormat(29))->owningConstraintGroupId(), groupId);
}

TEST_F(NodeRecord, DwgLayoutChangesAtVersion31) {
  const KvHelpParameter& node = parameter();
  for (const int version : {29, 30, 31}) {
    const KvDbDwgFiler expected = dwg(version, [&](auto& out) {
      out.int32(1);
      // DWG moves the flags one version later than DXF does, so at version 30 they still stand
      // before the connections.
      if (version <= 30) out.uint8(4);
      for (const int item : {2, 5, 3}) out.int32(item);
      if (version == 31) out.uint8(4);
      out.real(0.1);
      out.boolean(true);
    });
    EXPECT_EQ(dwgOf(node, version).bytes(), expected.bytes()) << version;
  }
}

// A point whose record says that it is read-only: the flags are only taken where the version puts them.
TEST_F(NodeRecord, FlagsAreReadWhereTheVersionPutsThem) {
  // The flag byte must be read once and in one place only: skipping it or reading it twice would
  // upset atEnd.
  for (const int version : {29, 30, 31}) {
    SCOPED_TRACE(version);
    KvDbDwgFiler filer = dwg(version, [&](auto& out) {
      out.int32(1);
      if (version <= 30) out.uint8(0);
      out.int32(0);
      if (version >= 31) out.uint8(0);
      out.softPointer(kNullId);
      out.int32(0);
    });
    KvConstrainedPoint point;
    if (version >= 30) impOf(point)->setNodeId(1);
    EXPECT_EQ(point.dwgInFields(filer), eOk);
    EXPECT_TRUE(filer.atEnd());
    // At version 29 the point had no id before, so this one comes from the record.
    EXPECT_EQ(point.nodeId(), 1);
    EXPECT_TRUE(point.isReadOnly());
  }

  // The point's own fields follow the common ones and do not change between the two versions.
  const Groups ownFields = {{330, kNullId}, number(90, 0)};
  const std::pair<int, Groups> dxfCases[] = {
      {29, Groups{{330, groupId}, number(90, 1), number(70, 0), number(90, 0)} + ownFields},
      {30, Groups{number(90, 1), number(90, 0), number(70, 0)} + ownFields},
  };
  for (const auto& [version, record] : dxfCases) {
    SCOPED_TRACE(version);
    KvConstrainedPoint point;
    if (version >= 30) impOf(point)->setNodeId(1);
    EXPECT_EQ(readDxf(point, record, version), eOk);
    EXPECT_EQ(point.nodeId(), 1);
    EXPECT_TRUE(point.isReadOnly());
  }
}

TEST_F(NodeRecord, EachKindFilesItsFieldsAndReadsThemBackInEveryFormat) {
  // The records below contain node ids, so the order of these calls matters: horizontal is 1,
  // smooth 2, parallel 3.
  auto& horizontal = addNode<KvHorizontalConstraint>();
  impOf(horizontal)->setDatumLineId(12);
  horizontal.setIsImplied(false);
  auto& smooth = addNode<KvG2SmoothConstraint>();
  auto& parallel = addNode<KvParallelConstraint>();
  // Ownership is filed on both sides: smooth lists one owned id, 3, and parallel names 2 as its
  // composite.
  impOf(smooth)->addOwnedConstraint(parallel);
  parallel.deactivate();
  auto& directed = addNode<KvDistanceConstraint>(KvGeVector3d(0, 2, 0));
  const KvDbObjectId valueId = layer(L"value"), dimensionId = layer(L"dimension");
  impOf(directed)->setValueDependencyId(valueId);
  directed.setDimDependencyId(dimensionId);
  auto& alongLine = addNode<KvDistanceConstraint>(KvNodeId{9}, KvDistanceConstraint::kRelativeToLine);

  const auto flags = [](int composite, bool implied, bool active) {
    return Groups{number(90, composite), number(290, implied), number(290, active)};
  };
  // What a dimensional constraint files before it has a value or a dimension: two null references
  // and the common flags.
  const Groups unbound = flags(0, false, true) + Groups{{340, kNullId}, {340, kNullId}};
  const std::pair<KvConstraintGroupNode*, Groups> cases[] = {
      {&horizontal, flags(0, false, true) + Groups{number(90, 12)}},
      {&smooth, flags(0, true, true) + Groups{number(90, 1), number(90, 3)}},
      {&parallel, flags(2, true, false)},
      {&directed,
       flags(0, false, true) + Groups{{340, valueId}, {340, dimensionId}, number(280, 1), {10, KvGePoint3d(0, 2, 0)}}},
      {&alongLine, unbound + Groups{number(280, 2)}},
      {&addNode<KvAngleConstraint>(KvAngleConstraint::kFirstToReversedSecond), unbound + Groups{number(280, 3)}},
      {&addNode<Kv3PointAngleConstraint>(KvAngleConstraint::kSecondToFirst), unbound + Groups{number(280, 2)}},
      {&addNode<KvRadiusDiameterConstraint>(KvRadiusDiameterConstraint::kDiameter), unbound + Groups{number(280, 1)}},
  };
  for (const auto& [node, fields] : cases) {
    SCOPED_TRACE(node->isA()->name().toUtf8());
    const Groups record = Groups{number(90, node->nodeId()), number(90, 0), number(70, 0)} + fields;
    EXPECT_EQ(dxfOf(*node), record);
    // The reloaded node is filed again and compared as DXF, so a field lost in any of the formats
    // shows up as a missing or different group.
    for (const FileFormat format : kEveryFileFormat) EXPECT_EQ(dxfOf(*reloaded(*node, format)), record) << format;
    // Puts a group with a code that these records do not use in each place in turn, which shows
    // that the reader checks the code of every group. Each try reads into a new copy, so that one
    // failed reading cannot affect the next.
    for (std::size_t wrong = 0; wrong < record.size(); ++wrong) {
      Groups damaged = record;
      damaged[wrong] = number(62, 0);
      EXPECT_EQ(readDxf(*reloaded(*node, dxfFormat()), damaged), eWrongDxfGroup) << wrong;
    }
  }

  EXPECT_EQ(alongLine.constrainedLineId(), 9);
  // The id of the line is not part of the record, so 9 is lost on the way and the direction type
  // alone survives.
  EXPECT_EQ(KvDistanceConstraint::cast(reloaded(alongLine, dwgFormat()).get())->constrainedLineId(), kNoNodeId);
  std::vector<KvDb::ReferenceType> references;
  // The two references are the value and the dimension, both filed as hard pointers.
  dwgOf(directed, 31).forEachId([&](KvDbObjectId, KvDb::ReferenceType type) { references.push_back(type); });
  EXPECT_THAT(references, ElementsAre(KvDb::kHardPointerRef, KvDb::kHardPointerRef));
}

TEST_F(NodeRecord, IdsKeepTheirBitsInEveryFormat) {
  KvHelpParameter& node = parameter();
  // As a signed 32-bit number this id is -268435449, and reading has to turn it back into the same
  // bits. The owner's map still has the node under 1.
  impOf(node)->setNodeId(kLargeId);
  impOf(node)->addConnectedNodeId(kLargeId + 1);
  for (const FileFormat format : kEveryFileFormat) {
    SCOPED_TRACE(format);
    const auto copy = reloaded(node, format);
    EXPECT_EQ(copy->nodeId(), kLargeId);
    EXPECT_THAT(impOf(*copy)->connectedNodeIds(), ElementsAre(5, 3, kLargeId + 1));
    EXPECT_EQ(KvHelpParameter::cast(copy.get())->getValue(), 0.1);
  }
}

TEST_F(NodeRecord, FromVersion30OnTheRecordOfAnotherNodeIsRefused) {
  const KvHelpParameter& first = parameter();
  auto& second = addNode<KvHelpParameter>();
  for (const int version : {30, 31}) {
    // The record belongs to node 1 and is offered to node 2.
    KvDbDwgFiler filer = dwgOf(first, version);
    EXPECT_EQ(second.dwgInFields(filer), eUnsupportedVersion);
    EXPECT_EQ(readDxf(second, dxfOf(first, version), version), eUnsupportedVersion);
  }
  // The refusal comes before anything is taken over, so the node keeps its id and gets no
  // connections.
  EXPECT_EQ(second.nodeId(), 2);
  EXPECT_THAT(impOf(second)->connectedNodeIds(), IsEmpty());
}

TEST_F(NodeRecord, FiledCountsAreNotTrusted) {
  auto& node = addNode<KvG2SmoothConstraint>();
  impOf(node)->addConnectedNodeId(7);
  impOf(node)->addOwnedConstraint(addNode<KvTangentConstraint>());
  const auto record = [](int connections, int owned) {
    return Groups{number(90, 1),  number(90, connections), number(70, 0),    number(90, 0),
                  number(290, 1), number(290, 1),          number(90, owned)};
  };
  // A negative count reads as zero. The lists are replaced, so connection 7 and the owned
  // constraint are gone afterwards.
  EXPECT_EQ(readDxf(node, record(-1, -5)), eOk);
  EXPECT_THAT(impOf(node)->connectedNodeIds(), IsEmpty());
  EXPECT_THAT(impOf(node)->ownedConstraintIds(), IsEmpty());

  // No ids follow these huge counts, so reading stops at the first group that is not an id, or at
  // the end of the record.
  EXPECT_EQ(readDxf(node, record(INT32_MAX, 0)), eWrongDxfGroup);
  EXPECT_EQ(readDxf(node, record(0, INT32_MAX)), eWrongDxfGroup);
  KvDbDwgFiler endless = dwg(31, [](auto& out) {
    // DWG has no codes to stop at: after id 1, the count and a single connection 8, the data just
    // ends. The reading fails, but the 8 already read stays in the node.
    for (const int item : {1, INT32_MAX, 8}) out.int32(item);
  });
  EXPECT_EQ(node.dwgInFields(endless), eUnsupportedVersion);
  EXPECT_THAT(impOf(node)->connectedNodeIds(), ElementsAre(8));
}

}  // namespace
