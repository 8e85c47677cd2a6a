/*
 * Checks what a drag drops: entries in its list that the solver could not follow, and constraints
 * that a turn made without the solver has broken. For the entries, a move is started so that an
 * ellipse has nodes in the solver, a list is filled by hand, and EvaDynSetting thins it out and
 * tells whether anything went. For the constraints, the group is evaluated before and after the
 * entity is turned, and the constraints that remain are looked up by id.
 */
#include "edited_sketch.h"

namespace {

using testing::ElementsAre;

// An ellipse whose nodes a running drag keeps in the solver.
class DroppedEntries : public EditedSketch {
 protected:
  // The members are initialised before this body runs, so the ellipse is already drawn when the
  // group settles. The move is left running, since its handle is needed by the tests.
  DroppedEntries() {
    settle();
    header().m_evaMode = kEvaMove;
    header().m_entityIds = {oval};
    header().m_rebuildModel = true;
    evaluateGroup();
  }

  // The kinds and order keys of the entries that are left.
  std::vector<std::pair<int, int>> left() const {
    std::vector<std::pair<int, int>> entries;
    // The local list hides the member of the same name, hence the explicit this.
    for (const DragEntry& entry : this->entries.all()) entries.emplace_back(entry.kind, entry.orderKey);
    return entries;
  }
  void add(DcmDragKind kind, int orderKey) { entries.append({.node = handle, .kind = kind, .orderKey = orderKey}); }

  // The function put into the solver's table cannot capture anything, so it reads the status from
  // this static.
  static inline DcmGeometryStatus status = kDcmGeometrySolved;
  const KvDbObjectId oval = ellipse(2, 1);
  DcmGeometryHandle handle = nullptr;
  DragEntries entries;
};

TEST_F(DroppedEntries, TheKeptRadiiOfAResizedEllipseGoAsAPair) {
  handle = model().handleOf(find(edgeOf(oval)));
  ASSERT_NE(handle, nullptr);
  CSdGeometry& node = *model().solverNodeOfGeometry(find(edgeOf(oval)));
  EvaDynSetting setting(model().system(), entries);
  // Dropping shortens the list, so each round starts from these three entries again.
  const auto keptPair = [&] {
    entries.clear();
    add(kDcmDragTransform, DragEntry::kEditedKey);
    add(kDcmDragMajorRadius, DragEntry::kKeptEllipseRadiusKey);
    add(kDcmDragMinorRadius, DragEntry::kKeptEllipseRadiusKey);
  };

  keptPair();
  EXPECT_FALSE(setting.dropUnsolvedNodes());
  EXPECT_EQ(left().size(), 3u);

  // Either flag alone must take both radii out, leaving one entry of three.
  for (bool CSdGeometry::Changes::*const flag :
       {&CSdGeometry::Changes::majorRadiusChanged, &CSdGeometry::Changes::minorRadiusChanged}) {
    keptPair();
    node.changes() = {};
    node.changes().*flag = true;
    EXPECT_TRUE(setting.dropUnsolvedNodes());
    EXPECT_THAT(left(), ElementsAre(std::pair(kDcmDragTransform, DragEntry::kEditedKey)));
  }

  // Half a pair stays.
  entries.clear();
  // The minor radius is still flagged as changed from the last round, yet the lone major entry
  // stays.
  add(kDcmDragMajorRadius, DragEntry::kKeptEllipseRadiusKey);
  EXPECT_FALSE(setting.dropUnsolvedNodes());
  EXPECT_EQ(left().size(), 1u);
}

TEST_F(DroppedEntries, OnlyUnsolvedGeometryLosesItsEntriesButNeverTheEditedOnes) {
  handle = model().handleOf(find(edgeOf(oval)));
  getDcmDimSysFunctions()->getGeometryStatus = [](auto, auto) { return status; };
  // A status of 9 is treated like a solved one: only the two unsolved values cause a drop.
  const struct {
    DcmGeometryStatus status;
    bool dropped;
  } cases[] = {{kDcmGeometrySolved, false},
               {DcmGeometryStatus{9}, false},
               {kDcmGeometryUnsolved, true},
               {kDcmGeometryLastUnsolved, true}};
  for (const auto& [geometryStatus, dropped] : cases) {
    SCOPED_TRACE(geometryStatus);
    status = geometryStatus;
    entries.clear();
    add(kDcmDragTransform, DragEntry::kEditedKey);
    add(kDcmDragTransform, 1);
    add(kDcmDragRadius, 1);
    EXPECT_EQ(EvaDynSetting(model().system(), entries).dropUnsolvedNodes(), dropped);
    EXPECT_EQ(left().size(), dropped ? 1u : 3u);
  }
}

}  // namespace

namespace {

// A drag that the solver does not follow: the entities are turned as they are.
class FreeRotation : public EditedSketch {
 protected:
  // The group has to be evaluated once before the entity turns, with the rebuild flag set, and
  // once after it with the flag cleared.
  void rotate(KvDbObjectId id, const KvGeMatrix3d& rotation) {
    header().m_editStep = kFreeRotation;
    header().m_evaMode = kEvaRotate;
    header().m_entityIds = {id};
    header().m_editTransform = rotation;
    header().m_rebuildModel = true;
    evaluateGroup();
    transform(id, rotation);
    header().m_rebuildModel = false;
    evaluateGroup();
  }
};

TEST_F(FreeRotation, APartOfACompositeConstraintTakesTheWholeAlong) {
  const KvDbObjectId arch = spline(0);
  const KvDbObjectId tail = segment(4, 0, 5, -2);
  // Ids are kept instead of pointers because the turn may delete the constraints, and an id can
  // still be looked up then.
  const KvNodeId smooth = constrain(kG2Smooth, {endOf(arch), startOf(tail)})->nodeId();
  const KvNodeId level = constrain(kHorizontal, {edgeOf(segment(0, 5, 3, 5))})->nodeId();
  settle();
  ASSERT_EQ(provider().getConstraintCount(), 2);

  // The far end lies (1, -2) from the pivot, which a quarter turn makes (2, 1), so it lands on (6,
  // 1). The smooth joint counts as one constraint and goes whole, so two become one.
  rotate(tail, KvGeMatrix3d::rotation(KvGe::kHalfPi, normal(), at(4, 0)));
  EXPECT_TRUE(runs(tail, 4, 0, 6, 1));
  EXPECT_EQ(node(smooth), nullptr);
  EXPECT_NE(node(level), nullptr);
  EXPECT_EQ(provider().getConstraintCount(), 1);
}

}  // namespace
