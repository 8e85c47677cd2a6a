/*
 * Checks the body that ties a dimension to a constraint and its variable. The fixture draws a
 * line, makes a variable, a value dependency, a dimension and a body, and joins them by a distance
 * constraint in the sketch's group. From there an expression passes through the variable to the
 * constraint, the line and the dimension's text, and a measurement passes back into the variable.
 * Further tests cover renaming, reference mode, listing of the constrained geometry, erasing by
 * several routes, and the DXF and DWG records. Where a solver's answer is needed, a
 * ScriptedSolution gives it.
 */
#include "constraints/dimensions/dim_dependency_body.h"

#include "constraints/model/geometry/bounded_line_impl.h"
#include "constraints/model/geometry/point.h"
#include "dependencies/records.h"
#include "entities/circle.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/ray.h"
#include "entities/xline.h"
#include "geometry/arc3d.h"
#include "support/every_file_format.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"
#include "support/sketch.h"
#include "support/variables.h"

namespace {

using enum Kvsys::ErrorStatus;
using Body = KvDbAssocDimDependencyBody;
using testing::IsEmpty;

// Work plane coordinates (u, v) are the world's (0, u, 5+v). The variable d1 = `10` is the length of the line A, which
// runs from (0, 0) to (10, 0), and an aligned dimension shows it.
struct DimensionedLine : Sketch {
  // The ids of what belongs to one dimensional constraint. The constraint itself is missing, since
  // it is reached through the body.
  struct Link {
    KvDbObjectId variable, valueDependency, dimension, dependency, body;
  };

  // The line and the link are members, so they are in place before this body binds the line's
  // edge. Binding comes first because find looks up the line's vertices in the group.
  DimensionedLine() : Sketch({{0, 0, 5}, {0, 1, 0}, {0, 0, 1}}) {
    bind(edgeOf(a));
    constrainDistance(d1, find(vertexOf(a, kStartVertexIndex)), find(vertexOf(a, kEndVertexIndex)));
  }

  // Makes all but the constraint. Until constrainDistance or a similar call passes the two
  // dependencies to the group, the body belongs to no constraint, a state that some tests use on
  // purpose.
  Link link(const KvString& name) {
    Link made{.variable = addVariable(spaceNetwork(), name, L"10")};
    made.valueDependency = addValueDependencyOn(made.variable);
    made.dimension = add<KvDbAlignedDimension>(KvGePoint3d(0, 0, 5), KvGePoint3d(0, 10, 5), KvGePoint3d(0, 0, 7));
    EXPECT_EQ(Body::createAndPostToDatabase(made.dimension, made.dependency, made.body), eOk);
    return made;
  }

  void constrainDistance(const Link& ids, KvConstrainedGeometry* first, KvConstrainedGeometry* second,
                         const KvGeVector3d* direction = nullptr) {
    // Without a direction the plain distance between the two geometries counts; with one it is
    // measured along that fixed direction.
    const auto type = direction ? KvDistanceConstraint::kFixedDirection : KvDistanceConstraint::kNoDirection;
    EXPECT_EQ(group()->addDistanceConstraint(first, second, type, ids.valueDependency, ids.dependency, direction), eOk);
  }

  KvDbObjectPtr<Body> body() const { return edit<Body>(d1.body); }
  KvDbObjectPtr<KvDbAlignedDimension> dimension() const { return edit<KvDbAlignedDimension>(d1.dimension); }

  // Must stay ahead of d1 only in the sense of creation order: the line is added to the drawing
  // before the dimension.
  KvDbObjectId a = line({0, 0, 5}, {0, 10, 5});
  Link d1 = link(L"d1");
};

struct DimensionBody : DimensionedLine, testing::Test {};

TEST_F(DimensionBody, AVariableDrivesTheLineAndItsDimension) {
  // Takes the solver's place: it asks the constraint for the length and moves the line's end to
  // (length, 0) in the work plane. At 15 this is the world's (0, 15, 5).
  const ScriptedSolution solution([&] {
    double length = 0;
    body()->constraint()->getMeasuredValue(length);
    impOf(*node<KvConstrainedBoundedLine>(1))->setEndPoint({length, 0, 0});
  });
  EXPECT_EQ(body()->composeEntityText(), L"d1=10");
  setExpression(d1.variable, L"15");
  evaluate();
  EXPECT_THAT(read<KvDbLine>(a)->endPoint(), IsAt(0, 15, 5));
  EXPECT_THAT(dimension()->xLine2Point(), IsAt(0, 15, 5));
  EXPECT_EQ(body()->getEntityTextOverride(), L"d1=15");
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);

