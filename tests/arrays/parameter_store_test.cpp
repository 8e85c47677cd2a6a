/*
 * Checks where array parameters keep their values and geometry. Until setOwner is called they hold
 * them themselves. Afterwards the action of the owning body holds them, and the same getters and
 * setters work on that action. The fixture makes an action with an array body, plus path
 * parameters that do not yet belong to it, and own() joins the two at the point a test chooses.
 * The last test files the parameters through several kinds of filer and compares what comes back.
 */
#include "arrays/array_body.h"
#include "arrays/laid_out.h"
#include "arrays/parameters/path_parameters_impl.h"
#include "assoc/action.h"
#include "dependencies/params/object_param.h"
#include "entities/line.h"
#include "filing/dwg_filer.h"
#include "geometry/line3d.h"
#include "support/drawing.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct ParameterStoreTest : testing::Test {
  ParameterStoreTest() {
    KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(KvDbAssocArrayActionBody::desc(),
                                                                    drawing.spaceNetwork(), action, body);
    // The body is set on the action explicitly, since the parameters reach the action through it.
    edit<KvDbAssocAction>(action)->setActionBody(body);
  }

  Kvsys::ErrorStatus own() { return parameters->setOwner(*read<KvDbAssocArrayActionBody>(body)); }

  KvDbObjectIdArray objectsRead() const {
    KvDbObjectIdArray ids;
    // Only dependencies that are read are wanted, which is how the path's entity shows up.
    read<KvDbAssocAction>(action)->getDependentObjects(/*readWanted=*/true, /*writeWanted=*/false, ids);
    return ids;
  }

  Drawing drawing;
  KvDbObjectId action;
  KvDbObjectId body;
  // Spacings of 2, 3 and 4, then 5 items, 6 rows and 7 levels. All differ, so a mixed-up order
  // would show.
  KvSmartPtr<KvDbAssocArrayPathParameters> parameters = makeCounted<KvDbAssocArrayPathParameters>(2, 3, 4, 5, 6, 7);
  KvString text;
  KvDbEvalVariant value;
  // It starts as an angle, so that reading a distance proves the call wrote it.
  KvValue::UnitType unitType = KvValue::kAngle;
};

TEST_F(ParameterStoreTest, KeepsValuesAndGeometryUntilItHasAnOwner) {
  ASSERT_EQ(parameters->getValueParam(L"RowSpacing", value, text, text, unitType), Kvsys::eOk);
  EXPECT_EQ(value, KvDbEvalVariant(3.0));
  EXPECT_EQ(unitType, KvValue::kDistance);
  // Names are matched by case.
  EXPECT_EQ(parameters->getValueParam(L"rowspacing", value, text, text, unitType), Kvsys::eNoSuchParameter);
  EXPECT_EQ(parameters->owner(), nullptr);

  KvDbVertexRef origin;
  KvGeVector3d normal;
  EXPECT_EQ(parameters->getBasePlane(origin, normal), Kvsys::eNoSuchParameter);
  parameters->setBasePlane(KvDbVertexRef({9, 9, 9}), {0, 0, 1});
  KvDbVertexRef borrowed({1, 2, 3});
  parameters->setBasePlane(borrowed, {0, 2, 0});
  // Changing the caller's reference afterwards must not reach the stored plane, which therefore
  // keeps its own copy. The second plane also replaces the first, so its two names are listed only
  // once below.
  borrowed.setPoint({});
  ASSERT_EQ(parameters->getBasePlane(origin, normal), Kvsys::eOk);
  EXPECT_THAT(origin.point(), IsAt(1, 2, 3));
  // The normal is kept at its given length of 2 and is not made a unit vector.
  EXPECT_THAT(normal, IsAt(0, 2, 0));

  KvArray<KvString> names;
  parameters->ownedGeomParamNames(names);
  // The value names are appended to the geometry names already in the array.
  parameters->ownedValueParamNames(names);
  EXPECT_THAT(names, ElementsAre(L"BaseNormal", L"Origin", L"ItemSpacing", L"RowSpacing", L"LevelSpacing", L"Items",
                                 L"Rows", L"Levels", L"RowElevation"));
}

