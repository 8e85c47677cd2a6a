/*
 * Files geometric curves by kind, through one small struct of plain values for each kind.
 * withFieldsOf turns the kind number into such a struct type. Writing fills the struct with `of`
 * and passes it to `file`; reading runs `file` on an empty struct, builds a new curve with `curve`
 * and only then assigns it to the target. A composite curve sends its pieces back through the same
 * two entry points, each piece after its kind.
 */
#include "filing/curve_io.h"

#include "filing/checked_fields.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"
#include "geometry/arc3d.h"
#include "geometry/composite_curve3d.h"
#include "geometry/line3d.h"
#include "geometry/nurb_curve3d.h"

namespace {

// For each kind, the values that define a curve: taken from one, filed in either direction, and made into one again.

struct CircleFields {
  using Curve = KvGeCircArc3d;

  static CircleFields of(const Curve& arc) {
    // The values are matched to the members by position. The radius and both angles are doubles,
    // so the compiler would not notice a swap.
    return {arc.center(), arc.normal(), arc.refVec(), arc.radius(), arc.startAng(), arc.endAng()};
  }
  // One body serves both directions: a writer takes the members' values and a reader fills them
  // in. A binary item has a type tag but no group code, so the order of these calls is part of the
  // DWG format. If the radius and the start angle changed places, older files would still read,
  // with the two values exchanged.
  void file(auto& io) {
    io.point(10, center);
    io.vector(11, normal);
    io.vector(12, refVec);
    io.real(40, radius);
    io.real(41, startAngle);
    io.real(42, endAngle);
  }
  std::optional<Curve> curve() const { return Curve(center, normal, refVec, radius, startAngle, endAngle); }

  KvGePoint3d center;
  KvGeVector3d normal, refVec;
  double radius, startAngle, endAngle;
};

struct EllipseFields {
  using Curve = KvGeEllipArc3d;

  static EllipseFields of(const Curve& arc) {
    return {arc.center(),      arc.majorAxis(), arc.minorAxis(), arc.majorRadius(),
            arc.minorRadius(), arc.startAng(),  arc.endAng()};
  }
  void file(auto& io) {
    io.point(10, center);
    io.vector(11, majorAxis);
    io.vector(12, minorAxis);
    io.real(40, majorRadius);
    io.real(41, minorRadius);
    io.real(42, startAngle);
    io.real(43, endAngle);
  }
  std::optional<Curve> curve() const {
    return Curve(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
  }

  KvGePoint3d center;
  KvGeVector3d majorAxis, minorAxis;
  double majorRadius, minorRadius, startAngle, endAngle;
};

struct LineFields {
  using Curve = KvGeLine3d;

  static LineFields of(const Curve& line) { return {line.pointOnLine(), line.vector()}; }
  void file(auto& io) {
    io.point(10, point);
    io.vector(11, vector);
  }
  std::optional<Curve> curve() const { return Curve(point, vector); }

  KvGePoint3d point;
  KvGeVector3d vector;
};

struct SegmentFields {
  using Curve = KvGeLineSeg3d;

  // Both end points are filed, not a point and a vector as for a line, so neither has to be
  // recomputed by an addition that could round.
  static SegmentFields of(const Curve& segment) { return {segment.pointOnLine(), segment.endPoint()}; }
  void file(auto& io) {
    io.point(10, start);
    io.point(11, end);
  }
  std::optional<Curve> curve() const { return Curve(start, end); }

  KvGePoint3d start, end;
};

struct NurbsFields {
  using Curve = KvGeNurbCurve3d;

  static NurbsFields of(const Curve& nurbs) {
    return {nurbs.degree(),         nurbs.isPeriodic(),    nurbs.knots().tolerance(),
            nurbs.knots().values(), nurbs.controlPoints(), nurbs.weights()};
  }
  void file(auto& io) {
    io.int16(71, degree);
    io.boolean(290, isPeriodic);
    // The tolerance belongs to the knot vector, so it is filed beside the knots and joined with
    // them again in curve().
    fileReal(io, 42, knotTolerance);
    io.list(91, knots, [&](auto& knot) { io.real(40, knot); });
    io.list(92, controlPoints, [&](auto& point) { io.point(10, point); });
    io.list(93, weights, [&](auto& weight) { io.real(41, weight); });
  }
  std::optional<Curve> curve() const {
    // An empty curve may be filed, so it is rebuilt as the default one without asking create,
    // which can refuse its data.
    if (controlPoints.isEmpty()) return Curve();
    return Curve::create(degree, KvGeKnotVector(knots, knotTolerance), controlPoints, weights, isPeriodic);
  }

  int degree;
  bool isPeriodic;
  double knotTolerance;
  KvArray<double> knots;
  KvGePoint3dArray controlPoints;
  KvArray<double> weights;
};

// Unlike the other kinds, this one needs separate code for each direction: a reader must make a
// piece of the right kind before it can fill it.
struct CompositeFields {
  using Curve = KvGeCompositeCurve3d;

