// What a constraint command is shown while it waits for a pick.

#include "solver/highlight.h"

#include "database/appearance.h"
#include "database/host_services.h"
#include "database/style_tables.h"
#include "entities/circle.h"
#include "entities/drawing_surface.h"
#include "entities/line.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "support/drawing.h"
#include "support/geometry_matchers.h"

namespace {

using Vertices = std::vector<KvDbPolyline::Vertex>;

// Position and bulge must both agree within 1e-9, so a segment with the right ends but the wrong
// arc does not match.
MATCHER_P2(IsVertex, point, bulge, "") {
  return arg.point.isEqualTo(point, KvGeTol(1e-9, 1e-9)) && std::abs(arg.bulge - bulge) < 1e-9;
}

// Keeps a copy of what it is given, since the entity goes with the call.
class RecordingSurface final : public IKvsysDrawingSurface {
 public:
  struct Drawn {
    KvDbObjectPtr<KvDbEntity> entity;
    unsigned long style = 0;
    bool isHighlight = false;
  };

  void drawEntity(const KvDbEntity* entity, unsigned long style, bool isHighlight, int) override {
    drawn.push_back({cloneOf(*entity), style, isHighlight});
  }

  std::vector<Drawn> drawn;
};

constexpr auto kHalfMillimetre = static_cast<KvDb::LineWeight>(50);

class Highlight : public testing::Test {
 protected:
  // The axis line takes its linetype from the working database.
  Highlight() { kvdbHostApplicationServices()->setWorkingDatabase(&drawing.database()); }
  // The kind to draw is static state of SdConsDraw that outlives a test, so it is put back to null
  // here. The working database is restored in the destructor's body because the drawing member,
  // which owns the current one, is destroyed only after the body has run.
  ~Highlight() override {
    SdConsDraw::setDrawSubentType(KvDb::kNullSubentType);
    kvdbHostApplicationServices()->setWorkingDatabase(m_previousDatabase);
  }

  // False when nothing was answered.
  bool pick(KvDb::SubentType type, KvDbObjectId id, const KvGePoint3d& point) {
    // drawSubent has no parameter for the kind and takes it from this static setting, so the order
    // of the two calls matters.
    SdConsDraw::setDrawSubentType(type);
    return SdConsDraw::drawSubent(&surface, point, read<KvDbEntity>(id).get(), answered, kStyle);
  }
  // Checks the style that pick passed and the highlight flag, so that callers need only compare
  // vertices. The reference points into the recorded copy and is good only until surface.drawn is
  // cleared.
  const KvDbPolyline& drawnSegment() const {
    EXPECT_EQ(surface.drawn.size(), 1U);
    EXPECT_EQ(surface.drawn.front().style, kStyle);
    EXPECT_TRUE(surface.drawn.front().isHighlight);
    return *typedCast<KvDbPolyline>(surface.drawn.front().entity.get());
  }

