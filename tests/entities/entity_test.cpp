/*
 * Checks what entities take from the database's current settings, that changes need write access,
 * and how a line and a viewport behave under transforms. The tests are independent, and each
 * builds its own objects.
 */
#include "database/style_tables.h"
#include "entities/line.h"
#include "entities/viewport.h"
#include "geometry/angle.h"
#include "support/drawing.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

namespace {

TEST(Entity, TakesTheCurrentProperties) {
  Drawing drawing;
  KvDbDatabaseVariables& variables = drawing.database().variables();
  // Added before the current layer changes, so it stays on layer 0 until the defaults are applied.
  const KvDbObjectId onZero = drawing.add<KvDbLine>();
  variables.currentLayer = drawing.layer(L"Walls");
  variables.currentColor = KvCmColor::fromIndex(3);

  // Appending gives a layer and a linetype, and nothing else.
  const auto appended = read<KvDbLine>(drawing.add<KvDbLine>());
  EXPECT_EQ(appended->layer(), L"Walls");
  EXPECT_EQ(appended->linetypeId(), drawing.database().byLayerLinetype());
  // 256 means by layer: appending does not take over the current colour 3.
  EXPECT_EQ(appended->colorIndex(), 256);

  const auto line = edit<KvDbLine>(onZero);
  EXPECT_EQ(line->layer(), L"0");
  line->setVisibility(KvDb::kInvisible);
  line->setDatabaseDefaults();
  EXPECT_EQ(line->layer(), L"Walls");
  EXPECT_EQ(line->colorIndex(), 3);
  EXPECT_EQ(line->visibility(), KvDb::kVisible);
}

TEST(Entity, SettersNeedWriteAccess) {
  Drawing drawing;
  const auto line = read<KvDbLine>(drawing.add<KvDbLine>());
  EXPECT_EQ(statusThrownBy([&] { line->setColorIndex(1); }), Kvsys::eNotOpenForWrite);
  EXPECT_EQ(statusThrownBy([&] { line->setEndPoint({1, 0, 0}); }), Kvsys::eNotOpenForWrite);
  EXPECT_EQ(statusThrownBy([&] { line->transformBy({}); }), Kvsys::eNotOpenForWrite);
}

TEST(Line, ItsPlaneHoldsItAndFollowsATransform) {
  const auto line = makeObject<KvDbLine>(KvGePoint3d(3, 0, 0), KvGePoint3d(3, 6, 0));
  line->transformBy(KvGeMatrix3d::planeToWorld(tiltedPlane()));
  EXPECT_THAT(*line->getStartPoint(), IsAt(12, -18, 31));
  EXPECT_THAT(*line->getEndPoint(), IsAt(8, -16, 35));
  EXPECT_THAT(line->normal() * 3, IsAt(1, -2, 2));
  EXPECT_TRUE(line->getPlane()->isCoplanarTo(tiltedPlane()));

  // The mirror direction lies in the tilted plane, so the normal must keep its sign.
  line->transformBy(KvGeMatrix3d::mirroring({}, tiltedPlane().uAxis()));
  EXPECT_THAT(line->normal() * 3, IsAt(1, -2, 2));

  // A line parallel to Z, a sloping one and one without length: even where the direction fixes no
  // plane, the result has to hold both ends.
  for (const KvGePoint3d& end : {KvGePoint3d(1, 1, 5), KvGePoint3d(4, 1, 5), KvGePoint3d(1, 1, 1)}) {
    const KvGePlane plane = *makeObject<KvDbLine>(KvGePoint3d(1, 1, 1), end)->getPlane();
    EXPECT_TRUE(plane.isOn({1, 1, 1}) && plane.isOn(end));
  }
}

TEST(Viewport, ShowsTheTargetAtItsCenterAndTakesThePictureAlong) {
  const auto viewport = makeObject<KvDbViewport>();
  viewport->setCenterPoint({100, 50, 0});
  viewport->setViewTarget({1, 2, 3});
  viewport->setViewDirection({0, -5, 0});
  viewport->setTwistAngle(KvGe::kHalfPi);
  viewport->setCustomScale(2);
  EXPECT_EQ(viewport->setCustomScale(0), Kvsys::eInvalidInput);
  // Seen from the front, +X points right and +Z up, before the twist.
  EXPECT_THAT(viewport->mswcsToPswcs() * KvGePoint3d(2, 2, 6), IsAt(94, 52, 0));

  const KvGeMatrix3d edit = KvGeMatrix3d::rotation(0.5, KvGeVector3d::kZAxis, {7, 0, 0}) * KvGeMatrix3d::scaling(3);
  // Computed before the transform, as the viewport's own matrix changes with it.
  const KvGeMatrix3d expected = edit * viewport->mswcsToPswcs();
  EXPECT_EQ(viewport->transformBy(edit), Kvsys::eOk);
  EXPECT_EQ(viewport->transformBy(KvGeMatrix3d::rotation(1, KvGeVector3d::kXAxis)), Kvsys::eNotApplicable);
  // Also shows that the refused rotation about X, which would tilt the viewport out of its plane,
  // left it unchanged.
  EXPECT_THAT(viewport->mswcsToPswcs(), IsNear(expected));
}

}  // namespace
