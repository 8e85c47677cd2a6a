/*
 * Checks the ids that name a part of an entity: how they compare, how they resolve to
 * sub-entities, and what they write to and read from DWG and DXF records. Resolution goes through
 * an extension found by the class of the entity, so some tests ask the id and others call the
 * default extension directly. The round-trip tests rely on the equality checked with distinctIds.
 * The record tests build expected or faulty input by hand, and read it through readId, which
 * creates the id, or straight into an id that exists.
 */
#include "subent/pers_subent_id.h"

#include "entities/line.h"
#include "filing/record_writer.h"
#include "geometry/matrix3d.h"
#include "subent/subentities.h"
#include "support/every_file_format.h"

namespace {

using SingleEdgeId = KvDbAssocSingleEdgePersSubentId;
using SimpleId = KvDbAssocSimplePersSubentId;
using EdgeId = KvDbAssocEdgePersSubentId;
using IndexId = KvDbAssocIndexPersSubentId;
using SolidId = KvDbAssocAsmBasedEntityPersSubentId;

// An entity of a class that has no extension.
class BareEntity : public KvDbEntity {};

// Ids that differ from each other in their class or in one field.
std::vector<PersId> distinctIds() {
  // No two entries may be equal, because AreEqualByClassAndFields expects a match only at the same
  // position. EdgeId(5, 7) differs from each of the next two in one number, and the simple and the
  // solid id of kOnlyEdge differ only in their class.
  return {makeCounted<SingleEdgeId>(),      makeCounted<SimpleId>(kStartVertex), makeCounted<SimpleId>(kEndVertex),
          makeCounted<SimpleId>(kOnlyEdge), makeCounted<EdgeId>(5, 7),           makeCounted<EdgeId>(5, 8),
          makeCounted<EdgeId>(6, 7),        makeCounted<IndexId>(2, 0xF0000000), makeCounted<IndexId>(2, 6),
          makeCounted<IndexId>(3, 6),       makeCounted<SolidId>(kOnlyEdge),     makeCounted<SolidId>(edgeSubent(9))};
}

bool areEqual(const PersId& a, const PersId& b) { return a->isEqualTo(makeObject<KvDbLine>().get(), nullptr, b.get()); }

Kvsys::ErrorStatus readId(KvDbDwgFiler& filer, PersId& id) {
  return KvDbAssocPersSubentId::createObjectAndDwgInFields(nullptr, filer, id);
}
Kvsys::ErrorStatus readId(KvDbDxfFiler& filer, PersId& id) {
  return KvDbAssocPersSubentId::createObjectAndDxfInFields(filer, id);
}

// Writes the id and reads it back through the same filer. The atEnd check catches a reader that
// consumes less than the writer wrote, which equal fields alone would not show.
template <class Filer>
PersId refiled(const PersId& id, Filer filer) {
  RecordWriter out(filer);
  out.embedded(*id);
  EXPECT_EQ(out.status(), Kvsys::eOk);
  PersId loaded;
  EXPECT_EQ(readId(filer, loaded), Kvsys::eOk);
  EXPECT_TRUE(filer.atEnd());
  return loaded;
}
PersId refiled(const PersId& id, FileFormat format) {
  return format.isDxf() ? refiled(id, KvDbDxfFiler(KvDb::kFileFiler, nullptr, format.version))
                        : refiled(id, KvDbDwgFiler(KvDb::kFileFiler, nullptr, format.version));
}

// The type of each argument picks the type that is written, so callers must pass exactly what a
// reader expects: a plain 3 is written as int, false as bool, and a class version has to be an
// std::int16_t. The fold over the comma keeps the items in argument order.
template <class... Items>
KvDbDwgFiler dwgRecord(KvDb::KvDbDwgVersion version, Items... items) {
  KvDbDwgFiler filer(KvDb::kFileFiler, nullptr, version);
  (filer.write<Items>(items), ...);
  return filer;
}
KvDxfGroup number(int code, std::int64_t value) { return {code, value}; }
KvDxfGroup tag(const wchar_t* className) { return {1, KvString(className)}; }

// Typed as 16 bits because dwgRecord deduces the written type; a bare 0 or 1 would go out as an
// int and shift the fields after it.
constexpr std::int16_t kVersion0 = 0;
constexpr std::int16_t kVersion1 = 1;
constexpr const wchar_t* kSimpleName = L"ZeRiAssocSimplePersSubentId";

class PersSubentIds : public testing::Test, public Drawing {};

TEST_F(PersSubentIds, AreEqualByClassAndFields) {
  const std::vector<PersId> ids = distinctIds();
  // A second set of objects, so that a match must come from class and fields and not from the
  // address.
  const std::vector<PersId> twins = distinctIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (std::size_t j = 0; j < ids.size(); ++j) EXPECT_EQ(areEqual(ids[i], twins[j]), i == j) << i << ", " << j;
    // Without an entity even a twin with the same fields is unequal, while an id still equals
    // itself.
    EXPECT_FALSE(ids[i]->isEqualTo(nullptr, nullptr, twins[i].get()));
    EXPECT_TRUE(ids[i]->isEqualTo(nullptr, nullptr, ids[i].get()));
    EXPECT_FALSE(areEqual(ids[i], nullptr));
  }
  // The type class takes part in the comparison: it is what sets this vertex apart from
  // kStartVertex, whose index is -1 too.
  const KvDbSubentId withClass(KvDb::kVertexSubentType, -1, KvDbLine::desc());
  EXPECT_FALSE(areEqual(makeCounted<SimpleId>(withClass), makeCounted<SimpleId>(kStartVertex)));
  // The first number decides before the second, and the second compares as unsigned. As a signed
  // 32-bit value 0xF0000000 would be negative and sort before 1.
  EXPECT_TRUE(IndexId(2, 0xF0000000) < IndexId(3, 1));
  EXPECT_TRUE(IndexId(2, 1) < IndexId(2, 0xF0000000));
}