  // With the expression cleared, the text shows the value instead. The dimension then puts it in
  // parentheses, which composeEntityText leaves out.
  setExpression(d1.variable, {});
  setValue(d1.variable, 12.5);
  evaluate();
  EXPECT_EQ(dimension()->dimensionText(), L"(d1=12.5)");
  EXPECT_EQ(body()->composeEntityText(), L"d1=12.5");

  // Deleting the constraint takes the dimension, the variable and the dependency with it.
  EXPECT_EQ(group()->deleteConstraint(body()->constraint()), eOk);
  EXPECT_TRUE(d1.dimension.isErased() && d1.variable.isErased() && d1.dependency.isErased());
}

TEST_F(DimensionBody, EachFindsItsOwnConstraintAndIsFoundFromItsEntity) {
  const Link radius = link(L"r");
  KvRadiusDiameterConstraint* made = nullptr;
  // The centre lies at (2, 1) in the work plane. The second constraint in the group shows that a
  // body picks its own and not just the first.
  auto* const circle = bind(edgeOf(add<KvDbCircle>(KvGePoint3d(0, 2, 6), KvGeVector3d::kXAxis, 1.0)));
  group()->addRadiusDiameterConstraint(circle, KvRadiusDiameterConstraint::kRadius, radius.valueDependency,
                                       radius.dependency, &made);
  EXPECT_EQ(read<Body>(radius.body)->constraint(), made);
  EXPECT_EQ(body()->variable(), d1.variable);

  // Switching one constraint off must leave the other active.
  EXPECT_EQ(edit<Body>(radius.body)->deactivateConstraint(), eOk);
  EXPECT_FALSE(made->isActive());
  EXPECT_TRUE(body()->isConstraintActive());
  EXPECT_EQ(edit<Body>(radius.body)->reactivateConstraint(), eOk);
  EXPECT_TRUE(made->isActive());

  KvArray<KvDbSubentGeometry> geometries;
  // Starts as something other than zero, so that the check below proves that it was overwritten: a
  // radius has no direction.
  KvGeVector3d direction(1, 1, 1);
  ASSERT_EQ(read<Body>(radius.body)->getConstrainedGeoms(geometries, direction), eOk);
  EXPECT_EQ(geometries.length(), 1);
  EXPECT_TRUE(direction.isZeroLength());

  // The constraint is still in the group, but body and constraint find each other by this id, so
  // clearing it is enough to part them.
  made->setDimDependencyId(kNullId);
  EXPECT_EQ(read<Body>(radius.body)->constraint(), nullptr);

  KvDbObjectId found;
  EXPECT_EQ(Body::getFromEntity(d1.dimension, found), eOk);
  EXPECT_EQ(found, d1.body);
  // The id found just before must not survive a failed search; it is reset to null.
  EXPECT_EQ(Body::getFromEntity(a, found), eOperationFailed);
  EXPECT_EQ(found, kNullId);
}

TEST_F(DimensionBody, WithoutAGroupNothingIsDone) {
  const Link loose = link(L"loose");
  const auto alone = edit<Body>(loose.body);
  KvArray<KvDbFullSubentPath> paths;
  // The calls run while the list is built, in the order written, and none of them may succeed
  // without a constraint.
  for (const Kvsys::ErrorStatus answer :
       {alone->setIsReferenceOnly(true), alone->setNameAndExpression(L"x", L"1"), alone->deactivateConstraint(),
        alone->setVariableValueToMeasuredValue(), alone->updateDependentOnObjectOverride(),
        alone->getConstrainedGeoms(paths)}) {
    EXPECT_EQ(answer, eOperationFailed);
  }
  EXPECT_EQ(alone->composeEntityText(), L"");
  EXPECT_EQ(alone->getEntityTextOverride(), L"");

  const auto dependency = edit<KvDbAssocDependency>(loose.dependency);
  EXPECT_TRUE(dependency->isWriteDependency() && !dependency->isReadDependency());
  // Even a direct change is not relevant to this dependency, yet evaluating it still brings the
  // status up to date.
  dependency->setStatus(kChangedDirectlyAssocStatus);
  EXPECT_FALSE(dependency->isRelevantChange());
  dependency->evaluate();
  EXPECT_EQ(dependency->status(), kIsUpToDateAssocStatus);

  // The body cannot be erased by itself. It goes with its dependency, as the erasing tests below
  // show.
  EXPECT_EQ(alone->erase(), eNotImplemented);
  KvDbObjectId dependencyId, bodyId;
  EXPECT_EQ(Body::createAndPostToDatabase(kNullId, dependencyId, bodyId), eOperationFailed);
}

