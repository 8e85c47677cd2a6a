// What each kind of geometry asks of the solver while it is dragged, or while what is tied to it is, read from the
// entries that the solver is handed at each step. The sketch lies on a tilted plane, and the entries are in its
// coordinates.

#include <ostream>

#include "drag/converters/data_converter.h"
#include "edited_sketch.h"
#include "entities/xline.h"
#include "solver/constraint_lookup.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// One entry of a call of the solver's evaluation.
struct Entry {
  KvNodeId node = kNoNodeId;
  DcmTransform transform = kDcmIdentityTransform;
  double value = 0;
  int kind = kDcmDragTransform;
};

void PrintTo(const Entry& entry, std::ostream* out) {
  *out << "{node " << entry.node << ", kind " << entry.kind << ", value " << entry.value << ", transform";
  for (const double element : entry.transform) *out << ' ' << element;
  *out << '}';
}

MATCHER_P(IsEntry, expected, "") {
  const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
  return arg.node == expected.node && arg.kind == expected.kind && near(arg.value, expected.value) &&
         std::ranges::equal(arg.transform, expected.transform, near);
}

class DragSetters : public EditedSketch {
 protected:
  // The entries of one step, in the order in which the solver gets them.
  std::vector<Entry> step() {
    clear();
    header().m_rebuildModel = true;
    evaluateGroup();
    const std::vector<SolverCall> passes = callsOf("evaluate");
    if (passes.empty()) return {};
    const SolverCall& call = passes.front();
    std::vector<Entry> entries;
    for (std::size_t index = 0; index < call.geometries.size(); ++index) {
      entries.push_back({call.geometries[index], call.transforms[index], call.values[index], call.kinds[index]});
    }
    return entries;
  }

  void cancel() {
    header().m_evaMode = kEvaCancelDrag;
    header().m_rebuildModel = false;
    evaluateGroup();
  }

  static auto moved(KvNodeId node, double x, double y) {
    return IsEntry(Entry{.node = node, .transform = {1, 0, x, 0, 1, y, 0, 0, 1}});
  }
  auto moved(const KvDbFullSubentPath& path, double x, double y) const { return moved(idOf(path), x, y); }
  static auto stays(KvNodeId node) { return IsEntry(Entry{.node = node}); }
  auto stays(const KvDbFullSubentPath& path) const { return stays(idOf(path)); }
  auto sized(const KvDbFullSubentPath& path, DcmDragKind kind, double value) const {
    return IsEntry(Entry{.node = idOf(path), .value = value, .kind = kind});
  }

  static SdEvaOriginalNode by(int node, const KvGeMatrix3d& transform) { return {node, kDragByTransform, transform}; }
  static SdEvaOriginalNode to(SdDraggingTransformation radius, double value) {
    return {.dragType = radius, .value = value};
  }

  KvNodeId pointOf(const KvDbFullSubentPath& curve, KvDb::ImplicitPointType type) const {
    return SdConsFunction_getImplicitPointOfType(find(curve), type)->nodeId();
  }

  KvDbObjectId bound(KvDbObjectId id) {
    bind(edgeOf(id));
    return id;
  }
};

TEST_F(DragSetters, EachEndOfASegmentFollowsItsOwnRecordAtEveryStep) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  settle();
  auto& records =
      drag(kEvaStretch, {{.entityId = a, .nodes = {by(SdNode::kStart, shift(1, 2)), by(SdNode::kEnd, shift(3, 4))}}});
  EXPECT_THAT(step(), ElementsAre(moved(startOf(a), 1, 2), moved(endOf(a), 3, 4)));

  records[0]->nodes[0].transform = shift(5, 6);
  records[0]->nodes[1].transform = shift(7, 8);
  EXPECT_THAT(step(), ElementsAre(moved(startOf(a), 5, 6), moved(endOf(a), 7, 8)));
}

