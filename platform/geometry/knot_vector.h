#pragma once

#include <utility>

#include "base/array.h"

// The knots of a spline, and the distance within which two of them count as one.
class KvGeKnotVector {
 public:
  static constexpr double globalKnotTolerance = 1e-9;

  KvGeKnotVector() = default;
  explicit KvGeKnotVector(KvArray<double> values, double tolerance = globalKnotTolerance)
      : m_values(std::move(values)), m_tolerance(tolerance) {}

  int length() const { return m_values.length(); }
  double operator[](int index) const { return m_values[index]; }
  const KvArray<double>& values() const { return m_values; }
  KvArray<double>& values() { return m_values; }

  double tolerance() const { return m_tolerance; }
  void setTolerance(double tolerance) { m_tolerance = tolerance; }

  bool operator==(const KvGeKnotVector&) const = default;

 private:
  KvArray<double> m_values;
  double m_tolerance = globalKnotTolerance;
};
