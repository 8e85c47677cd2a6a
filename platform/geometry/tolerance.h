#pragma once

// How far apart two points, or two vectors, may be and still count as equal.
class KvGeTol {
 public:
  static constexpr double kDefault = 1e-10;

  constexpr KvGeTol() = default;
  constexpr KvGeTol(double equalPoint, double equalVector) : m_equalPoint(equalPoint), m_equalVector(equalVector) {}

  constexpr double equalPoint() const { return m_equalPoint; }
  constexpr double equalVector() const { return m_equalVector; }

 private:
  double m_equalPoint = kDefault;
  double m_equalVector = kDefault;
};

struct KvGeContext {
  // The tolerance of every comparison that is given none.
  static constexpr KvGeTol gTol{};
};