TEST_F(DragSetters, AnArcThatMovesAndGrowsHasBothItsRadiusEntriesRenewed) {
  const KvDbObjectId arc = quarterArc(0, 0, 2);
  settle();
  auto& records = drag(kEvaScale, {{.entityId = arc, .nodes = {by(SdNode::kWhole, shift(1, 0)), to(kDragRadius, 3)}}});
  EXPECT_THAT(step(), ElementsAre(moved(edgeOf(arc), 1, 0), sized(edgeOf(arc), kDcmDragRadius, 3),
                                  sized(edgeOf(arc), kDcmDragRadius, 3), stays(startOf(arc)), stays(endOf(arc))));

  records[0]->nodes[0].transform = shift(2, 0);
  records[0]->nodes[1].value = 4;
  EXPECT_THAT(step(), ElementsAre(moved(edgeOf(arc), 2, 0), sized(edgeOf(arc), kDcmDragRadius, 4),
                                  sized(edgeOf(arc), kDcmDragRadius, 4), stays(startOf(arc)), stays(endOf(arc))));
}

// A segment is shaped by its points, and asks for nothing when it is fixed; a ray moves as a whole, and a fixed one is
// still dragged by its base.
TEST_F(DragSetters, AMovedSegmentIsShapedByItsPointsAndARayMovesAsAWhole) {
  const struct {
    bool isRay;
    bool isFixed;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  double y = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.isFixed ? "fixed " : "free ") << (c.isRay ? "ray" : "segment"));
    const KvDbObjectId id = c.isRay ? bound(add<KvDbRay>(at(0, y), along(1, 0))) : segment(0, y, 10, y);
    if (c.isFixed) constrain(kFixed, {edgeOf(id)});
    settle();
    header().m_evaMode = kEvaMove;
    header().m_entityIds = {id};
    header().m_editTransform = shift(0, 1);
    // The solver holds a fixed line itself, and is given no entry for it.
    std::vector<KvDbFullSubentPath> dragged;
    if (!c.isFixed) dragged.push_back(edgeOf(id));
    if (c.isRay || !c.isFixed) dragged.push_back(startOf(id));
    if (!c.isRay && !c.isFixed) dragged.push_back(endOf(id));
    std::vector<testing::Matcher<Entry>> expected;
    for (const KvDbFullSubentPath& path : dragged) expected.push_back(moved(path, 0, 1));
    EXPECT_THAT(step(), testing::ElementsAreArray(expected));
    EXPECT_EQ(solverNode(edgeOf(id))->isMovable(), c.isRay);
    cancel();
    y += 5;
  }
}

// The circles have radius 2.
TEST_F(DragSetters, AMovedCircleKeepsItsRadiusAndAResizedOneStaysWhereItIs) {
  const KvDbObjectId a = circle(0, 0, 2);
  const KvDbObjectId b = circle(10, 0, 2);
  const KvDbObjectId c = circle(20, 0, 2);
  settle();
  drag(kEvaGripEdit, {{.entityId = a, .nodes = {by(SdNode::kCenter, shift(1, 0))}},
                      {.entityId = b, .nodes = {to(kDragRadius, 3)}},
                      {.entityId = c, .nodes = {by(SdNode::kWhole, shift(1, 0)), to(kDragRadius, 3)}}});
  EXPECT_THAT(step(),
              ElementsAre(moved(edgeOf(a), 1, 0), sized(edgeOf(b), kDcmDragRadius, 3), moved(edgeOf(c), 1, 0),
                          sized(edgeOf(c), kDcmDragRadius, 3), sized(edgeOf(a), kDcmDragRadius, 2), stays(edgeOf(b))));
}