TEST_F(ParameterStoreTest, SetOwnerMovesToTheActionWhatItLacks) {
  // The action has its own Rows before it becomes the owner. That 70 wins over the 6 held by the
  // parameters, and only names the action lacks are moved.
  edit<KvDbAssocAction>(action)->setValueParam(L"Rows", 70, {}, {}, text, /*silentMode=*/true);
  parameters->setPath(KvDbEdgeRef(KvGeLineSeg3d({}, {8, 0, 0})));
  parameters->setBasePlane(KvDbVertexRef({1, 2, 3}), {0, 0, 1});

  // A body outside a database is refused, and the parameters stay free to take an owner in the
  // next step.
  EXPECT_EQ(parameters->setOwner(*makeObject<KvDbAssocArrayActionBody>()), Kvsys::eNotInDatabase);
  ASSERT_EQ(own(), Kvsys::eOk);
  EXPECT_EQ(own(), Kvsys::eAlreadyOwned);
  EXPECT_EQ(parameters->owner(), read(body).get());
  EXPECT_EQ(parameters->rowCount(), 70);
  EXPECT_EQ(read<KvDbAssocAction>(action)->valueParamUnitType(L"ItemSpacing"), KvValue::kDistance);
  EXPECT_THAT(parameters->path().curve()->endPoint(), IsAt(8, 0, 0));
  // The path is plain geometry, so there is no object to depend on.
  EXPECT_THAT(objectsRead(), IsEmpty());
  KvArray<KvString> names;
  parameters->ownedGeomParamNames(names);
  EXPECT_THAT(names, ElementsAre(L"BaseNormal", L"Origin", L"RowProfile"));

  // With an owner, a setter writes straight to the action, and the unit goes with the value.
  parameters->setEndOffset(1.5);
  ASSERT_EQ(read<KvDbAssocAction>(action)->getValueParam(L"EndOffset", value, text, text), Kvsys::eOk);
  EXPECT_EQ(value, KvDbEvalVariant(1.5));
  EXPECT_EQ(read<KvDbAssocAction>(action)->valueParamUnitType(L"EndOffset"), KvValue::kDistance);
}

TEST_F(ParameterStoreTest, ListsOfValuesWorkOnlyWithoutAnOwner) {
  KvArray<KvDbEvalVariant> values;
  KvArray<KvString> texts;
  ASSERT_EQ(parameters->imp().setValueParamArray(L"Bulge", {0.5, 0.25}, {}, {}, texts, &unitType), Kvsys::eOk);
  ASSERT_EQ(parameters->imp().getValueParamArray(L"Bulge", values, texts, texts, unitType), Kvsys::eOk);
  EXPECT_THAT(values, ElementsAre(0.5, 0.25));

  own();
  // The list was moved to the action by own(), and the refused call leaves it as it was.
  EXPECT_EQ(parameters->imp().setValueParamArray(L"Bulge", {1.0}, {}, {}, texts, &unitType), Kvsys::eNotImplemented);
  read<KvDbAssocAction>(action)->getValueParamArray(L"Bulge", values, texts, texts);
  EXPECT_THAT(values, ElementsAre(0.5, 0.25));
}

TEST_F(ParameterStoreTest, ANewPathEntityTakesThePlaceOfTheOld) {
  const KvDbObjectId first = drawing.line({}, {10, 0, 0});
  const KvDbObjectId second = drawing.line({}, {20, 0, 0});
  // The edge is taken while the line still exists, so that it can be offered again after the line
  // is erased.
  const KvDbEdgeRef firstEdge(*read<KvDbLine>(first));
  parameters->setPath(firstEdge);
  own();
  EXPECT_THAT(objectsRead(), ElementsAre(first));

  ASSERT_EQ(parameters->setPath(KvDbEdgeRef(*read<KvDbLine>(second))), Kvsys::eOk);
  EXPECT_THAT(objectsRead(), ElementsAre(second));

  edit(first)->erase();
  EXPECT_NE(parameters->setPath(firstEdge), Kvsys::eOk);
  // A refused path leaves the previous one in force.
  EXPECT_THAT(parameters->path().curve()->endPoint(), IsAt(20, 0, 0));
  parameters->setPath(KvDbEdgeRef(KvGeLineSeg3d({}, {40, 0, 0})));
  EXPECT_THAT(objectsRead(), ElementsAre(second));
}

