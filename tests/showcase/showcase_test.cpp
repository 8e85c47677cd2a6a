// One drawing with a piece of every feature: variables that drive an array, a constraint group on a tilted plane with
// the solver active, the three arrays with a modification, a loft, and annotations that stay attached. It is saved and
// loaded in every file format; each object must come back, compare equal, and go on following its inputs.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "annotations/attached/dimension_bodies.h"
#include "annotations/attached/mleader_body.h"
#include "annotations/center/line_body.h"
#include "annotations/center/mark_body.h"
#include "arrays/drawn_array.h"
#include "arrays/modify/modify_body.h"
#include "assoc/action_body_impl.h"
#include "assoc/action_impl.h"
#include "assoc/manager.h"
#include "assoc/restore_entity_state_body.h"
#include "constraints/dimensions/dim_dependency_body.h"
#include "database/host_services.h"
#include "dependencies/dependency_impl.h"
#include "dependencies/params/action_param_impl.h"
#include "dependencies/params/compound_param.h"
#include "dependencies/params/modeler_params.h"
#include "dependencies/params/object_param.h"
#include "dependencies/value_dependency.h"
#include "entities/circle.h"
#include "entities/dimensions/dimension.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/dimensions/mleader.h"
#include "filing/drawing_file.h"
#include "filing/dxf_filer.h"
#include "modeler/surfaces.h"
#include "module/expected_classes.h"
#include "support/file_format.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"
#include "support/solving.h"
#include "support/started_module.h"
#include "support/surface_action.h"
#include "support/variables.h"
#include "surfaces/inert_bodies_impl.h"
#include "surfaces/lofted_body_impl.h"
#include "surfaces/param_names.h"
#include "surfaces/surface_kinds.h"

namespace {

KvDbFullSubentPath whole(KvDbObjectId entityId) { return {entityId, kNullSubentId}; }

void move(KvDbObjectId id, const KvGeVector3d& offset) {
  edit<KvDbEntity>(id)->transformBy(KvGeMatrix3d::translation(offset));
}

// The entity that the action of a body writes.
KvDbObjectId outputOf(KvDbObjectId bodyId) {
  KvDbObjectIdArray written;
  read<KvDbAssocAction>(read(bodyId)->ownerId())->getDependentObjects(false, true, written);
  return written.first();
}

// How many objects of each class a database holds.
std::map<std::wstring, int> censusOf(const KvDbDatabase& database) {
  std::map<std::wstring, int> census;
  for (const KvDbObjectId id : database.objectIds()) {
    if (const auto object = open(id)) ++census[object->isA()->name().c_str()];
  }
  return census;
}

// Lets the variable set the first value of the action's value parameter.
void drive(KvDbObjectId actionId, const KvString& name, KvDbObjectId variableId) {
  const KvDbObjectId dependencyId = addValueDependencyOn(variableId);
  const auto action = edit<KvDbAssocAction>(actionId);
  ASSERT_EQ(action->addDependency(dependencyId), Kvsys::eOk);
  impOf(*action).valueParam(name)->params().edit()[0].inputVariableId = dependencyId;
}

// The group works on lines a, b and c, a's end held on b's start; all else stands in the XY plane.
struct Showcase : SolvedSketch {
  Showcase() : SolvedSketch(tiltedPlane()) {
    bind(edgeOf(a));
    bind(edgeOf(b));
    constrain(KvGeomConstraint::kCoincident, {vertexOf(a, kEndVertexIndex), vertexOf(b, kStartVertexIndex)});
    dimensionC();
    drive(grid.actionId, L"Items", columns);
    const KvDbObjectId circle = add<KvDbCircle>(KvGePoint3d::kOrigin, KvGeVector3d::kZAxis, 0.5);
    EXPECT_EQ(KvDbAssocArrayModifyActionBody::createInstance(grid.id, {{1, 1, 0}}, {circle}, {}, modification),
              Kvsys::eOk);
    EXPECT_EQ(KvDbImpAssocLoftedSurfaceActionBody::createInstance({whole(bottomSection), whole(topSection)},
                                                                  {whole(guide)}, {}, {}, loft),
              Kvsys::eOk);
    // A blend keeps its values and rebuilds nothing, so it can only come back.
    EXPECT_EQ(KvDbImpAssocBlendSurfaceActionBody::createInstance({whole(guide)}, {}, {}, blend), Kvsys::eOk);
    extrude();
    annotate();
    evaluate();
  }

  // The length of c, a variable that a dimension shows. The solver does not hold it, so it moves nothing.
  void dimensionC() {
    bind(edgeOf(c));
    lengthOfC = addVariable(spaceNetwork(), L"d1", L"10");
    const KvDbObjectId valueDependency = addValueDependencyOn(lengthOfC);
    cDimension = add<KvDbAlignedDimension>(at(0, -5), at(10, -5), at(0, -7));
    KvDbObjectId dimDependency;
    EXPECT_EQ(KvDbAssocDimDependencyBody::createAndPostToDatabase(cDimension, dimDependency, cBody), Kvsys::eOk);
    EXPECT_EQ(group()->addDistanceConstraint(find(vertexOf(c, kStartVertexIndex)), find(vertexOf(c, kEndVertexIndex)),
                                             KvDistanceConstraint::kNoDirection, valueDependency, dimDependency),
              Kvsys::eOk);
  }