// Of the circles tied to a dragged segment, the fixed one has its radius already, and so has the one that must be as
// large as another.
TEST_F(DragSetters, ARelatedCircleKeepsItsRadiusUnlessSomethingElseDecidesIt) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId free = circle(0, 2, 2);
  const KvDbObjectId fixed = circle(4, 2, 2);
  const KvDbObjectId equal = circle(8, 2, 2);
  const KvDbObjectId other = circle(8, 8, 2);
  for (const KvDbObjectId id : {free, fixed, equal}) constrain(kTangent, {edgeOf(a), edgeOf(id)});
  constrain(kFixed, {edgeOf(fixed)});
  constrain(kEqualRadius, {edgeOf(equal), edgeOf(other)});
  settle();
  header().m_evaMode = kEvaMove;
  header().m_entityIds = {a};
  header().m_editTransform = shift(0, 1);
  EXPECT_THAT(step(), ElementsAre(moved(edgeOf(a), 0, 1), moved(startOf(a), 0, 1), moved(endOf(a), 0, 1),
                                  sized(edgeOf(free), kDcmDragRadius, 2)));
}

// The ellipses are 4 by 2. The axes of two are bound: the edited one keeps its center and the radius of the axis that
// is not edited, and the one that is tied to a dragged segment keeps both radii, and each of its axes its start. The
// one that is moved keeps its radii, but less firmly than it follows the move.
TEST_F(DragSetters, AnEllipseKeepsTheRadiiThatItsAxesMeasureAndThoseThatAreNotEdited) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId resized = ellipse(0, 5);
  const KvDbObjectId related = ellipse(0, 10);
  const KvDbObjectId moving = ellipse(0, 15);
  for (const KvDbObjectId id : {resized, related}) {
    bind({id, kMajorAxis});
    bind({id, kMinorAxis});
  }
  constrain(kCoincident, {startOf(a), centerOf(related)});
  settle();
  drag(kEvaGripEdit, {{.entityId = a, .nodes = {by(SdNode::kWhole, shift(0, 1))}},
                      {.entityId = resized, .nodes = {to(kDragMinorRadius, 1)}},
                      {.entityId = moving, .nodes = {by(SdNode::kWhole, shift(0, 1))}}});
  EXPECT_THAT(step(),
              ElementsAre(moved(edgeOf(a), 0, 1), moved(startOf(a), 0, 1), moved(endOf(a), 0, 1),
                          sized(edgeOf(resized), kDcmDragMinorRadius, 1), moved(edgeOf(moving), 0, 1),
                          sized(edgeOf(moving), kDcmDragMajorRadius, 4), sized(edgeOf(moving), kDcmDragMinorRadius, 2),
                          stays(edgeOf(resized)), sized(edgeOf(related), kDcmDragMinorRadius, 2),
                          sized(edgeOf(related), kDcmDragMajorRadius, 4),
                          stays(pointOf({related, kMajorAxis}, KvDb::kStartImplicit)),
                          stays(pointOf({related, kMinorAxis}, KvDb::kStartImplicit))));
}

// The ellipse is 4 by 2.
TEST_F(DragSetters, AnEllipseRadiusThatIsDraggedPastTheOtherTakesOverItsRole) {
  const struct {
    SdDraggingTransformation radius;
    DcmDragKind kind;
    double first, second;
    DcmDragKind secondKind;
  } cases[] = {
      {kDragMajorRadius, kDcmDragMajorRadius, 3, 1.5, kDcmDragMinorRadius},
      {kDragMajorRadius, kDcmDragMajorRadius, 3, 2.5, kDcmDragMajorRadius},
      {kDragMinorRadius, kDcmDragMinorRadius, 3, 5, kDcmDragMajorRadius},
      {kDragMinorRadius, kDcmDragMinorRadius, 3, 3.5, kDcmDragMinorRadius},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.radius << ": " << c.first << ", then " << c.second);
    const KvDbObjectId id = ellipse(0, 10 * (&c - cases));
    settle();
    auto& records = drag(kEvaGripEdit, {{.entityId = id, .nodes = {to(c.radius, c.first)}}});
    EXPECT_THAT(step(), ElementsAre(sized(edgeOf(id), c.kind, c.first)));
    records[0]->nodes[0].value = c.second;
    EXPECT_THAT(step(), ElementsAre(sized(edgeOf(id), c.secondKind, c.second)));
    cancel();
  }
}