TEST_F(PersSubentIds, AnObjectAndIndexIdKeepsOnlyItsObject) {
  const KvDbObjectId lineId = line({0, 0, 0}, {1, 0, 0});
  KvDbAssocObjectAndIndexPersSubentId id(lineId, 2, 6);
  // The values given to the constructor do not show up: the index is 0 and the object id is null
  // until setObjectId stores one.
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(id.subentType(nullptr, nullptr), KvDb::kNullSubentType);
  EXPECT_EQ(id.index(), 0u);
  EXPECT_EQ(id.objectId(), kNullId);
  id.setObjectId(lineId);
  EXPECT_EQ(id.objectId(), lineId);
  EXPECT_FALSE(id == id);
  EXPECT_EQ(id.indexClassCode(), IndexId().indexClassCode());
}

TEST_F(PersSubentIds, AnEdgeIdTakesItsTypeFromItsVertices) {
  // Zero stands for a missing vertex. Two numbers make an edge, a missing second one leaves a
  // vertex, and a missing first one leaves nothing to resolve.
  EXPECT_EQ(EdgeId(5, 7).subentType(nullptr, nullptr), KvDb::kEdgeSubentType);
  EXPECT_EQ(EdgeId(5, 0).subentType(nullptr, nullptr), KvDb::kVertexSubentType);
  EXPECT_EQ(EdgeId(0, 7).subentType(nullptr, nullptr), KvDb::kNullSubentType);
  EXPECT_EQ(EdgeId(0, 7).transientSubentCount(nullptr, nullptr), 0);
}

TEST_F(PersSubentIds, ResolveThroughTheExtensionOfTheEntity) {
  const IndexId id(2, 5);
  // Starts with one element to show that a successful call appends and that the two failing calls
  // before it leave the list alone.
  SubentIds ids = {kEndVertex};
  EXPECT_EQ(id.getTransientSubentIds(nullptr, nullptr, ids), Kvsys::eNullObject);
  EXPECT_EQ(id.transientSubentCount(nullptr, nullptr), 0);
  const auto bare = makeObject<BareEntity>();
  EXPECT_EQ(id.getTransientSubentIds(bare.get(), nullptr, ids), Kvsys::eNotImplemented);

  const auto line = makeObject<KvDbLine>();
  EXPECT_EQ(id.getTransientSubentIds(line.get(), nullptr, ids), Kvsys::eOk);
  EXPECT_EQ(ids, (SubentIds{kEndVertex, kOnlyEdge}));
  EXPECT_EQ(id.transientSubentCount(line.get(), nullptr), 1);

  // An object of the wrong class is registered as the extension of KvDbEntity, where the lookup
  // for the bare entity finds it. The registration holds a pointer to this local, so delX must run
  // before the test ends.
  SimpleId impostor;
  KvDbEntity::desc()->addX(KvDbAssocPersSubentIdPE::desc(), &impostor);
  EXPECT_THROW(id.getTransientSubentIds(bare.get(), nullptr, ids), KvError_NotThatKindOfClass);
  KvDbEntity::desc()->delX(KvDbAssocPersSubentIdPE::desc());
}