TEST_F(DimensionBody, WithoutItsVariableItLeavesTheText) {
  dimension()->setDimensionText(L"kept");
  // A missing variable is no error for the update: it returns eOk and leaves the user's text
  // alone.
  edit(d1.variable)->erase();
  EXPECT_EQ(body()->updateDependentOnObjectOverride(), eOk);
  EXPECT_EQ(dimension()->dimensionText(), L"kept");
}

TEST_F(DimensionBody, NameAndExpression) {
  // Reads d1 by name, so the renaming has to rewrite its expression to Length+1. The new
  // expression 2*d2 gives 2 * 4 = 8.
  const KvDbObjectId reader = addVariable(spaceNetwork(), L"reader", L"d1+1");
  addVariable(spaceNetwork(), L"d2", 4.0);
  ASSERT_EQ(body()->setNameAndExpression(L"Length", L"2*d2"), eOk);
  EXPECT_EQ(expressionOf(reader), L"Length+1");
  EXPECT_EQ(valueOf(d1.variable), 8);

  // D2 differs from the existing d2 in case alone, pi is taken too but gives another status, and
  // reader is itself Length+1, which would close a circle. After all three refusals the name,
  // expression and text are as before.
  EXPECT_EQ(body()->setNameAndExpression(L"D2", L"1"), eOperationFailed);
  EXPECT_EQ(body()->setNameAndExpression(L"pi", L"1"), eDuplicateKey);
  EXPECT_EQ(body()->setNameAndExpression(L"Length", L"reader"), eCyclicVariables);
  EXPECT_EQ(dimension()->dimensionText(), L"Length=2*d2");
  EXPECT_EQ(body()->composeEntityText(), L"Length=2*d2");

  // An empty name keeps the old one, while an empty expression leaves the variable with its bare
  // value. A 16 bit integer is shown as a number, and a string as 0.
  ASSERT_EQ(body()->setVariableNameAndExpression({}, {}), eOk);
  setValue(d1.variable, std::int16_t{3});
  EXPECT_EQ(body()->composeEntityText(), L"Length=3");
  setValue(d1.variable, L"text");
  EXPECT_EQ(body()->composeEntityText(), L"Length=0");
}

TEST_F(DimensionBody, TheMeasurementGoesIntoTheVariable) {
  const ScriptedSolution solution;
  // The expression `10` gives way to the measured value 10.0, for a variable cannot keep both.
  ASSERT_EQ(body()->setVariableValueToMeasuredValue(), eOk);
  EXPECT_EQ(valueOf(d1.variable), 10.0);
  EXPECT_EQ(expressionOf(d1.variable), L"");
  evaluate();
  // The same measurement a second time must not mark the variable as changed, or it would need
  // another evaluation.
  ASSERT_EQ(body()->setVariableValueToMeasuredValue(), eOk);
  EXPECT_EQ(statusOf(d1.variable), kIsUpToDateAssocStatus);

  // Starts out as a write dependency, so both passes of the loop are real switches: first to
  // reading, then back to writing.
  edit<KvDbAssocDependency>(d1.valueDependency)->setIsWriteDependency(true);
  for (const bool isReferenceOnly : {true, false}) {
    setExpression(d1.variable, L"7");
    ASSERT_EQ(body()->setIsReferenceOnly(isReferenceOnly), eOk);
    EXPECT_EQ(read<KvDbAssocDependency>(d1.valueDependency)->isReadDependency(), isReferenceOnly);
    EXPECT_EQ(read<KvDbAssocDependency>(d1.valueDependency)->isWriteDependency(), !isReferenceOnly);
    EXPECT_EQ(valueOf(d1.variable), 10.0);
    EXPECT_EQ(expressionOf(d1.variable), L"");

    // Asking for the mode already in force does nothing, so the expression 7 stays and no
    // measurement is taken over.
    setExpression(d1.variable, L"7");
    ASSERT_EQ(body()->setIsReferenceOnly(isReferenceOnly), eOk);
    EXPECT_EQ(expressionOf(d1.variable), L"7");
  }
}