TEST_F(DragSetters, ADefinePointFollowsItsRecordAtEveryStepUnlessAPointTiedToItIsDragged) {
  const KvDbObjectId curve = spline(0);
  const KvDbObjectId tail = segment(4, 0, 8, 0);
  constrain(kCoincident, {endOf(curve), startOf(tail)});
  settle();
  auto& records = drag(kEvaGripEdit, {{.entityId = tail, .nodes = {by(SdNode::kWhole, shift(0, 1))}},
                                      {.entityId = curve, .nodes = {by(1, shift(1, 1)), by(3, shift(0, 1))}}});
  const auto draggedBy = [&](double y) {
    return ElementsAre(moved(edgeOf(tail), 0, 1), moved(startOf(tail), 0, 1), moved(endOf(tail), 0, 1),
                       moved(vertexOf(curve, 1), y, y));
  };
  EXPECT_THAT(step(), draggedBy(1));
  records[1]->nodes[0].transform = shift(2, 2);
  EXPECT_THAT(step(), draggedBy(2));
}

// An arc whose mid point is fixed, and an elliptical arc whose center is, are handed to the solver as they were, and
// so they are put back after an edit; the fixed point itself is held by the solver, and has no entry. The arc has
// radius 2, and the elliptical arc is a quarter of a 4 by 2 ellipse.
TEST_F(DragSetters, AnArcThatIsPinnedIsPutBackWhole) {
  const KvDbObjectId arc = quarterArc(0, 0, 2);
  const KvDbObjectId part = bound(add<KvDbEllipse>(at(10, 0), normal(), along(4, 0), 0.5, 0, KvGe::kHalfPi));
  constrain(kFixed, {midOf(arc)});
  constrain(kFixed, {centerOf(part)});
  settle();
  const Ids wholeArc{idOf(edgeOf(arc)), idOf(edgeOf(arc)), idOf(startOf(arc)), idOf(endOf(arc))};
  const Ids wholePart{idOf(edgeOf(part)), idOf(edgeOf(part)), idOf(edgeOf(part)), idOf(startOf(part)),
                      idOf(endOf(part))};
  const struct {
    const char* name;
    std::function<void()> change;
    Ids listed;
    std::vector<double> values, secondValues;
  } cases[] = {
      {"arc", [&] { edit<KvDbArc>(arc)->setRadius(3); }, wholeArc, {0, 2, 0, 0}, {0, 0, 0, 0}},
      {"elliptical arc",
       [&] { edit<KvDbEllipse>(part)->set(at(10, 0), normal(), along(6, 0), 0.5, 0, KvGe::kHalfPi); },
       wholePart,
       {0, 4, 0, 0, 0},
       {0, 0, 2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    evaluate();
    const SolverCall call = callsOf("reevaluate").at(0);
    EXPECT_EQ(call.geometries, c.listed);
    EXPECT_THAT(call.transforms, testing::Each(kDcmIdentityTransform));
    EXPECT_THAT(call.values, testing::Pointwise(testing::DoubleNear(1e-9), c.values));
    EXPECT_THAT(call.secondValues, testing::Pointwise(testing::DoubleNear(1e-9), c.secondValues));
    clear();
  }
  EXPECT_NEAR(read<KvDbArc>(arc)->radius(), 2, 1e-6);
  EXPECT_THAT(at(10, 0) + read<KvDbEllipse>(part)->majorAxis(), isAt(14, 0));
}

// Related geometry is what a dragged segment is tied to.
TEST_F(DragSetters, RelatedGeometryKeepsAnEndOrItselfButALineWithoutEndsIsLeftFree) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId b = segment(0, 5, 10, 5);
  const KvDbObjectId x = bound(add<KvDbXline>(at(0, -5), along(1, 0)));
  const KvDbObjectId p = point(0, 0);
  constrain(kParallel, {edgeOf(a), edgeOf(b)});
  constrain(kParallel, {edgeOf(a), edgeOf(x)});
  constrain(kCoincident, {startOf(a), startOf(p)});
  settle();
  header().m_evaMode = kEvaMove;
  header().m_entityIds = {a};
  header().m_editTransform = shift(0, 1);
  EXPECT_THAT(step(), ElementsAre(moved(edgeOf(a), 0, 1), moved(startOf(a), 0, 1), moved(endOf(a), 0, 1),
                                  stays(startOf(b)), stays(startOf(p))));
}

// The polyline runs round the square (0, 0), (4, 0), (4, 4), (0, 4), and its first side is the axis of symmetry of the
// mid points of the fourth and the second. Only the vertex at which the axis meets its neighbour in that pair is moved,
// and the other side is left to follow its mirror image. The fourth side adjoins the first only if the polyline is
// closed; open, it ends where it began.
// The neighbour's mirror image follows the symmetry, and the axis moves by its ends: the shared one first.
TEST_F(DragSetters, TheAxisOfAPolylineMovesByItsEndsAndLeavesTheMirroredNeighbourToTheSymmetry) {
  for (const bool isClosed : {true, false}) {
    SCOPED_TRACE(isClosed ? "closed" : "open");
    std::vector<KvDbPolyline::Vertex> vertices{{{0, 0}}, {{4, 0}}, {{4, 4}}, {{0, 4}}};
    if (!isClosed) vertices.push_back({{0, 0}});
    const KvDbObjectId id = add<KvDbPolyline>(vertices, isClosed);
    edit<KvDbPolyline>(id)->transformBy(KvGeMatrix3d::planeToWorld(group()->getWorkPlane()));
    const auto midOfSide = [&](int side) { return vertexOf(id, kSegmentMidIndexOffset + side); };
    for (const int side : {1, 2, 4}) bind(edgeOf(id, side));
    constrain(kSymmetric, {midOfSide(4), midOfSide(2), edgeOf(id, 1)});
    settle();
    header().m_evaMode = kEvaMove;
    header().m_entityIds = {id};
    header().m_editTransform = shift(1, 1);
    const auto pointOfSide = [&](int side, KvDb::ImplicitPointType type) { return pointOf(edgeOf(id, side), type); };
    const int follower = isClosed ? 4 : 2;
    const KvNodeId shared = pointOfSide(1, isClosed ? KvDb::kStartImplicit : KvDb::kEndImplicit);
    const KvNodeId far = pointOfSide(1, isClosed ? KvDb::kEndImplicit : KvDb::kStartImplicit);
    EXPECT_THAT(step(), ElementsAre(moved(shared, 1, 1), moved(far, 1, 1), moved(idOf(edgeOf(id, follower)), 1, 1),
                                    moved(pointOfSide(follower, KvDb::kMidImplicit), 1, 1),
                                    moved(pointOfSide(follower, KvDb::kStartImplicit), 1, 1),
                                    moved(pointOfSide(follower, KvDb::kEndImplicit), 1, 1)));
    cancel();
  }
}

// Segment B is tied to segment A, which is dragged; what the user holds is given in the world.
struct AnchorCase {
  const char* name;
  SdEvaMode mode;
  std::vector<std::pair<double, double>> points;
  int anchoredVertex;
};

class RelatedSegment : public DragSetters, public testing::WithParamInterface<AnchorCase> {};

TEST_P(RelatedSegment, KeepsTheEndAwayFromWhereTheUserHolds) {
  const KvDbObjectId a = segment(0, 0, 10, 0);
  const KvDbObjectId b = segment(0, 5, 10, 5);
  constrain(kParallel, {edgeOf(a), edgeOf(b)});
  settle();
  drag(GetParam().mode, {{.entityId = a, .nodes = {by(SdNode::kWhole, shift(0, 1))}}});
  for (const auto& [x, y] : GetParam().points) header().m_points.append(at(x, y));
  EXPECT_THAT(step(), ElementsAre(moved(edgeOf(a), 0, 1), moved(startOf(a), 0, 1), moved(endOf(a), 0, 1),
                                  stays(vertexOf(b, GetParam().anchoredVertex))));
}

INSTANTIATE_TEST_SUITE_P(Drags, RelatedSegment,
                         testing::Values(AnchorCase{"GripNearStart", kEvaGripEdit, {{1, 5}}, kEndVertexIndex},
                                         AnchorCase{"GripNearEnd", kEvaGripEdit, {{9, 5}, {1, 5}}, kStartVertexIndex},
                                         AnchorCase{"StretchNearStart", kEvaStretch, {{1, 5}}, kEndVertexIndex},
                                         AnchorCase{"ScaleNearStart", kEvaScale, {{1, 5}}, kStartVertexIndex},
                                         AnchorCase{"GripWithoutPoint", kEvaGripEdit, {}, kStartVertexIndex}),
                         [](const auto& info) { return std::string(info.param.name); });

// The arc runs from (2, 0) to (0, 2), and its mid point is fixed.
TEST_F(DragSetters, AnArcHeldNearItsFixedMidPointAsksForNothing) {
  const KvDbObjectId arc = quarterArc(0, 0, 2);
  constrain(kFixed, {midOf(arc)});
  settle();
  const struct {
    double x, y;
    bool isNearMidPoint;
  } cases[] = {{1.5, 1.5, true}, {2.2, 0.1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "held at " << c.x << ", " << c.y);
    drag(kEvaGripEdit, {{.entityId = arc, .nodes = {by(SdNode::kEnd, shift(0, 1))}}});
    header().m_points = {at(c.x, c.y)};
    if (c.isNearMidPoint) {
      EXPECT_THAT(step(), IsEmpty());
    } else {
      EXPECT_THAT(step(), ElementsAre(moved(endOf(arc), 0, 1), stays(startOf(arc))));
    }
    cancel();
  }
}

// When a constraint is added

class NewConstraint : public DragSetters {
 protected:
  void addAndSolve(KvGeomConstraint::GeomConstraintType type, const KvArray<KvDbFullSubentPath>& picks,
                   const std::vector<std::pair<double, double>>& points) {
    header().m_points = {};
    for (const auto& [x, y] : points) header().m_points.append(at(x, y));
    EditedSketch::addAndSolve(type, picks);
  }
  Ids firstSolve() const { return callsOf("solve").at(0).geometries; }
};

// Segment A runs from (0, y) to (10, y), and segment B from (2, y + 3) to (8, y + 5).
TEST_F(NewConstraint, ASegmentListsWhatIsToStayForTheConstraintThatItIsGiven) {
  struct Case {
    const char* name;
    KvGeomConstraint::GeomConstraintType type;
    KvArray<KvDbFullSubentPath> picks;
    std::vector<std::pair<double, double>> points;
    Ids listed;
  };
  std::vector<Case> cases;
  double y = 0;
  const auto twoSegments = [&] {
    y += 10;
    return std::pair(segment(0, y, 10, y), segment(2, y + 3, 8, y + 5));
  };
  const auto addCase = [&](const char* name, KvGeomConstraint::GeomConstraintType type, KvDbObjectId a, KvDbObjectId b,
                           double pickAlongB, Ids listed) {
    const double x = 2 + pickAlongB * 6;
    cases.push_back({name, type, {edgeOf(a), edgeOf(b)}, {{5, y}, {x, y + 3 + pickAlongB * 2}}, std::move(listed)});
  };
  for (const auto type : {kParallel, kPerpendicular}) {
    const auto [a, b] = twoSegments();
    addCase("first picked, second near its end", type, a, b, 0.9, {idOf(startOf(a)), idOf(edgeOf(a)), idOf(endOf(b))});
  }
  {
    const auto [a, b] = twoSegments();
    addCase("second near its start", kParallel, a, b, 0.1, {idOf(startOf(a)), idOf(edgeOf(a)), idOf(startOf(b))});
  }
  {
    const auto [a, b] = twoSegments();
    addCase("equal length", kEqualLength, a, b, 0.5, {idOf(startOf(a)), idOf(endOf(a)), idOf(edgeOf(b))});
  }
  {
    const auto [a, b] = twoSegments();
    cases.push_back({"horizontal", kHorizontal, {edgeOf(b)}, {{7.5, y + 4.8}}, {idOf(endOf(b))}});
  }
  {
    const auto [a, b] = twoSegments();
    const KvDbObjectId p = point(3, y + 2);
    const KvDbObjectId q = point(3, y - 2);
    cases.push_back({"axis of symmetry",
                     kSymmetric,
                     {startOf(p), startOf(q), edgeOf(a)},
                     {{3, y + 2}, {3, y - 2}, {5, y}},
                     {idOf(edgeOf(a)), idOf(startOf(a)), idOf(endOf(a)), idOf(startOf(p)), idOf(startOf(q))}});
  }
  {
    const auto [a, b] = twoSegments();
    const KvDbObjectId e = ellipse(20, y);
    const KvDbFullSubentPath axis{e, kMajorAxis};
    bind(axis);
    cases.push_back({"axis of an ellipse",
                     kParallel,
                     {edgeOf(b), axis},
                     {{7.5, y + 4.8}, {22, y}},
                     {idOf(startOf(b)), idOf(edgeOf(b)), pointOf(edgeOf(e), KvDb::kCenterImplicit)}});
  }
  settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", type " << c.type);
    addAndSolve(c.type, c.picks, c.points);
    EXPECT_EQ(firstSolve(), c.listed);
    clear();
  }
}

