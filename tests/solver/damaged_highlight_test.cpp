// What a constraint command is shown while it waits for a pick, in a drawing whose ids name objects of other classes.

#include "entities/block_reference.h"
#include "entities/drawing_surface.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "solver/highlight.h"
#include "support/drawing.h"
#include "support/geometry_matchers.h"

namespace {

using Vertices = std::vector<KvDbPolyline::Vertex>;

// Nothing is painted; the surface only counts how often an entity is handed to it.
class CountingSurface final : public IKvsysDrawingSurface {
 public:
  void drawEntity(const KvDbEntity*, unsigned long, bool, int) override { ++drawn; }
  int drawn = 0;
};

TEST(DamagedHighlight, ALayerIdThatNamesABlockGivesTheSegmentItsVerticesAndNoLooks) {
  Drawing drawing;
  // Segments are counted from 1 here, so segment 2 runs from (10, 0) to (10, 10) and takes its
  // bulge of 0.5 from the second vertex.
  const KvDbObjectId polyline = drawing.add<KvDbPolyline>(Vertices{{{0, 0}}, {{10, 0}, 0.5}, {{10, 10}}});
  {
    const auto source = edit<KvDbPolyline>(polyline);
    source->setColor(KvCmColor::fromIndex(3));
    source->setLinetypeScale(2);
    // The id is a real one but names a block, so looking it up as a layer fails.
    source->setLayer(drawing.modelSpace());
  }

  const auto segment = makeObject<KvDbPolyline>();
  SdConsDraw::setDrawSubPolyLinePropFromOriEnt(*segment, read<KvDbEntity>(polyline).get(), 2);
  ASSERT_EQ(segment->numVerts(), 2);
  EXPECT_THAT(segment->vertices()[0].point, IsNear(KvGePoint2d(10, 0)));
  EXPECT_DOUBLE_EQ(segment->vertices()[0].bulge, 0.5);
  EXPECT_THAT(segment->vertices()[1].point, IsNear(KvGePoint2d(10, 10)));
  // A fresh polyline supplies the defaults, which shows that colour 3 and scale 2 were not copied.
  const auto plain = makeObject<KvDbPolyline>();
  EXPECT_EQ(segment->color(), plain->color());
  EXPECT_DOUBLE_EQ(segment->linetypeScale(), plain->linetypeScale());

  CountingSurface surface;
  KvGePoint3d answered;
  // The type is shared by all of SdConsDraw, so it is set back to null after the call.
  SdConsDraw::setDrawSubentType(KvDb::kEdgeSubentType);
  // The answer is false although the surface was handed one entity.
  EXPECT_FALSE(SdConsDraw::drawSubent(&surface, {5, 1, 0}, read<KvDbEntity>(polyline).get(), answered, 0));
  SdConsDraw::setDrawSubentType(KvDb::kNullSubentType);
  EXPECT_EQ(surface.drawn, 1);
}

TEST(DamagedHighlight, ABlockReferenceWhoseBlockIdNamesALineSelectsNothing) {
  Drawing drawing;
  const KvDbObjectId block = drawing.block();
  drawing.append(block, *makeObject<KvDbLine>(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0)));
  const KvDbObjectId reference = drawing.insert(block);
  const KvDbObjectId line = drawing.line({0, 5, 0}, {10, 5, 0});
  // The reference now names an object that exists but holds no entities to search, so the pick
  // gives null rather than the reference itself.
  edit<KvDbBlockReference>(reference)->setBlockTableRecord(line);

  EXPECT_EQ(SdConsDraw::getSelectEntity(read<KvDbEntity>(reference).get(), {5, 1, 0}), nullptr);
}

}  // namespace
