/*
 * Runs edits through the evaluation of a constraint group and compares the resulting geometry, the
 * recorded solver calls and the state left in the shared header with what is expected. A single
 * edit hands the header a converter with one record per entity and is finished by one evaluation.
 * A drag is spread over several: each step sets the rebuild flag and works on copies, and a last
 * evaluation with the flag cleared writes the result to the entities. Since both kinds speak to
 * the evaluation through the same header fields, the tests also check what is reset there
 * afterwards. The last test exercises that header alone, without a sketch.
 */
#include "drag/converters/scale_converter.h"
#include "edited_sketch.h"
#include "entities/text.h"
#include "entities/xline.h"

namespace {

class SingleEdit : public EditedSketch {
 protected:
  // The converter must already hold its records, because they decide which entities are copied.
  // The copies are taken before the evaluation, so they keep the geometry as it was before the
  // edit.
  void run(SdEvaMode mode, SdEvaDataConverter* converter) {
    for (const SdEvaOriginalData* const record : converter->getEvaOriginalDatas()) {
      header().m_objectMap[record->entityId] = cloneOf(*read<KvDbEntity>(record->entityId));
    }
    header().m_converter = converter;
    header().m_evaMode = mode;
    evaluateGroup();
  }
  // The ids and the matrix are set before setEvaOriDatas is called, and run then reads the records
  // from the converter. Callers pass the matrix for the whole edit, so a product such as shift *
  // turn turns first and shifts afterwards.
  void align(const KvDbObjectIdArray& ids, const KvGeMatrix3d& matrix) {
    auto* const converter = new SdEvaDataConverterAlign;
    converter->setKvDbObjectIds(ids);
    converter->setMatrix3d(matrix);
    converter->setEvaOriDatas();
    run(kEvaAlign, converter);
  }
  KvDbObjectId bound(KvDbObjectId id) {
    bind(edgeOf(id));
    return id;
  }
  // Unlike align, this writes the record by hand, so a test can give each node its own transform
  // or value. It holds a single entity, which is why two entities need two calls.
  void change(KvDbObjectId id, const KvArray<SdEvaOriginalNode>& nodes) {
    auto* const converter = new SdEvaDataConverter;
    converter->setNeedDynamicEva(true);
    converter->getEvaOriginalDatas().append(new SdEvaOriginalData{.entityId = id, .nodes = nodes});
    run(kEvaProperties, converter);
  }
};

// The first pick stays as it is and the second gives way: B's start goes from (12, 1) to (10, 0),
// while its other end remains at (12, 6). The last two checks make sure that the edit leaves no
// mode or converter behind for the next evaluation.
TEST_F(SingleEdit, ANewCoincidenceMovesTheSecondPick) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId b = segment(12, 1, 12, 6);
  settle();
  addAndSolve(kCoincident, {endOf(a), startOf(b)});
  EXPECT_TRUE(runs(a, 0, 0, 10, 0));
  EXPECT_TRUE(runs(b, 10, 0, 12, 6));
  EXPECT_EQ(callsOf("solve").size(), 4u);
  EXPECT_EQ(header().m_evaMode, kEvaStatic);
  EXPECT_EQ(header().m_converter, nullptr);
}

// The quarter turn takes (x, y) to (-y, x), so B's start (0, 5) lands on (-5, 0). Two lines with
// two ends each give the four calls.
TEST_F(SingleEdit, IndependentLinesAreAlignedPointByPointAndTiedOnesAtOnce) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId b = segment(0, 5, 10, 5);
  settle();
  align({a, b}, turn(KvGe::kHalfPi));
  EXPECT_EQ(callsOf("reevaluate").size(), 4u);
  EXPECT_TRUE(runs(a, 0, 0, 0, 10));
  EXPECT_TRUE(runs(b, -5, 0, -5, 10));

  // From here the lines depend on each other, and the same turn must get by without a single such
  // call. It starts from the result of the first turn, so A's end goes on from (0, 10) to (-10,
  // 0).
  constrain(kParallel, {edgeOf(a), edgeOf(b)});
  settle();
  align({a, b}, turn(KvGe::kHalfPi));
  EXPECT_EQ(callsOf("reevaluate").size(), 0u);
  EXPECT_TRUE(runs(a, 0, 0, -10, 0));
  EXPECT_TRUE(runs(b, 0, -5, -10, -5));
}