  // A body without a creation function, put together as a file would bring it.
  void extrude() {
    wall = add<KvDbExtrudedSurface>();
    edit<KvDbExtrudedSurface>(wall)->createExtrudedSurface(read<KvDbEntity>(profile).get(), {0, 0, 2}, {});
    addSurfaceAction(*this, KvDbAssocExtrudedSurfaceActionBody::desc(), wall, {profile},
                     {{SurfaceParamNames::kExtrusionHeight, 5}, {SurfaceParamNames::kExtrusionTaperAngle, 0}});
  }

  void annotate() {
    database().variables().smartCenter.overshoot = 1;
    KvDbObjectId reference;
    EXPECT_EQ(KvDbCenterMarkActionBody::createInstance(whole(hole), reference, mark), Kvsys::eOk);
    EXPECT_EQ(KvDbCenterLineActionBody::createInstance({whole(lower), whole(upper)}, reference, axis), Kvsys::eOk);
    EXPECT_EQ(KvDbAssocRotatedDimActionBody::createInstance({whole(lower), whole(lower)},
                                                            {{40, 10, 0}, {60, 10, 0}, {40, 6, 0}}, width),
              Kvsys::eOk);
    EXPECT_EQ(KvDbAssocAlignedDimActionBody::createInstance({whole(lower), whole(hole)},
                                                            {{40, 10, 0}, {46, 18, 0}, {37, 14, 0}}, holeDistance),
              Kvsys::eOk);
    evaluate();
    // On the outer end of the mark's top line, the last of its block.
    const auto markReference = read<KvDbBlockReference>(outputOf(mark));
    const KvDbObjectId topLine = read<KvDbBlockTableRecord>(markReference->blockTableRecord())->entityIds().last();
    const KvGePoint3d arrow = markReference->blockTransform() * read<KvDbLine>(topLine)->endPoint();
    EXPECT_EQ(KvDbAssocMLeaderActionBody::createInstance({KvDbFullSubentPath({markReference.id(), topLine}, {})}, mark,
                                                         {arrow, {60, 40, 0}}, L"Drill through", note),
              Kvsys::eOk);
  }

  KvDbObjectId a = line(at(0, 0), at(10, 0));
  KvDbObjectId b = line(at(10, 0), at(10, 5));
  KvDbObjectId c = line(at(0, -5), at(10, -5));
  KvDbObjectId lengthOfC, cDimension, cBody;

  KvDbObjectId n = addVariable(spaceNetwork(), L"n", L"2");
  KvDbObjectId columns = addVariable(spaceNetwork(), L"columns", L"n+1");

  DrawnArray grid = DrawnArray::grid(*this);
  DrawnArray ring = DrawnArray::ring(*this);
  KvDbObjectId path = line({0, -10, 0}, {10, -10, 0});
  DrawnArray alongPath = DrawnArray::along(*this, path);
  KvDbObjectId modification;

  KvDbObjectId bottomSection = add<KvDbCircle>(KvGePoint3d(-30, 0, 0), KvGeVector3d::kZAxis, 2.0);
  KvDbObjectId topSection = add<KvDbCircle>(KvGePoint3d(-30, 0, 5), KvGeVector3d::kZAxis, 1.0);
  KvDbObjectId guide = line({-28, 0, 0}, {-29, 0, 5});
  KvDbObjectId loft, blend;
  KvDbObjectId profile = line({-30, 20, 0}, {-20, 20, 0});
  KvDbObjectId wall;

  KvDbObjectId hole = add<KvDbCircle>(KvGePoint3d(46, 18, 0), KvGeVector3d::kZAxis, 2.0);
  KvDbObjectId lower = line({40, 10, 0}, {60, 10, 0});
  KvDbObjectId upper = line({40, 30, 0}, {60, 30, 0});
  KvDbObjectId mark, axis, width, holeDistance, note;
};

// The bodies of edge chamfers and fillets are registered only while a drawing needs them.
struct RegisteredEdgeBodies {
  static inline KvRxClassRow* const kRows[] = {&KvDbAssocEdgeChamferActionBody::rxRow,
                                               &KvDbAssocEdgeFilletActionBody::rxRow};