// Each arc is a quarter of radius 2 about (x, 0), and point P, picked first, is tied to one of its points. An end or
// the mid point that can meet the constraint by sliding along the arc moves alone.
TEST_F(NewConstraint, APointOfAnArcSlidesAlongItWhenThatMeetsTheConstraint) {
  const struct {
    KvGeomConstraint::GeomConstraintType type;
    int arcPoint;
    double dx, y;
    bool isOnArc;
    DcmSolveOption option;
    bool isPointListed;
    bool isArcListed;
  } cases[] = {
      {kHorizontal, kEndVertexIndex, 5, 1.5, false, kDcmMoveListed, false, false},
      {kHorizontal, kEndVertexIndex, 5, 2.5, false, kDcmKeepListedInOrder, true, false},
      {kVertical, kMidVertexIndex, 1.5, 5, false, kDcmMoveListed, false, false},
      {kHorizontal, kMidVertexIndex, 5, 2.5, false, kDcmKeepListedInOrder, true, true},
      {kCoincident, kMidVertexIndex, 5, 5, false, kDcmKeepListed, true, false},
      {kCoincident, kEndVertexIndex, 5, 5, true, kDcmMoveListed, false, false},
  };
  double x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " to vertex " << c.arcPoint << " from " << c.dx << ", "
                                    << c.y);
    const KvDbObjectId arc = quarterArc(x, 0, 2);
    const KvDbObjectId p = point(x + c.dx, c.y);
    if (c.isOnArc) constrain(kCoincident, {startOf(p), edgeOf(arc)});
    const KvDbFullSubentPath arcPoint = vertexOf(arc, c.arcPoint);
    bind(arcPoint);
    settle();
    addAndSolve(c.type, {startOf(p), arcPoint}, {{x + c.dx, c.y}, {x, 2}});
    Ids listed;
    if (c.isPointListed) listed.push_back(idOf(startOf(p)));
    listed.push_back(idOf(arcPoint));
    if (c.isArcListed) listed.push_back(idOf(edgeOf(arc)));
    EXPECT_EQ(firstSolve(), listed);
    EXPECT_EQ(callsOf("solve").at(0).number, c.option);
    clear();
    x += 10;
  }
}

