#pragma once

class KvGeMatrix3d;

namespace KvGe {

// The kinds of geometry. Stored files hold the values of the concrete curves.
enum EntityId : int {
  kEntity3d = 1,
  kCurve3d = 7,
  kSurface = 8,
  kCircArc3d = 11,
  kEllipArc3d = 17,
  kLine3d = 19,
  kLinearEnt3d = 21,
  kLineSeg3d = 23,
  kPlanarEnt = 24,
  kPlane = 25,
  kRay3d = 27,
  kSplineEnt3d = 32,
  kNurbCurve3d = 42,
  kCompositeCurve3d = 47,
  kConicArc3d = 60,
  kPiecewiseCurve3d = 61,
};

}  // namespace KvGe

// The base of curves and surfaces. They are plain values, outside the runtime class system; each class names its kind
// in `kType`.
class KvGeEntity3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kEntity3d;

  virtual ~KvGeEntity3d();

  virtual KvGe::EntityId type() const = 0;
  // True for the own kind and for those of the base classes. Line, ray and segment are not kinds of each other, nor
  // are the two arcs.
  bool isKindOf(KvGe::EntityId kind) const;

  // This object as a T, or null.
  template <class T>
  const T* as() const {
    return isKindOf(T::kType) ? static_cast<const T*>(this) : nullptr;
  }
  template <class T>
  T* as() {
    return isKindOf(T::kType) ? static_cast<T*>(this) : nullptr;
  }

  virtual void transformBy(const KvGeMatrix3d& matrix) = 0;

 protected:
  KvGeEntity3d() = default;
  KvGeEntity3d(const KvGeEntity3d&) = default;
  KvGeEntity3d& operator=(const KvGeEntity3d&) = default;
};