  RegisteredEdgeBodies() {
    startedModule();
    for (KvRxClassRow* row : kRows) row->registerClass();
  }
  ~RegisteredEdgeBodies() {
    for (KvRxClassRow* row : kRows) row->unregisterClass();
  }
};

// What no creation function makes, beside the showcase, put together as a file would bring it: an action for each
// other body, a parameter of each other kind and a dependency with the body of a block's parameter. None is evaluated.
struct EveryClass : RegisteredEdgeBodies, Showcase {
  EveryClass() {
    restore = addBodyAction(KvDbAssocRestoreEntityStateActionBody::desc(), profile);
    for (const KvRxClass* bodyClass :
         {KvDbAssoc3PointAngularDimActionBody::desc(), KvDbAssocOrdinateDimActionBody::desc()}) {
      addBodyAction(bodyClass, add<KvDbAlignedDimension>(at(0, -9), at(10, -9), at(0, -11)));
    }
    for (KvRxClassRow* row : kSurfaceRows) {
      const KvDbObjectId surface = add<KvDbExtrudedSurface>();
      edit<KvDbExtrudedSurface>(surface)->createExtrudedSurface(read<KvDbEntity>(profile).get(), {0, 0, 1}, {});
      addSurfaceAction(*this, row->descriptor(), surface, {profile});
    }
    for (const KvRxClass* paramClass :
         {KvDbAssocActionParam::desc(), KvDbAssocAsmBodyActionParam::desc(), KvDbAssocFaceActionParam::desc(),
          KvDbAssocTrimmingBodyActionParam::desc(), KvDbAssocCompoundActionParam::desc(),
          KvDbAssocPointRefActionParam::desc(), KvDbAssocObjectActionParam::desc()}) {
      KvDbObjectId paramId;
      int index = 0;
      EXPECT_EQ(edit<KvDbAssocAction>(restore)->addParam(paramClass->name(), paramClass, paramId, index), Kvsys::eOk);
    }
    const KvDbObjectId dependency = addDependency(restore, cDimension, Access::kRead);
    const KvDbObjectId body = addObject<KvDbBlockParameterDependencyBody>();
    edit(body)->setOwnerId(dependency);
    EXPECT_EQ(edit<KvDbAssocDependency>(dependency)->setDependencyBody(body), Kvsys::eOk);
  }

  // A file of a version that keeps the parameters in the body has no place for those of the restoring action, and is
  // refused while the action lists them. They stay in the drawing, as files of that version held them before.
  void prepareFor(FileFormat format) {
    if (format.version <= KvDbImpAssocActionBody::kLastLegacyFileVersion) {
      EXPECT_EQ(edit<KvDbAssocAction>(restore)->removeAllParams(/*alsoEraseThem=*/false), Kvsys::eOk);
    }
  }

  KvDbObjectId restore;

  // The action in the space's network, with a new body of the class and a dependency that reads the object.
  KvDbObjectId addBodyAction(const KvRxClass* bodyClass, KvDbObjectId readId) {
    KvDbObjectId actionId, bodyId;
    EXPECT_EQ(
        KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(bodyClass, spaceNetwork(), actionId, bodyId),
        Kvsys::eOk);
    EXPECT_EQ(edit<KvDbAssocAction>(actionId)->setActionBody(bodyId), Kvsys::eOk);
    addDependency(actionId, readId, Access::kRead);
    return actionId;
  }