// A define point that a new constraint moves lists its spline after everything else, and itself last.
TEST_F(NewConstraint, ADefinePointListsItsSplineLastAndItselfLastOfAll) {
  for (const int vertex : {kStartVertexIndex, kEndVertexIndex}) {
    SCOPED_TRACE(vertex == kStartVertexIndex ? "start" : "end");
    const double x = vertex == kStartVertexIndex ? 0 : 10;
    const KvDbObjectId curve = spline(x);
    const KvDbObjectId p = point(x + 2, 5);
    settle();
    Ids definePoints{idOf(startOf(curve)), idOf(vertexOf(curve, 1)), idOf(vertexOf(curve, 2)), idOf(endOf(curve))};
    if (vertex == kStartVertexIndex) std::ranges::reverse(definePoints);
    Ids listed{idOf(startOf(p)), idOf(edgeOf(curve))};
    listed.insert(listed.end(), definePoints.begin(), definePoints.end());
    addAndSolve(kCoincident, {startOf(p), vertexOf(curve, vertex)}, {});
    EXPECT_EQ(firstSolve(), listed);
    clear();
  }
}

// The ray starts at (3, 3). The pick is nearer the origin of the plane than the base, but a ray has no other end.
TEST_F(NewConstraint, ARayPickedNearTheOriginOfThePlaneTurnsAboutItsBase) {
  const KvDbObjectId ray = bound(add<KvDbRay>(at(3, 3), along(1, 1).normal()));
  settle();
  addAndSolve(kHorizontal, {edgeOf(ray)}, {{0.5, 0.5}});
  EXPECT_EQ(firstSolve(), Ids{idOf(startOf(ray))});
  EXPECT_THAT(read<KvDbRay>(ray)->basePoint(), isAt(3, 3));
}

