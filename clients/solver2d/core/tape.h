#pragma once

// Exact derivatives by automatic differentiation in reverse mode: an equation is written as ordinary arithmetic on
// `Real`, a tape records the operations, and one walk back along the tape gives the gradient.

#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "solver2d/core/linearization.h"
#include "solver2d/core/vector2.h"

namespace solver2d {

// A number of the sketch: its value at the start, plus a multiple of one unknown. Unknowns start at 0.
struct Variable {
  static constexpr int kConstant = -1;

  double start = 0;
  int unknown = kConstant;
  double factor = 1;

  bool isConstant() const { return unknown == kConstant; }
  double at(std::span<const double> unknowns) const {
    return isConstant() ? start : start + factor * unknowns[unknown];
  }
};

struct PointVariable {
  Variable x;
  Variable y;

  bool isConstant() const { return x.isConstant(); }
  Vec2 start() const { return {x.start, y.start}; }
  Vec2 at(std::span<const double> unknowns) const { return {x.at(unknowns), y.at(unknowns)}; }
};

class Tape;

// A value and the operation that gave it. One without a tape is a constant.
struct Real {
  Real(double constant = 0) : value(constant) {}  // NOLINT(google-explicit-constructor)
  Real(double result, Tape* owner, int index) : value(result), tape(owner), operation(index) {}

  double value;
  Tape* tape = nullptr;
  int operation = 0;
};

using RealVec = Vector2<Real>;

class Tape {
 public:
  // Makes variables read these values of the unknowns. Until then they read as constants, at their start.
  void moveTo(std::span<const double> unknowns) {
    m_unknowns = unknowns;
    rewind();
  }

  Real operator()(const Variable& variable) {
    if (variable.isConstant() || m_unknowns.empty()) return variable.start;
    return record(variable.at(m_unknowns), {.unknown = variable.unknown, .firstSlope = variable.factor});
  }

  RealVec operator()(const PointVariable& point) { return {(*this)(point.x), (*this)(point.y)}; }

  // The result of a function of one or two arguments, given with its slopes along them.
  static Real chain(double value, const Real& a, double slopeA, const Real& b = {}, double slopeB = 0) {
    Tape* tape = a.tape ? a.tape : b.tape;
    if (!tape) return value;
    return tape->record(value,
                        {.first = a.operation, .second = b.operation, .firstSlope = slopeA, .secondSlope = slopeB});
  }

  // Appends a result as a row, and forgets all operations. Needs `moveTo`.
  void emit(const Real& result, Linearization& rows) {
    m_operations[result.operation].adjoint = 1;
    for (int i = result.operation; i > 0; --i) {
      const Operation& operation = m_operations[i];
      m_operations[operation.first].adjoint += operation.adjoint * operation.firstSlope;
      m_operations[operation.second].adjoint += operation.adjoint * operation.secondSlope;
      if (operation.unknown != Variable::kConstant) {
        rows.addSlope(operation.unknown, operation.adjoint * operation.firstSlope);
      }
    }
    rows.endRow(result.value);
    rewind();
  }

 private:
  struct Operation {
    int unknown = Variable::kConstant;
    int first = 0;
    int second = 0;
    double firstSlope = 0;
    double secondSlope = 0;
    double adjoint = 0;
  };

  // The first operation stands for every constant.
  void rewind() { m_operations.resize(1); }

  Real record(double value, const Operation& operation) {
    m_operations.push_back(operation);
    return {value, this, static_cast<int>(m_operations.size()) - 1};
  }

  std::span<const double> m_unknowns;
  std::vector<Operation> m_operations;
};

// A length that is 0 when the equation holds.
using Equation = std::function<Real(Tape&)>;

inline Real operator-(const Real& a) { return Tape::chain(-a.value, a, -1); }
inline Real operator+(const Real& a, const Real& b) { return Tape::chain(a.value + b.value, a, 1, b, 1); }
inline Real operator-(const Real& a, const Real& b) { return Tape::chain(a.value - b.value, a, 1, b, -1); }
inline Real operator*(const Real& a, const Real& b) { return Tape::chain(a.value * b.value, a, b.value, b, a.value); }

inline Real operator/(const Real& a, const Real& b) {
  const double quotient = a.value / b.value;
  return Tape::chain(quotient, a, 1 / b.value, b, -quotient / b.value);
}

inline Vec2 valueOf(const RealVec& v) { return {v.x.value, v.y.value}; }
inline RealVec constant(Vec2 v) { return {v.x, v.y}; }

inline Real length(const RealVec& v) {
  const Vec2 slope = unit(valueOf(v));
  return Tape::chain(dot(slope, valueOf(v)), v.x, slope.x, v.y, slope.y);
}

inline RealVec unit(const RealVec& v) {
  const Real size = length(v);
  return size.value == 0 ? RealVec{1, 0} : RealVec{v.x / size, v.y / size};
}

inline Real angleOf(const RealVec& v) {
  const double squared = v.x.value * v.x.value + v.y.value * v.y.value;
  if (squared == 0) return 0;
  return Tape::chain(std::atan2(v.y.value, v.x.value), v.x, -v.y.value / squared, v.y, v.x.value / squared);
}

inline RealVec directionAt(const Real& angle) {
  const Vec2 direction = directionAt(angle.value);
  return {Tape::chain(direction.x, angle, -direction.y), Tape::chain(direction.y, angle, direction.x)};
}

}  // namespace solver2d
