#pragma once

#include "drag/setters/geometry_setter.h"

// For a line without ends. As related geometry it asks for nothing.
class EvaSetLine : public EvaSetCurve {
 public:
  using EvaSetCurve::EvaSetCurve;

  void addStaticSolveNodes() override;
  void beginTransformDrag() override;
  void beginDynamicDrag() override { addRecordedTransformEntry(geometry()); }
  void updateDynamicDrag() override { updateRecordedTransformEntry(geometry()); }
};

class EvaSetConstructionLine : public EvaSetLine {
 public:
  using EvaSetLine::EvaSetLine;
};

// These two are never listed for a solve: one is fixed, and the other follows its points.

class EvaSetDatumLine final : public EvaSetConstructionLine {
 public:
  using EvaSetConstructionLine::EvaSetConstructionLine;

  void addStaticSolveNodes() override {}
};

class EvaSet2PointsConstructionLine final : public EvaSetConstructionLine {
 public:
  using EvaSetConstructionLine::EvaSetConstructionLine;

  void addStaticSolveNodes() override {}
};
