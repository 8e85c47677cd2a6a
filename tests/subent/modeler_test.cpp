/*
 * Checks that edges, faces and vertices of entities with a modeler shape can be listed, named,
 * tagged with numbers of the caller's choice and found again. Nearly every test starts from the
 * same box, wraps its id in ModelerSubents and asks the extension held there, which gets the
 * entity passed with each call. The box fixes the expected numbers: 12 edges, 6 faces and 8
 * vertices, counted from 1. Two tests alter state shared by the whole process, a class's extension
 * and the registered modeler service, and put it back before they end.
 */
#include "assoc/action_body.h"
#include "base/registry.h"
#include "base/scope_guard.h"
#include "entities/line.h"
#include "filing/dxf_filer.h"
#include "modeler/modeler_services.h"
#include "modeler/surfaces.h"
#include "subent/modeler_pe.h"
#include "subent/subentities.h"
#include "support/every_file_format.h"

namespace {

using Kvsys::eOk;
using ModelerSubents = Subents<KvDbModelerEntity, KvDbAssocAsmBasedPersSubentIdPE>;

// From (-1, -2, -3) to (1, 2, 3).
KvDbObjectId addBox(Drawing& drawing) {
  const KvDbObjectId id = drawing.add<KvDb3dSolid>();
  edit<KvDb3dSolid>(id)->createBox(2, 4, 6);
  return id;
}

// Gives an edge, chosen by its index, a further number; the status comes back unchecked, so that
// tests can also expect refusals. The body, null by default, stands for the action on whose behalf
// the tag is made.
Kvsys::ErrorStatus tag(const ModelerSubents& parts, int edge, int number, const KvDbAssocActionBody* body = nullptr) {
  return parts.extension().registerSubentityWithModeler(parts.entity(), edgeSubent(edge), number, body);
}

// A failed lookup gives a pair of default points instead of a status, so compare with ends that
// differ from each other, as those of a box edge do.
std::pair<KvGePoint3d, KvGePoint3d> endsOf(const ModelerSubents& parts, int edge) {
  std::unique_ptr<KvGeCurve3d> curve;
  if (parts.extension().getEdgeSubentityGeometry(parts.entity(), edgeSubent(edge), curve) != eOk) return {};
  return {curve->startPoint(), curve->endPoint()};
}

class ModelerEntities : public testing::Test, public Drawing {
 protected:
  template <class Entity>
  KvDbObjectId withShapeOfBox() {
    const KvDbObjectId id = add<Entity>();
    // The box that lends its body stays in the drawing as a solid of its own, beside the new
    // entity.
    edit<Entity>(id)->setBody(read<KvDb3dSolid>(addBox(*this))->body());
    return id;
  }
};

TEST_F(ModelerEntities, AppendTheirFacesEdgesAndVertices) {
  for (const KvDbObjectId id :
       {addBox(*this), withShapeOfBox<KvDbBody>(), withShapeOfBox<KvDbRegion>(), withShapeOfBox<KvDbLoftedSurface>()}) {
    const ModelerSubents parts(id);
    SubentIds ids = parts.list(KvDb::kEdgeSubentType);
    EXPECT_EQ(ids, edges({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Listing into a filled array appends: the 6 faces follow the 12 edges. The refused axis
    // request after it must leave those 18 ids alone, so the last is still face 6.
    EXPECT_EQ(parts.list(KvDb::kFaceSubentType, ids), eOk);
    EXPECT_EQ(parts.list(KvDb::kAxisSubentType, ids), Kvsys::eWrongObjectType);
    EXPECT_EQ(ids.length(), 12 + 6);
    EXPECT_EQ(ids.last(), KvDbSubentId(KvDb::kFaceSubentType, 6));
    EXPECT_EQ(parts.list(KvDb::kVertexSubentType).length(), 8);
  }
}

TEST_F(ModelerEntities, WithoutAShapeHaveNoParts) {
  const ModelerSubents parts(add<KvDbRegion>());
  SubentIds ids;
  // Without a body, listing fails with another status than asking for a curve or tagging does.
  EXPECT_EQ(parts.list(KvDb::kEdgeSubentType, ids), Kvsys::eInvalidInput);
  EXPECT_EQ(parts.curveStatus(kOnlyEdge), Kvsys::eNoModelerGeometry);
  EXPECT_EQ(tag(parts, 1, 2), Kvsys::eNoModelerGeometry);
}

TEST_F(ModelerEntities, ResolveEveryIdThatHoldsAnIndex) {
  using SolidId = KvDbAssocAsmBasedEntityPersSubentId;
  const ModelerSubents parts(addBox(*this));
  EXPECT_EQ(parts.resolve(parts.name(edgeSubent(7))), edges({7}));
  // The second number is the index that comes back, here edge 5.
  EXPECT_EQ(parts.resolve(makeCounted<KvDbAssocIndexPersSubentId>(2, 5)), edges({5}));
  EXPECT_EQ(parts.resolve(makeCounted<SolidId>(vertexSubent(8))), vertices({8}));

  // An axis, an index of 0, the name of a start vertex and an id made without any index: none
  // leads to a part of the box.
  for (const PersId& id :
       std::initializer_list<PersId>{makeCounted<SolidId>(axisSubent(5)), makeCounted<SolidId>(edgeSubent(0)),
                                     parts.name(kStartVertex), makeCounted<KvDbAssocSingleEdgePersSubentId>()}) {
    // Filled beforehand, so that the check shows a failed resolve empties the array, where a
    // failed listing keeps it.
    SubentIds ids = {kOnlyEdge};
    EXPECT_EQ(parts.resolve(id, ids), Kvsys::eInvalidInput);
    EXPECT_EQ(ids, SubentIds());
  }
  SubentIds ids;
  // The name is one the box gave out, but the entity passed is a plain line, and that alone
  // decides the status.
  EXPECT_EQ(
      parts.extension().getTransientSubentIds(makeObject<KvDbLine>().get(), nullptr, parts.name(kOnlyEdge).get(), ids),
      Kvsys::eWrongObjectType);
}

TEST_P(EveryFileFormat, AnEdgeOfASolidIsFoundByItsNumberOrItsTag) {
  Drawing drawing;
  const KvDbObjectId box = addBox(drawing);
  // 40 lies well beyond the 12 edges, so it can only be found as a tag, never as an index.
  EXPECT_EQ(tag(ModelerSubents(box), 5, 40), eOk);
  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  // The id of the box belongs to the drawing that was saved; the loaded one has its own.
  const ModelerSubents parts(loaded.counterpartOf(box));
  EXPECT_THAT(endsOf(parts, 1), testing::Pair(IsAt(-1, -2, -3), IsAt(1, -2, -3)));
  // Tag 40 must lead to the edge that was number 5 before saving, while edge 1 is still found by
  // its plain index.
  EXPECT_THAT(endsOf(parts, 40), testing::Pair(IsAt(-1, -2, 3), IsAt(1, -2, 3)));
  // Just below, just above and far from the range 1 to 12, and none of them a tag.
  for (const int edge : {0, 13, -1}) EXPECT_EQ(parts.curveStatus(edgeSubent(edge)), Kvsys::eInvalidSubentIndex) << edge;
}

TEST_F(ModelerEntities, ASolidIsTaggedOnlyThroughItsHistory) {
  // The extension is taken off the class, not off one solid, so every solid in the process lacks
  // it until addX puts it back. The check in between is an EXPECT, since an ASSERT would return
  // before that.
  KvRxObject* const history = KvDb3dSolid::desc()->delX(KvDbShModelerHistory::desc());
  EXPECT_EQ(tag(ModelerSubents(addBox(*this)), 1, 2), Kvsys::eNotImplemented);
  KvDb3dSolid::desc()->addX(KvDbShModelerHistory::desc(), history);
}

// Passes for the body class of a name, which is registered for the while if the module has none.
class NamedBody : public KvDbAssocActionBody {
 public:
  // m_class must stay declared before m_ownsClass, which is initialised from it. A second object
  // of the same name finds the class the first one registered and doesn't own it, so the first has
  // to outlive it.
  explicit NamedBody(const wchar_t* name) : m_class(kvrxFindKvRxClass(name)), m_ownsClass(!m_class) {
    if (m_ownsClass) m_class = newKvRxClass(name, KvDbAssocActionBody::className());
  }
  ~NamedBody() override {
    if (m_ownsClass) deleteKvRxClass(m_class);
  }
  KvRxClass* isA() const override { return m_class; }
  void evaluateOverride() override {}

 private:
  KvRxClass* m_class;
  bool m_ownsClass;
};

// Keeps kind, subkind and tag of each registration in the order they come in, and drops the
// database and the array.
class RegistrationLog : public KvDbModelerService {
 public:
  void noteRegistration(const KvDbDatabase*, int kind, int subKind, int tag, const KvArray<int>&) override {
    entries.push_back({kind, subKind, tag});
  }
  std::vector<std::array<int, 3>> entries;
};

TEST_F(ModelerEntities, TheHostHearsOfTagsForCenterLinesAndCenterMarks) {
  RegistrationLog log;
  KvRxObject* const service = kvrxGetService(kModelerService);
  kvrxSetService(kModelerService, &log);
  // Declared after the log, so it runs before the log is destroyed and the service pointer never
  // dangles.
  const KvScopeExit restore([&] { kvrxSetService(kModelerService, service); });
  const auto centerLine = makeObject<NamedBody>(L"KvDbCenterLineActionBody");
  const auto centerMark = makeObject<NamedBody>(L"KvDbCenterMarkActionBody");
  const ModelerSubents plane(withShapeOfBox<KvDbPlaneSurface>());
  const ModelerSubents body(withShapeOfBox<KvDbBody>());

  EXPECT_EQ(tag(plane, 1, 20, centerLine.get()), eOk);
  EXPECT_EQ(tag(body, 1, 21, centerLine.get()), eOk);
  EXPECT_EQ(tag(body, 1, 22), eOk);
  EXPECT_EQ(tag(body, 1, 22, centerMark.get()), Kvsys::eAlreadyExists);
  EXPECT_EQ(tag(body, 13, 23, centerMark.get()), Kvsys::eInvalidSubentIndex);
  // Comparing the whole list also checks what is missing: tag 22 is passed twice but noted once,
  // and 23 not at all, as the box has no edge 13. The same center line body gives 54, 11 on the
  // plane surface and 64, 0 on the body, so the kind of entity counts too.
  EXPECT_EQ(log.entries, (std::vector<std::array<int, 3>>{{54, 11, 20}, {64, 0, 21}, {24, 5, 22}}));
}

// Writes its ids after the line's own fields, as group 350, the DXF code for a soft owner handle,
// in the order given.
class LineWithOwnedObjects : public KvDbLine {
 public:
  explicit LineWithOwnedObjects(KvDbObjectIdArray owned) : m_owned(std::move(owned)) {}
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const override {
    KV_RETURN_IF_FAILED(KvDbLine::dxfOutFields(filer));
    for (const KvDbObjectId id : m_owned) filer.wrObjectId(350, id);
    return eOk;
  }

 private:
  KvDbObjectIdArray m_owned;
};

TEST_F(ModelerEntities, TheFirstSoftOwnedObjectIsFoundInAnEntitysData) {
  const KvDbObjectId first = line({}, {1, 0, 0});
  const KvDbObjectId second = line({}, {2, 0, 0});
  // Starts as the second line, so that both outcomes show: an entity without such a group leaves
  // it untouched, and one with two sets it to the first, not the last.
  KvDbObjectId found = second;
  findGroup350ObjectId(*read<KvDbEntity>(first), found);
  EXPECT_EQ(found, second);
  findGroup350ObjectId(*read<KvDbEntity>(add<LineWithOwnedObjects>(KvDbObjectIdArray{first, second})), found);
  EXPECT_EQ(found, first);
}

}  // namespace