  // The surface bodies that the showcase leaves out.
  static inline KvRxClassRow* const kSurfaceRows[] = {
      &KvDbAssocTrimSurfaceActionBody::rxRow,     &KvDbAssocExtendSurfaceActionBody::rxRow,
      &KvDbAssocRevolvedSurfaceActionBody::rxRow, &KvDbAssocSweptSurfaceActionBody::rxRow,
      &KvDbAssocPlaneSurfaceActionBody::rxRow,    &KvDbAssocNetworkSurfaceActionBody::rxRow,
      &KvDbAssocPatchSurfaceActionBody::rxRow,    &KvDbAssocOffsetSurfaceActionBody::rxRow,
      &KvDbAssocFilletSurfaceActionBody::rxRow,   &KvDbAssocEdgeChamferActionBody::rxRow,
      &KvDbAssocEdgeFilletActionBody::rxRow,
  };
};

// The classes with records of their own that the drawing must hold.
const wchar_t* const kFiledClasses[] = {
    L"ZeRiAssocNetwork",
    L"ZeRiAssocAction",
    L"ZeRiAssoc2dConstraintGroup",
    L"ZeRiAssocVariable",
    L"ZeRiAssocDependency",
    L"ZeRiAssocGeomDependency",
    L"ZeRiAssocValueDependency",
    L"ZeRiAssocDimDependencyBody",
    L"ZeRiAssocArrayActionBody",
    L"ZeRiAssocArrayModifyActionBody",
    L"ZeRiAssocLoftedSurfaceActionBody",
    L"ZeRiAssocBlendSurfaceActionBody",
    L"ZeRiAssocExtrudedSurfaceActionBody",
    L"ZeRiCenterMarkActionBody",
    L"ZeRiCenterLineActionBody",
    L"ZeRiAssocRotatedDimActionBody",
    L"ZeRiAssocAlignedDimActionBody",
    L"ZeRiAssocMLeaderActionBody",
    L"ZeRiAssocPathActionParam",
    L"ZeRiAssocOsnapPointRefActionParam",
    L"ZeRiAssocEdgeActionParam",
    L"ZeRiAssocVertexActionParam",
};

// A body compares the version of its record, and a file older than version 30 holds an older one than a body made now.
constexpr wchar_t kOtherBodyVersion[] = L": Parameters are different! Comparizon is bad!";

bool holdsOlderBodies(FileFormat format) {
  return KvDbImpAssocActionBody::bodyVersionFor(format.version) !=
         KvDbImpAssocActionBody::bodyVersionFor(KvDb::kCurrentVersion);
}

// All that compareWith answers for each associative object of `drawing` and its counterpart in `loaded`.
std::vector<std::wstring> differencesAfterLoading(const Drawing& drawing, const Drawing& loaded, FileFormat format) {
  std::vector<std::wstring> found;
  const auto note = [&](const KvString& what, const KvDifferences& differences) {
    for (const KvString& difference : differences) found.push_back((what + L": " + difference).c_str());
  };
  for (const KvDbObjectId id : drawing.database().objectIds()) {
    const auto object = open(id);
    const KvDbObjectId copyId = loaded.counterpartOf(id);
    if (!object) continue;
    const KvString what = object->isA()->name();
    if (const auto* action = KvDbAssocAction::cast(object.get())) {
      note(what, impOf(*read<KvDbAssocAction>(copyId)).compareWith(impOf(*action), format.version));
    } else if (const auto* body = KvDbAssocActionBody::cast(object.get())) {
      note(what, KvDbImpAssocActionBody::getImpObject(read<KvDbAssocActionBody>(copyId).get())
                     ->compareWith(KvDbImpAssocActionBody::getImpObject(body), format.version));
    } else if (const auto* dependency = KvDbAssocDependency::cast(object.get())) {
      note(what, read<KvDbAssocDependency>(copyId)->imp().compareWith(dependency->objectId()));
    } else if (const auto* param = KvDbAssocActionParam::cast(object.get())) {
      note(what, read<KvDbAssocActionParam>(copyId)->imp().compareWith(param->objectId(), format.version));
    }
  }
  return found;
}

// Each object compares equal with its counterpart; of a body from an older file, only its record's version differs.
void expectEqualButForOlderBodies(const Drawing& drawing, const Drawing& loaded, FileFormat format) {
  const testing::Matcher<std::wstring> isExpected =
      holdsOlderBodies(format) ? testing::Matcher<std::wstring>(testing::AnyOf(testing::EndsWith(L": notError"),
                                                                               testing::EndsWith(kOtherBodyVersion)))
                               : testing::EndsWith(L": notError");
  for (const std::wstring& difference : differencesAfterLoading(drawing, loaded, format)) {
    EXPECT_THAT(difference, isExpected);
  }
}

class ShowcaseTest : public testing::TestWithParam<FileFormat> {
 protected:
  ~ShowcaseTest() override { kvdbHostApplicationServices()->setWorkingDatabase(&drawing.database()); }

