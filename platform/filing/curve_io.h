#pragma once

#include <memory>

#include "base/error_status.h"
#include "geometry/curve3d.h"

class KvDbDwgFiler;
class KvDbDxfFiler;

// The default curve of a kind that can be filed: circular and elliptical arc, line, segment, NURBS and composite curve.
// Null for any other number.
std::unique_ptr<KvGeCurve3d> kvgeMakeFiledCurve(int kind);

// Whether a file may hold the curve. The piecewise curves check their data as they are made, and count as not valid
// only while they are empty; any other curve may lie beyond what a number can hold, as a segment between two huge
// points of opposite sign does.
bool kvgeMayBeFiled(const KvGeCurve3d& curve);

// Files the fields of a curve exactly. Its kind is for the caller to file: `inFields` reads into a curve of the kind
// that was written, and leaves it as it was when it fails.
//
// Both answer eNotImplemented for a kind that cannot be filed, and eDegenerateGeometry rather than carry a curve that
// is not valid to or from a file.
template <class Filer>
struct KvGeCurveIO {
  static Kvsys::ErrorStatus outFields(Filer& filer, const KvGeCurve3d& curve);
  static Kvsys::ErrorStatus inFields(Filer& filer, KvGeCurve3d& curve);
};

using KvGeDwgIO = KvGeCurveIO<KvDbDwgFiler>;
using KvGeDxfIO = KvGeCurveIO<KvDbDxfFiler>;
