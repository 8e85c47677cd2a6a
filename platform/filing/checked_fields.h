#pragma once

// Numbers, points and vectors that a record files as it finds them, save that none may be NaN or infinite. The first
// such value fails the record with eInvalidInput, when saving as when loading, so that a file never takes one in and
// no drawing writes one out.

#include <cmath>

#include "filing/record_fields.h"

// Data in memory is not judged: a copy is whatever its original is.
template <class Io>
void requireValid(Io& io, bool isValid) {
  io.require(isValid || !io.filer().isFileFiler(), Kvsys::eInvalidInput);
}

template <class Io, class Real>
void fileReal(Io& io, int code, Real& value) {
  io.real(code, value);
  requireValid(io, std::isfinite(value));
}

template <class Io, class Point>
void filePoint(Io& io, int code, Point& point) {
  io.point(code, point);
  requireValid(io, point.isFinite());
}

// A vector of any length, the zero vector included.
template <class Io, class Vector>
void fileVector(Io& io, int code, Vector& vector) {
  io.vector(code, vector);
  requireValid(io, vector.isFinite());
}

template <class Io, class Point>
void filePoint2d(Io& io, int code, Point& point) {
  io.point2d(code, point);
  requireValid(io, std::isfinite(point.x) && std::isfinite(point.y));
}
