#include "drag/setters/line_setters.h"

#include "constraints/model/geometric_constraints.h"

void EvaSetLine::addStaticSolveNodes() {
  if (isAdding<KvSymmetricConstraint>() && isThirdGeometryOfConstraint()) {
    addSolveNodeFirst(geometry());
  } else {
    addSolveNode(geometry());
  }
}

void EvaSetLine::beginTransformDrag() {
  EvaSetCurve::beginTransformDrag();
  setNodeTransformFlag(true);
}
