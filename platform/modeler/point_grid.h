#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "geometry/curve3d.h"

using KvPointRow = std::vector<KvGePoint3d>;

// The shape of a face: at least two rows of equally many points, at least two each.
class KvPointGrid {
 public:
  KvPointGrid() = default;
  explicit KvPointGrid(std::vector<KvPointRow> rows) : m_rows(std::move(rows)) {}

  const std::vector<KvPointRow>& rows() const { return m_rows; }
  KvPointGrid transposed() const;
  // The shape above, and every number finite.
  bool isWellFormed() const;

  double area() const;
  // The unit normal of a grid that lies in one plane: along a row × across the rows.
  std::optional<KvGeVector3d> planeNormal() const;

  void transformBy(const KvGeMatrix3d& matrix);
  // Each point moved along its normal.
  KvPointGrid offsetBy(double distance) const;
  // Continued straight on beyond each free side.
  KvPointGrid extendedBy(double distance) const;

 private:
  template <class Visit>
  void forEachCellArea(Visit visit) const;
  KvPointGrid withRowsExtendedBy(double distance) const;

  std::vector<KvPointRow> m_rows;
};

// Whether the two rows hold the same points.
bool kvRowsCoincide(const KvPointRow& a, const KvPointRow& b);

// The segment or circular arc that the points lie on, else the chain of segments through them. Null when they coincide.
std::unique_ptr<KvGeCurve3d> kvCurveThrough(const KvPointRow& points);

// Fractions of the length, from 0 to 1, at which to sample these bounded curves alike: even steps and every corner.
std::vector<double> kvSampleFractions(std::span<const KvGeCurve3d* const> curves);
double kvParamAtFraction(const KvGeCurve3d& curve, double fraction);
KvPointRow kvSample(const KvGeCurve3d& curve, std::span<const double> fractions);

// Lengths below this count as zero in the modeler.
inline constexpr double kModelerResolution = 1e-7;
