/*
 * Checks polylines that hold their vertices as plain values and those made of vertex objects. A
 * small hook of one line and two half circles serves most tests, because a wrong direction, bulge
 * sign or index shows up in its points. The tests of identifiers change a polyline step by step
 * and compare what it reports with expected lists or a plain search. The last tests follow vertex
 * objects through a database, where they are owned, replaced, erased and watched together with
 * their polyline.
 */
#include "entities/polyline.h"

#include <algorithm>
#include <functional>
#include <random>
#include <tuple>

#include "database/object_reactor.h"
#include "entities/on_plane.h"
#include "entities/vertex_polyline.h"

namespace {

using testing::ElementsAre;
using testing::Optional;

using Polylines = OnPlane;
INSTANTIATE_TEST_SUITE_P(, Polylines, kBothNormals);

// A line, a half circle to the left, a half circle to the right.
const std::vector<KvDbPolyline::Vertex> kHook = {{{0, 0}}, {{4, 0}, 1}, {{4, 2}, -1}, {{4, 4}, 1}};

// The same hook made of vertex objects, not yet in any database. Only points and bulges are
// carried over, as the hook has no widths or identifiers.
KvDbObjectPtr<KvDb2dPolyline> hookOfVertexObjects() {
  auto polyline = makeObject<KvDb2dPolyline>();
  for (const auto& vertex : kHook) {
    polyline->appendVertex(*makeObject<KvDb2dVertex>(KvGePoint3d(vertex.point.x, vertex.point.y, 0), vertex.bulge));
  }
  return polyline;
}

TEST_P(Polylines, SegmentsStartAtTheirVertexWhateverTheBulge) {
  const auto polyline = makeObject<KvDbPolyline>(kHook);
  ASSERT_EQ(polyline->transformBy(toWorld()), Kvsys::eOk);
  EXPECT_TRUE(polyline->getPlane()->isCoplanarTo(tiltedPlane()));
  // Segment 3 starts at the last vertex of an open polyline and leads nowhere, so it is a point in
  // spite of its bulge of 1; index 4 is past the end.
  EXPECT_THAT((std::vector{polyline->segType(0), polyline->segType(2), polyline->segType(3), polyline->segType(4)}),
              ElementsAre(KvDbPolyline::kLine, KvDbPolyline::kArc, KvDbPolyline::kPoint, KvDbPolyline::kEmpty));

  KvGeCircArc3d arc;
  ASSERT_EQ(polyline->getArcSegAt(2, arc), Kvsys::eOk);
  EXPECT_THAT(arc.startPoint(), IsNear(at(4, 2)));
  // A bulge of -1 runs clockwise from (4, 2) to (4, 4), so the middle is at (3, 3);
  // counterclockwise it would be (5, 3). The arc keeps its start at its vertex by having the
  // opposite normal.
  EXPECT_THAT(arc.evalPoint(arc.getInterval().at(0.5)), IsNear(at(3, 3)));
  EXPECT_THAT(arc.normal(), IsNear(-normal));
  EXPECT_EQ(polyline->getArcSegAt(0, arc), Kvsys::eInvalidInput);
  EXPECT_EQ(polyline->getArcSegAt(3, arc), Kvsys::eInvalidInput);

  polyline->setClosed(true);
  polyline->setBulgeAt(3, 0);
  KvGeLineSeg3d closing;
  ASSERT_EQ(polyline->getLineSegAt(3, closing), Kvsys::eOk);
  EXPECT_THAT(closing.endPoint(), IsNear(at(0, 0)));
  // The straight piece is 4, two half circles of radius 1 make 2 pi, and the closing line from (4,
  // 4) back to (0, 0) is sqrt(32).
  EXPECT_NEAR(polyline->getKvGeCurve()->length(), 4 + 2 * kPi + std::sqrt(32), 1e-9);
}

TEST_P(Polylines, AMirrorKeepsTheNormalAndAStretchNeedsStraightSegments) {
  const KvDbObjectPtr<KvDbCurve> hooks[] = {makeObject<KvDbPolyline>(kHook), hookOfVertexObjects()};
  for (const auto& hook : hooks) {
    hook->transformBy(toWorld());
    EXPECT_EQ(hook->transformBy(stretch(2, 1)), Kvsys::eNotApplicable);
    // The same factor both ways, with a mirror, keeps circles round and is therefore allowed.
    ASSERT_EQ(hook->transformBy(stretch(-2, 2)), Kvsys::eOk);
    EXPECT_THAT(hook->getPlane()->normal(), IsNear(normal));
    // The arc middles (5, 1) and (3, 3) become (-10, 2) and (-6, 6). If the bulges kept their
    // signs under the mirror, the arcs would pass through (-6, 2) and (-10, 6) instead.
    EXPECT_TRUE(hook->getParamAtPoint(at(-10, 2)));
    EXPECT_TRUE(hook->getParamAtPoint(at(-6, 6)));
  }

  // The second vertex still has bulge 1, but as the last of an open polyline it starts no segment,
  // so it must not prevent the uneven stretch.
  const auto straight = makeObject<KvDbPolyline>(std::vector{kHook[0], kHook[3]});
  ASSERT_EQ(straight->transformBy(stretch(2, 1) * toWorld()), Kvsys::eOk);
  EXPECT_THAT(straight->getEndPoint(), Optional(IsNear(at(8, 4))));
}

TEST(Polyline, IdentifiersTravelWithTheirVertices) {
  const auto polyline = makeObject<KvDbPolyline>(kHook);
  polyline->setVertexIdentifierAt(1, 7);
  polyline->setVertexIdentifierAt(2, 8);
  polyline->addVertexAt(2, {5, 1});
  polyline->removeVertexAt(0);
  // Five vertices less the removed one leave indices 0 to 3.
  EXPECT_EQ(polyline->setVertexIdentifierAt(4, 9), Kvsys::eInvalidIndex);
  EXPECT_EQ(polyline->addVertexAt(-1, {}), Kvsys::eInvalidIndex);

  const auto copy = cloneOf(*polyline);
  std::vector<int> identifiers;
  for (const auto& vertex : copy->vertices()) identifiers.push_back(vertex.identifier);
  // The identifiers go from 0, 7, 8, 0 to 0, 7, 0, 8, 0 with the insertion, and lose the first 0
  // with the removal.
  EXPECT_THAT(identifiers, ElementsAre(7, 0, 8, 0));
}

// Each segment keeps its place, its turn and its widths, only run the other way; each vertex keeps its identifier.
TEST(Polyline, ReversingRunsEverySegmentTheOtherWayAndKeepsTheIdentifiersWithTheirVertices) {
  const std::vector<KvDbPolyline::Vertex> hook = {
      {{0, 0}, 0, 0, 0, 1}, {{4, 0}, 1, 0.5, 0.25, 2}, {{4, 2}, -1, 0, 0, 3}, {{4, 4}, 0.3, 0.75, 0, 4}};
  const auto shapeOf = [](const KvDbPolyline& polyline) {
    std::vector<std::tuple<double, double, double, double, double, int>> shape;
    for (const auto& [point, bulge, startWidth, endWidth, identifier] : polyline.vertices()) {
      shape.emplace_back(point.x, point.y, bulge, startWidth, endWidth, identifier);
    }
    return shape;
  };
  for (const bool isClosed : {false, true}) {
    const auto polyline = makeObject<KvDbPolyline>(hook, isClosed);
    const auto before = polyline->getKvGeCurve();
    polyline->reverseCurve();
    // Open, the last vertex takes what the former last one held, which led nowhere; closed, what the closing segment
    // held, which still closes it.
    const double lastBulge = -0.3;
    // Bulge and widths belong to the vertex where a segment starts, so they move to its other end.
    // The arc from (4, 0) to (4, 2) with bulge 1 and widths 0.5 to 0.25 now starts at (4, 2) with
    // bulge -1 and widths 0.25 to 0.5.
    EXPECT_THAT(shapeOf(*polyline),
                ElementsAre(std::tuple(4.0, 4.0, 1.0, 0.0, 0.0, 4), std::tuple(4.0, 2.0, -1.0, 0.25, 0.5, 3),
                            std::tuple(4.0, 0.0, 0.0, 0.0, 0.0, 2), std::tuple(0.0, 0.0, lastBulge, 0.0, 0.75, 1)))
        << isClosed;
    EXPECT_THAT(polyline->getStartPoint(), Optional(IsNear(KvGePoint3d(4, 4, 0)))) << isClosed;
    EXPECT_EQ(polyline->indexOfVertexIdentifier(2), 2);
    KvGeCircArc3d arc;
    ASSERT_EQ(polyline->getArcSegAt(0, arc), Kvsys::eOk);
    EXPECT_THAT(arc.evalPoint(arc.getInterval().at(0.5)), IsNear(KvGePoint3d(3, 3, 0))) << isClosed;
    EXPECT_NEAR(polyline->getKvGeCurve()->length(), before->length(), 1e-12) << isClosed;

    // Reversing twice must give back every value, including those of the last vertex of the open
    // polyline.
    polyline->reverseCurve();
    EXPECT_THAT(shapeOf(*polyline),
                ElementsAre(std::tuple(0.0, 0.0, 0.0, 0.0, 0.0, 1), std::tuple(4.0, 0.0, 1.0, 0.5, 0.25, 2),
                            std::tuple(4.0, 2.0, -1.0, 0.0, 0.0, 3), std::tuple(4.0, 4.0, 0.3, 0.75, 0.0, 4)))
        << isClosed;
  }
}

// Each case starts from identifiers 0, 7, 8, 0.
TEST(Polyline, KnowsItsHighestIdentifierAfterEveryChange) {
  const struct {
    const char* change;
    std::function<void(KvDbPolyline&)> make;
    std::int32_t highest;
  } cases[] = {
      {"none", [](KvDbPolyline&) {}, 8},
      {"a higher one added",
       [](KvDbPolyline& polyline) {
         polyline.addVertexAt(0, {5, 1}, 0, -1, -1, 9);
       },
       9},
      {"a lower one added",
       [](KvDbPolyline& polyline) {
         polyline.addVertexAt(0, {5, 1}, 0, -1, -1, 3);
       },
       8},
      {"the highest lowered", [](KvDbPolyline& polyline) { polyline.setVertexIdentifierAt(2, 5); }, 7},
      {"the highest removed", [](KvDbPolyline& polyline) { polyline.removeVertexAt(2); }, 7},
      {"all removed",
       [](KvDbPolyline& polyline) {
         // Ends when the polyline is empty and index 0 is refused.
         while (polyline.removeVertexAt(0) == Kvsys::eOk) {
         }
       },
       0},
      {"another raised", [](KvDbPolyline& polyline) { polyline.setVertexIdentifierAt(3, 12); }, 12},
  };
  for (const auto& [change, make, highest] : cases) {
    const auto polyline = makeObject<KvDbPolyline>(kHook);
    polyline->setVertexIdentifierAt(1, 7);
    polyline->setVertexIdentifierAt(2, 8);
    // Asked before the change as well, so that a remembered value which the change fails to update
    // would show below.
    EXPECT_EQ(polyline->highestVertexIdentifier(), 8);
    make(*polyline);
    EXPECT_EQ(polyline->highestVertexIdentifier(), highest) << change;
    EXPECT_EQ(cloneOf(*polyline)->highestVertexIdentifier(), highest) << change;
  }
}

// The look-up keeps what it found until the numbering changes; a plain search of the vertices must agree after every
// change, and with duplicates and vertices that have no identifier.
TEST(Polyline, FindsTheFirstVertexOfAnIdentifierAfterEveryChange) {
  // The fixed seed makes a failing walk repeatable with the same build.
  std::mt19937 random(27);
  // Gives 0 to bound - 1. The bound must be at least 1, which is why the callers below test for an
  // empty polyline first.
  const auto below = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
  int differences = 0;
  for (int walk = 0; walk < 40; ++walk) {
    auto polyline = makeObject<KvDbPolyline>();
    for (int step = 0; step < 300; ++step) {
      const int count = polyline->numVerts();
      switch (below(7)) {
        // The position may be one past the last vertex, to append. Two times out of three the new
        // vertex has no identifier; otherwise it gets one from a small range, so duplicates are
        // common.
        case 0: polyline->addVertexAt(below(count + 1), {1.0 * step, 0}, 0, -1, -1, below(3) ? 0 : below(40)); break;
        case 1: polyline->removeVertexAt(count ? below(count) : 0); break;
        case 2:
          polyline->setVertexIdentifierAt(count ? below(count) : 0, polyline->highestVertexIdentifier() + 1);
          break;
        case 3: polyline->setVertexIdentifierAt(count ? below(count) : 0, below(40)); break;
        case 4: polyline->setClosed(below(2) == 0); break;
        case 5: polyline->reverseCurve(); break;
        default: polyline = cloneOf(*polyline); break;
      }
      // Several look-ups follow each change, so the later ones can meet what the earlier ones left
      // behind. Identifiers up to 44 reach beyond the random range of 0 to 39, so some searches
      // find nothing.
      for (int looks = 0; looks < 12; ++looks) {
        const std::int32_t identifier = below(45);
        const auto& vertices = polyline->vertices();
        const auto found = std::ranges::find(vertices, identifier, &KvDbPolyline::Vertex::identifier);
        const int expected = found == vertices.end() ? -1 : static_cast<int>(found - vertices.begin());
        // Counted instead of reported one by one, as there are 40 * 300 * 12 = 144000 comparisons.
        if (polyline->indexOfVertexIdentifier(identifier) != expected) ++differences;
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(Polyline, OneWithoutLengthHasNoCurve) {
  const auto polyline = makeObject<KvDbPolyline>();
  EXPECT_TRUE(polyline->getGeomExtents().isEmpty());
  polyline->addVertexAt(0, {1, 2}, 1);
  polyline->addVertexAt(1, {1, 2});
  // Both vertices are at the same point, so even a bulge of 1 makes no arc; the extents still hold
  // that point.
  EXPECT_EQ(polyline->segType(0), KvDbPolyline::kCoincident);
  EXPECT_EQ(polyline->getKvGeCurve(), nullptr);
  EXPECT_THAT(polyline->getGeomExtents().maxPoint(), IsAt(1, 2, 0));
}

TEST(VertexPolyline, VerticesEnterTheDatabaseWithItAndACloneHasItsOwn) {
  Drawing drawing;
  const KvDbObjectId id = drawing.append(drawing.modelSpace(), *hookOfVertexObjects());
  const KvDbObjectId firstId = read<KvDb2dPolyline>(id)->vertexIterator().objectId();
  EXPECT_EQ(read(firstId)->ownerId(), id);
  EXPECT_EQ(read<KvDbEntity>(firstId)->layerId(), drawing.database().clayer());
  // The vertex already belongs to the polyline and must not be added a second time.
  EXPECT_EQ(edit<KvDb2dPolyline>(id)->appendVertex(*edit<KvDb2dVertex>(firstId)), Kvsys::eAlreadyExists);

  const auto copy = cloneOf(*read<KvDb2dPolyline>(id));
  copy->transformBy(KvGeMatrix3d::translation({0, 0, 5}) * KvGeMatrix3d::scaling(2));
  // Scaled first and then raised: (4, 4, 0) becomes (8, 8, 5), while the original keeps its own
  // vertices unmoved.
  EXPECT_THAT(copy->getEndPoint(), Optional(IsAt(8, 8, 5)));
  EXPECT_THAT(read<KvDbCurve>(id)->getEndPoint(), Optional(IsAt(4, 4, 0)));

  // Copying into a polyline in the database replaces its vertices: the old ones are erased and new
  // ones with other ids take their place, so ids of vertices must be fetched again.
  ASSERT_EQ(edit(id)->copyFrom(copy.get()), Kvsys::eOk);
  EXPECT_TRUE(firstId.isErased());
  EXPECT_THAT(read<KvDbCurve>(id)->getStartPoint(), Optional(IsAt(0, 0, 5)));

  const KvDbObjectId newFirstId = read<KvDb2dPolyline>(id)->vertexIterator().objectId();
  edit(id)->erase();
  EXPECT_TRUE(newFirstId.isErased());
}

TEST(VertexPolyline, MovingAVertexModifiesThePolyline) {
  // Records the start point at the moment of each notification, which shows whether the polyline
  // already has its new shape by then.
  struct Watcher : KvDbObjectReactor {
    void modified(const KvDbObject& polyline) override {
      starts.push_back(*KvDbCurve::cast(&polyline)->getStartPoint());
    }
    std::vector<KvGePoint3d> starts;
  } watcher;
  Drawing drawing;
  const KvDbObjectId id = drawing.append(drawing.modelSpace(), *hookOfVertexObjects());
  const KvDbObjectId firstId = read<KvDb2dPolyline>(id)->vertexIterator().objectId();
  read(id)->addReactor(&watcher);
  // The pointer is a temporary that ends with this statement, before the reactor is removed. The
  // single recorded start shows one notification for one move.
  edit<KvDbVertex>(firstId)->setPosition({-1, 0, 0});
  read(id)->removeReactor(&watcher);
  EXPECT_THAT(watcher.starts, ElementsAre(IsAt(-1, 0, 0)));
}

TEST(VertexPolyline, A3dPolylinePassesOverControlVerticesAndNeedNotBeFlat) {
  const auto polyline = makeObject<KvDb3dPolyline>();
  for (const KvGePoint3d& point : {KvGePoint3d(0, 0, 0), {3, 0, 0}, {3, 0, 4}}) {
    polyline->appendVertex(*makeObject<KvDb3dPolylineVertex>(point));
  }
  EXPECT_TRUE(polyline->getPlane()->normal().isParallelTo(KvGeVector3d::kYAxis));
  const auto control = makeObject<KvDb3dPolylineVertex>(KvGePoint3d(9, 9, 9));
  control->setVertexType(KvDb::kControlVertex);
  polyline->appendVertex(*control);
  polyline->setClosed(true);
  // The sides 3 and 4 and the closing side 5 add up to 12, so the control vertex adds nothing to
  // the length.
  EXPECT_DOUBLE_EQ(polyline->getKvGeCurve()->length(), 12);
  // The control vertex at (9, 9, 9) is off the plane y = 0 that held the first three points, and
  // no plane is returned any more.
  EXPECT_FALSE(polyline->getPlane());
}

}  // namespace
