/*
 * Several curves are joined into one whose parameter is shared out by length. `m_ends` holds the
 * running total of the piece lengths, so it must be rebuilt by measure whenever `m_curves`
 * changes. A query finds its piece through pieceHolding, converts the chain's parameter into the
 * piece's own, asks that curve and converts the answer back. Pieces may be shared between chains,
 * so reversing or transforming works on copies that then replace them.
 */
#include "geometry/composite_curve3d.h"

#include <algorithm>

#include "geometry/arc3d.h"
#include "geometry/matrix3d.h"

namespace {

bool definesChain(const KvGeCompositeCurve3d::Curves& curves) {
  return !curves.empty() && std::ranges::all_of(curves, [](const auto& curve) {
    return curve && curve->isValid() && std::isfinite(curve->length());
  });
}

// The parameter that lies in `to` as `param` lies in `from`.
double rescale(double param, const KvGeInterval& from, const KvGeInterval& to) {
  // An interval without length would divide by zero, so it maps to the lower bound.
  return from.length() > 0 ? to.at((param - from.lowerBound()) / from.length()) : to.lowerBound();
}

}  // namespace

// One curve of the chain with its own interval and its share of the chain's.
struct KvGeCompositeCurve3d::Piece {
  const KvGeCurve3d& curve;
  KvGeInterval own;
  KvGeInterval share;

  double ownParam(double chainParam) const { return rescale(chainParam, share, own); }
  double chainParam(double ownParam) const { return rescale(ownParam, own, share); }
};

KvGeCompositeCurve3d::KvGeCompositeCurve3d(Curves curves) {
  if (!definesChain(curves)) kvThrow(Kvsys::eInvalidInput);
  for (std::unique_ptr<KvGeCurve3d>& curve : curves) {
    // One level of unpacking is enough, because the pieces of an existing chain have already gone
    // through this loop. They are shared, not copied, which holds only as long as pieces stay
    // constant.
    if (const auto* chain = curve->as<KvGeCompositeCurve3d>()) {
      m_curves.insert(m_curves.end(), chain->m_curves.begin(), chain->m_curves.end());
    } else {
      m_curves.push_back(std::move(curve));
    }
  }
  measure();
}

std::optional<KvGeCompositeCurve3d> KvGeCompositeCurve3d::create(Curves curves) {
  if (!definesChain(curves)) return std::nullopt;
  return KvGeCompositeCurve3d(std::move(curves));
}

const KvGeCurve3d& KvGeCompositeCurve3d::curveAt(int index) const {
  if (index < 0 || index >= numCurves()) kvThrow(Kvsys::eInvalidIndex);
  return *m_curves[index];
}

std::unique_ptr<KvGeCurve3d> KvGeCompositeCurve3d::copy() const {
  return std::make_unique<KvGeCompositeCurve3d>(*this);
}

bool KvGeCompositeCurve3d::isValid() const {
  return !m_curves.empty() && std::ranges::all_of(m_curves, &KvGeCurve3d::isValid);
}

void KvGeCompositeCurve3d::reverseParam() {
  std::ranges::reverse(m_curves);
  for (auto& curve : m_curves) {
    std::unique_ptr<KvGeCurve3d> reversed = curve->copy();
    reversed->reverseParam();
    curve = std::move(reversed);
  }
  // The lengths are the same but their order is not: pieces of 1 and 3 had the ends 1 and 4 and
  // now have 3 and 4.
  measure();
}

void KvGeCompositeCurve3d::transformBy(const KvGeMatrix3d& matrix) {
  const bool keepsCircles = matrix.isUniScaledOrtho();
  for (auto& curve : m_curves) {
    const auto* arc = curve->as<KvGeCircArc3d>();
    std::unique_ptr<KvGeCurve3d> image = arc && !keepsCircles ? std::make_unique<KvGeEllipArc3d>(*arc) : curve->copy();
    image->transformBy(matrix);
    curve = std::move(image);
  }
  measure();
}

double KvGeCompositeCurve3d::closestParamTo(const KvGePoint3d& point) const {
  double best = 0;
  double bestDistance = KvGeInterval::kUnbounded;
  for (size_t i = 0; i < m_curves.size(); ++i) {
    const Piece piece = pieceAt(i);
    const double param = piece.curve.closestParamTo(point);
    const double distance = piece.curve.evalPoint(param).distanceTo(point);
    // The strict comparison gives a joint that is equally near from both sides to the earlier
    // piece.
    if (distance < bestDistance) {
      best = piece.chainParam(param);
      bestDistance = distance;
    }
  }
  return best;
}

KvGeExtents3d KvGeCompositeCurve3d::extents() const {
  KvGeExtents3d box;
  for (const auto& curve : m_curves) box.addExtents(curve->extents());
  return box;
}

KvGeCompositeCurve3d::Sample KvGeCompositeCurve3d::evaluateWithin(double param) const {
  if (m_curves.empty()) return {};
  const Piece piece = pieceHolding(param);
  const double own = piece.ownParam(param);
  // The chain rule's factor. A quarter circle of radius 2 has its own interval π/2 and the share
  // π, so the pace is 0.5 and the derivative's length 2 becomes 1.
  const double pace = piece.share.length() > 0 ? piece.own.length() / piece.share.length() : 0;
  return {piece.curve.evalPoint(own), piece.curve.evalDerivative(own) * pace};
}

double KvGeCompositeCurve3d::lengthWithin(double param) const {
  // The test for an empty chain has to come first, since `m_ends` then has no last element. At the
  // chain's end, length and parameter agree exactly without measuring.
  if (m_curves.empty() || param == m_ends.back()) return param;
  const Piece piece = pieceHolding(param);
  return piece.share.lowerBound() + piece.curve.length(piece.own.lowerBound(), piece.ownParam(param));
}

double KvGeCompositeCurve3d::paramWithin(double length) const {
  if (m_curves.empty() || length == m_ends.back()) return length;
  const Piece piece = pieceHolding(length);
  return piece.chainParam(piece.curve.paramAtLength(piece.own.lowerBound(), length - piece.share.lowerBound()));
}

KvGeCompositeCurve3d::Piece KvGeCompositeCurve3d::pieceAt(size_t index) const {
  return {*m_curves[index], m_curves[index]->getInterval(), {index == 0 ? 0 : m_ends[index - 1], m_ends[index]}};
}

// Passes over pieces without length, which have no tangent.
KvGeCompositeCurve3d::Piece KvGeCompositeCurve3d::pieceHolding(double param) const {
  // Needs at least one piece. With the ends 2, 2, 5 the parameter 2 goes to the third piece, as
  // the first end above it counts. At or past the total, the first piece to reach it is taken:
  // with 3, 3 that is the first one.
  const auto last = m_ends.end() - 1;
  const auto found =
      param < *last ? std::upper_bound(m_ends.begin(), last, param) : std::lower_bound(m_ends.begin(), last, *last);
  return pieceAt(found - m_ends.begin());
}

void KvGeCompositeCurve3d::measure() {
  m_ends.clear();
  double total = 0;
  for (const auto& curve : m_curves) {
    total += curve->length();
    m_ends.push_back(total);
  }
}