// The center (2, 1) turns to (-1, 2) and is then shifted to (2, 2); the radius of 3 is unaffected
// by either.
TEST_F(SingleEdit, AnAlignedCircleHandsItsRadiusOverInTheArrayOfFirstValues) {
  const KvDbObjectId id = circle(2, 1, 3);
  settle();
  align({id}, shift(3, 0) * turn(KvGe::kHalfPi));
  // One for the center, and one for the radius.
  std::vector<std::pair<double, double>> values;
  // The three arrays run in parallel, one element per entry, so their sizes are asserted before
  // they are read by a common index.
  for (const SolverCall& call : callsOf("reevaluate")) {
    ASSERT_EQ(call.values.size(), call.geometries.size());
    ASSERT_EQ(call.secondValues.size(), call.geometries.size());
    for (std::size_t entry = 0; entry < call.values.size(); ++entry) {
      values.emplace_back(call.values[entry], call.secondValues[entry]);
    }
  }
  // A radius put in the second array would give the pair (0, 3), which fails both this check and
  // the next.
  EXPECT_THAT(values, testing::Contains(std::pair(3.0, 0.0)));
  EXPECT_THAT(values, testing::Each(testing::Field(&std::pair<double, double>::second, 0.0)));
  EXPECT_THAT(read<KvDbCircle>(id)->center(), isAt(2, 2));
  EXPECT_NEAR(read<KvDbCircle>(id)->radius(), 3, 1e-9);
}

// Only the entity tells how an ellipse turns.
TEST_F(SingleEdit, AnAlignedEllipseTurnsWithItsEntity) {
  const KvDbObjectId oval = ellipse(2, 1);
  settle();
  align({oval}, shift(3, 0) * turn(KvGe::kHalfPi));
  EXPECT_THAT(read<KvDbEllipse>(oval)->center(), isAt(2, 2));
  EXPECT_THAT(at(0, 0) + read<KvDbEllipse>(oval)->majorAxis(), isAt(0, 4));
  EXPECT_NEAR(read<KvDbEllipse>(oval)->radiusRatio(), 0.5, 1e-9);
}

// The start (2, 0) turns to (0, 2) and is shifted to (20, 12), and the end (0, 2) goes to (18, 10)
// by way of (-2, 0). If the angles were still those about the old center, the tail, whose start is
// tied to the arc's, would not meet it at (20, 12).
TEST_F(SingleEdit, AnAlignedArcTakesItsAnglesAboutItsNewCenter) {
  const KvDbObjectId arc = quarterArc(0, 0, 2);
  const KvDbObjectId tail = segment(2, 0, 2, -5);
  constrain(kCoincident, {startOf(arc), startOf(tail)});
  settle();
  align({arc, tail}, shift(20, 10) * turn(KvGe::kHalfPi));
  EXPECT_TRUE(runs(arc, 20, 12, 18, 10));
  EXPECT_TRUE(runs(tail, 20, 12, 25, 12));
}

// Sides 1 and 2 share the vertex at index 1, so it could be reached through either of them.
// Shifted once, it goes from (4, 0) to (7, 1); shifted for each side, it would end at (10, 2).
TEST_F(SingleEdit, AVertexThatStartsAnArcMovesOnce) {
  const KvDbObjectId id = square();
  edit<KvDbPolyline>(id)->setBulgeAt(1, 0.5);
  bind(edgeOf(id, 1));
  bind(edgeOf(id, 2));
  settle();
  align({id}, shift(3, 1));
  KvGePoint3d vertex;
  read<KvDbPolyline>(id)->getPointAt(1, vertex);
  EXPECT_THAT(vertex, isAt(7, 1));
}

