// What reads an entity's parts by way of a dependency.

#include "entities/ellipse.h"
#include "entities/viewport.h"
#include "subent/axis_geometry.h"
#include "subent/subentities.h"
#include "subent/viewport_pe.h"

namespace {

// Each test attaches a dependency to an object seen through something else, a viewport or a block
// reference, and passes its imp() to the function under test.
class ThroughDependency : public testing::Test, public Drawing {
 protected:
  // The dependency comes back open for write and already attached. It belongs to no action.
  KvDbObjectPtr<KvDbAssocGeomDependency> dependencyOn(const KvDbCompoundObjectId& object) {
    auto dependency = edit<KvDbAssocGeomDependency>(addObject<KvDbAssocGeomDependency>());
    EXPECT_EQ(dependency->attachToObject(object), Kvsys::eOk);
    return dependency;
  }
};

TEST_F(ThroughDependency, AViewportGivesTheEdgeOfWhatItShows) {
  const KvDbObjectId viewport = addTo<KvDbViewport>(paperSpace());
  const Subents<KvDbViewport, KvDbAssocViewPortPersSubentIdPE> parts(viewport);
  // Even a name made for a vertex resolves to the edge.
  EXPECT_EQ(parts.resolve(parts.name(kEndVertex)), edges({1}));
  EXPECT_EQ(parts.curveStatus(kOnlyEdge), Kvsys::eNotImplemented);

  std::unique_ptr<KvGeCurve3d> curve;
  // The dependency made here lasts until the call returns, which is as long as its imp() is
  // needed.
  const auto viewedEdge = [&](const KvDbCompoundObjectId& object) {
    return parts.extension().getViewedEdgeSubentityGeometry(parts.entity(), kOnlyEdge, &dependencyOn(object)->imp(),
                                                            curve);
  };
  EXPECT_EQ(parts.extension().getViewedEdgeSubentityGeometry(parts.entity(), kOnlyEdge, nullptr, curve),
            Kvsys::eNotImplemented);
  // Attached to the viewport itself, the dependency shows nothing through it. The next one leads
  // to a line by way of the viewport and gives the line's own coordinates.
  EXPECT_EQ(viewedEdge(viewport), Kvsys::eOperationFailed);
  ASSERT_EQ(viewedEdge({line({1, 2, 3}, {4, 5, 6}), {viewport}}), Kvsys::eOk);
  EXPECT_THAT(*curve->as<KvGeLineSeg3d>(), RunsBetween({1, 2, 3}, {4, 5, 6}));
}

TEST_F(ThroughDependency, AnAxisIsCarriedOutOfItsBlock) {
  const KvDbObjectId blockId = block();
  const KvDbObjectId ellipse =
      addTo<KvDbEllipse>(blockId, KvGePoint3d(1, 2, 0), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
  // The path to the ellipse goes through a reference placed at X 10, so the minor axis from (1, 0,
  // 0) to (1, 4, 0) comes out at X 11.
  const auto dependency = dependencyOn({ellipse, {insert(blockId, KvGePoint3d(10, 0, 0))}});
  KvGeOwnedCurves curves;
  // An edge is refused here, although the ellipse has one: only an axis will do.
  dependency->setSubentity(kOnlyEdge);
  EXPECT_EQ(SdConsFunction_getAxisSubentGeometry(&dependency->imp(), curves), Kvsys::eOperationFailed);
  dependency->setSubentity(kMinorAxis);
  EXPECT_EQ(SdConsFunction_getAxisSubentGeometry(&dependency->imp(), curves), Kvsys::eOk);
  ASSERT_EQ(curves.length(), 1);
  EXPECT_THAT(*curves[0]->as<KvGeLineSeg3d>(), RunsBetween({11, 0, 0}, {11, 4, 0}));

  // The pointer closes at the end of the statement, so the next call meets an erased object and
  // not one open for write.
  edit(ellipse)->erase();
  EXPECT_EQ(SdConsFunction_getAxisSubentGeometry(&dependency->imp(), curves), Kvsys::eWasErased);
}

}  // namespace
