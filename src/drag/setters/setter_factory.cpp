#include "drag/setters/bounded_line_setter.h"
#include "drag/setters/circle_setters.h"
#include "drag/setters/ellipse_setters.h"
#include "drag/setters/line_setters.h"
#include "drag/setters/point_setters.h"
#include "drag/setters/spline_setter.h"

namespace {

template <class Geometry, class Setter>
std::unique_ptr<EvaSetGeometry> serve(ConstraintGroupSolverModel& model, KvConstrainedGeometry* geometry) {
  Geometry* const served = Geometry::cast(geometry);
  return served ? std::make_unique<Setter>(model, *served) : nullptr;
}

// A class comes before its base.
constexpr std::array kMakers = {
    serve<KvConstrainedImplicitPoint, EvaSetImplicitPoint>,
    serve<KvConstrainedPoint, EvaSetPoint>,
    serve<KvConstrainedArc, EvaSetArc>,
    serve<KvConstrainedCircle, EvaSetCircle>,
    serve<KvConstrainedBoundedEllipse, EvaSetBoundedEllipse>,
    serve<KvConstrainedEllipse, EvaSetEllipse>,
    serve<KvConstrainedDatumLine, EvaSetDatumLine>,
    serve<KvConstrained2PointsConstructionLine, EvaSet2PointsConstructionLine>,
    serve<KvConstrainedConstructionLine, EvaSetConstructionLine>,
    serve<KvConstrainedBoundedLine, EvaSetBoundedLine>,
    serve<KvConstrainedLine, EvaSetLine>,
    serve<KvConstrainedSpline, EvaSetSpline>,
    serve<KvConstrainedCurve, EvaSetCurve>,
};

}  // namespace

std::unique_ptr<EvaSetGeometry> makeEvaSet(ConstraintGroupSolverModel& model, KvConstrainedGeometry* geometry) {
  for (const auto make : kMakers) {
    if (auto setter = make(model, geometry)) return setter;
  }
  return nullptr;
}