TEST_F(DimensionBody, ListsTheConstrainedGeometry) {
  KvArray<KvDbFullSubentPath> paths;
  ASSERT_EQ(body()->getConstrainedGeoms(paths), eOk);
  EXPECT_THAT(paths, testing::ElementsAre(vertexOf(a, kStartVertexIndex), vertexOf(a, kEndVertexIndex)));

  const KvGePoint3d at(0, 2, 8);
  // One entity of each kind of edge, with the geometry type that its curve must have in the
  // result. The common point is (2, 3) in the work plane.
  const std::pair<KvDbObjectId, KvGe::EntityId> cases[] = {
      {line(at, {0, 3, 8}), KvGe::kLineSeg3d},
      {add<KvDbRay>(at, KvGeVector3d::kYAxis), KvGe::kRay3d},
      {add<KvDbXline>(at, KvGeVector3d::kYAxis), KvGe::kLine3d},
      {add<KvDbCircle>(at, KvGeVector3d::kXAxis, 1.0), KvGe::kCircArc3d},
      {add<KvDbEllipse>(at, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis, 0.5), KvGe::kEllipArc3d}};
  // The count goes up before it is used, so the names run from d2 to d6 and do not clash with the
  // fixture's d1.
  for (int count = 1; const auto& [entityId, kind] : cases) {
    const Link ids = link(KvString::format(L"d%d", ++count));
    // The line's vertex is in the group since the fixture's constructor and is looked up, while
    // the new entity's edge has to be bound first.
    constrainDistance(ids, find(vertexOf(a, kEndVertexIndex)), bind(edgeOf(entityId)), &KvGeVector3d::kYAxis);
    KvArray<KvDbSubentGeometry> geometries;
    KvGeVector3d direction;
    ASSERT_EQ(read<Body>(ids.body)->getConstrainedGeoms(geometries, direction), eOk);
    ASSERT_EQ(geometries.length(), 2);
    EXPECT_EQ(geometries[0].type(), KvDb::kVertexSubentType);
    // The results are in work plane coordinates: the end of the line is (10, 0), not the world's
    // (0, 10, 5).
    EXPECT_THAT(geometries[0].point(), IsAt(10, 0, 0));
    EXPECT_EQ(geometries[1].curve()->type(), kind);
    EXPECT_TRUE(direction.isEqualTo(KvGeVector3d::kYAxis));
  }
}

TEST_P(EveryFileFormat, ADimensionBodyFindsItsVariableAfterReload) {
  DimensionedLine sketch;
  sketch.body()->setNameAndExpression(L"width", L"4*3");
  const Sketch loaded = sketch.savedAndLoaded(GetParam());
  const auto body = read<Body>(loaded.counterpartOf(sketch.d1.body));
  // The text is put together from the variable's name and expression, so it comes out right only
  // if the loaded body reaches the loaded variable.
  EXPECT_EQ(body->composeEntityText(), L"width=4*3");
  EXPECT_EQ(groupsOf(*body), groupsOf(*sketch.body()));
}

enum class Deletion { kConstraint, kLine, kDimension, kDependency };

// In the sketch where the constraint was made, or in one that it saved.
void expectTheBodyToGoWithItsDependency(Sketch& sketch, const DimensionedLine& made, Deletion deletion) {
  // Taken before the deletion, because the checks below still need the id of the erased body.
  const KvDbObjectId bodyId = sketch.counterpartOf(made.d1.body);
  switch (deletion) {
    case Deletion::kConstraint:
      EXPECT_EQ(sketch.group()->deleteConstraint(read<Body>(bodyId)->constraint()), eOk);
      break;
    case Deletion::kLine: edit(sketch.counterpartOf(made.a))->erase(); break;
    case Deletion::kDimension: edit(sketch.counterpartOf(made.d1.dimension))->erase(); break;
    case Deletion::kDependency: edit(sketch.counterpartOf(made.d1.dependency))->erase(); break;
  }
  // The checks wait for an evaluation, so a deletion that takes effect no sooner than that passes
  // as well.
  sketch.evaluate();
  EXPECT_TRUE(sketch.counterpartOf(made.d1.dependency).isErased());
  EXPECT_TRUE(bodyId.isErased());
  EXPECT_THAT(sketch.objectsWithoutOwner(), IsEmpty());
  // Saving must not bring back or strand a part of the erased constraint either.
  for (const FileFormat format : kBothFileTypes) {
    EXPECT_THAT(sketch.savedAndLoaded(format).objectsWithoutOwner(), IsEmpty()) << format.name();
  }
}

