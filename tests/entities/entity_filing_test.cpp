/*
 * Checks that entities survive being saved, loaded, cloned and written as DXF groups, and that
 * readers refuse damaged groups. One drawing with a broad set of entities feeds most tests, which
 * compare its objects with those of a loaded or cloned counterpart. The group tests work on a
 * single object: they write it to a filer, look up or replace one group, and feed the list to a
 * fresh object of the same class. Whole files must match byte for byte, so no tolerance hides a
 * lost digit.
 */
#include "database/block_table.h"
#include "database/cloning/deep_clone.h"
#include "entities/arc.h"
#include "entities/block_reference.h"
#include "entities/dimensions/angular_dimensions.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/dimensions/mleader.h"
#include "entities/dimensions/ordinate_dimension.h"
#include "entities/dimensions/radial_dimensions.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/on_plane.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/vertex_polyline.h"
#include "entities/viewport.h"
#include "entities/xline.h"
#include "filing/dxf_filer.h"
#include "support/every_file_format.h"

namespace {

// One entity of each kind, on the tilted plane.
struct EveryEntity : Drawing {
  // The entities are built flat at z = 0 and tilted together afterwards. The points a, b and c are
  // member initializers, so they are set before this body uses them.
  EveryEntity() {
    addCurves();
    addPolylines();
    addTexts();
    addDimensions();
    for (const KvDbObjectId id : entityIds()) {
      EXPECT_EQ(edit<KvDbEntity>(id)->transformBy(KvGeMatrix3d::planeToWorld(tiltedPlane())), Kvsys::eOk);
    }
  }

  KvDbObjectIdArray entityIds() const { return read<KvDbBlockTableRecord>(modelSpace())->entityIds(); }

  void addCurves() {
    add<KvDbPoint>(a);
    add<KvDbRay>(a, b - a);
    add<KvDbXline>(a, c - a);
    add<KvDbCircle>(a, -KvGeVector3d::kZAxis, 0.1);
    add<KvDbArc>(b, 0.7, 5, 1);
    add<KvDbEllipse>(c, KvGeVector3d::kZAxis, b - a, 0.3, 1, 4);
    // A spline without a curve comes first and the weighted one directly after it. The test of
    // damaged groups finds the second by its place after the first, so the two must stay adjacent
    // and in this order.
    add<KvDbSpline>();
    // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. The unequal weights make the
    // curve rational, so the weights have to be filed too.
    add<KvDbSpline>(KvGeNurbCurve3d(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {a, b, c}, {1, 0.3, 2}));
  }

  void addPolylines() {
    // The first vertex has bulge -0.3, widths 1 and 2, and identifier 7, which a later test looks
    // for after loading.
    add<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{0, 0}, -0.3, 1, 2, 7}, {{4, 1}}}, true);
    const auto flat = makeObject<KvDb2dPolyline>();
    const auto spatial = makeObject<KvDb3dPolyline>();
    for (const KvGePoint3d& point : {a, b, c}) {
      flat->appendVertex(*makeObject<KvDb2dVertex>(point, 0.4));
      spatial->appendVertex(*makeObject<KvDb3dPolylineVertex>(point));
    }
    // Far away from the other points, so that a control vertex which came back as an ordinary one
    // would change the extents.
    const auto control = makeObject<KvDb3dPolylineVertex>(KvGePoint3d(99, 99, 99));
    control->setVertexType(KvDb::kControlVertex);
    spatial->appendVertex(*control);
    flat->setClosed(true);
    append(modelSpace(), *flat);
    append(modelSpace(), *spatial);
  }

  void addTexts() {
    edit<KvDbText>(add<KvDbText>(a, L"\u00d8 12", 2.5, 1))->setWidthFactor(0.8);
    // Holds both a real line feed and the two characters \P, which must not be mistaken for each
    // other on the way through a file.
    edit<KvDbMText>(add<KvDbMText>(b, L"one\ntwo\\Pthree"))->setAttachment(KvDbMText::kBottomCenter);
    add<KvDbAttributeDefinition>(c, L"M6", L"SIZE", L"Thread?");
    edit<KvDbBlockReference>(insert(block()))->appendAttribute(*makeObject<KvDbAttribute>(c, L"M8", L"SIZE"));
  }

  void addDimensions() {
    // Only this dimension has its text placed by hand; the others keep the default place, so both
    // states are filed.
    edit<KvDbDimension>(add<KvDbAlignedDimension>(a, b, c))->setTextPosition({50, 50, 0});
    add<KvDbRotatedDimension>(0.3, a, b, c);
    add<KvDb2LineAngularDimension>(a, b, c, KvGePoint3d(), KvGePoint3d(9, 1, 0));
    add<KvDb3PointAngularDimension>(a, b, c, KvGePoint3d(9, 1, 0));
    add<KvDbRadialDimension>(a, b);
    add<KvDbDiametricDimension>(a, b);
    add<KvDbOrdinateDimension>(false, a, b);
    const auto leader = edit<KvDbMLeader>(add<KvDbMLeader>());
    int line = 0;
    leader->addLeaderLine(a, line);
    leader->setMText(*makeObject<KvDbMText>(c, L"note"));
  }

  const KvGePoint3d a{0.1, 0.2, 0};
  const KvGePoint3d b{3.3, 1.7, 0};
  const KvGePoint3d c{-2, 5, 0};
};