// Both ends are asked to move, but the fixed start ignores its shift of (1, 1), and the end still
// takes its own, from (10, 0) to (12, 3).
TEST_F(SingleEdit, AFixedEndStaysAndTheOtherMoves) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  constrain(kFixed, {startOf(a)});
  settle();
  change(a, {{SdNode::kStart, kDragByTransform, shift(1, 1)}, {SdNode::kEnd, kDragByTransform, shift(2, 3)}});
  EXPECT_TRUE(runs(a, 0, 0, 12, 3));
}

// Neither record names a node, so the drag type alone tells which radius is meant. The second edit
// must also leave the 8 from the first one in place.
TEST_F(SingleEdit, TheRadiiOfAnEllipseAreToldApartByTheirKind) {
  const KvDbObjectId a = ellipse(0, 0);
  settle();
  change(a, {{.dragType = kDragMajorRadius, .value = 8}});
  change(a, {{.dragType = kDragMinorRadius, .value = 3}});
  EXPECT_THAT(at(0, 0) + read<KvDbEllipse>(a)->majorAxis(), isAt(8, 0));
  EXPECT_THAT(at(0, 0) + read<KvDbEllipse>(a)->minorAxis(), isAt(0, 3));
}

// Each case edits one entity by its nodes, once free and once with a part of it fixed.
TEST_F(SingleEdit, EachKindTakesItsNodesButLeavesWhatIsFixed) {
  using Check = std::function<void(KvDbObjectId)>;
  // The text is created at (1, 2) in the coordinates of the plane and then carried into the world,
  // whereas at() gives world points directly. Its point and its axis are bound separately, since
  // the cases fix one or the other.
  const auto text = [&] {
    const KvDbObjectId id = add<KvDbText>(KvGePoint3d(1, 2, 0), L"note");
    transform(id, KvGeMatrix3d::planeToWorld(group()->getWorkPlane()));
    bind(startOf(id));
    bind({id, kTextAxis});
    return id;
  };
  const auto ray = [&] { return bound(add<KvDbRay>(at(1, 1), along(1, 0))); };
  const auto xline = [&] { return bound(add<KvDbXline>(at(1, 1), along(1, 0))); };
  // The expected numbers are captured by value because the returned check runs long after the
  // arguments of this call are gone.
  const auto pointAt = [&](double x, double y) -> Check {
    return [=, this](KvDbObjectId id) { EXPECT_THAT(read<KvDbPoint>(id)->position(), isAt(x, y)); };
  };
  const auto rayAt = [&](double x, double y, double dx, double dy) -> Check {
    return [=, this](KvDbObjectId id) {
      EXPECT_THAT(read<KvDbUnboundedLine>(id)->basePoint(), isAt(x, y));
      EXPECT_THAT(at(0, 0) + read<KvDbUnboundedLine>(id)->unitDir(), isAt(dx, dy));
    };
  };
  const auto circleAt = [&](double x, double y, double radius) -> Check {
    return [=, this](KvDbObjectId id) {
      EXPECT_THAT(read<KvDbCircle>(id)->center(), isAt(x, y));
      EXPECT_NEAR(read<KvDbCircle>(id)->radius(), radius, 1e-9);
    };
  };
  // The rotation is an angle in the text's own plane, so the direction is first built there and
  // then brought into the world by the normal. Adding it to the origin makes a point of it that
  // isAt can compare.
  const auto textAt = [&](double x, double y, double dx, double dy) -> Check {
    return [=, this](KvDbObjectId id) {
      const auto entity = read<KvDbText>(id);
      const double angle = entity->rotation();
      const KvGeVector3d direction =
          KvGeMatrix3d::planeToWorld(entity->normal()) * KvGeVector3d(std::cos(angle), std::sin(angle), 0);
      EXPECT_THAT(entity->position(), isAt(x, y));
      EXPECT_THAT(at(0, 0) + direction, isAt(dx, dy));
    };
  };
  // This turns about the origin, which would take a base at (1, 1) to (-1, 1). The cases for rays
  // and construction lines expect the base to stay clear of that: the turn changes the direction,
  // and the base moves by its own node or not at all.
  const KvGeMatrix3d quarter = turn(KvGe::kHalfPi);
  const struct {
    const char* name;
    std::function<KvDbObjectId()> make;
    KvArray<SdEvaOriginalNode> nodes;
    // Names the part to fix once the entity exists. What is fixed decides how much of the edit is
    // lost: a circle with a fixed center still grows from 2 to 3, but one that is fixed as a whole
    // keeps both center and radius.
    std::function<KvDbFullSubentPath(KvDbObjectId)> fixedPart;
    Check free;
    Check fixed;
  } cases[] = {
      {"point",
       [&] { return point(1, 2); },
       {{SdNode::kWhole, kDragByTransform, shift(2, 3)}},
       startOf,
       pointAt(3, 5),
       pointAt(1, 2)},
      {"ray",
       ray,
       {{SdNode::kStart, kDragByTransform, shift(2, 3)}, {SdNode::kWhole, kDragByTransform, quarter}},
       startOf,
       rayAt(3, 4, 0, 1),
       rayAt(1, 1, 0, 1)},
      {"ray held whole",
       ray,
       {{SdNode::kStart, kDragByTransform, shift(2, 3)}},
       [](KvDbObjectId id) { return edgeOf(id); },
       rayAt(3, 4, 1, 0),
       rayAt(1, 1, 1, 0)},
      {"construction line moved",
       xline,
       {{SdNode::kWhole, kDragByTransform, shift(2, 3)}},
       [](KvDbObjectId id) { return edgeOf(id); },
       rayAt(3, 4, 1, 0),
       rayAt(1, 1, 1, 0)},
      {"construction line turned",
       xline,
       {{SdNode::kXlineDirection, kDragByTransform, quarter}},
       [](KvDbObjectId id) { return edgeOf(id); },
       rayAt(1, 1, 0, 1),
       rayAt(1, 1, 1, 0)},
      {"circle",
       [&] { return circle(0, 0, 2); },
       {{.dragType = kDragRadius, .value = 3}, {SdNode::kCenter, kDragByTransform, shift(1, 1)}},
       centerOf,
       circleAt(1, 1, 3),
       circleAt(0, 0, 3)},
      {"circle held whole",
       [&] { return circle(0, 0, 2); },
       {{.dragType = kDragRadius, .value = 3}, {SdNode::kCenter, kDragByTransform, shift(1, 1)}},
       [](KvDbObjectId id) { return edgeOf(id); },
       circleAt(1, 1, 3),
       circleAt(0, 0, 2)},
      {"text moved",
       text,
       {{SdNode::kTextPoint, kDragByTransform, shift(2, 3)}},
       startOf,
       textAt(3, 5, 1, 0),
       textAt(1, 2, 1, 0)},
      {"text turned",
       text,
       {{SdNode::kTextPoint}, {SdNode::kTextAxis, kDragByTransform, quarter}},
       [](KvDbObjectId id) { return KvDbFullSubentPath(id, kTextAxis); },
       textAt(1, 2, 0, 1),
       textAt(1, 2, 1, 0)},
  };
  // Both entities are made alike and get the same nodes, so any difference between the two results
  // comes from the constraint on the second.
  for (const auto& [name, make, nodes, fixedPart, free, fixed] : cases) {
    SCOPED_TRACE(name);
    const KvDbObjectId freeId = make();
    const KvDbObjectId fixedId = make();
    constrain(kFixed, {fixedPart(fixedId)});
    settle();
    change(freeId, nodes);
    change(fixedId, nodes);
    free(freeId);
    fixed(fixedId);
  }
}

