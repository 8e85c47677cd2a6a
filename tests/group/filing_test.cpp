#include "base/registry.h"
#include "base/scope_guard.h"
#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
#include "database/host_services.h"
#include "dependencies/records.h"
#include "group/two_lines.h"
#include "support/every_file_format.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Writer = DwgRecordWriter;

constexpr auto kVersion29 = KvDb::KvDbDwgVersion{29};
constexpr auto kVersion31 = KvDb::KvDbDwgVersion{31};
constexpr const wchar_t* kFixed = L"AcFixedConstraint";
constexpr const wchar_t* kParallel = L"AcParallelConstraint";

KvDxfGroup name(const wchar_t* text) { return {1, KvString(text)}; }

// Records of a group on the XY plane without dependencies, whose nodes are unconnected constraints.
class GroupRecord : public testing::Test, public Sketch {
 protected:
  static KvSmartPtr<KvFixedConstraint> numberedNode(KvNodeId id) {
    auto node = makeCounted<KvFixedConstraint>();
    impOf(*node)->setNodeId(id);
    return node;
  }

  void addThreeNodes() {
    impOf(*group()).addNew<KvFixedConstraint>(groupId());
    impOf(*group()).addNew<KvParallelConstraint>(groupId());
    impOf(*group()).addNew<KvFixedConstraint>(groupId());
  }

  template <class Filer>
  Filer actionPart(KvDb::KvDbDwgVersion version) {
    Filer filer(KvDb::kFileFiler, &database(), version);
    if constexpr (std::same_as<Filer, KvDbDxfFiler>) {
      impOf(*group()).KvDbImpAssocAction::dxfOutFields(*group(), filer);
    } else {
      impOf(*group()).KvDbImpAssocAction::dwgOutFields(*group(), filer);
    }
    return filer;
  }

  KvDbDwgFiler dwg(KvDb::KvDbDwgVersion version, const std::function<void(Writer&)>& writeNodes,
                   int recordVersion = 2) {
    auto filer = actionPart<KvDbDwgFiler>(version);
    Writer out(filer);
    out.int16(recordVersion);
    out.boolean(false);
    out.point(KvGePoint3d());
    out.vector(KvGeVector3d(1, 0, 0));
    out.vector(KvGeVector3d(0, 1, 0));
    out.hardOwner(kNullId);
    out.int32(0);
    out.int32(3);
    writeNodes(out);
    return filer;
  }

  KvDbDxfFiler dxf(KvDb::KvDbDwgVersion version, const Groups& nodeTable, const std::vector<KvNodeId>& records = {}) {
    auto filer = actionPart<KvDbDxfFiler>(version);
    const Groups head = {
        number(90, 2),  number(70, 0), {10, KvGePoint3d()}, {10, KvGePoint3d(1, 0, 0)}, {10, KvGePoint3d(0, 1, 0)},
        {360, kNullId}, number(90, 0), number(90, 3)};
    for (const KvDxfGroup& group : head + nodeTable) filer.write(group);
    for (const KvNodeId id : records) numberedNode(id)->dxfOutFields(filer);
    return filer;
  }

  struct Row {
    int classNumber;
    KvNodeId id;
    bool flag = false;
  };
  static auto nodeGraph(std::vector<const wchar_t*> classes, std::vector<Row> rows, int marker = 0) {
    return [=](Writer& out) {
      out.int16(0);
      out.int32(marker);
      out.boolean(false);
      out.list(classes, [&](const wchar_t* className) { out.string(className); });
      out.list(rows, [&](const Row& row) {
        out.boolean(row.flag);
        out.int32(row.classNumber);
        out.int32(row.id);
      });
      for (const Row& row : rows) out.embedded(*numberedNode(row.id));
    };
  }
  static auto namedList(std::vector<std::pair<const wchar_t*, KvNodeId>> nodes) {
    return [=](Writer& out) {
      out.list(nodes, [&](const auto& node) {
        out.string(node.first);
        out.embedded(*numberedNode(node.second));
      });
    };
  }

  Kvsys::ErrorStatus load(KvDbDwgFiler filer) { return group()->dwgInFields(filer); }
  Kvsys::ErrorStatus load(KvDbDxfFiler filer) { return group()->dxfInFields(filer); }

  const Groups tableHead = {number(90, 0), number(90, 0), number(290, 0)};
};