// Opens for writing the first object whose class is exactly T. Objects of a derived class are
// passed over, and the result is null when there is none, so callers may ask only for what the
// drawing holds.
template <class T>
KvDbObjectPtr<T> firstOf(const Drawing& drawing) {
  for (const KvDbObjectId id : drawing.database().objectIds()) {
    if (id.objectClass() == T::desc()) return edit<T>(id);
  }
  return nullptr;
}

TEST_P(EveryFileFormat, EveryEntityKeepsItsShapeToTheLastBit) {
  const EveryEntity drawing;
  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  // Saving the loaded drawing again must give the same bytes, which also covers properties that
  // the loop below does not compare.
  EXPECT_EQ(loaded.savedBytes(GetParam()), drawing.savedBytes(GetParam()));
  for (const KvDbObjectId id : drawing.entityIds()) {
    const auto before = read<KvDbEntity>(id);
    const auto after = read<KvDbEntity>(loaded.counterpartOf(id));
    SCOPED_TRACE(before->isA()->name().toUtf8());
    ASSERT_EQ(after->isA(), before->isA());
    // Compared without tolerance, as the coordinates have to come back exactly.
    EXPECT_EQ(after->getGeomExtents(), before->getGeomExtents());
    // Null for entities that are not dimensions, which then skip the measurement.
    if (const auto dimension = before.as<KvDbDimension>()) {
      EXPECT_EQ(after.as<KvDbDimension>()->measurement(), dimension->measurement());
    }
  }
}

TEST_P(EveryFileFormat, WhatHasNoShapeSurvivesToo) {
  const EveryEntity drawing;
  firstOf<KvDbText>(drawing)->setHorizontalMode(KvDb::kTextRight);
  firstOf<KvDbText>(drawing)->setVerticalMode(KvDb::kTextTop);
  firstOf<KvDbText>(drawing)->setAlignmentPoint({1, 2, 3});
  // More than a full turn of about 6.28 radians, so an angle reduced to one turn would come back
  // different.
  firstOf<KvDbDiametricDimension>(drawing)->setExtArcEndAngle(7);
  firstOf<KvDbRadialDimension>(drawing)->setDimensionText(L"r1=2*d");
  firstOf<KvDbRadialDimension>(drawing)->setConstraintObject(true);
  firstOf<KvDbRadialDimension>(drawing)->setDatabaseDefaults();

  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  const auto text = firstOf<KvDbText>(loaded);
  EXPECT_EQ(text->textString(), L"\u00d8 12");
  EXPECT_EQ(text->horizontalMode(), KvDb::kTextRight);
  EXPECT_EQ(text->verticalMode(), KvDb::kTextTop);
  EXPECT_THAT(text->alignmentPoint(), IsAt(1, 2, 3));
  EXPECT_EQ(firstOf<KvDbPolyline>(loaded)->vertices()[0].identifier, 7);
  EXPECT_EQ(firstOf<KvDbAttributeDefinition>(loaded)->prompt(), L"Thread?");
  EXPECT_EQ(read<KvDbAttribute>(firstOf<KvDbBlockReference>(loaded)->attributeIds()[0])->tag(), L"SIZE");
  EXPECT_EQ(firstOf<KvDbDiametricDimension>(loaded)->extArcEndAngle(), 7);
  const auto radial = firstOf<KvDbRadialDimension>(loaded);
  EXPECT_EQ(radial->dimensionText(), L"r1=2*d");
  EXPECT_TRUE(radial->isConstraintObject());
  // The style has to be the loaded drawing's own, so the reference must have been carried over
  // into that database.
  EXPECT_EQ(radial->dimensionStyle(), loaded.database().roots().standardDimStyle);
}

TEST(EntityFiling, ADeepCloneHasVerticesAndAttributesOfItsOwn) {
  const EveryEntity drawing;
  // Taken before cloning, since the clones go into the same model space and would otherwise be
  // listed as well.
  const KvDbObjectIdArray ids = drawing.entityIds();
  KvDbIdMapping idMap(drawing.database());
  ASSERT_EQ(kvdbDeepCloneObjects(ids, drawing.modelSpace(), idMap), Kvsys::eOk);
  for (const KvDbObjectId id : ids) {
    SCOPED_TRACE(id.objectClass()->name().toUtf8());
    const KvGeExtents3d extents = read<KvDbEntity>(id)->getGeomExtents();
    // Moves only the original. If the clone still shared vertices or attributes with it, they
    // would move too and change the clone's extents.
    edit<KvDbEntity>(id)->transformBy(KvGeMatrix3d::translation({100, 0, 0}));
    EXPECT_EQ(read<KvDbEntity>(idMap.cloneOf(id))->getGeomExtents(), extents);
  }
}