class DragPath : public EditedSketch {
 protected:
  // The transform is counted from the start of the drag, not from the step before: shifts of 1 and
  // then 2 leave the line at 2, not at 3.
  void step(SdEvaMode mode, KvDbObjectId id, const KvGeMatrix3d& total) {
    header().m_evaMode = mode;
    header().m_entityIds = {id};
    header().m_editTransform = total;
    header().m_rebuildModel = true;
    evaluateGroup();
  }
  void commit() {
    header().m_rebuildModel = false;
    evaluateGroup();
  }

  // Members are initialized in the order of their declaration, so the corner has to stand before
  // the two ids that are taken from it. A runs from (0, 0) to (10, 0), and B from there to (10,
  // 5).
  const std::pair<KvDbObjectId, KvDbObjectId> lines = corner();
  const KvDbObjectId a = lines.first;
  const KvDbObjectId b = lines.second;
};

TEST_F(DragPath, StepsChangeOnlyTheWorkingCopiesAndTheEndTheEntities) {
  step(kEvaMove, a, shift(0, 1));
  step(kEvaMove, a, shift(0, 2));
  // The second working copy is that of B, which is not dragged itself but follows A at the corner.
  // B's entity must still be where it was.
  ASSERT_EQ(header().m_dragEntities.length(), 2);
  EXPECT_TRUE(runs(*header().m_dragEntities[1], 10, 2, 10, 5));
  EXPECT_TRUE(runs(b, 10, 0, 10, 5));
  EXPECT_EQ(status(), kChangedDirectlyAssocStatus);

  commit();
  EXPECT_TRUE(runs(a, 0, 2, 10, 2));
  EXPECT_TRUE(runs(b, 10, 2, 10, 5));
  // Still two, one for each step: the commit takes over what the last step found and does not ask
  // the solver for another evaluation.
  EXPECT_EQ(callsOf("evaluate").size(), 2u);
  EXPECT_EQ(status(), kIsUpToDateAssocStatus);
  EXPECT_EQ(nodeCount(), 0);
}