  Showcase drawing;
};

TEST_P(ShowcaseTest, EveryObjectComesBackAndCompares) {
  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  const auto census = censusOf(drawing.database());
  for (const wchar_t* const name : kFiledClasses) EXPECT_TRUE(census.contains(name)) << KvString(name).toUtf8();
  EXPECT_EQ(censusOf(loaded.database()), census);

  for (const DrawnArray* array : {&drawing.grid, &drawing.ring, &drawing.alongPath}) {
    EXPECT_EQ(array->in(loaded).body()->parameters()->isA(), array->body()->parameters()->isA());
  }
  expectEqualButForOlderBodies(drawing, loaded, GetParam());
}

TEST_P(ShowcaseTest, ALoadedDrawingComesBackAsItWasLoaded) {
  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  const Drawing again = loaded.savedAndLoaded(GetParam());
  EXPECT_EQ(censusOf(again.database()), censusOf(loaded.database()));
  for (const std::wstring& difference : differencesAfterLoading(loaded, again, GetParam())) {
    EXPECT_THAT(difference, testing::EndsWith(L": notError"));
  }
}

TEST_P(ShowcaseTest, EveryFeatureFollowsAnEditAfterLoading) {
  Drawing loaded = drawing.savedAndLoaded(GetParam());
  kvdbHostApplicationServices()->setWorkingDatabase(&loaded.database());
  const auto counterpart = [&](KvDbObjectId id) { return loaded.counterpartOf(id); };

  ASSERT_EQ(setExpression(counterpart(drawing.n), L"4"), Kvsys::eOk);
  ASSERT_EQ(setExpression(counterpart(drawing.lengthOfC), L"15"), Kvsys::eOk);
  move(counterpart(drawing.a), drawing.along(1, 2));
  drawing.ring.in(loaded).as<Polar>().setItemCount(6);
  edit<KvDbLine>(counterpart(drawing.path))->setEndPoint({20, -10, 0});
  move(counterpart(drawing.topSection), {0, 0, 4});
  move(counterpart(drawing.profile), {0, 3, 0});
  move(counterpart(drawing.hole), {6, 8, 0});
  edit<KvDbLine>(counterpart(drawing.lower))->setEndPoint({70, 10, 0});
  edit<KvDbLine>(counterpart(drawing.upper))->setEndPoint({70, 30, 0});
  move(counterpart(drawing.upper), {0, 10, 0});
  loaded.evaluate();
  for (const KvDbObjectId id : loaded.database().objectIds()) {
    if (const auto action = open<KvDbAssocAction>(id)) {
      EXPECT_NE(action->status(), kFailedToEvaluateAssocStatus) << action->isA()->name().toUtf8();
    }
  }

  // The body still finds its variable through the loaded constraint.
  EXPECT_EQ(read<KvDbAssocDimDependencyBody>(counterpart(drawing.cBody))->composeEntityText(), L"d1=15");
  // n + 1 columns of 4 rows; the replaced item still counts.
  EXPECT_EQ(valueOf(counterpart(drawing.columns)).toDouble(), 5.0);
  EXPECT_EQ(drawing.grid.in(loaded).references().length(), 20);
  EXPECT_EQ(drawing.ring.in(loaded).references().length(), 6);
  // Items 3 apart fill a path of 20: at 0, 3, ..., 18.
  EXPECT_EQ(drawing.alongPath.in(loaded).references().length(), 7);

  // The joined end of b goes with a; its other end stays.
  const auto a = read<KvDbLine>(counterpart(drawing.a)), b = read<KvDbLine>(counterpart(drawing.b));
  // The solver works to 1e-6.
  const auto isAt = [&](double x, double y) {
    return testing::ResultOf([wanted = drawing.at(x, y)](const KvGePoint3d& point) { return point.distanceTo(wanted); },
                             testing::Lt(1e-6));
  };
  EXPECT_THAT(a->startPoint(), isAt(1, 2));
  EXPECT_THAT(a->endPoint(), isAt(11, 2));
  EXPECT_THAT(b->startPoint(), isAt(11, 2));
  EXPECT_THAT(b->endPoint(), isAt(10, 5));

  const KvGeExtents3d box = read<KvDbEntity>(outputOf(counterpart(drawing.loft)))->getGeomExtents();
  EXPECT_THAT(box.minPoint(), IsAt(-32, -2, 0));
  EXPECT_THAT(box.maxPoint(), IsAt(-28, 2, 9));

  // The profile runs from (-30, 23) to (-20, 23), and the wall rises 5 above it.
  const KvGeExtents3d wallBox = read<KvDbEntity>(counterpart(drawing.wall))->getGeomExtents();
  EXPECT_THAT(wallBox.minPoint(), IsAt(-30, 23, 0));
  EXPECT_THAT(wallBox.maxPoint(), IsAt(-20, 23, 5));

  // The hole is at (52, 26); the upper edge runs from (40, 40) to (70, 40).
  EXPECT_THAT(read<KvDbBlockReference>(outputOf(counterpart(drawing.mark)))->position(), IsAt(52, 26, 0));
  EXPECT_THAT(read<KvDbBlockReference>(outputOf(counterpart(drawing.axis)))->position(), IsAt(55, 25, 0));
  EXPECT_NEAR(read<KvDbDimension>(outputOf(counterpart(drawing.width)))->measurement(), 30, 1e-9);
  // From (40, 10) to (52, 26).
  EXPECT_NEAR(read<KvDbDimension>(outputOf(counterpart(drawing.holeDistance)))->measurement(), 20, 1e-9);
  KvGePoint3d arrow;
  EXPECT_EQ(read<KvDbMLeader>(outputOf(counterpart(drawing.note)))->getFirstVertex(0, arrow), Kvsys::eOk);
  // On the mark's top line, the radius and the overshoot above the centre.
  EXPECT_THAT(arrow, IsAt(52, 29, 0));
}

// The records of array parameters stand inside their array body's.
bool isFiledInsideAnArray(std::string_view name) {
  return name.starts_with("ZeRiAssocArray") && name.ends_with("Parameters");
}

class EveryClassTest : public testing::TestWithParam<FileFormat> {
 protected:
  ~EveryClassTest() override { kvdbHostApplicationServices()->setWorkingDatabase(&drawing.database()); }

  EveryClass drawing;
};

TEST_P(EveryClassTest, EachComesBackAndCompares) {
  const auto census = censusOf(drawing.database());
  for (const ExpectedClass& row : kExpectedClasses) {
    if (row.kind != kFiled || isFiledInsideAnArray(row.name)) continue;
    EXPECT_TRUE(census.contains(KvString::fromUtf8(row.name).c_str())) << row.name;
  }
  for (const KvRxClassRow* row : RegisteredEdgeBodies::kRows) EXPECT_TRUE(census.contains(row->runtimeName));

  drawing.prepareFor(GetParam());
  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  EXPECT_EQ(censusOf(loaded.database()), census);
  expectEqualButForOlderBodies(drawing, loaded, GetParam());
}

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), {}};
}

