/*
 * Checks that constrained curves can be made from the class names used in files, and that they
 * come back equal after saving and loading in every file format. One sketch holds a curve of each
 * kind, bound once, and is then saved and loaded anew for each format; the node ids pair each
 * original with its copy.
 */
#include "constraints/model/geometry/rigid_set.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/spline.h"
#include "model/curve_sketch.h"
#include "support/file_format.h"

namespace {

struct CurveFiling : CurveSketch {};

TEST_F(CurveFiling, EachKindIsMadeByTheNameInTheFile) {
  using Imp = KvConstrainedGeometryImpl;
  // A rigid set is a constrained geometry too but not a curve, so it reports the kind kOther.
  const std::pair<const wchar_t*, Imp::Kind> kinds[] = {
      {L"AcConstrainedCircle", Imp::kCircle},   {L"AcConstrainedArc", Imp::kArc},
      {L"AcConstrainedEllipse", Imp::kEllipse}, {L"AcConstrainedBoundedEllipse", Imp::kBoundedEllipse},
      {L"AcConstrainedSpline", Imp::kSpline},   {L"AcConstrainedRigidSet", Imp::kOther}};
  for (const auto& [name, kind] : kinds) {
    const auto geometry = createCounted<KvConstrainedGeometry>(kvrxFindKvRxClass(name));
    // The fatal check stops the test before the next line would follow a null pointer.
    ASSERT_TRUE(geometry) << name;
    EXPECT_EQ(impOf(*geometry)->kind(), kind);
  }
}

TEST_F(CurveFiling, EveryKindSurvivesEveryFormat) {
  const KvGePoint3d center(1, 2, 0);
  // The normal points against the plane's, so a record that lost the direction of a curve would
  // show.
  const KvGeVector3d down(0, 0, -1);
  const KvDbObjectId blockId = block();
  // The middle weight of 2 makes the spline rational, so its weights have to survive as well.
  const KvGeNurbCurve3d conic(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 0}, {1, 2, 0}, {3, 0, 0}}, {1, 2, 1});
  const KvDbObjectIdArray paths[] = {
      {place<KvDbArc>(center, down, 3, 1, 2)},
      {place<KvDbEllipse>(center, down, KvGeVector3d(3, 4, 0), 0.5)},
      {place<KvDbEllipse>(center, down, KvGeVector3d(3, 4, 0), 0.5, 1, 2)},
      {place<KvDbSpline>(conic)},
      {insert(blockId, toWorld() * KvGeMatrix3d::translation({7, 8, 0})), addTo<KvDbCircle>(blockId, center, down, 3)}};
  std::vector<KvConstrainedGeometry*> curves;
  for (const KvDbObjectIdArray& path : paths) curves.push_back(bind({path, kOnlyEdge}));

  for (const FileFormat format : kEveryFileFormat) {
    SCOPED_TRACE(format);
    const Sketch loaded = savedAndLoaded(format);
    const KvConstrainedGeometry* copy = nullptr;
    for (const KvConstrainedGeometry* const curve : curves) {
      // The copy is kept after the loop, where it is that of the last path: the circle inside the
      // block, the only one here with a rigid set.
      copy = loaded.node<KvConstrainedGeometry>(curve->nodeId());
      ASSERT_TRUE(copy);
      EXPECT_TRUE(impOf(curve)->isEqual(impOf(copy))) << curve->nodeId();
      EXPECT_FALSE(impOf(copy)->isChanged());
    }
    const KvConstrainedRigidSet* const set = copy->getOwningRigidSet();
    ASSERT_TRUE(set);
    // The set holds the block's place relative to the sketch plane, so toWorld() has dropped out
    // and the shift by (7, 8) remains.
    EXPECT_THAT(set->transform(), IsNear(KvGeMatrix3d::translation({7, 8, 0})));
    EXPECT_EQ(set->getConstrainedGeomAt(0), copy);
  }
}

}  // namespace