TEST_P(EveryFileFormat, AGroupComesBackWhole) {
  Sketch sketch(tiltedPlane());
  const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(tiltedPlane());
  const KvDbObjectId a = sketch.line(toWorld * KvGePoint3d(0, 0, 0), toWorld * KvGePoint3d(10, 0, 0));
  const KvDbObjectId b = sketch.line(toWorld * KvGePoint3d(0, 5, 0), toWorld * KvGePoint3d(10, 6, 0));
  EXPECT_EQ(sketch.constrain(KvGeomConstraint::kParallel, {edgeOf(a), edgeOf(b)})->nodeId(), 11);
  EXPECT_EQ(sketch.constrain(KvGeomConstraint::kHorizontal, {edgeOf(a)})->nodeId(), 13);

  Sketch loaded = sketch.savedAndLoaded(GetParam());
  ASSERT_EQ(loaded.nodeIds(), sketch.nodeIds());
  for (const KvNodeId id : sketch.nodeIds()) {
    EXPECT_EQ(loaded.node(id)->isA(), sketch.node(id)->isA());
    EXPECT_EQ(loaded.node(id)->owningConstraintGroupId(), loaded.groupId());
    EXPECT_EQ(impOf(*loaded.node(id))->connectedNodeIds(), impOf(*sketch.node(id))->connectedNodeIds());
  }
  EXPECT_THAT(KvGeMatrix3d::planeToWorld(loaded.group()->getWorkPlane()), IsNear(toWorld));
  ASSERT_EQ(loaded.dependencyIds().length(), 2);
  EXPECT_TRUE(impOf(*loaded.group()).dependencies().isOwnedAt(1));

  const KvDbFullSubentPath end = vertexOf(loaded.counterpartOf(b), kEndVertexIndex);
  EXPECT_THAT(loaded.bind<KvConstrainedImplicitPoint>(end)->point(), IsAt(10, 6, 0));
  EXPECT_EQ(loaded.constrain(KvGeomConstraint::kFixed, {end})->nodeId(), 14);
}

TEST_F(GroupRecord, HasTheLayoutOfItsFileVersion) {
  addThreeNodes();
  const auto written = [&](KvDb::KvDbDwgVersion version) {
    KvDbDwgFiler filer(KvDb::kFileFiler, &database(), version);
    group()->dwgOutFields(filer);
    return filer.bytes();
  };
  EXPECT_EQ(written(kVersion29), dwg(kVersion29, namedList({{kFixed, 1}, {kParallel, 2}, {kFixed, 3}})).bytes());
  EXPECT_EQ(written(kVersion31), dwg(kVersion31, nodeGraph({kFixed, kParallel}, {{1, 1}, {2, 2}, {1, 3}})).bytes());

  KvDbDxfFiler filer(KvDb::kFileFiler, &database(), kVersion31);
  group()->dxfOutFields(filer);
  const Groups table = {number(90, 3), name(kFixed), number(90, 1), name(kParallel),
                        number(90, 2), name(kFixed), number(90, 3)};
  EXPECT_EQ(filer.groups(), dxf(kVersion31, tableHead + table, {1, 2, 3}).groups());
}

TEST_F(GroupRecord, TheOldestHasTheIdBeforeTheNode) {
  const auto oneNode = [](KvNodeId id) {
    return [=](Writer& out) {
      out.int32(1);
      out.string(L"AcHelpParameter");
      out.int32(id);
      out.int32(0);
      out.real(2.5);
      out.boolean(false);
    };
  };
  EXPECT_EQ(load(dwg(kVersion29, oneNode(7), /*recordVersion=*/0)), Kvsys::eOk);
  EXPECT_THAT(nodeIds(), ElementsAre(7));
  EXPECT_EQ(load(dwg(kVersion29, oneNode(0), /*recordVersion=*/0)), Kvsys::eUnsupportedVersion);
}

