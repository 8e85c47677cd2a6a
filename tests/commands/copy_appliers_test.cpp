// What a drag carries over from the command's own copies of polylines and texts into the working copies. A move drag
// keeps the working copies; each test then hands its own copies to the header and applies them once.

#include "drag/copy_appliers.h"

#include <cmath>

#include "commands/drags.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "solver/solver_model.h"
#include "solver/solver_nodes.h"
#include "support/geometry_matchers.h"
#include "support/solving.h"

namespace {

using Vertices = std::vector<KvDbPolyline::Vertex>;

// A quarter circle has the bulge tan(pi/8), three quarters tan(3pi/8).
const double kQuarterBulge = std::tan(KvGe::kPi / 8);
const double kThreeQuarterBulge = std::tan(3 * KvGe::kPi / 8);

MATCHER_P2(IsVertex, point, bulge, "") {
  return arg.point.isEqualTo(point, KvGeTol(1e-9, 1e-9)) && std::abs(arg.bulge - bulge) < 1e-9;
}

class CopyAppliers : public testing::Test {
 protected:
  KvDbObjectId polyline(const Vertices& vertices, bool isClosed = false) {
    const KvDbObjectId id = sketch.add<KvDbPolyline>(vertices, isClosed);
    sketch.bind(edgeOf(id, 1));
    return id;
  }
  // Starts a move that has not moved yet, so that the working copies are those of the entities.
  void startDrag(const KvDbObjectIdArray& ids) {
    sketch.evaluate();
    drag.emplace(ids);
    drag->step({});
    header().m_copyEntityIds = header().m_editedEntityIds = {};
    header().m_entityCopies = header().m_editedEntities = {};
  }
  AssocConstraintHeader& header() const { return sketch.header(); }
  template <class Entity>
  Entity& workingCopy(KvDbObjectId id) const {
    return *typedCast<Entity>(sketch.model().nodesOn(id).front()->getDragClone());
  }
  template <class Entity>
  KvDbObjectPtr<Entity> copyOf(KvDbObjectId id) const {
    return cloneOf(*read<Entity>(id));
  }