// Each spline is an arch from (x, 0) to (x + 4, 0), and point P stands at (x + 3, 5). Of the two picks the spline's
// own counts, and its define points are listed from the end away from it.
TEST_F(NewConstraint, ASplineListsItsDefinePointsFromTheEndAwayFromItsPick) {
  const struct {
    bool isSplinePickedFirst;
    double pickAlong;
    bool isReversed;
  } cases[] = {{false, 0.1, true}, {false, 3.9, false}, {true, 0.1, true}, {true, 3.9, false}};
  double x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.isSplinePickedFirst ? "first" : "second") << " at " << c.pickAlong);
    const KvDbObjectId curve = spline(x);
    const KvDbObjectId p = point(x + 3, 5);
    settle();
    Ids listed{idOf(edgeOf(curve)), idOf(startOf(curve)), idOf(vertexOf(curve, 1)), idOf(vertexOf(curve, 2)),
               idOf(endOf(curve))};
    if (c.isReversed) std::reverse(listed.begin() + 1, listed.end());
    const std::pair<double, double> splinePick{x + c.pickAlong, 0};
    const std::pair<double, double> pointPick{x + 3, 5};
    if (c.isSplinePickedFirst) {
      listed.push_back(idOf(startOf(p)));
      addAndSolve(kCoincident, {edgeOf(curve), startOf(p)}, {splinePick, pointPick});
    } else {
      listed.insert(listed.begin(), idOf(startOf(p)));
      addAndSolve(kCoincident, {startOf(p), edgeOf(curve)}, {pointPick, splinePick});
    }
    EXPECT_EQ(firstSolve(), listed);
    clear();
    x += 10;
  }
}

}  // namespace
