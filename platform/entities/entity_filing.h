#pragma once

// The fields that many entities file. Each refuses a value that no entity can have, when saving as when loading.

#include "filing/checked_fields.h"
#include "filing/derived_group.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"
#include "geometry/angle.h"
#include "geometry/matrix3d.h"
#include "geometry/tolerance.h"

// How far a filed unit vector's length may be from 1, and a filed right angle's cosine from 0.
inline constexpr double kFiledDirectionTolerance = 1e-6;
inline constexpr KvGeTol kFiledRightAngle(kFiledDirectionTolerance, kFiledDirectionTolerance);
inline constexpr double kDegreesInHalfTurn = 180;

template <class Io, class Real>
void fileSize(Io& io, int code, Real& size) {
  fileReal(io, code, size);
  requireValid(io, size >= 0);
}

template <class Io, class Real>
void filePositiveSize(Io& io, int code, Real& size) {
  fileReal(io, code, size);
  requireValid(io, size > 0);
}

template <class Io, class Vector>
void fileUnitVector(Io& io, int code, Vector& vector) {
  io.vector(code, vector);
  requireValid(io, std::abs(vector.length() - 1) <= kFiledDirectionTolerance);
}

template <class Io, class Enum>
void fileChoice(Io& io, int code, Enum& choice, std::type_identity_t<Enum> first, std::type_identity_t<Enum> last) {
  io.int16(code, choice);
  requireValid(io, choice >= first && choice <= last);
}

// The customary group of an angle holds degrees.
template <class Io, class Real>
void fileAngle(Io& io, int customaryCode, int code, Real& angle) {
  fileDerivedGroup(io, customaryCode, [&] { return angle / KvGe::kPi * kDegreesInHalfTurn; });
  fileReal(io, code, angle);
}

// The customary group of a point holds its coordinates in the entity's plane.
template <class Io, class Point>
void filePlanePoint(Io& io, int customaryCode, int code, Point& point, const KvGeVector3d& normal) {
  fileDerivedGroup(io, customaryCode, [&] { return KvGeMatrix3d::worldToPlane(normal) * point; });
  filePoint(io, code, point);
}

// A word of bits, of which one is a field of the entity and the others are `otherBits`.
template <class Io, class Bool>
void fileFlag(Io& io, int code, Bool& flag, int bit, int otherBits = 0) {
  int bits = otherBits | (flag ? bit : 0);
  io.int16(code, bits);
  if constexpr (Io::kIsReading) flag = (bits & bit) != 0;
}