  SolvedSketch sketch;
  std::optional<commands::MoveDrag> drag;
};

TEST_F(CopyAppliers, PolylineCopiesArePlacedWithoutDriftingAndBadEntriesArePassedOver) {
  const KvDbObjectId bound = polyline({{{0, 0}}, {{10, 0}}, {{10, 5}}});
  const KvDbObjectId unbound = sketch.add<KvDbPolyline>(Vertices{{{0, 9}}, {{4, 9}}});
  startDrag({bound});

  const auto foreign = copyOf<KvDbPolyline>(unbound);
  const auto notAPolyline = makeObject<KvDbLine>(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
  const auto edited = copyOf<KvDbPolyline>(bound);
  edited->setPointAt(2, {12, 5});
  header().m_copyTransform = KvGeMatrix3d::translation({1, 2, 0});
  // The entry without a copy, and the one that is no polyline, come before the one that counts; the last id has none.
  header().m_copyEntityIds = {unbound, bound, bound, bound, bound};
  header().m_entityCopies = {foreign.get(), nullptr, notAPolyline.get(), edited.get()};
  applyCopiedPolylines(sketch.model());

  EXPECT_THAT(workingCopy<KvDbPolyline>(bound).vertices(),
              testing::ElementsAre(IsVertex(KvGePoint2d(1, 2), 0), IsVertex(KvGePoint2d(11, 2), 0),
                                   IsVertex(KvGePoint2d(13, 7), 0)));
  EXPECT_THAT(edited->vertices(), testing::ElementsAre(IsVertex(KvGePoint2d(0, 0), 0), IsVertex(KvGePoint2d(10, 0), 0),
                                                       IsVertex(KvGePoint2d(12, 5), 0)));
  EXPECT_THAT(foreign->vertices(),
              testing::ElementsAre(IsVertex(KvGePoint2d(0, 9), 0), IsVertex(KvGePoint2d(4, 9), 0)));
}

TEST_F(CopyAppliers, ListedVerticesTakeTheirArcsButNoOthers) {
  const KvDbObjectId id = polyline({{{0, 0}}, {{10, 0}}, {{10, 5}}, {{20, 5}}, {{20, 9}}});
  startDrag({id});
  const Vertices before = workingCopy<KvDbPolyline>(id).vertices();

  // Vertex 2 starts a quarter circle, clockwise in the copy and straight in the working copy.
  const auto edited = copyOf<KvDbPolyline>(id);
  for (int vertex = 0; vertex < edited->numVerts(); ++vertex) edited->setPointAt(vertex, {vertex * 100.0, 1});
  edited->setPointAt(2, {10, 6});
  edited->setPointAt(3, {14, 10});
  edited->setBulgeAt(2, -kQuarterBulge);
  header().m_copyTransform = KvGeMatrix3d::kIdentity;
  header().m_copyEntityIds = {id, id};
  header().m_entityCopies = {edited.get(), edited.get()};
  // Indices that the polyline does not have are passed over; the second copy has no list.
  header().m_copyIndexArrays = {{-1, 2, 99}};
  applyCopiedPolylineVertices(sketch.model());

  EXPECT_THAT(workingCopy<KvDbPolyline>(id).vertices(),
              testing::ElementsAre(IsVertex(before[0].point, 0), IsVertex(before[1].point, 0),
                                   IsVertex(KvGePoint2d(10, 6), -kQuarterBulge), IsVertex(KvGePoint2d(14, 10), 0),
                                   IsVertex(before[4].point, 0)));
}

TEST_F(CopyAppliers, ClosingArcEndsAtTheFirstVertexWithTheWorkingCopysSense) {
  // The closing segment is a half circle counterclockwise.
  const KvDbObjectId id = polyline({{{0, 0}}, {{10, 0}}, {{10, 10}, 1}}, /*isClosed=*/true);
  startDrag({id});

  // In the copy it is three quarters of a circle clockwise, from (10, 10) to (0, 1).
  const auto edited = copyOf<KvDbPolyline>(id);
  edited->setPointAt(0, {0, 1});
  edited->setBulgeAt(2, -kThreeQuarterBulge);
  header().m_copyTransform = KvGeMatrix3d::kIdentity;
  header().m_copyEntityIds = {id};
  header().m_entityCopies = {edited.get()};
  header().m_copyIndexArrays = {{2}};
  applyCopiedPolylineVertices(sketch.model());

  const Vertices& vertices = workingCopy<KvDbPolyline>(id).vertices();
  ASSERT_EQ(vertices.size(), 3U);
  EXPECT_THAT(vertices[0], IsVertex(KvGePoint2d(0, 1), 0));
  EXPECT_THAT(vertices[2], IsVertex(KvGePoint2d(10, 10), kThreeQuarterBulge));
}

TEST_F(CopyAppliers, TextCopiesGiveTheirShapeAndStayAsTheyWere) {
  const KvDbObjectId text = sketch.add<KvDbText>(KvGePoint3d(1, 2, 0), L"note", 1);
  sketch.bind(vertexOf(text, kStartVertexIndex));
  const KvDbObjectId unbound = sketch.add<KvDbText>(KvGePoint3d(5, 5, 0), L"free", 1);
  startDrag({text});

  const auto foreign = copyOf<KvDbText>(unbound);
  const auto edited = copyOf<KvDbText>(text);
  edited->setHeight(2);
  edited->setRotation(0.5);
  header().m_copyTransform = KvGeMatrix3d::translation({3, 0, 0});
  header().m_editedEntityIds = {unbound, text, text};
  header().m_editedEntities = {foreign.get(), nullptr, edited.get()};
  applyCopiedTexts(sketch.model());

  const KvDbText& working = workingCopy<KvDbText>(text);
  EXPECT_DOUBLE_EQ(working.height(), 2);
  EXPECT_DOUBLE_EQ(working.rotation(), 0.5);
  // The working copy goes back by the command's transform, which the solved position then overrides.
  EXPECT_THAT(working.position(), IsNear(KvGePoint3d(-2, 2, 0)));
  EXPECT_THAT(edited->position(), IsNear(KvGePoint3d(1, 2, 0)));
  EXPECT_THAT(foreign->position(), IsNear(KvGePoint3d(5, 5, 0)));
}

TEST_F(CopyAppliers, MultilineTextTakesTheFrameOfItsFirstCopy) {
  const KvDbObjectId id = sketch.add<KvDbMText>(KvGePoint3d(1, 2, 0), L"note");
  sketch.bind(vertexOf(id, kStartVertexIndex));
  startDrag({id});

  const auto first = copyOf<KvDbMText>(id);
  first->setWidth(7);
  first->setHeight(3);
  const auto second = copyOf<KvDbMText>(id);
  second->setWidth(9);
  header().m_editedEntityIds = {id, id, id};
  header().m_editedEntities = {nullptr, first.get(), second.get()};
  applyCopiedMTextSizes(sketch.model());
  EXPECT_DOUBLE_EQ(workingCopy<KvDbMText>(id).width(), 7);
  EXPECT_DOUBLE_EQ(workingCopy<KvDbMText>(id).height(), 3);

  // Lists of different lengths are not read.
  header().m_editedEntities = {second.get()};
  applyCopiedMTextSizes(sketch.model());
  EXPECT_DOUBLE_EQ(workingCopy<KvDbMText>(id).width(), 7);
}

}  // namespace
