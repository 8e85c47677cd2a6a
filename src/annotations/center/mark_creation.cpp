/*
 * Builds a new center mark for the circular edge at the end of a path. A builder supplies the
 * block reference, the action and the body; the edge is then attached, its arc read, the
 * parameters bound, and the lines appended to the block. The lines get no end points here: the
 * evaluation sets them, and calls appendLine itself when a block has too few lines.
 */
#include "annotations/center/center_builder.h"
#include "annotations/center/center_drawing.h"
#include "annotations/center/center_parameters_impl.h"
#include "annotations/center/mark_body_impl.h"
#include "database/geometry_service.h"
#include "entities/line.h"

namespace {

KvSmartPtr<KvDbSmartCenterMarkParameters> parametersFrom(const KvDbSmartCenterSettings& settings) {
  auto parameters = makeCounted<KvDbSmartCenterMarkParameters>();
  KvDbImpSmartCenterMarkParameters& values = parameters->imp();
  // Gap and length stay expressions, since a trailing x makes them multiples of the diameter: with
  // radius 5, a length of "0.1x" evaluates to 0.1 * 10 = 1.
  values.setCrossHairGapExpression(settings.crossHairGap);
  values.setCrossHairLengthExpression(settings.crossHairLength);
  for (const CenterValues::Side& side : CenterValues::kSides) values.setValue({side.overshoot}, settings.overshoot);
  values.setExtensionLinesHidden(!settings.hasExtensionLines);
  return parameters;
}

}  // namespace

Kvsys::ErrorStatus KvDbImpCenterMarkActionBody::createInstance(const KvDbFullSubentPath& edgePath,
                                                               KvDbObjectId& centerMarkId, KvDbObjectId& actionBodyId) {
  if (edgePath.objectIds().isEmpty()) return Kvsys::eInvalidInput;
  if (!edgePath.objectIds().first().database()) return Kvsys::eNoDatabase;

  SmartCenterBuilder builder;
  KV_RETURN_IF_FAILED(builder.start(KvDbCenterMarkActionBody::desc(), edgePath.objectIds().first()));
  // Both ids are set before the edge is read, so a caller can receive an error together with
  // filled ids.
  centerMarkId = builder.reference().objectId();
  actionBodyId = builder.body().objectId();

  KvDbObjectId edgeDependencyId;
  KV_RETURN_IF_FAILED(builder.readEdge(edgePath, edgeDependencyId));
  builder.writeReference();
  KvGeCircArc3d arc;
  if (arcOfAction(arc, builder.action().objectId()) != Kvsys::eOk) return Kvsys::eInvalidInput;

  const auto parameters = parametersFrom(builder.settings());
  // Once the edge is gone, the evaluation falls back on this radius.
  parameters->setCachedCircleRadius(arc.radius());
  parameters->setCenterDepId(edgeDependencyId);
  KV_RETURN_IF_FAILED(builder.bind(parameters));
  builder.addInputEdge(0, edgeDependencyId, &arc);

  // The order matters, because the evaluation finds each line again by its position in the block:
  // cross hairs first, then extension lines.
  for (int index = 0; index < kLineCount; ++index) {
    const auto line = makeObject<KvDbLine>();
    appendLine(builder.block(), *line, index, builder.action());
    if (index >= kCrossHairCount) line->setVisibility(getExtensionLinesVisibility(builder.action()));
  }
  return Kvsys::eOk;
}

void KvDbImpCenterMarkActionBody::appendLine(KvDbBlockTableRecord& block, KvDbLine& line, int index,
                                             const KvDbAssocAction& action) {
  const KvDbDatabase& database = *block.database();
  kvdbGeometryService().appendEntity(block, line);
  // The defaults come before the linetype and the by-block properties, which they could otherwise
  // overwrite.
  line.setDatabaseDefaults(&database);
  line.setLinetype(index < kCrossHairCount ? database.continuousLinetype() : database.byBlockLinetype());
  applyByBlockProperties(line, action);
}