// After each way out, an ordinary change of A must carry B along as if there had been no drag. A
// is shifted by 1 in each round and keeps its place between them, so B's start is expected at 1
// and then at 2.
TEST_F(DragPath, ADragThatIsAbandonedLeavesNothingBehind) {
  const std::function<void()> waysToAbandon[] = {
      [&] { provider().adaptInnerHeader(groupId()); },
      [&] { header().m_evaMode = kEvaGripEdit, commit(), header().init(); },
  };
  double y = 0;
  for (const auto& abandon : waysToAbandon) {
    step(kEvaMove, a, shift(0, 0));
    abandon();
    transform(a, shift(0, 1));
    evaluateGroup();
    EXPECT_TRUE(runs(b, 10, ++y, 10, 5));
    EXPECT_FALSE(model().isBuilt());
  }
}

// B has a working copy from the step but no entity to write it to by the time of the commit, which
// must still bring A to its place.
TEST_F(DragPath, AnEntityThatIsErasedMeanwhileIsPassedOver) {
  step(kEvaMove, a, shift(0, 2));
  edit(b)->erase();
  commit();
  EXPECT_TRUE(runs(a, 0, 2, 10, 2));
}

// The inner block ends the life of the second sketch while its drag has no commit yet. Its solver
// nodes must go with it, and the solver system must be destroyed last.
TEST_F(DragPath, TheGroupMayGoInTheMiddleOfADrag) {
  {
    SolvedSketch other;
    const KvDbObjectId id = other.line({0, 0, 0}, {1, 0, 0});
    other.constrain(kHorizontal, {edgeOf(id)});
    other.header().m_evaMode = kEvaMove;
    other.header().m_entityIds = {id};
    other.header().m_rebuildModel = true;
    other.evaluate();
    ASSERT_GT(nodeCount(), 0);
  }
  EXPECT_EQ(nodeCount(), 0);
  EXPECT_EQ(calls().back().slot, "destroySystem");
}