TEST_F(GroupRecord, ADamagedNodeTableIsRefusedAndTheNodesStay) {
  addThreeNodes();
  for (const auto& nodes :
       {nodeGraph({kFixed}, {{1, 1}}, /*marker=*/1), nodeGraph({kFixed}, {{1, 1, true}}), nodeGraph({kFixed}, {{0, 1}}),
        nodeGraph({kFixed}, {{2, 1}}), nodeGraph({kFixed}, {{1, 0}})}) {
    EXPECT_EQ(load(dwg(kVersion31, nodes)), Kvsys::eUnsupportedVersion);
  }
  EXPECT_EQ(load(dxf(kVersion31, {number(90, 0), number(90, 0), number(290, 1)})), Kvsys::eUnsupportedVersion);
  for (const Groups& table :
       {Groups{number(90, -1)}, Groups{number(90, 2'000'000'000), name(kFixed), number(90, 1)},
        Groups{number(90, 1), number(90, 1)}, Groups{number(90, 1), name(kFixed), number(90, 0)}}) {
    EXPECT_EQ(load(dxf(kVersion31, tableHead + table)), Kvsys::eWrongDxfGroup);
  }
  EXPECT_THAT(nodeIds(), ElementsAre(1, 2, 3));
}

TEST_F(GroupRecord, BadNodesEndTheLoad) {
  EXPECT_EQ(load(dwg(kVersion29, [](Writer& out) { out.int32(-1); })), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(load(dwg(kVersion29, namedList({{kFixed, 0}}))), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(load(dxf(kVersion29, {number(90, 1), name(kFixed)}, {0})), Kvsys::eWrongDxfGroup);
  EXPECT_EQ(load(dwg(kVersion31, nodeGraph({kFixed, L"AcConstrainedConstructionLine"}, {{1, 1}, {2, 2}}))),
            Kvsys::eNotApplicable);
  EXPECT_THAT(nodeIds(), ElementsAre(1));

  const std::pair<const wchar_t*, Kvsys::ErrorStatus> classes[] = {{L"NoSuchClass", Kvsys::eUnknownClassName},
                                                                   {L"AcConstrainedCurve", Kvsys::eUnknownClassName},
                                                                   {L"ZeRiLine", Kvsys::eNotThatKindOfClass}};
  for (const auto& thrown : classes) {
    EXPECT_EQ(statusThrownBy([&] { load(dwg(kVersion31, nodeGraph({thrown.first}, {{1, 1}}))); }), thrown.second);
    EXPECT_EQ(statusThrownBy([&] { load(dxf(kVersion29, {number(90, 1), name(thrown.first)})); }), thrown.second);
    EXPECT_EQ(statusThrownBy([&] {
                load(dxf(kVersion31, tableHead + Groups{number(90, 1), name(thrown.first), number(90, 1)}));
              }),
              thrown.second);
  }
}

TEST_F(GroupRecord, ACounterBehindTheNodesCannotOverwriteOne) {
  ASSERT_EQ(load(dwg(kVersion29, namedList({{kFixed, 4}}))), Kvsys::eOk);
  EXPECT_EQ(statusThrownBy([&] { impOf(*group()).addNew<KvParallelConstraint>(groupId()); }), Kvsys::eDuplicateKey);
  EXPECT_TRUE(node<KvFixedConstraint>(4));
}

TEST_F(GroupRecord, ARepeatedNodeIdCostsTheGroupItsContents) {
  struct Host : KvDbDatabaseService {
    void printMessage(const KvDbDatabase&, const KvString& text) override { printed += text.toUtf8(); }
    std::string printed;
  } host;
  KvRxObject* const usual = kvrxSetService(kDatabaseService, &host);
  const KvScopeExit restore([&] { kvrxSetService(kDatabaseService, usual); });

  ASSERT_EQ(load(dwg(kVersion31, nodeGraph({kFixed, kParallel}, {{1, 2}, {2, 2}}))), Kvsys::eOk);
  EXPECT_THAT(nodeIds<KvFixedConstraint>(), ElementsAre(2));
  const KvDbObjectId dependencyId = bind(edgeOf(line({0, 0, 0}, {1, 0, 0})))->geomDependencyId();
  EXPECT_THAT(savedAndLoaded(dwgFormat()).nodeIds(), ElementsAre(2, 4, 5, 6, 7, 8));

  group()->composeForLoad(KvDb::kDwgFile, kVersion31, nullptr);
  EXPECT_THAT(host.printed, testing::HasSubstr("ZeRiAssoc2dConstraintGroup"));
  EXPECT_THAT(nodeIds(), IsEmpty());
  EXPECT_THAT(dependencyIds(), IsEmpty());
  EXPECT_FALSE(dependencyId.isErased());
  EXPECT_FALSE(group()->owningNetwork());
  EXPECT_THAT(read<KvDbAssocNetwork>(spaceNetwork())->getActions(), IsEmpty());
}

}  // namespace
