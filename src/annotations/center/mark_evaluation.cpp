#include <algorithm>
#include <array>
#include <cmath>

#include "annotations/center/center_drawing.h"
#include "annotations/center/center_values.h"
#include "annotations/center/mark_body_impl.h"
#include "annotations/lookups.h"
#include "assoc/action.h"
#include "database/block_table.h"
#include "database/host_services.h"
#include "entities/block_reference.h"
#include "entities/line.h"
#include "entities/viewport.h"

using namespace CenterValues;
using MarkImp = KvDbImpCenterMarkActionBody;

namespace {

// Where a line of the mark starts and ends along an axis of the block.
struct Stroke {
  int axis = 0;
  double start = 0;
  double end = 0;
};
using Strokes = std::array<Stroke, MarkImp::kLineCount>;

double lengthOfExpression(const KvDbAssocAction& action, Name name, double radius) {
  std::wstring expression = text(action, name, kMissingExpression).str();
  const bool countsDiameters = expression.ends_with(L'x') || expression.ends_with(L'X');
  if (countsDiameters) expression.pop_back();
  return kvStrToD(expression.c_str()) * (countsDiameters ? 2 * radius : 1);
}

Strokes strokesOf(const KvDbAssocAction& action, double radius) {
  const double half = lengthOfExpression(action, kCrossHairLength, radius) / 2;
  const double inner = half + lengthOfExpression(action, kCrossHairGap, radius);
  const auto extensionLine = [&](const Side& side) {
    const double stored = real(action, side.extension);
    const double extension = stored == KvDbSmartCenterCommonParameters::unsetExtensionValue() ? radius : stored;
    const double outer = extension + real(action, side.overshoot);
    return side.sign < 0 ? Stroke{side.axis, -outer, -inner} : Stroke{side.axis, inner, outer};
  };
  return {Stroke{0, -half, half}, Stroke{1, -half, half}, extensionLine(kLeft),
          extensionLine(kRight),  extensionLine(kBottom), extensionLine(kTop)};
}

// Empty when the mark has lost its edge; a dependency on an erased one is dropped.
KvDbObjectPtr<KvDbAssocGeomDependency> openLiveEdge(KvDbAssocAction& action) {
  auto edge = openNthGeomDependency(action, kForRead, 0);
  if (!edge || edge->status() != kErasedAssocStatus) return edge;
  action.removeDependency(edge.id(), /*alsoEraseIt=*/true);
  return nullptr;
}

// The edge's arc, whose radius is kept for the time when the edge is gone; or else the circle of that radius.
std::optional<KvGeCircArc3d> markedArc(KvDbAssocAction& action, const KvDbAssocGeomDependency* edge,
                                       const KvDbBlockReference& reference) {
  if (KvGeCircArc3d arc; MarkImp::arcOfGeomDependency(arc, edge) == Kvsys::eOk) {
    setQuietly(action, kCachedCircleRadius, {KvDbEvalVariant(arc.radius())});
    return arc;
  }
  const std::optional<KvDbEvalVariant> radius = find(action, kCachedCircleRadius);
  if (!radius) return std::nullopt;
  return KvGeCircArc3d(reference.position(), reference.normal(), radius->toDouble().value_or(1));
}

// Through a viewport, the mark turns with the model's axes.
double rotationFor(const KvDbBlockReference& reference, const KvDbAssocGeomDependency* edge) {
  const auto viewport = edge ? viewportOfGeomDependency(*edge) : nullptr;
  if (!viewport) return reference.rotation();
  const ViewportOwnView ownView(*viewport);
  const auto probe = makeObject<KvDbBlockReference>();
  probe->transformBy(viewport->mswcsToPswcs());
  return probe->rotation();
}

void draw(KvDbLine& line, const Stroke& stroke) {
  KvGePoint3d start = line.startPoint();
  KvGePoint3d end = line.endPoint();
  start[stroke.axis] = stroke.start;
  end[stroke.axis] = stroke.end;
  line.setStartPoint(start);
  line.setEndPoint(end);
}

// False at the first entity that is no line.
bool drawLines(KvDbBlockTableRecord& block, const Strokes& strokes, KvDb::Visibility visibility,
               const KvDbAssocAction& action) {
  const KvDbObjectIdArray entityIds = block.entityIds();
  for (int index = 0; index < MarkImp::kLineCount; ++index) {
    const bool isNew = index >= entityIds.length();
    const auto line = isNew ? makeObject<KvDbLine>() : open<KvDbLine>(entityIds[index], kForWrite);
    if (!line) return false;
    if (isNew) MarkImp::appendLine(block, *line, index, action);
    if (index >= MarkImp::kCrossHairCount) line->setVisibility(visibility);
    draw(*line, strokes[index]);
  }
  return true;
}

// Where a stroke of a huge circle reaches beyond the numbers, no line can be drawn.
bool areFinite(const Strokes& strokes) {
  return std::ranges::all_of(
      strokes, [](const Stroke& stroke) { return std::isfinite(stroke.start) && std::isfinite(stroke.end); });
}

bool rebuildBlock(KvDbBlockTableRecord& block, const KvDbAssocAction& action, const Strokes& strokes) {
  const KvDb::Visibility visibility = MarkImp::getExtensionLinesVisibility(action);

  KvDbDatabaseService& host = kvdbDatabaseService();
  host.beginBlockRebuild(*block.database());
  if (!drawLines(block, strokes, visibility, action)) {
    host.abortBlockRebuild(*block.database());
    return false;
  }
  host.commitBlockRebuild(*block.database());
  return true;
}

// The status that the action is to get; nothing when it is to keep the one that it has.
std::optional<KvDbAssocStatus> update(const KvDbObjectPtr<KvDbEntity>& output, KvDbAssocAction& action,
                                      const KvDbAssocGeomDependency* edge) {
  if (!output) return kErasedAssocStatus;
  KvDbBlockReference* const reference = KvDbBlockReference::cast(output.get());
  if (!reference) return kIsUpToDateAssocStatus;
  const std::optional<KvGeCircArc3d> arc = markedArc(action, edge, *reference);
  if (!arc) return kIsUpToDateAssocStatus;
  // Reading a value may throw, which must not leave a rebuild open.
  const Strokes strokes = strokesOf(action, arc->radius());
  if (!areFinite(strokes)) return kFailedToEvaluateAssocStatus;

  const double rotation = rotationFor(*reference, edge);
  reference->setNormal(arc->normal());
  reference->setPosition(arc->center());
  reference->setRotation(rotation);

  const auto block = openTyped<KvDbBlockTableRecord>(reference->blockTableRecord(), kForWrite);
  if (!block) return std::nullopt;
  applyLineProperties(*reference, action);
  return rebuildBlock(*block, action, strokes) ? kIsUpToDateAssocStatus : kFailedToEvaluateAssocStatus;
}

}  // namespace

void MarkImp::evaluateOverride(KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return;
  const auto edge = openLiveEdge(*action);
  // The output is closed first, so that its notifications precede the final status.
  const std::optional<KvDbAssocStatus> status = update(checkAccompanying(actionId, *action), *action, edge.get());
  if (status) action->setStatus(*status);
}
