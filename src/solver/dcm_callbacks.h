#pragma once

// How the constraint solver reads geometry from its application and hands results back. Callbacks run only inside
// calls of `DcmFun`, and receive the application nodes that were passed when the solver's nodes were added.

#include <array>
#include <type_traits>

#include "solver/dcm_codes.h"

// A 3 by 3 matrix, row by row, with the translation in the last column.
using DcmTransform = std::array<double, 9>;

inline constexpr DcmTransform kDcmIdentityTransform = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The place of a callback in the table, and its signature.
template <class Signature>
struct DcmCallback {
  int index;
};

// The application copies the table out of the solver, replaces the entries that it serves and copies it back.
struct DcmCallbackTable {
  using Entry = void (*)();

  template <class Signature>
  Signature* get(DcmCallback<Signature> callback) const {
    return reinterpret_cast<Signature*>(entries[callback.index]);
  }

  template <class Signature>
  void set(DcmCallback<Signature> callback, std::type_identity_t<Signature>* function) {
    entries[callback.index] = reinterpret_cast<Entry>(function);
  }

  std::array<Entry, 116> entries{};
};

inline constexpr DcmCallback<DcmGeometryKind(void* geometry)> kDcmGetNodeKind{0};
inline constexpr DcmCallback<void(double* xy, void* geometry)> kDcmGetPointPosition{1};
inline constexpr DcmCallback<void(double* xy, void* geometry)> kDcmGetLinePoint{2};
inline constexpr DcmCallback<void(double* xy, void* geometry)> kDcmGetLineDirection{3};
inline constexpr DcmCallback<void(double* xy, void* geometry)> kDcmGetCircleCenter{4};
inline constexpr DcmCallback<double(void* geometry)> kDcmGetCircleRadius{5};
inline constexpr DcmCallback<void(double* xy, void* geometry)> kDcmGetEllipseCenter{6};
inline constexpr DcmCallback<void(double* xy, void* geometry)> kDcmGetEllipseMajorAxis{7};
inline constexpr DcmCallback<double(void* geometry)> kDcmGetEllipseMajorRadius{8};
inline constexpr DcmCallback<double(void* geometry)> kDcmGetEllipseMinorRadius{9};
inline constexpr DcmCallback<std::int32_t(void* geometry)> kDcmIsFirstDraggedNode{12};
inline constexpr DcmCallback<DcmConstraintTypeCode(void* constraint)> kDcmGetConstraintType{20};
inline constexpr DcmCallback<DcmEndMatch(void* constraint, void*, void*, void*)> kDcmGetSplineEndMatch{32};

// The transform is rigid and applies to the geometry as it is at the moment of the call. Radii are absolute.
inline constexpr DcmCallback<void(const DcmTransform* transform, void* geometry)> kDcmApplyTransform{39};
inline constexpr DcmCallback<void(double radius, void* geometry)> kDcmSetCircleRadius{42};
inline constexpr DcmCallback<void(double radius, void* geometry)> kDcmSetEllipseMajorRadius{43};
inline constexpr DcmCallback<void(double radius, void* geometry)> kDcmSetEllipseMinorRadius{44};

// The curve parameter at which a constraint acts on a geometry.
inline constexpr DcmCallback<double(void* constraint, void* geometry, void*, void*)> kDcmGetHelpParameterValue{68};
inline constexpr DcmCallback<DcmParameterAnswer(void* constraint, void* geometry, double* value)>
    kDcmFindHelpParameterValue{74};

inline constexpr DcmCallback<void(void* geometry)> kDcmInspectSpline{77};

// Entries to which the module gives a fixed answer, or none.
inline constexpr DcmCallback<std::int32_t()> kDcmCallbacksAnsweringZero[] = {{22}, {63}, {70}};
inline constexpr DcmCallback<std::int32_t()> kDcmCallbackAnsweringOne{14};
inline constexpr DcmCallback<std::int32_t()> kDcmCallbackAnsweringTwo{62};
inline constexpr DcmCallback<void()> kDcmCallbacksDoingNothing[] = {{23}, {45}, {47}, {64}, {65}, {69},
                                                                    {71}, {72}, {73}, {75}, {76}, {112}};