// With every geometry reported as unsolved, the first pass still holds the entry that keeps B's
// start, and the second is left with those of the dragged segment. The status stays unsolved after
// that too, yet there is no third pass.
TEST_F(DragPath, UnsolvedEntriesAreGivenUpButNeverTheUsers) {
  getDcmDimSysFunctions()->getGeometryStatus = [](auto, auto) { return kDcmGeometryUnsolved; };
  step(kEvaMove, a, shift(0, 2));
  const std::vector<SolverCall> passes = callsOf("evaluate");
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_THAT(passes[0].geometries, testing::Contains(idOf(startOf(b))));
  EXPECT_EQ(passes[1].geometries, (Ids{idOf(edgeOf(a)), idOf(startOf(a)), idOf(endOf(a))}));
  EXPECT_EQ(calls().back().slot, "completeEvaluation");
  EXPECT_EQ(calls().back().number, 1);
}

TEST_F(DragPath, AProbeTellsWhetherALineCanTurnAndEndsTheDrag) {
  const KvDbObjectId free = segment(0, 8, 5, 8);
  settle();
  for (const KvDbObjectId id : {free, a}) {
    header().m_editStep = kProbeRotation;
    step(kEvaRotate, id, turn(0.5));
    EXPECT_EQ(header().m_stepEnded, id == a);
    EXPECT_EQ(header().m_evaMode, kEvaStatic);
    EXPECT_TRUE(header().m_rebuildModel);
  }
  EXPECT_TRUE(runs(free, 0, 8, 5, 8));
}

// The turn is about (0, 0), where A starts, so the constraint on that point still holds and is
// kept, while the one on the whole line is broken and goes.
TEST_F(DragPath, AFreeRotationDeletesWhatItBreaks) {
  const KvNodeId stillFixed = constrain(kFixed, {startOf(a)})->nodeId();
  const KvNodeId moved = constrain(kFixed, {edgeOf(a)})->nodeId();
  settle();
  header().m_editStep = kFreeRotation;
  step(kEvaRotate, a, turn(-KvGe::kHalfPi));
  // The test turns the entity itself before the commit, which must not turn it again: A's end
  // belongs at (0, -10), and a second turn would take it to (-10, 0).
  transform(a, turn(-KvGe::kHalfPi));
  commit();
  EXPECT_TRUE(runs(a, 0, 0, 0, -10));
  EXPECT_TRUE(runs(b, 10, 0, 10, 5));
  EXPECT_NE(node(stillFixed), nullptr);
  EXPECT_EQ(node(moved), nullptr);
  EXPECT_EQ(provider().getConstraintCount(), 2);
}

TEST(EditHeader, DeletesOnlyWhatItOwns) {
  struct Counted : KvDbLine {
    // The prefix increment yields the counter itself, so the reference is bound to the caller's
    // variable and the destructor counts down in the same place.
    explicit Counted(int& count) : alive(++count) {}
    ~Counted() override { --alive; }
    int& alive;
  };
  int alive = 0;
  // This one lives on the stack and is merely listed in the header, so uninit has to drop the
  // pointer without deleting it.
  Counted kept(alive);
  AssocConstraintHeader header;
  header.m_tempObjects = {&kept};
  // The null entry checks that gaps among the copies are tolerated. The copies are deleted because
  // the flag below says that the header owns them.
  header.m_entityCopies = {new Counted(alive), nullptr};
  header.m_ownEntityCopies = true;
  header.m_objectMap[kNullId] = makeObject<Counted>(alive);
  header.m_editStep = kFreeRotation;
  header.uninit();
  // Of the three objects, the owned copy and the one held by the map are gone, and the one on the
  // stack is left. The edit step is meant to outlast uninit, unlike the lists and the ownership
  // flag.
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(header.m_tempObjects.isEmpty());
  EXPECT_FALSE(header.m_ownEntityCopies);
  EXPECT_EQ(header.m_editStep, kFreeRotation);
}

}  // namespace