// Writes an object as it would go to a file and returns its groups as a list of the caller's own,
// free to be changed.
std::vector<KvDxfGroup> groupsOf(const KvDbObject& object) {
  KvDbDxfFiler filer(KvDb::kFileFiler, object.database());
  EXPECT_EQ(object.dxfOutFields(filer), Kvsys::eOk);
  return filer.groups();
}

// The first group of the code, after the subclass marker if one is named.
KvDxfGroup& groupIn(std::vector<KvDxfGroup>& groups, int code, const wchar_t* marker = nullptr) {
  auto start = groups.begin();
  // The whole group is compared, code and name. If the marker is absent the search starts at the
  // end, finds nothing and throws below, like a missing code. The search does not stop at the next
  // marker, so it may run on into a later subclass.
  if (marker) start = std::ranges::find(groups, KvDxfGroup{KvDbDxfFiler::kSubclassMarkerCode, KvString(marker)});
  const auto group = std::find_if(start, groups.end(), [&](const KvDxfGroup& each) { return each.code == code; });
  if (group == groups.end()) kvThrow(Kvsys::eWrongDxfGroup);
  // A reference into the list, so that a caller can overwrite the group in place.
  return *group;
}

TEST(EntityFiling, OtherProgramsFindAnArcInItsPlaneAndInDegrees) {
  auto groups = groupsOf(*makeObject<KvDbArc>(KvGePoint3d(1, 2, 3), -KvGeVector3d::kZAxis, 4, kPi / 2, kPi));
  // The centre is filed in the arc's own axes. For a normal of -Z the x axis becomes -X and the y
  // axis stays Y, so (1, 2, 3) reads (-1, 2, -3).
  EXPECT_THAT(groupIn(groups, 10).asPoint(), IsAt(-1, 2, -3));
  EXPECT_EQ(groupIn(groups, 40).asDouble(), 4);
  EXPECT_EQ(groupIn(groups, 50).asDouble(), 90);
  EXPECT_EQ(groupIn(groups, 51).asDouble(), 180);
}

// The contents of a multiline text read from its groups.
KvString contentsReadFrom(const std::vector<KvDxfGroup>& groups, KvDbDatabase& database) {
  KvDbDxfFiler filer(KvDb::kFileFiler, &database);
  filer.setGroups(groups);
  const auto text = makeObject<KvDbMText>();
  EXPECT_EQ(text->dxfInFields(filer), Kvsys::eOk);
  // The reader must use up every group, so that none is left for whatever would read next.
  EXPECT_TRUE(filer.atEnd());
  return text->contents();
}

// Other programs find the contents in the form that they read, and this host reads back the exact contents, both from
// today's records and from those of earlier files, which hold the exact contents where readers look.
TEST(EntityFiling, AMultilineTextKeepsItsContentsAndShowsThemToOtherPrograms) {
  // Each pair holds the contents and the form shown to other programs. A line feed becomes \P,
  // while lone backslashes and braces are escaped. In a\\Pb the first backslash is doubled and the
  // \P after it is kept, which gives a\\\Pb. The second and third cases share one readable form,
  // so that form alone cannot bring back the exact contents.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"plain ^text", L"plain ^text"},     {L"one\\Ptwo", L"one\\Ptwo"}, {L"one\ntwo", L"one\\Ptwo"},
      {L"C:\\kv {a}", L"C:\\\\kv \\{a\\}"}, {L"a\\\\Pb", L"a\\\\\\Pb"},   {L"ends in \\", L"ends in \\\\"},
  };
  Drawing drawing;
  for (const auto& [contents, readable] : cases) {
    SCOPED_TRACE(KvString(contents).toUtf8());
    const std::vector<KvDxfGroup> today = groupsOf(*read(drawing.add<KvDbMText>(KvGePoint3d(), contents)));
    auto earlier = today;
    EXPECT_EQ(groupIn(earlier, 1, L"ZeRiMText").asString(), readable);
    EXPECT_EQ(contentsReadFrom(today, drawing.database()), contents);

    // Builds the earlier kind of record: the exact contents go into group 1 and group 301 is
    // dropped, so the reader has to take group 1 as it stands, without undoing any escapes.
    groupIn(earlier, 1, L"ZeRiMText") = KvDxfGroup{1, KvString(contents)};
    std::erase_if(earlier, [](const KvDxfGroup& group) { return group.code == 301; });
    EXPECT_EQ(contentsReadFrom(earlier, drawing.database()), contents);
  }
}