// Where two files part, and a little of each from there; empty when they are equal.
std::string whereTheyDiffer(std::string_view a, std::string_view b) {
  if (a == b) return {};
  const auto place = static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
  const auto shown = [&](std::string_view text) {
    constexpr std::size_t kShown = 60;
    std::string part(text.substr(place, kShown));
    std::ranges::replace(part, '\n', '|');
    return '"' + part + '"';
  };
  return "at byte " + std::to_string(place) + ": " + shown(a) + " against " + shown(b);
}

// Drawings that this host wrote before its files changed, kept as they were.
const std::filesystem::path kOlderDrawings = KV_OLDER_DRAWINGS;

std::string fileName(std::string_view name, FileFormat format) {
  return std::string(name) + '-' + std::to_string(format.version) + (format.isDxf() ? ".dxf" : ".dwg");
}

class OlderFileTest : public testing::TestWithParam<FileFormat> {
 protected:
  ~OlderFileTest() override { kvdbHostApplicationServices()->setWorkingDatabase(&drawing.database()); }

  EveryClass drawing;
};

// What changed in the files since then changes an older drawing when it is saved again, just as it does a new one.
// Loading sets what evaluation left behind, so the older drawing is held against the new one loaded.
TEST_P(OlderFileTest, SavesAsTheSameDrawingWrittenNowDoes) {
  const Drawing older =
      Drawing::loadedFrom(contentsOf(kOlderDrawings / fileName("every_class", GetParam())), GetParam().type);
  drawing.prepareFor(GetParam());
  const Drawing now = drawing.savedAndLoaded(GetParam());
  EXPECT_EQ(whereTheyDiffer(older.savedBytes(GetParam()), now.savedBytes(GetParam())), "");
}

TEST(OlderFile, EveryExampleLoadsAndSavesAgainToTheSameBytes) {
  startedModule();
  for (const auto& [name, type] : {std::pair("showcase.dxf", KvDb::kDxfFile),
                                   {"showcase.dwg", KvDb::kDwgFile},
                                   {"three_arrays.dxf", KvDb::kDxfFile},
                                   {"annotated_plate.dxf", KvDb::kDxfFile}}) {
    const Drawing loaded = Drawing::loadedFrom(contentsOf(kOlderDrawings / name), type);
    const FileFormat format{type, KvDb::kCurrentVersion};
    const std::string saved = loaded.savedBytes(format);
    EXPECT_EQ(whereTheyDiffer(Drawing::loadedFrom(saved, type).savedBytes(format), saved), "") << name;
  }
}

// With KV_SEED_FOLDER set, writes the drawing there in both formats at every version, into dwg/ and dxf/, as first
// inputs for the fuzzers and for the test that has an outside reader open it.
TEST(EveryClassByHand, WritesItselfForTheFuzzers) {
  const char* const folder = std::getenv("KV_SEED_FOLDER");
  if (!folder) GTEST_SKIP() << "KV_SEED_FOLDER is not set";
  EveryClass drawing;
  std::vector<FileFormat> formats;
  // The newest first: the older versions have the drawing give up some of its parameters.
  for (int version = KvDb::kCurrentVersion; version >= KvDb::kOldestVersion; --version) {
    formats.push_back(dwgFormat(version));
    formats.push_back(dxfFormat(version));
  }
  for (const FileFormat format : formats) {
    const std::string kind = format.isDxf() ? "dxf" : "dwg";
    const auto path =
        std::filesystem::path(folder) / kind / ("every_class-" + std::to_string(format.version) + "." + kind);
    std::filesystem::create_directories(path.parent_path());
    drawing.prepareFor(format);
    std::ofstream(path, std::ios::binary) << drawing.savedBytes(format);
  }
}

INSTANTIATE_TEST_SUITE_P(, ShowcaseTest, testing::ValuesIn(kEveryFileFormat),
                         [](const testing::TestParamInfo<FileFormat>& info) {
                           return (info.param.isDxf() ? "Dxf" : "Dwg") + std::to_string(info.param.version);
                         });
INSTANTIATE_TEST_SUITE_P(, OlderFileTest, testing::Values(dwgFormat(29), dwgFormat(33), dxfFormat(29), dxfFormat(33)),
                         [](const testing::TestParamInfo<FileFormat>& info) {
                           return (info.param.isDxf() ? "Dxf" : "Dwg") + std::to_string(info.param.version);
                         });
INSTANTIATE_TEST_SUITE_P(, EveryClassTest, testing::ValuesIn(kEveryFileFormat),
                         [](const testing::TestParamInfo<FileFormat>& info) {
                           return (info.param.isDxf() ? "Dxf" : "Dwg") + std::to_string(info.param.version);
                         });

}  // namespace