  static CompositeFields of(const Curve& chain) {
    CompositeFields fields;
    // The chain is const and keeps its curves, so the fields hold copies of their own.
    for (int i = 0; i < chain.numCurves(); ++i) fields.pieces.push_back(chain.curveAt(i).copy());
    return fields;
  }
  template <class Filer>
  void file(RecordWriter<Filer>& out) {
    out.list(91, pieces, [&](const auto& piece) {
      out.int32(90, piece->type());
      out.nested([&] { return KvGeCurveIO<Filer>::outFields(out.filer(), *piece); });
    });
  }
  template <class Filer>
  void file(RecordReader<Filer>& in) {
    in.list(91, pieces, [&](auto& piece) {
      int kind = 0;
      in.int32(90, kind);
      // Gives null for a kind that cannot be filed, which the next check treats as damage, just as
      // it does a nested chain.
      piece = kvgeMakeFiledCurve(kind);
      // No chain is written with a chain among its pieces, so no file can make this recurse.
      in.require(piece && kind != KvGe::kCompositeCurve3d, Kvsys::eDamagedFile);
      in.nested([&] { return KvGeCurveIO<Filer>::inFields(in.filer(), *piece); });
    });
  }
  // Not const, because it moves the pieces out: it can be called only once for each set of fields.
  std::optional<Curve> curve() { return pieces.empty() ? Curve() : Curve::create(std::move(pieces)); }

  Curve::Curves pieces;
};

// Calls `use` with empty fields of the kind; answers `otherwise` for a kind that has none.
template <class Result, class Use>
Result withFieldsOf(int kind, Result otherwise, Use use) {
  switch (kind) {
    case KvGe::kCircArc3d: return use(CircleFields{});
    case KvGe::kEllipArc3d: return use(EllipseFields{});
    case KvGe::kLine3d: return use(LineFields{});
    case KvGe::kLineSeg3d: return use(SegmentFields{});
    case KvGe::kNurbCurve3d: return use(NurbsFields{});
    case KvGe::kCompositeCurve3d: return use(CompositeFields{});
    default: return otherwise;
  }
}

// A filer that does not write to or read from a file, such as one for copying in memory, carries
// even a curve that is not valid.
bool mayPass(const KvDbFiler& filer, const KvGeCurve3d& curve) { return !filer.isFileFiler() || kvgeMayBeFiled(curve); }

}  // namespace

bool kvgeMayBeFiled(const KvGeCurve3d& curve) { return curve.isKindOf(KvGe::kPiecewiseCurve3d) || curve.isValid(); }

std::unique_ptr<KvGeCurve3d> kvgeMakeFiledCurve(int kind) {
  // The fields serve only to carry the type; their values are not initialized and must not be
  // read.
  return withFieldsOf(kind, std::unique_ptr<KvGeCurve3d>(),
                      []<class Fields>(const Fields&) { return std::make_unique<typename Fields::Curve>(); });
}

template <class Filer>
Kvsys::ErrorStatus KvGeCurveIO<Filer>::outFields(Filer& filer, const KvGeCurve3d& curve) {
  return withFieldsOf(curve.type(), Kvsys::eNotImplemented, [&]<class Fields>(const Fields&) {
    RecordWriter out(filer);
    out.require(mayPass(filer, curve), Kvsys::eDegenerateGeometry);
    Fields::of(static_cast<const typename Fields::Curve&>(curve)).file(out);
    return out.status();
  });
}

template <class Filer>
Kvsys::ErrorStatus KvGeCurveIO<Filer>::inFields(Filer& filer, KvGeCurve3d& curve) {
  // Taken by value, unlike in outFields, since `file` fills the fields and `curve` may empty them.
  return withFieldsOf(curve.type(), Kvsys::eNotImplemented, [&]<class Fields>(Fields fields) {
    // The status for a field that does not fit depends on the format; reasonOf describes both in
    // the same words.
    RecordReader in(filer, RecordReader<Filer>::kIsDxf ? Kvsys::eWrongDxfGroup : Kvsys::eDamagedFile);
    fields.file(in);
    if (!in.ok()) return in.status();
    auto filed = fields.curve();
    // Readable fields are not enough. A segment from x = -1e308 to x = 1e308 has two finite ends,
    // but their difference exceeds the largest double, about 1.8e308.
    if (!filed || !mayPass(filer, *filed)) return Kvsys::eDegenerateGeometry;
    // The assignment comes last so that every failure above leaves the target unchanged. The cast
    // holds because the target's own type chose Fields.
    static_cast<typename Fields::Curve&>(curve) = std::move(*filed);
    return Kvsys::eOk;
  });
}

// The member templates are defined only in this source file, so a further filer type needs its own
// line here.
template struct KvGeCurveIO<KvDbDwgFiler>;
template struct KvGeCurveIO<KvDbDxfFiler>;