TEST_F(ParameterStoreTest, GeometryOfAnotherKindGivesNoReference) {
  own();
  KvDbObjectId paramId;
  int index = 0;
  edit<KvDbAssocAction>(action)->addParam(L"Other", KvDbAssocObjectActionParam::desc(), paramId, index);

  KvDbVertexRef stale;
  // The pointer starts out set, so finding it null proves that the call clears it. A parameter of
  // another kind still counts as found, unlike a missing one.
  KvDbGeomRef* geomRef = &stale;
  EXPECT_EQ(parameters->getGeomParam(L"Other", geomRef, paramId), Kvsys::eOk);
  EXPECT_EQ(geomRef, nullptr);
  EXPECT_EQ(parameters->getGeomParam(L"Missing", geomRef, paramId), Kvsys::eNoSuchParameter);
}

TEST_F(ParameterStoreTest, CountsRoundHalfUpAndHaveLimits) {
  // Halves go towards the larger number: 2.5 gives 3 and -2.5 gives -2. Writing the value by name
  // skips the limits that setRowCount applies.
  for (const auto& [stored, count] : {std::pair{2.6, 3}, {2.5, 3}, {2.4, 2}, {-2.5, -2}}) {
    parameters->setValueParam(L"Rows", stored);
    EXPECT_EQ(parameters->rowCount(), count);
  }
  // This is beyond a 32-bit int, so reading it as a count throws.
  parameters->setValueParam(L"Rows", 3e9);
  EXPECT_THAT([&] { parameters->rowCount(); },
              testing::Throws<KvError>(testing::Property(&KvError::status, Kvsys::eValueOutOfRange)));

  EXPECT_EQ(parameters->setRowCount(32767), Kvsys::eOk);
  EXPECT_EQ(parameters->setRowCount(32768), Kvsys::eInvalidInput);
  EXPECT_EQ(parameters->setRowCount(0), Kvsys::eInvalidInput);
  // The refused counts of 32768 and 0 leave the last accepted one.
  EXPECT_EQ(parameters->rowCount(), 32767);
}

TEST_F(ParameterStoreTest, OnlyUndoFilesTheOwnerAndOnlyCopiesTheCounts) {
  struct Case {
    KvDb::FilerType type;
    bool hasOwner, hasCounts;
  };
  parameters->setPath(KvDbEdgeRef(KvGeLineSeg3d({}, {8, 0, 0})));
  own();
  // Laying out needs the path set above. It creates the 5 * 6 * 7 items and the counts that are
  // filed below.
  laidOut(*parameters);
  for (const Case& c : {Case{KvDb::kFileFiler, false, false},
                        {KvDb::kUndoFiler, true, true},
                        {KvDb::kIdXlateFiler, false, true},
                        {KvDb::kDeepCloneFiler, false, true},
                        {KvDb::kWblockCloneFiler, false, true}}) {
    SCOPED_TRACE(c.type);
    KvDbDwgFiler filer(c.type, &drawing.database());
    ASSERT_EQ(parameters->imp().dwgOutFields(filer), Kvsys::eOk);
    const auto copy = makeCounted<KvDbAssocArrayPathParameters>();
    ASSERT_EQ(copy->imp().dwgInFields(filer), Kvsys::eOk);

    // The reader has to consume exactly what was written, or whatever follows in a larger record
    // would be misread.
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(copy->imp().items().length(), 5 * 6 * 7);
    EXPECT_EQ(copy->owner() != nullptr, c.hasOwner);
    // Locators of -1 count from the end, which takes known counts: 5, 6 and 7 give 4, 5 and 6. A
    // copy read without the counts cannot resolve them.
    EXPECT_EQ(copy->getCanonicalForm({-1, -1, -1}) == KvDbItemLocator(4, 5, 6), c.hasCounts);
  }
}

}  // namespace
