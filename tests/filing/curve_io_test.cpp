/*
 * Writes curves into a filer and reads them back, once with the DWG filer and once with the DXF
 * filer. The first test expects the same points to the last bit; the second expects a failing
 * status for curves that cannot be filed and for fields that make no sound curve. Bad fields are
 * written by hand through RecordWriter, since outFields refuses such curves itself.
 */
#include "filing/curve_io.h"

#include <gtest/gtest.h>

#include "filing/record_writer.h"
#include "geometry/arc3d.h"
#include "geometry/composite_curve3d.h"
#include "geometry/line3d.h"
#include "geometry/nurb_curve3d.h"
#include "support/printers.h"

namespace {

template <class Filer>
class CurveIO : public testing::Test {
 protected:
  Filer m_filer{KvDb::kFileFiler};
};
using Filers = testing::Types<KvDbDwgFiler, KvDbDxfFiler>;
TYPED_TEST_SUITE(CurveIO, Filers);

TYPED_TEST(CurveIO, EveryKindComesBackExactly) {
  const KvGeCircArc3d arc({1, 2, 3}, {1, 1, 1}, {1, -1, 0}, 2.5, 0.3, 4);
  const KvGeEllipArc3d ellipse({1, 2, 3}, {0, 1, 1}, {1, 0, 0}, 2, 5, 1, 3);
  const KvGeLine3d line({1, 2, 3}, {0, 3, 4});
  // Ending where the arc starts lets the two join in the chain below.
  const KvGeLineSeg3d segment({0.1, 0.2, 0.3}, arc.startPoint());
  const KvGeNurbCurve3d nurbs(2, KvGeKnotVector({0, 0, 0, 2, 2, 2}), {{0, 0, 1}, {1, 2, 0}, {3, 0, 0}}, {1, 0.5, 2});
  KvGeCompositeCurve3d::Curves pieces;
  pieces.push_back(segment.copy());
  pieces.push_back(arc.copy());
  const KvGeCompositeCurve3d chain(std::move(pieces));

  for (const KvGeCurve3d* const curve :
       std::vector<const KvGeCurve3d*>{&arc, &ellipse, &line, &segment, &nurbs, &chain}) {
    // The reader fills a curve of the right kind, so the kind is passed on here and not through
    // the filer.
    const auto back = kvgeMakeFiledCurve(curve->type());
    ASSERT_EQ(KvGeCurveIO<TypeParam>::outFields(this->m_filer, *curve), Kvsys::eOk);
    ASSERT_EQ(KvGeCurveIO<TypeParam>::inFields(this->m_filer, *back), Kvsys::eOk);
    // All curves share one filer, so a field left unread would be taken for the start of the next
    // curve.
    EXPECT_TRUE(this->m_filer.atEnd());
    EXPECT_EQ(back->getInterval(), curve->getInterval());
    for (const double param : {0.0, 0.7, 1.9})
      EXPECT_EQ(back->evalPoint(param), curve->evalPoint(param)) << curve->type();
  }
}

TYPED_TEST(CurveIO, OtherKindsAndUnsoundCurvesAreRefused) {
  using IO = KvGeCurveIO<TypeParam>;
  EXPECT_EQ(kvgeMakeFiledCurve(20), nullptr);
  EXPECT_EQ(IO::outFields(this->m_filer, KvGeRay3d()), Kvsys::eNotImplemented);
  EXPECT_EQ(IO::outFields(this->m_filer, KvGeLine3d({NAN, 0, 0}, {1, 0, 0})), Kvsys::eDegenerateGeometry);

  RecordWriter out(this->m_filer);
  out.point(10, KvGePoint3d(HUGE_VAL, 0, 0));
  out.point(11, KvGePoint3d());
  KvGeLineSeg3d segment;
  EXPECT_EQ(IO::inFields(this->m_filer, segment), Kvsys::eDegenerateGeometry);
  // A refused read must not leave the infinite point behind in the curve.
  EXPECT_EQ(segment.startPoint(), KvGePoint3d());

  // A spline's knot tolerance, which the curve itself does not judge.
  const KvArray<double> knots{0, 0, 1, 1};
  const KvGePoint3dArray points{{0, 0, 0}, {1, 0, 0}};
  EXPECT_NE(IO::outFields(this->m_filer, KvGeNurbCurve3d(1, KvGeKnotVector(knots, NAN), points, {})), Kvsys::eOk);
  // Starts again with an empty filer. Assigning to the same member keeps `out` usable.
  this->m_filer = TypeParam(KvDb::kFileFiler);
  out.int16(71, 1);
  out.boolean(290, false);
  out.real(42, NAN);
  out.list(91, knots, [&](double knot) { out.real(40, knot); });
  out.list(92, points, [&](const KvGePoint3d& point) { out.point(10, point); });
  out.list(93, KvArray<double>(), [&](double weight) { out.real(41, weight); });
  KvGeNurbCurve3d nurbs;
  EXPECT_NE(IO::inFields(this->m_filer, nurbs), Kvsys::eOk);
  EXPECT_EQ(nurbs.numControlPoints(), 0);

  this->m_filer = TypeParam(KvDb::kFileFiler);
  // A chain whose single piece is a chain without pieces.
  out.int32(91, 1);
  out.int32(90, KvGe::kCompositeCurve3d);
  out.int32(91, 0);
  KvGeCompositeCurve3d chain;
  EXPECT_EQ(IO::inFields(this->m_filer, chain), Kvsys::eDamagedFile);
}

}  // namespace
