/*
 * Times how fast an associative array evaluates again after one spacing has changed, on a
 * rectangular grid and along a spline. Both benchmarks build the array through createArray,
 * evaluate it once before the clock starts, then change their own parameters object in the loop.
 * They rely on the array seeing that change without being handed the object again. Afterwards
 * positionOf reads where the last item stands, which shows whether the final spacing arrived.
 */
#include "arrays/array_body.h"
#include "arrays/parameters/item.h"
#include "arrays/parameters/path_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "database/geom_ref.h"
#include "entities/block_reference.h"
#include "entities/spline.h"
#include "result_check.h"
#include "support/drawing.h"

namespace {

// Of one line; answers the body.
KvDbObjectId createArray(Drawing& drawing, const KvDbAssocArrayParameters& parameters) {
  KvDbObjectId arrayId, bodyId;
  KvDbAssocArrayActionBody::createInstance({drawing.line({}, {2, 1, 0})}, {}, &parameters, arrayId, bodyId);
  return bodyId;
}

KvGePoint3d positionOf(KvDbObjectId bodyId, const KvDbItemLocator& locator) {
  const KvDbAssocArrayItem* const item = read<KvDbAssocArrayActionBody>(bodyId)->getItemAt(locator);
  return read<KvDbBlockReference>(item ? item->entityProvider() : kNullId)->position();
}

// Changes the column spacing of N items, and evaluates.
void ArrayEvaluate(benchmark::State& state) {
  constexpr int kColumns = 100;
  // The count has to be a multiple of 100, or fewer items exist than are reported: 1000 gives 10
  // rows of 100.
  const int rows = static_cast<int>(state.range(0)) / kColumns;
  Drawing drawing;
  const auto parameters =
      makeCounted<KvDbAssocArrayRectangularParameters>(1, 1, 1, kColumns, rows, 1, /*rowElevation=*/0);
  const KvDbObjectId bodyId = createArray(drawing, *parameters);
  drawing.evaluate();

  double spacing = parameters->columnSpacing();
  for (auto _ : state) {
    // A new value in each iteration, so that there is a change to evaluate.
    parameters->setColumnSpacing(++spacing);
    drawing.evaluate();
  }
  // Locators count from zero. With 1000 items the last one is column 99, row 9, expected at (99 *
  // spacing, 13.5).
  checkResult(
      state, positionOf(bodyId, {kColumns - 1, rows - 1, 0}).isEqualTo({(kColumns - 1) * spacing, (rows - 1) * 1.5, 0}),
      "the last item has not followed");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ArrayEvaluate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A cubic wave with 20 spans.
KvGeNurbCurve3d wave() {
  constexpr int kDegree = 3, kSpans = 20;
  KvGePoint3dArray points;
  KvArray<double> knots;
  for (int i = 0; i < kSpans + kDegree; ++i) points.append({10.0 * i, i % 2 ? 10.0 : -10.0, 0});
  // 27 knots for 23 points of degree 3. Clamping turns -3..0 into four zeros and 20..23 into four
  // twenties, so the curve starts and ends at its outer points.
  for (int i = -kDegree; i <= kSpans + kDegree; ++i) knots.append(std::clamp(i, 0, kSpans));
  return {kDegree, KvGeKnotVector(knots), points};
}

// Changes the spacing of N items that are measured along a spline, and evaluates.
void PathArrayEvaluate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const KvGeNurbCurve3d curve = wave();
  Drawing drawing;
  const auto parameters = makeCounted<KvDbAssocArrayPathParameters>();
  parameters->setPath(KvDbEdgeRef(*read<KvDbEntity>(drawing.add<KvDbSpline>(curve))));
  const KvDbObjectId bodyId = createArray(drawing, *parameters);
  parameters->setItemCount(count);
  drawing.evaluate();

  // N items have N - 1 gaps between them, so the count must be at least 2.
  const double fullSpacing = curve.length() / (count - 1);
  for (auto _ : state) {
    // Alternates between two spacings, so that each evaluation has a change and the items never
    // need more than the curve's length.
    parameters->setItemSpacing(parameters->itemSpacing() == fullSpacing ? 0.9 * fullSpacing : fullSpacing);
    drawing.evaluate();
  }
  const double reached = curve.length(0, curve.closestParamTo(positionOf(bodyId, {count - 1, 0, 0})));
  checkResult(state, std::abs(reached - (count - 1) * parameters->itemSpacing()) < 1e-6,
              "the last item is not at its distance along the path");
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(PathArrayEvaluate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