TEST_F(PersSubentIds, TheDefaultExtensionKnowsSimpleAndSingleEdgeIds) {
  const KvDbAssocPersSubentIdPE extension;
  const PersId made = extension.createNewPersSubent(nullptr, nullptr, {}, kMidVertex);
  // The returned pointer must hold the only reference; a higher count would mean that the object
  // is never freed.
  EXPECT_EQ(kvrxNumRefs(made.get()), 1);
  SubentIds ids;
  EXPECT_EQ(extension.getTransientSubentIds(nullptr, nullptr, made.get(), ids), Kvsys::eOk);
  EXPECT_EQ(extension.getTransientSubentIds(nullptr, nullptr, makeCounted<SingleEdgeId>().get(), ids), Kvsys::eOk);
  EXPECT_EQ(extension.getTransientSubentIds(nullptr, nullptr, makeCounted<IndexId>(2, 5).get(), ids),
            Kvsys::eNotImplemented);
  // The list gathers the results of both successful calls, and the refused index id adds nothing.
  EXPECT_EQ(ids, (SubentIds{kMidVertex, kOnlyEdge}));
}

TEST_F(PersSubentIds, TheDefaultExtensionHasNoGeometry) {
  const KvDbAssocPersSubentIdPE extension;
  const auto line = makeObject<KvDbLine>();
  KvArray<int> silhouetteIds;
  // Both arrays start filled, since the calls must empty their output even though they report
  // eNotImplemented.
  silhouetteIds.append(4);
  KvArray<std::unique_ptr<KvGeCurve3d>> curves;
  curves.append(std::make_unique<KvGeLineSeg3d>(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
  const KvGeMatrix3d moved = KvGeMatrix3d::translation({1, 2, 3});
  EXPECT_EQ(extension.getFaceSilhouetteGeometry(line.get(), nullptr, {}, moved, nullptr, silhouetteIds, curves),
            Kvsys::eNotImplemented);
  EXPECT_TRUE(curves.isEmpty());
  EXPECT_EQ(
      extension.getTransientFaceSilhouetteIds(line.get(), nullptr, nullptr, {}, moved, nullptr, nullptr, silhouetteIds),
      Kvsys::eNotImplemented);
  EXPECT_TRUE(silhouetteIds.isEmpty());

  // Starting from a translation makes the two outcomes visible: getSubentGeometryXform resets its
  // output to the identity, while getRigidSetTransform leaves it as it was.
  KvGeMatrix3d transform = moved;
  EXPECT_EQ(extension.getSubentGeometryXform(line.get(), {}, transform), Kvsys::eOk);
  EXPECT_EQ(transform, KvGeMatrix3d());
  transform = moved;
  EXPECT_EQ(extension.getRigidSetState(line.get()), 0);
  EXPECT_EQ(extension.getRigidSetTransform(line.get(), transform), Kvsys::eNotApplicable);
  EXPECT_EQ(transform, moved);
  EXPECT_EQ(extension.setRigidSetTransform(line.get(), moved), Kvsys::eNotApplicable);
}

// A reader keeps the type class that an id holds only for a class sub-entity, since files do not carry it.
TEST_F(PersSubentIds, ReadingOverAnIdKeepsItsTypeClassOnlyForAClassSubentity) {
  const KvDbSubentId withClass(KvDb::kClassSubentType, 1, KvDbLine::desc());
  const struct Case {
    KvDb::SubentType type;
    KvRxClass* typeClass;
  } cases[] = {{KvDb::kClassSubentType, KvDbLine::desc()}, {KvDb::kVertexSubentType, nullptr}};
  for (const auto& [type, typeClass] : cases) {
    SimpleId simple(withClass);
    // There is no class code in front, because dwgInFields runs on an id that already exists. The
    // enum is cast so that it is written as a 32-bit number.
    KvDbDwgFiler record = dwgRecord(KvDb::kVersion31, kVersion1, static_cast<std::int32_t>(type), -4, false);
    EXPECT_EQ(simple.dwgInFields(record), Kvsys::eOk);
    EXPECT_EQ(simple.subentId().typeClass(), typeClass) << type;
    EXPECT_EQ(simple.subentId().index(), -4);

    SimpleId fromDxf(withClass);
    KvDbDxfFiler groups(KvDb::kFileFiler);
    // Version 0 ends after type and index; the 290 flag belongs to version 1 only.
    groups.setGroups({number(90, 0), number(90, type), number(90, -4)});
    EXPECT_EQ(fromDxf.dxfInFields(groups), Kvsys::eOk);
    EXPECT_EQ(fromDxf.subentId().typeClass(), typeClass) << type;

    SolidId solid(withClass);
    KvDbDwgFiler solidRecord = dwgRecord(KvDb::kVersion31, kVersion0, static_cast<std::int32_t>(type), -4);
    EXPECT_EQ(solid.dwgInFields(solidRecord), Kvsys::eOk);
    EXPECT_EQ(solid.subentId().typeClass(), typeClass) << type;
    EXPECT_EQ(solid.subentId().index(), -4);
  }
}

TEST_P(EveryFileFormat, PersSubentIdsComeBackEqual) {
  const Drawing drawing;
  for (const PersId& id : distinctIds()) EXPECT_TRUE(areEqual(refiled(id, GetParam()), id));

  const PersId external = makeCounted<KvDbAssocExternalIndexPersSubentId>(2, 6);
  // The external id is not an IndexId in memory, yet after a round trip it equals an IndexId with
  // the same numbers.
  EXPECT_EQ(IndexId::cast(external.get()), nullptr);
  EXPECT_TRUE(areEqual(refiled(external, GetParam()), makeCounted<IndexId>(2, 6)));

  // Files keep only the low 32 bits of the index, and 0xFFFFFFFD reads back as -3. The type class
  // is lost as well, so the expected id has none.
  const PersId wide = makeCounted<SimpleId>(KvDbSubentId(KvDb::kClassSubentType, 0x1FFFFFFFD, KvDbLine::desc()));
  EXPECT_TRUE(areEqual(refiled(wide, GetParam()), makeCounted<SimpleId>(KvDbSubentId(KvDb::kClassSubentType, -3))));
}

TEST_F(PersSubentIds, HaveFixedRecords) {
  // The expected bytes come from the same filer, so these checks pin the order, type and value of
  // the fields rather than their encoding.
  const auto dwgOf = [](const KvDbAssocPersSubentId& id, KvDb::KvDbDwgVersion version) {
    KvDbDwgFiler filer = dwgRecord(version);
    id.dwgOutFields(filer);
    return filer.bytes();
  };
  const auto dxfOf = [](const KvDbAssocPersSubentId& id, KvDb::KvDbDwgVersion version) {
    KvDbDxfFiler filer(KvDb::kFileFiler, nullptr, version);
    id.dxfOutFields(filer);
    return filer.groups();
  };
  using KvDb::kVersion30;
  using KvDb::kVersion31;
  const SimpleId simple(kStartVertex);
  // From version 31 a false flag and a class code replace the class name, and the simple id moves
  // to version 1 with a trailing flag. Changing any of this would make existing files unreadable.
  EXPECT_EQ(dwgOf(simple, kVersion31), dwgRecord(kVersion31, false, 2, kVersion1, 3, -1, false).bytes());
  EXPECT_EQ(dwgOf(simple, kVersion30), dwgRecord(kVersion30, KvString(kSimpleName), kVersion0, 3, -1).bytes());
  EXPECT_EQ(dwgOf(SingleEdgeId(), kVersion31), dwgRecord(kVersion31, false, 1).bytes());
  EXPECT_EQ(dwgOf(EdgeId(5, 7), kVersion31), dwgRecord(kVersion31, false, 3, kVersion0, 5, 7).bytes());
  EXPECT_EQ(dwgOf(IndexId(2, 6), kVersion31), dwgRecord(kVersion31, false, 4, kVersion0, 2, 6).bytes());
  EXPECT_EQ(dwgOf(SolidId(edgeSubent(9)), kVersion31), dwgRecord(kVersion31, false, 5, kVersion0, 2, 9).bytes());
  EXPECT_EQ(dwgOf(KvDbAssocObjectAndIndexPersSubentId(), kVersion31), "");
  // DXF names the class in both versions; only the version number and the 290 flag differ.
  EXPECT_EQ(dxfOf(simple, kVersion31),
            (std::vector{tag(kSimpleName), number(90, 1), number(90, 3), number(90, -1), number(290, 0)}));
  EXPECT_EQ(dxfOf(simple, kVersion30), (std::vector{tag(kSimpleName), number(90, 0), number(90, 3), number(90, -1)}));
}

TEST_F(PersSubentIds, RefuseDwgRecordsThatTheyDoNotKnow) {
  using KvDb::kVersion30;
  using KvDb::kVersion31;
  // makesId tells how far reading got. An unknown class leaves the pointer null, but once the
  // class is known the id is created first, so it is there even when its fields are refused.
  struct Case {
    const char* what;
    KvDbDwgFiler record;
    Kvsys::ErrorStatus status;
    bool makesId;
  } cases[] = {
      {"unknown code", dwgRecord(kVersion31, false, 6), Kvsys::eUnsupportedVersion, false},
      {"leading flag", dwgRecord(kVersion31, true, 1), Kvsys::eUnsupportedVersion, false},
      {"unknown class", dwgRecord(kVersion30, KvString(L"Nothing")), Kvsys::eUnsupportedVersion, false},
      {"trailing flag", dwgRecord(kVersion31, false, 2, kVersion1, 3, -1, true), Kvsys::eUnsupportedVersion, true},
      {"negative version", dwgRecord(kVersion31, false, 2, std::int16_t{-1}, 3, -1), Kvsys::eUnsupportedVersion, true},
      {"later index id", dwgRecord(kVersion31, false, 4, kVersion1, 2, 6), Kvsys::eUnsupportedVersion, true},
      {"later edge id", dwgRecord(kVersion31, false, 3, kVersion1, 5, 7), Kvsys::eOk, true},
      {"cut short", dwgRecord(kVersion31, false, 3, kVersion0, 5), Kvsys::eDamagedFile, true},
  };
  for (auto& [what, record, status, makesId] : cases) {
    PersId id;
    EXPECT_EQ(readId(record, id), status) << what;
    EXPECT_EQ(id != nullptr, makesId) << what;
  }
  PersId id;
  // The name belongs to a known class that is no id, which throws instead of returning a status.
  KvDbDwgFiler line = dwgRecord(kVersion30, KvDbLine::desc()->name());
  EXPECT_THROW(readId(line, id), KvError_NotThatKindOfClass);
}

TEST_F(PersSubentIds, RefuseDxfRecordsThatTheyDoNotKnow) {
  // The edge id is stricter here than in DWG: version 1 is refused, while the DWG reader accepts
  // it.
  const std::pair<std::vector<KvDxfGroup>, Kvsys::ErrorStatus> cases[] = {
      {{number(90, 0)}, Kvsys::eUnexpectedDxfRecord},
      {{tag(L"Nothing")}, Kvsys::eUnsupportedVersion},
      {{tag(kSimpleName), number(90, 1), number(90, 3), number(90, -1), number(291, 0)}, Kvsys::eWrongDxfGroup},
      {{tag(L"ZeRiAssocEdgePersSubentId"), number(90, 1), number(90, 5), number(90, 7)}, Kvsys::eUnsupportedVersion},
      {{tag(L"ZeRiAssocObjectAndIndexPersSubentId")}, Kvsys::eNotImplemented},
  };
  for (const auto& [groups, status] : cases) {
    KvDbDxfFiler filer(KvDb::kFileFiler);
    filer.setGroups(groups);
    PersId id;
    EXPECT_EQ(readId(filer, id), status);
  }
}

}  // namespace
