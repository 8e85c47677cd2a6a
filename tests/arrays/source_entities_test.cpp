#include "arrays/drawn_array.h"

TEST(ArraySources, AreAddedAsCopiesAndRemovedByErasing) {
  Drawing drawing;
  const auto array = DrawnArray::grid(drawing);
  const KvDbObjectId lineId = drawing.line({5, 5, 0}, {6, 6, 0});
  EXPECT_EQ(array.body()->addSourceEntity(lineId, {1, 2, 0}), Kvsys::eOk);
  EXPECT_EQ(array.body()->addSourceEntity(array.actionId, {}), Kvsys::eInvalidInput);
  EXPECT_EQ(array.body()->addSourceEntity(kNullId, {}), Kvsys::eNoDatabase);
  EXPECT_EQ(array.body()->removeSourceEntity(array.sourceLine().id()), Kvsys::eOk);
  EXPECT_EQ(array.body()->getSourceEntities().length(), 1);
  EXPECT_THAT(array.sourceLine()->startPoint(), IsAt(4, 3, 0));
  EXPECT_THAT(read<KvDbLine>(lineId)->startPoint(), IsAt(5, 5, 0));

  edit(array.sourceBlock())->erase();
  EXPECT_TRUE(array.body()->getSourceEntities().isEmpty());
  EXPECT_EQ(array.body()->addSourceEntity(lineId, {}), Kvsys::eInvalidInput);
}

TEST(ArraySources, ATurnedRectangularArrayStaysInPlaceWhenItsBasePointMoves) {
  Drawing drawing;
  const auto array = DrawnArray::grid(drawing);
  array.entity()->transformBy(quarterTurn());
  drawing.evaluate();
  KvDbVertexRef stored({9, 9, 9});
  KvGePoint3d position;
  EXPECT_EQ(array.body()->getSourceBasePoint(stored, position), Kvsys::eOk);
  EXPECT_THAT(stored.point(), IsAt(0, 0, 0));
  EXPECT_THAT(position, IsAt(-0.5, 1, 0));

  EXPECT_EQ(array.body()->setSourceBasePoint(KvDbVertexRef({-1, 2, 0})), Kvsys::eOk);
  drawing.evaluate();
  EXPECT_THAT(array.sourceLine()->endPoint(), IsAt(0, 0, 0));
  EXPECT_THAT(array.seenStart({2, 3, 0}), IsAt(-4.5, 6, 0));
}

TEST(ArraySources, APolarArrayTakesItsCircleThroughTheNewBasePoint) {
  Drawing drawing;
  const auto array = DrawnArray::ring(drawing);
  EXPECT_EQ(array.body()->setSourceBasePoint(KvDbVertexRef({0, 7, 2})), Kvsys::eOk);
  drawing.evaluate();
  EXPECT_THAT(array.positions(), AreAt({{0, 7, 2}, {-7, 0, 2}, {0, -7, 2}, {7, 0, 2}}));
  EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(0, 9, 0));
}

TEST(ArraySources, AScaledPathArrayBringsTheNewBasePointOntoItsPath) {
  Drawing drawing;
  const auto array = DrawnArray::along(drawing, drawing.line({}, {0, 10, 0}));
  array.entity()->transformBy(KvGeMatrix3d::scaling(2));
  drawing.evaluate();
  EXPECT_EQ(array.body()->setSourceBasePoint(KvDbVertexRef({4, 2, 1})), Kvsys::eOk);
  EXPECT_THAT(array.seenStart({1, 0, 0}), IsAt(-4, 6, -1));

  array.as<AlongPath>().setPath(KvDbEdgeRef());
  EXPECT_EQ(array.body()->setSourceBasePoint({}), Kvsys::eNotApplicable);
  array.entity()->erase();
  EXPECT_EQ(array.body()->setSourceBasePoint({}), Kvsys::eWasErased);
}