TEST(DimensionBodyErasing, GoesWithItsDependencyHoweverThatGoes) {
  const std::pair<const char*, Deletion> deletions[] = {{"deleting the constraint", Deletion::kConstraint},
                                                        {"erasing the line", Deletion::kLine},
                                                        {"erasing the dimension", Deletion::kDimension},
                                                        {"erasing the dependency", Deletion::kDependency}};
  for (const auto& [name, deletion] : deletions) {
    SCOPED_TRACE(name);
    // A fresh sketch for each deletion, since the one before is used up. The saved one is merely
    // read, so both formats can load from it.
    DimensionedLine live;
    expectTheBodyToGoWithItsDependency(live, live, deletion);
    const DimensionedLine saved;
    for (const FileFormat format : kBothFileTypes) {
      SCOPED_TRACE(format.name());
      Sketch loaded = saved.savedAndLoaded(format);
      expectTheBodyToGoWithItsDependency(loaded, saved, deletion);
    }
  }
}

TEST_F(DimensionBody, ComesBackWithItsDependency) {
  edit(d1.dependency)->erase();
  // An erased object has to be opened with kOpenErased before it can be restored. The body returns
  // with it and again refuses to be erased alone.
  open(d1.dependency, kForWrite, kOpenErased)->erase(false);
  EXPECT_FALSE(d1.body.isErased());
  EXPECT_EQ(body()->erase(), eNotImplemented);
}

TEST_F(DimensionBody, DxfRecords) {
  const Groups base = {marker(L"ZeRiAssocDependencyBody"),
                       number(90, 1),
                       marker(L"ZeRiImpAssocDimDependencyBodyBase"),
                       number(90, 1),
                       {1, KvString(L"(x=2)")}};
  const KvDxfGroup own = marker(L"ZeRiAssocDimDependencyBody");
  // Name x, no expression and value 2, which is why the text in the record stands in parentheses.
  body()->setEntityNameAndExpression(L"x", {}, L"2");
  EXPECT_EQ(groupsOf(*body()), base + (Groups{own, number(90, 1)}));
  // The body's own section is missing, then has a version that is too high. The next record stops
  // after the first section, so the shared base finds no version.
  EXPECT_EQ(readGroups(*body(), base), eWrongDxfGroup);
  EXPECT_EQ(readGroups(*body(), base + Groups{own, number(90, 2)}), eUnsupportedVersion);
  EXPECT_EQ(readGroups(*body(), Groups(base.begin(), base.begin() + 2)), eUnsupportedVersion);

  // Another body with the same base sections, but version 0 in its own. Without that section it
  // reports an unsupported version, not a wrong group.
  const auto parameter = makeObject<KvDbBlockParameterDependencyBody>();
  const Groups record = base + Groups{marker(L"ZeRiBlockParameterDependencyBody"), number(90, 0)};
  ASSERT_EQ(readGroups(*parameter, record), eOk);
  EXPECT_EQ(groupsOf(*parameter), record);
  EXPECT_EQ(readGroups(*parameter, base), eUnsupportedVersion);
}

TEST_F(DimensionBody, DwgRecords) {
  // The same sections as in DXF, without markers: three versions with the text between the second
  // and the third.
  const auto record = [](int baseVersion, int ownVersion) {
    return [=](auto& out) {
      out.int16(1);
      out.int16(baseVersion);
      out.string(KvString(L"x=2"));
      out.int16(ownVersion);
    };
  };
  EXPECT_EQ(readDwg(*body(), record(2, 1)), eUnsupportedVersion);
  // In DWG the body's own version 9 is accepted, unlike a 2 in DXF, and is written back as 1. The
  // base version is still checked.
  EXPECT_EQ(readDwg(*body(), record(1, 9)), eOk);
  EXPECT_EQ(bytesOf(*body()), dwgRecord(record(1, 1)).bytes());

  const auto parameter = makeObject<KvDbBlockParameterDependencyBody>();
  // This body does check its own version, and takes 0 but not 1.
  EXPECT_EQ(readDwg(*parameter, record(1, 1)), eUnsupportedVersion);
  EXPECT_EQ(readDwg(*parameter, record(1, 0)), eOk);
}

}  // namespace
