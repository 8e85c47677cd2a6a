#pragma once

// Filing and comparing the curve that an edge parameter keeps. The kinds are those of kvgeMakeFiledCurve; writing or
// comparing any other throws eNotImplemented.

#include "assoc/comparison.h"
#include "filing/curve_io.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

template <class Filer>
void writeEdgeCurve(RecordWriter<Filer>& out, const KvGeCurve3d& curve) {
  out.int32(90, curve.type());
  out.nested([&] { return KvGeCurveIO<Filer>::outFields(out.filer(), curve); });
  if (out.status() == Kvsys::eNotImplemented) kvThrow(Kvsys::eNotImplemented);
}

// An unknown kind fails with eNotImplemented.
template <class Filer>
std::unique_ptr<KvGeCurve3d> readEdgeCurve(RecordReader<Filer>& in) {
  int kind = 0;
  in.int32(90, kind);
  auto curve = kvgeMakeFiledCurve(kind);
  if (in.require(curve != nullptr, Kvsys::eNotImplemented)) {
    in.require(KvGeCurveIO<Filer>::inFields(in.filer(), *curve) == Kvsys::eOk);
  }
  return curve;
}

// Notes each property that differs: points and vectors within the global tolerance, numbers exactly. Either may be
// null.
void compareEdgeCurves(KvDifferences& differences, const KvGeCurve3d* a, const KvGeCurve3d* b);