TEST(EntityFiling, ReadersRefuseWhatNoEntityCanBe) {
  EveryEntity drawing;
  const KvDbObjectId line = drawing.add<KvDbLine>(KvGePoint3d(1, 2, 3), KvGePoint3d(4, 5, 6));
  const KvDbObjectId viewport = drawing.add<KvDbViewport>();
  const KvDbObjectIdArray ids = drawing.entityIds();
  // The id after the empty spline is that of the weighted one, which has the degree, weights and
  // control points to damage.
  const KvDbObjectId secondSpline = ids[ids.find(firstOf<KvDbSpline>(drawing).id()) + 1];
  // One group to spoil in an otherwise sound record. Its code says both which group is replaced
  // and what replaces it; the marker is needed where an earlier subclass may use the same code.
  struct Damage {
    KvDbObjectId id;
    KvDxfGroup group;
    const wchar_t* marker = nullptr;
  };
  // Besides values that are not finite, some cases are finite but impossible. A ray has no
  // direction, an ellipse has a ratio of 1.5, and another has its major axis along (1, -2, 2), the
  // normal of the tilted plane, instead of in the plane. The spline is given degree 3, which would
  // need 3 + 3 + 1 = 7 knots where it has 6. A normal of (0, 0, 2) is not of unit length.
  const Damage cases[] = {{firstOf<KvDbPoint>(drawing).id(), {10, KvGePoint3d(NAN, 0, 0)}},
                          {firstOf<KvDbRay>(drawing).id(), {11, KvGePoint3d()}},
                          {firstOf<KvDbCircle>(drawing).id(), {40, -1.0}},
                          {firstOf<KvDbArc>(drawing).id(), {140, HUGE_VAL}},
                          {firstOf<KvDbEllipse>(drawing).id(), {40, 1.5}},
                          {firstOf<KvDbEllipse>(drawing).id(), {11, KvGePoint3d(1, -2, 2)}},
                          {secondSpline, {71, std::int64_t{3}}},
                          {secondSpline, {41, 0.0}},
                          {firstOf<KvDbPolyline>(drawing).id(), {210, KvGePoint3d(0, 0, 2)}},
                          {firstOf<KvDbText>(drawing).id(), {40, 0.0}},
                          {firstOf<KvDbText>(drawing).id(), {72, std::int64_t{6}}},
                          {firstOf<KvDbMText>(drawing).id(), {71, std::int64_t{0}}},
                          {line, {10, KvGePoint3d(NAN, 0, 0)}, L"ZeRiLine"},
                          {line, {11, KvGePoint3d(0, -HUGE_VAL, 0)}, L"ZeRiLine"},
                          {line, {210, KvGePoint3d(0, 0, NAN)}, L"ZeRiLine"},
                          {line, {48, NAN}, L"ZeRiEntity"},
                          {firstOf<KvDbBlockReference>(drawing).id(), {11, KvGePoint3d(0, NAN, 0)}},
                          {firstOf<KvDbBlockReference>(drawing).id(), {42, HUGE_VAL}},
                          {firstOf<KvDbBlockReference>(drawing).id(), {140, NAN}},
                          {firstOf<KvDbBlockReference>(drawing).id(), {210, KvGePoint3d(NAN, 0, 1)}},
                          {secondSpline, {10, KvGePoint3d(0, 0, NAN)}, L"ZeRiSpline"},
                          {viewport, {10, KvGePoint3d(NAN, 0, 0)}, L"ZeRiViewport"},
                          {viewport, {40, HUGE_VAL}},
                          {viewport, {16, KvGePoint3d(0, 0, NAN)}},
                          {viewport, {17, KvGePoint3d(0, HUGE_VAL, 0)}},
                          {viewport, {144, NAN}},
                          // Past the groups that only other programs read.
                          {firstOf<KvDbMLeader>(drawing).id(), {91, std::int64_t{0}}, L"ZeRiMLeaderLines"}};
  for (const auto& [id, damage, marker] : cases) {
    auto groups = groupsOf(*read(id));
    // Throws if the entity never wrote such a group, so a case cannot pass without having damaged
    // anything.
    groupIn(groups, damage.code, marker) = damage;
    KvDbDxfFiler filer(KvDb::kFileFiler, &drawing.database());
    filer.setGroups(groups);
    // Reads into a new object of the same class, so the drawing stays intact for the cases that
    // follow.
    EXPECT_EQ(createObject(id.objectClass())->dxfInFields(filer), Kvsys::eInvalidInput)
        << id.objectClass()->name().toUtf8() << ' ' << damage.code;
  }
}

}  // namespace
