#pragma once

#include "geometry/curve3d.h"

// A curve that is defined over its interval only. This class continues it beyond: round again when it is closed, along
// the tangent of the nearer end when it is open.
class KvGePiecewiseCurve3d : public KvGeCurve3d {
 public:
  static constexpr KvGe::EntityId kType = KvGe::kPiecewiseCurve3d;

  KvGePoint3d evalPoint(double param) const final { return evaluate(param).point; }
  KvGeVector3d evalDerivative(double param) const final { return evaluate(param).derivative; }
  bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const final;

 protected:
  struct Sample {
    KvGePoint3d point;
    KvGeVector3d derivative;
  };

  double lengthAt(double param) const final;
  double paramAt(double length) const final;

  // These are asked only within the interval; lengths count from its start.
  virtual Sample evaluateWithin(double param) const = 0;
  virtual double lengthWithin(double param) const = 0;
  virtual double paramWithin(double length) const = 0;

 private:
  Sample evaluate(double param) const;
  KvGeVector3d derivativeBeyond(double endParam) const;
};
