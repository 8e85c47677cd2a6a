#include "dependencies/params/edge_curve.h"

#include "geometry/arc3d.h"
#include "geometry/composite_curve3d.h"
#include "geometry/line3d.h"
#include "geometry/nurb_curve3d.h"

namespace {

class CurveComparison {
 public:
  explicit CurveComparison(KvDifferences& differences) : m_differences(differences) {}

  // The curves are of one kind.
  void curves(const KvGeCurve3d& a, const KvGeCurve3d& b) {
    switch (a.type()) {
      case KvGe::kCircArc3d: return circularArcs(*a.as<KvGeCircArc3d>(), *b.as<KvGeCircArc3d>());
      case KvGe::kEllipArc3d: return ellipticalArcs(*a.as<KvGeEllipArc3d>(), *b.as<KvGeEllipArc3d>());
      case KvGe::kLine3d: return lines(*a.as<KvGeLine3d>(), *b.as<KvGeLine3d>());
      case KvGe::kLineSeg3d: return segments(*a.as<KvGeLineSeg3d>(), *b.as<KvGeLineSeg3d>());
      case KvGe::kNurbCurve3d: return splines(*a.as<KvGeNurbCurve3d>(), *b.as<KvGeNurbCurve3d>());
      case KvGe::kCompositeCurve3d: return composites(*a.as<KvGeCompositeCurve3d>(), *b.as<KvGeCompositeCurve3d>());
      default: kvThrow(Kvsys::eNotImplemented);
    }
  }

 private:
  void circularArcs(const KvGeCircArc3d& a, const KvGeCircArc3d& b) {
    property(a.center(), b.center());
    property(a.normal(), b.normal());
    property(a.refVec(), b.refVec());
    property(a.radius(), b.radius());
    angles(a, b);
  }

  void ellipticalArcs(const KvGeEllipArc3d& a, const KvGeEllipArc3d& b) {
    property(a.center(), b.center());
    property(a.majorAxis(), b.majorAxis());
    property(a.minorAxis(), b.minorAxis());
    property(a.majorRadius(), b.majorRadius());
    property(a.minorRadius(), b.minorRadius());
    angles(a, b);
  }

  void angles(const KvGeConicArc3d& a, const KvGeConicArc3d& b) {
    property(a.startAng(), b.startAng());
    property(a.endAng(), b.endAng());
  }

  void lines(const KvGeLine3d& a, const KvGeLine3d& b) {
    property(a.pointOnLine(), b.pointOnLine());
    property(a.direction(), b.direction());
  }

  void segments(const KvGeLineSeg3d& a, const KvGeLineSeg3d& b) {
    property(a.startPoint(), b.startPoint());
    property(a.vector(), b.vector());
  }

  void splines(const KvGeNurbCurve3d& a, const KvGeNurbCurve3d& b) {
    property(a.degree(), b.degree());
    if (lists(a.knots().values(), b.knots().values()) && lists(a.weights(), b.weights())) {
      lists(a.controlPoints(), b.controlPoints());
    }
  }

  void composites(const KvGeCompositeCurve3d& a, const KvGeCompositeCurve3d& b) {
    if (!compareValues(m_differences, a.numCurves(), b.numCurves())) return;
    for (int i = 0; i < a.numCurves(); ++i) {
      const KvGe::EntityId kind = a.curveAt(i).type();
      if (!compareValues(m_differences, kind, b.curveAt(i).type(), difference::kNotError)) continue;
      if (kind == KvGe::kCircArc3d || kind == KvGe::kLineSeg3d) curves(a.curveAt(i), b.curveAt(i));
    }
  }

  // Answers whether they are equally long.
  template <class T>
  bool lists(const KvArray<T>& a, const KvArray<T>& b) {
    if (!compareValues(m_differences, a.length(), b.length())) return false;
    for (int i = 0; i < a.length(); ++i) property(a[i], b[i]);
    return true;
  }

  template <class T>
  void property(const T& a, const T& b) {
    if constexpr (std::is_arithmetic_v<T>) {
      compareValues(m_differences, a, b, difference::kNotError);
    } else if (!a.isEqualTo(b)) {
      m_differences.append(difference::kNotError);
    }
  }

  KvDifferences& m_differences;
};

}  // namespace

void compareEdgeCurves(KvDifferences& differences, const KvGeCurve3d* a, const KvGeCurve3d* b) {
  if (!a || !b) {
    if (a || b) differences.append(difference::kNotError);
  } else if (compareValues(differences, a->type(), b->type())) {
    CurveComparison(differences).curves(*a, *b);
  }
}