  static constexpr unsigned long kStyle = 42;
  // Initialised before the constructor's body runs, and so it still sees the database that the
  // body replaces.
  KvDbDatabase* const m_previousDatabase = kvdbHostApplicationServices()->workingDatabase();
  Drawing drawing;
  RecordingSurface surface;
  // No test expects this point as a real answer, so finding it unchanged proves that nothing was
  // written.
  KvGePoint3d answered{-1, -1, -1};
  // An open polyline with an arc in its middle.
  const KvDbObjectId polyline = drawing.add<KvDbPolyline>(Vertices{{{0, 0}}, {{10, 0}, 1}, {{10, 10}}, {{0, 10}}});
};

TEST_F(Highlight, NothingIsShownOrAnsweredWithoutAKindOrForAnEdgeThatIsNoSegment) {
  const KvDbObjectId line = drawing.line({0, 0, 0}, {10, 0, 0});
  EXPECT_FALSE(pick(KvDb::kNullSubentType, polyline, {5, 0, 0}));
  EXPECT_FALSE(pick(KvDb::kEdgeSubentType, line, {5, 0, 0}));
  EXPECT_TRUE(surface.drawn.empty());
  EXPECT_THAT(answered, IsNear(KvGePoint3d(-1, -1, -1)));
}

// A segment is shown by drawing it, without answering a point, which is why pick returns false
// although something is drawn.
TEST_F(Highlight, PolylineShowsItsNearestSegmentForAnEdgeAndForAnAxis) {
  for (const KvDb::SubentType type : {KvDb::kEdgeSubentType, KvDb::kAxisSubentType}) {
    // Both kinds share one surface, and drawnSegment expects a single drawing on it.
    surface.drawn.clear();
    // Nearer to the arc, which bulges out to x = 15, than to any other segment.
    EXPECT_FALSE(pick(type, polyline, {14, 5, 0})) << type;
    // The segment comes as a polyline of two vertices. The bulge of 1 belongs to the vertex where
    // the arc starts, and the last vertex has 0 because nothing follows it.
    EXPECT_THAT(drawnSegment().vertices(),
                testing::ElementsAre(IsVertex(KvGePoint2d(10, 0), 1), IsVertex(KvGePoint2d(10, 10), 0)))
        << type;
  }
}

TEST_F(Highlight, VertexOfATextIsItsAlignmentPointUnlessItIsLeftOnTheBaseLine) {
  const KvDbObjectId id = drawing.add<KvDbText>(KvGePoint3d(1, 2, 0), L"note", 1);
  EXPECT_TRUE(pick(KvDb::kVertexSubentType, id, {1, 2, 0}));
  EXPECT_THAT(answered, IsNear(KvGePoint3d(1, 2, 0)));

  // With a centered text the alignment point counts instead of the position. The pick stays at (1,
  // 2, 0) while the answer becomes (3, 2.5, 0), so the answer is taken from the text and not from
  // the picked point.
  edit<KvDbText>(id)->setHorizontalMode(KvDb::kTextCenter);
  edit<KvDbText>(id)->setAlignmentPoint({3, 2.5, 0});
  EXPECT_TRUE(pick(KvDb::kVertexSubentType, id, {1, 2, 0}));
  EXPECT_THAT(answered, IsNear(KvGePoint3d(3, 2.5, 0)));
  EXPECT_TRUE(surface.drawn.empty());
}

TEST_F(Highlight, AxisLineIsRedAndContinuous) {
  const KvGeLineSeg3d axis({1, 2, 3}, {4, 6, 3});
  SdConsDraw::drawLineSeg(&surface, &axis);
  // A null segment is accepted and draws nothing, so the count below stays at 1.
  SdConsDraw::drawLineSeg(&surface, nullptr);
  ASSERT_EQ(surface.drawn.size(), 1U);
  EXPECT_EQ(surface.drawn.front().style, 6U);
  EXPECT_FALSE(surface.drawn.front().isHighlight);
  const KvDbLine& line = *typedCast<KvDbLine>(surface.drawn.front().entity.get());
  EXPECT_THAT(line.startPoint(), IsNear(KvGePoint3d(1, 2, 3)));
  EXPECT_THAT(line.endPoint(), IsNear(KvGePoint3d(4, 6, 3)));
  EXPECT_EQ(line.color(), KvCmColor::fromRGB(255, 0, 0));
  EXPECT_EQ(line.linetypeId(), drawing.database().continuousLinetype());
  EXPECT_DOUBLE_EQ(line.linetypeScale(), 5);
  EXPECT_EQ(line.lineWeight(), KvDb::kLnWt000);
}

TEST_F(Highlight, SegmentTakesItsLooksFromThePolylineOrItsLayer) {
  const KvDbObjectId layerId = drawing.layer(L"frames");
  // Color 3 is set on the layer alone, while the line weight and linetype scale are set on the
  // polyline itself. The segment must therefore resolve its color through the layer.
  edit<KvDbLayerTableRecord>(layerId)->setColor(KvCmColor::fromIndex(3));
  const KvDbObjectId id = drawing.add<KvDbPolyline>(Vertices{{{0, 0}}, {{10, 0}}, {{10, 10}, 0.5}}, true);
  {
    // The inner scope ends this write access before the polyline is opened for reading.
    const auto source = edit<KvDbPolyline>(id);
    source->setLayer(layerId);
    source->setLineWeight(kHalfMillimetre);
    source->setLinetypeScale(2);
  }
  const auto source = read<KvDbPolyline>(id);

  // Segment 3 closes the polyline.
  const auto closing = makeObject<KvDbPolyline>();
  // Segments count from 1: the third one starts at the third vertex, (10, 10), keeps that vertex's
  // bulge of 0.5 and wraps round to the first vertex, (0, 0).
  SdConsDraw::setDrawSubPolyLinePropFromOriEnt(*closing, source.get(), 3);
  EXPECT_THAT(closing->vertices(),
              testing::ElementsAre(IsVertex(KvGePoint2d(10, 10), 0.5), IsVertex(KvGePoint2d(0, 0), 0)));
  EXPECT_EQ(closing->color(), KvCmColor::fromIndex(3));
  EXPECT_EQ(closing->lineWeight(), kHalfMillimetre);
  EXPECT_DOUBLE_EQ(closing->linetypeScale(), 2);

  // There is no segment 0, nor one after the closing one.
  for (const int index : {0, -1, 4}) {
    const auto none = makeObject<KvDbPolyline>();
    SdConsDraw::setDrawSubPolyLinePropFromOriEnt(*none, source.get(), index);
    EXPECT_EQ(none->numVerts(), 0) << index;
  }
}

TEST_F(Highlight, BlockReferenceAnswersTheFirstOfItsNearestEntities) {
  const KvDbObjectId block = drawing.block();
  // The line is appended before the circle, and this order decides the tie below.
  const KvDbObjectId line = drawing.append(block, *makeObject<KvDbLine>(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0)));
  const KvDbObjectId circle = drawing.addTo<KvDbCircle>(block, KvGePoint3d(5, 5, 0), KvGeVector3d::kZAxis, 1);
  const auto reference = read<KvDbEntity>(drawing.insert(block));
  const auto selected = [&](const KvGePoint3d& point) {
    const KvDbEntity* const entity = SdConsDraw::getSelectEntity(reference.get(), point);
    return entity ? entity->objectId() : kNullId;
  };
  // (5, 3) is 1 from the circle of radius 1 about (5, 5) and 3 from the line; at (5, 1) the
  // distances are the other way round.
  EXPECT_EQ(selected({5, 3, 0}), circle);
  EXPECT_EQ(selected({5, 1, 0}), line);
  // 2 from the line and from the circle.
  EXPECT_EQ(selected({5, 2, 0}), line);

  // A point has no edges, only its vertex.
  const KvDbObjectId point = drawing.addTo<KvDbPoint>(block, KvGePoint3d(20, 0, 0));
  // The point is 1 away and the line's end 9. It was added after the reference was opened, so the
  // block's entities are looked up at the call.
  EXPECT_EQ(selected({19, 0, 0}), point);
  EXPECT_EQ(SdConsDraw::getSelectEntity(nullptr, {}), nullptr);
}

}  // namespace
