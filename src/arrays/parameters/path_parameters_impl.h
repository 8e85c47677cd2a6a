#pragma once

#include "arrays/parameters/common_parameters_impl.h"
#include "arrays/parameters/path_parameters.h"
#include "geometry/curve3d.h"

// The layout of a path array, and the rules that tie its count, spacing and offsets to the length of the path.
class KvDbImpAssocArrayPathParameters final : public KvDbImpAssocArrayCommonParameters {
 public:
  // How an item is turned about the normal.
  enum Orientation : int {
    // As the source is, at the start of the path.
    kAsSource = 0,
    // The direction at the tangent orientation angle lies along the path.
    kTangent = 1,
    // The item's z axis lies along the path, and its y axis along the normal.
    kNormalToPath = 2,
  };

  // Of the whole curve.
  struct PathShape {
    double length = 0;
    bool isClosed = false;
  };

  // The steps from item to item that make up a path; a closed one has a last step back to the first item.
  static int stepCount(int itemCount, bool isClosed) { return isClosed || itemCount < 2 ? itemCount : itemCount - 1; }

  KvGeMatrix3d getItemTransform(const KvDbItemLocator& locator) const override;

  // Nothing when the path has no curve.
  std::optional<PathShape> pathShape() const;
  bool pathDirection() const;
  bool fillPath() const;
  Kvsys::ErrorStatus setFillPath(bool fill);
  bool isDivided() const;
  // The distance between the items of a divided path; nothing when it is measured or nothing is left of it.
  std::optional<double> dividedSpacing() const;
  bool isOffsetValid(double offset, bool isStart) const;
  // Gives a measured path that is to be filled as many items as fit behind the start offset. Always true.
  bool updateFillPathItemCount();

 private:
  struct Heading {
    KvGeVector3d tangent;
    KvGeVector3d side;  // towards the further rows
  };
  // What all the rows and levels at one place of the path share.
  struct Station {
    int index = 0;
    KvGeMatrix3d transform;
    KvGeVector3d side;
  };

  Kvsys::ErrorStatus readLayout() override;
  KvGeInterval intervalBetweenOffsets() const;
  double paramOfItem(int index) const;
  Heading headingAt(double param) const;
  KvGeMatrix3d turnFor(const Heading& here) const;
  const Station& stationAt(int index) const;

  std::unique_ptr<KvGeCurve3d> m_curve;  // running the way that the items do
  bool m_isClosed = false;
  bool m_isDivided = false;
  bool m_alignsItems = true;
  bool m_maintainsZ = true;
  Orientation m_orientation = kAsSource;
  double m_tangentOrientationAngle = 0;
  Heading m_start;
  KvGeInterval m_interval;
  mutable std::optional<Station> m_lastStation;  // the list asks for one station after another
};