namespace {

// Whether the DXF group code is that of a real number or of the x of a point.
bool isRealCode(int code) {
  return (code >= 10 && code <= 18) || (code >= 40 && code <= 59) || (code >= 110 && code <= 112) ||
         (code >= 140 && code <= 149) || code == 210;
}

// Each value of the module's records: the cached geometry of the group's nodes, its plane, the items of the arrays, the
// points and parameters that the annotations follow, the values that the surface bodies keep. Only a value
// parameter's value may be any number, since a variable gives it, "1/0" too.
TEST(EveryClassFile, RefusesNoNumberInAnyValueOfTheModulesRecords) {
  const EveryClass drawing;
  const std::string whole = drawing.savedBytes(dxfFormat());
  std::string record, handle;
  std::map<std::string, int> refused;
  for (std::size_t at = 0; at < whole.size();) {
    const std::size_t valueAt = whole.find('\n', at) + 1;
    const std::size_t next = whole.find('\n', valueAt) + 1;
    const int code = std::stoi(whole.substr(at, valueAt - at));
    const std::string value = whole.substr(valueAt, next - valueAt - 1);
    at = next;
    if (code == 0) record = value;
    if (code == 5) handle = value;
    const bool isModules = record.starts_with("ACDBASSOC") || record.starts_with("ZeRi");
    if (!isModules || !isRealCode(code) || (record == "ACDBASSOCACTION" && code == 40)) continue;
    SCOPED_TRACE(record + " " + handle + ", group " + std::to_string(code) + " at byte " + std::to_string(valueAt));
    std::string error;
    try {
      kvdbLoadFromBytes(std::string(whole).replace(valueAt, value.size(), "nan"), KvDb::kDxfFile);
    } catch (const KvError& refusal) {
      error = refusal.what();
    }
    EXPECT_THAT(error, testing::HasSubstr("record " + record + " " + handle + ": "));
    ++refused[record];
  }
  // The records that hold such values, and that each was tried.
  for (const char* const name :
       {"ACDBASSOC2DCONSTRAINTGROUP", "ACDBASSOCARRAYACTIONBODY", "ACDBASSOCARRAYMODIFYACTIONBODY",
        "ACDBASSOCEDGEACTIONPARAM", "ACDBASSOCOSNAPPOINTREFACTIONPARAM", "ACDBASSOCTRIMSURFACEACTIONBODY",
        "ACDBASSOCVERTEXACTIONPARAM"}) {
    EXPECT_TRUE(refused.contains(name)) << name;
  }
}

// The groups of what each action writes.
std::map<KvDbObjectId, std::vector<std::vector<KvDxfGroup>>> writtenBy(const Drawing& drawing) {
  std::map<KvDbObjectId, std::vector<std::vector<KvDxfGroup>>> written;
  for (const KvDbObjectId id : drawing.database().objectIds()) {
    const auto action = open<KvDbAssocAction>(id);
    if (!action) continue;
    KvDbObjectIdArray objectIds;
    action->getDependentObjects(/*readWanted=*/false, /*writeWanted=*/true, objectIds);
    for (const KvDbObjectId objectId : objectIds) {
      KvDbDxfFiler filer(KvDb::kCopyFiler, &drawing.database());
      if (const auto object = open(objectId)) object->dxfOutFields(filer);
      written[id].push_back(filer.groups());
    }
  }
  return written;
}

// What an action writes when it follows geometry of huge coordinates, from where the sum of their squares overflows on:
// each action either follows or fails, and what the drawing holds then saves, loads and saves again to the same bytes.
TEST(HugeCoordinates, LeaveADrawingThatSavesAndLoadsAgain) {
  using Edit = std::function<void(Showcase&, double)>;
  const std::pair<const char*, Edit> edits[] = {
      {"nothing", [](Showcase&, double) {}},
      {"a line of the group", [](Showcase& s, double v) { edit<KvDbLine>(s.a)->setStartPoint(s.at(v, 0)); }},
      {"the edge that the dimensions and the center line follow",
       [](Showcase& s, double v) {
         edit<KvDbLine>(s.lower)->setEndPoint({v, 10, 0});
       }},
      {"the hole that the mark, a dimension and the multileader follow",
       [](Showcase& s, double v) {
         edit<KvDbCircle>(s.hole)->setCenter({v, -v, 0});
       }},
      {"the radius of the hole",
       [](Showcase& s, double v) { EXPECT_EQ(edit<KvDbCircle>(s.hole)->setRadius(v), Kvsys::eOk); }},
      {"the same edge, stretched both ways",
       [](Showcase& s, double v) {
         edit<KvDbLine>(s.lower)->setStartPoint({-v, 10, 0});
         edit<KvDbLine>(s.lower)->setEndPoint({v, 10, 0});
       }},
      {"a line of the group, stretched both ways",
       [](Showcase& s, double v) {
         edit<KvDbLine>(s.a)->setStartPoint(s.at(-v, 0));
         edit<KvDbLine>(s.a)->setEndPoint(s.at(v, 0));
       }},
      {"the path of an array, stretched both ways",
       [](Showcase& s, double v) {
         edit<KvDbLine>(s.path)->setStartPoint({-v, -10, 0});
         edit<KvDbLine>(s.path)->setEndPoint({v, -10, 0});
       }},
      {"the path of an array",
       [](Showcase& s, double v) {
         edit<KvDbLine>(s.path)->setEndPoint({v, -10, 0});
       }},
      {"the profile of a surface",
       [](Showcase& s, double v) {
         edit<KvDbLine>(s.profile)->setStartPoint({-v, 20, 0});
       }},
      {"a section of the loft",
       [](Showcase& s, double v) { EXPECT_EQ(edit<KvDbCircle>(s.topSection)->setRadius(v), Kvsys::eOk); }},
      {"the guide of the loft",
       [](Showcase& s, double v) {
         edit<KvDbLine>(s.guide)->setEndPoint({0, v, 5});
       }},
  };
  for (const auto& [what, change] : edits) {
    for (const double huge : {1e155, 1e300, std::numeric_limits<double>::max()}) {
      SCOPED_TRACE(testing::Message() << what << " at " << huge);
      Showcase drawing;
      change(drawing, huge);
      const auto before = writtenBy(drawing);
      drawing.evaluate();
      // An action that fails leaves what it writes as it was.
      for (const auto& [actionId, written] : writtenBy(drawing)) {
        if (statusOf(actionId) == kFailedToEvaluateAssocStatus) {
          EXPECT_TRUE(written == before.at(actionId)) << actionId.handle();
        }
      }
      for (const FileFormat format : {dxfFormat(), dwgFormat()}) {
        SCOPED_TRACE(format);
        std::string saved, again;
        try {
          saved = drawing.savedBytes(format);
          // As the host does it: each load is evaluated before it is saved.
          Drawing loaded = Drawing::loadedFrom(saved, format.type);
          loaded.evaluate();
          again = loaded.savedBytes(format);
          Drawing loadedAgain = Drawing::loadedFrom(again, format.type);
          loadedAgain.evaluate();
          // Not EXPECT_EQ, which would show both files whole.
          EXPECT_TRUE(loadedAgain.savedBytes(format) == again);
        } catch (const KvError& error) {
          ADD_FAILURE() << error.what();
          continue;
        }
        if (format.isDxf()) {
          for (const char* const noNumber : {"\nnan\n", "\n-nan\n", "\ninf\n", "\n-inf\n"}) {
            EXPECT_THAT(saved, testing::Not(testing::HasSubstr(noNumber)));
            EXPECT_THAT(again, testing::Not(testing::HasSubstr(noNumber)));
          }
        }
      }
    }
  }
}

// Where the result of an action is beyond what a number can hold, the action fails: an edge or a path from the most
// negative number to the most positive has no finite length, and the strokes of a mark on a circle of the largest
// radius reach past the largest number.
TEST(HugeCoordinates, FailTheActionsWhoseResultNoNumberCanHold) {
  constexpr double kMost = std::numeric_limits<double>::max();
  const auto actionOf = [](KvDbObjectId bodyId) { return read(bodyId)->ownerId(); };
  using Failing = std::function<std::vector<KvDbObjectId>(const Showcase&)>;
  const std::tuple<const char*, std::function<void(Showcase&)>, Failing> cases[] = {
      {"the edge that the dimensions and the center line follow",
       [](Showcase& s) {
         edit<KvDbLine>(s.lower)->setStartPoint({-kMost, 10, 0});
         edit<KvDbLine>(s.lower)->setEndPoint({kMost, 10, 0});
       },
       [&](const Showcase& s) {
         return std::vector{actionOf(s.width), actionOf(s.holeDistance), actionOf(s.axis)};
       }},
      {"the path of an array",
       [](Showcase& s) {
         edit<KvDbLine>(s.path)->setStartPoint({-kMost, -10, 0});
         edit<KvDbLine>(s.path)->setEndPoint({kMost, -10, 0});
       },
       [](const Showcase& s) { return std::vector{s.alongPath.actionId}; }},
      {"the radius of the hole", [](Showcase& s) { EXPECT_EQ(edit<KvDbCircle>(s.hole)->setRadius(kMost), Kvsys::eOk); },
       [&](const Showcase& s) { return std::vector{actionOf(s.mark)}; }},
  };
  for (const auto& [what, change, failing] : cases) {
    SCOPED_TRACE(what);
    Showcase drawing;
    change(drawing);
    drawing.evaluate();
    for (const KvDbObjectId actionId : failing(drawing)) {
      EXPECT_EQ(statusOf(actionId), kFailedToEvaluateAssocStatus) << actionId.handle();
    }
  }
}

}  // namespace
