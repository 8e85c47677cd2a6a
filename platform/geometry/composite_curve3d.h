#pragma once

#include <vector>

#include "geometry/piecewise_curve3d.h"

// A chain of bounded curves, each meant to start where the one before it ends. The parameter runs from 0 to the chain's
// length and each piece takes a share as long as it is, so along segments and circular arcs the parameter is the
// length. The default chain has no pieces and stays at the origin.
class KvGeCompositeCurve3d final : public KvGePiecewiseCurve3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kCompositeCurve3d;

  using Curves = std::vector<std::unique_ptr<KvGeCurve3d>>;

  KvGeCompositeCurve3d() = default;
  // Throws KvError(eInvalidInput) for curves that `create` refuses.
  explicit KvGeCompositeCurve3d(Curves curves);
  // Nothing when there are no curves, or one is null, unbounded or not valid. A composite among them gives its pieces.
  static std::optional<KvGeCompositeCurve3d> create(Curves curves);

  int numCurves() const { return static_cast<int>(m_curves.size()); }
  // Never itself a composite. An index out of range throws KvError(eInvalidIndex).
  const KvGeCurve3d& curveAt(int index) const;

  KvGe::EntityId type() const override { return kType; }
  std::unique_ptr<KvGeCurve3d> copy() const override;
  // Also false for the default chain.
  bool isValid() const override;
  KvGeInterval getInterval() const override { return {0, m_ends.empty() ? 0 : m_ends.back()}; }
  void reverseParam() override;
  // A transform that does not keep circles turns circular pieces into elliptical ones.
  void transformBy(const KvGeMatrix3d& matrix) override;
  double closestParamTo(const KvGePoint3d& point) const override;
  KvGeExtents3d extents() const override;

 protected:
  Sample evaluateWithin(double param) const override;
  double lengthWithin(double param) const override;
  double paramWithin(double length) const override;

 private:
  struct Piece;

  Piece pieceAt(size_t index) const;
  Piece pieceHolding(double param) const;
  void measure();

  // Copies of a chain share its pieces, which are replaced and never changed.
  std::vector<std::shared_ptr<const KvGeCurve3d>> m_curves;
  std::vector<double> m_ends;
};
