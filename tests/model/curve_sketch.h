#pragma once

#include <gtest/gtest.h>

#include "constraints/model/geometry/curve_impl.h"
#include "constraints/model/geometry/point_impl.h"
#include "dependencies/records.h"
#include "model/tilted_sketch.h"

// For looking at one curve at a time: its implicit points and its record.
class CurveSketch : public TiltedSketch, public testing::Test {
 protected:
  // Mirrors the entity in the plane's X axis.
  void flip(KvDbObjectId id) const {
    EXPECT_EQ(edit<KvDbEntity>(id)->transformBy(KvGeMatrix3d::mirroring(world(0, 0), toWorld().yAxis())), Kvsys::eOk);
  }

  // A point of the curve that is not in the group, so it may be one that the curve does not have.
  static KvSmartPtr<KvConstrainedImplicitPoint> pointOf(const KvConstrainedCurve& curve, KvDb::ImplicitPointType type,
                                                        int index = KvConstrainedImplicitPoint::kNoIndex) {
    auto point = makeCounted<KvConstrainedImplicitPoint>(curve.nodeId(), type, index);
    impOf(*point)->setOwningConstraintGroupId(curve.owningConstraintGroupId());
    return point;
  }
  static KvGePoint3d originalOf(const KvConstrainedCurve& curve, KvDb::ImplicitPointType type, int index = -1) {
    return impOf(*pointOf(curve, type, index))->originalPoint();
  }
  static Kvsys::ErrorStatus move(const KvConstrainedCurve& curve, KvDb::ImplicitPointType type,
                                 const KvGePoint3d& position, int index = -1) {
    return impOf(*pointOf(curve, type, index))->setPoint(position);
  }
  static std::vector<std::int64_t> pointIndicesOf(const KvConstrainedCurve& curve) {
    std::vector<std::int64_t> indices;
    for (const auto* const point : implicitPointsOf(curve)) indices.push_back(subentOf(*point).index());
    return indices;
  }

  // The DXF groups that the node's kind adds to those of all geometry.
  Groups ownGroupsOf(const KvConstrainedGeometry& node, KvDb::KvDbDwgVersion version = KvDb::kCurrentVersion) const {
    KvDbDxfFiler filer(KvDb::kFileFiler, &database(), version);
    EXPECT_EQ(node.dxfOutFields(filer), Kvsys::eOk);
    const auto dependency = std::find_if(filer.groups().begin() + 1, filer.groups().end(),
                                         [](const KvDxfGroup& group) { return group.code == 330; });
    return {dependency + 2, filer.groups().end()};
  }
  // Reads such groups into a node that is in no group.
  Kvsys::ErrorStatus readOwnGroups(KvConstrainedGeometry& node, const Groups& groups) const {
    KvDbDxfFiler filer(KvDb::kFileFiler, &database());
    filer.setGroups(Groups{number(90, 0), number(90, 0), number(70, 1), {330, kNullId}, number(90, 0)} + groups);
    return node.dxfInFields(filer);
  }
};
