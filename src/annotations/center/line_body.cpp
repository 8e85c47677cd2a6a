/*
 * Implements the action body that keeps a center line tied to two input edges. The public methods
 * find the owning action through parentAction() and pass it, or its id, to static helpers of the
 * implementation class. Overshoots and edge ends are kept as values on that action and not in the
 * body, so a body without an action has none to give. The input segments are read through the
 * action's geometry dependencies, the first at index 0 and the second at index 1.
 */
#include "annotations/center/center_values.h"
#include "annotations/center/line_body_impl.h"
#include "annotations/lookups.h"
#include "assoc/action.h"

using namespace CenterValues;
using Line = KvDbCenterLineActionBody;
using LineImp = KvDbImpCenterLineActionBody;

KV_DEFINE_RX_CLASS(KvDbCenterLineActionBody,
                   rx::filed(L"ZeRiCenterLineActionBody", L"ZeRiCenterLineActionBody",
                             {.dwg = 31, .maintenance = 125, .proxyFlags = 1153, .appName = L"ZeRiSmartCenter"}));

// The base is told not to create an implementation object, since the line needs its own LineImp.
// It is put in place here before any other method can run.
Line::KvDbCenterLineActionBody() : KvDbSmartCenterActionBody(kAssocDoNotCreateImpObject) {
  setImpObject(std::make_unique<LineImp>());
}

// For callers who know which ends of the edges belong together; the overload below works them out
// itself.
Kvsys::ErrorStatus Line::createInstance(const KvArray<KvDbFullSubentPath>& inputEdges,
                                        const KvArray<int>& edgeRefDirectionEnding, KvDbObjectId& centerLineId,
                                        KvDbObjectId& actionBodyId) {
  return LineImp::createInstanceWithEnds(inputEdges, edgeRefDirectionEnding, centerLineId, actionBodyId);
}

Kvsys::ErrorStatus Line::createInstance(const KvArray<KvDbFullSubentPath>& inputEdges, KvDbObjectId& centerLineId,
                                        KvDbObjectId& actionBodyId) {
  return LineImp::createInstanceComputingEnds(inputEdges, centerLineId, actionBodyId);
}

double Line::startOvershoot() const { return realOfAction(kStartOvershoot); }
double Line::endOvershoot() const { return realOfAction(kEndOvershoot); }
Kvsys::ErrorStatus Line::setStartOvershoot(double length) { return setValueParamDouble(length, kStartOvershoot); }
Kvsys::ErrorStatus Line::setEndOvershoot(double length) { return setValueParamDouble(length, kEndOvershoot); }

Kvsys::ErrorStatus Line::getEdgeRefDirectionEnding(KvArray<int>& ends) const {
  const auto action = open<KvDbAssocAction>(parentAction());
  return action ? LineImp::getEdgeRefDirectionEnding(*action, ends) : Kvsys::eNoOwningAction;
}

// Opens the action for writing, so this fails with eNoOwningAction where the action cannot be
// opened that way.
Kvsys::ErrorStatus Line::setEdgeRefDirectionEnding(const KvArray<int>& ends) {
  const auto action = open<KvDbAssocAction>(parentAction(), kForWrite);
  return action ? LineImp::setEdgeRefDirectionEnding(*action, ends) : Kvsys::eNoOwningAction;
}

Kvsys::ErrorStatus Line::getInputLineSegment(KvGeLineSeg3d& segment, bool second) const {
  return LineImp::getInputLineSegment(segment, second, parentAction());
}

// Takes an action that is already open, so code that holds one need not open it again. Appends to
// the array, and a value that is no integer reads as kTowardsStart.
Kvsys::ErrorStatus LineImp::getEdgeRefDirectionEnding(const KvDbAssocAction& action, KvArray<int>& ends) {
  KvArray<KvDbEvalVariant> values;
  KvArray<KvString> expressions, evaluatorIds;
  if (action.getValueParamArray(kEdgeRefDirectionEnding, values, expressions, evaluatorIds) != Kvsys::eOk) {
    return Kvsys::eUnsupportedVersion;
  }
  for (const KvDbEvalVariant& value : values) ends.append(value.toInt32().value_or(kTowardsStart));
  return Kvsys::eOk;
}

Kvsys::ErrorStatus LineImp::setEdgeRefDirectionEnding(KvDbAssocAction& action, const KvArray<int>& ends) {
  if (ends.length() < 2) return Kvsys::eInvalidInput;
  // Stored quietly: changing the ends does not mark the action as changed, so a caller who needs
  // that must set the status too.
  return setQuietly(action, kEdgeRefDirectionEnding, {KvDbEvalVariant(ends[0]), KvDbEvalVariant(ends[1])});
}

Kvsys::ErrorStatus LineImp::getInputLineSegment(KvGeLineSeg3d& segment, bool second, KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId);
  // Without an action no dependency is looked up, and both gaps end in eMissingObject. The action
  // stays open until the curve has been read.
  const auto edge = action ? openNthGeomDependency(*action, kForRead, second ? 1 : 0) : nullptr;
  return edge ? getCurveOf(*edge, segment) : Kvsys::eMissingObject;
}

// Gives both segments or nothing: if the second edge cannot be read, the first is dropped as well,
// so callers need no check for half a pair.
std::optional<LineImp::Segments> LineImp::inputSegments(KvDbObjectId actionId) {
  Segments segments;
  if (getInputLineSegment(segments[0], /*second=*/false, actionId) != Kvsys::eOk) return std::nullopt;
  if (getInputLineSegment(segments[1], /*second=*/true, actionId) != Kvsys::eOk) return std::nullopt;
  return segments;
}
