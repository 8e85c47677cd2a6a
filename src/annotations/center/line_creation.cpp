/*
 * Builds a center line action together with its block, its dependencies on two edges and the line
 * inside the block. Both entry points first run createInstance, which starts the builder, follows
 * the edges and reads their segments, and then finishCreation, which stores the values and adds
 * the line. One Creation carries the builder and the segments between these steps. The line gets
 * no end points here; evaluation sets them.
 */
#include "annotations/center/center_builder.h"
#include "annotations/center/center_parameters_impl.h"
#include "annotations/center/line_body_impl.h"
#include "database/geometry_service.h"
#include "entities/line.h"
#include "modeler/surfaces.h"

using LineImp = KvDbImpCenterLineActionBody;

// What createInstance hands on to finishCreation. The segments hold the edges only after
// createInstance has succeeded, so derivedEnds must not be called before that.
struct LineImp::Creation {
  SmartCenterBuilder builder;
  KvDbObjectId outputDependencyId;
  Segments segments;
};

namespace {

constexpr int kInputCount = 2;

// Only the first two paths are looked at, and further ones are ignored. Both must begin in the
// same drawing, because a single action in the second path's space depends on both edges.
bool areTwoPathsOfOneDrawing(const KvArray<KvDbFullSubentPath>& paths) {
  if (paths.length() < kInputCount || paths[0].objectIds().isEmpty() || paths[1].objectIds().isEmpty()) return false;
  const KvDbDatabase* const database = paths[0].objectIds().first().database();
  return database && database == paths[1].objectIds().first().database();
}

// The middle of an edge always lies on its longer part, so that part's length alone decides.
int flagOfLongerPart(const KvGeLineSeg3d& edge, const KvGePoint3d& crossing) {
  // With the crossing at (0,0), an edge from (1,0) to (5,0) has its end farther away, 5 against 1,
  // and gets kTowardsEnd. With the crossing at (4,0) the distances are 1 and 3, which gives
  // kTowardsStart, as equal distances do.
  const bool isEndFarther = crossing.distanceTo(edge.endPoint()) > crossing.distanceTo(edge.startPoint());
  return isEndFarther ? LineImp::kTowardsEnd : LineImp::kTowardsStart;
}

KvArray<int> derivedEnds(const LineImp::Segments& edges) {
  const std::optional<KvGePoint3d> crossing = edges[1].carrierCrossing(edges[0]);
  // Without a crossing the first flag alone sets the direction, here against the first edge. The
  // second has no effect then, since midLine turns the second edge to match the first.
  if (!crossing) return {LineImp::kTowardsStart, LineImp::kTowardsEnd};
  return {flagOfLongerPart(edges[0], *crossing), flagOfLongerPart(edges[1], *crossing)};
}

KvDbObjectId appendLine(const SmartCenterBuilder& builder) {
  const KvDbDatabase& database = builder.database();
  const auto line = makeObject<KvDbLine>();
  kvdbGeometryService().appendEntity(builder.block(), *line);
  // The defaults come first, as they would overwrite the properties set below. The ByBlock values
  // and layer zero make the line take its look from the block reference.
  line->setDatabaseDefaults(&database);
  line->setLinetype(database.byBlockLinetype());
  line->setLinetypeScale(builder.settings().linetypeScale);
  line->setLineWeight(KvDb::kLnWtByBlock);
  line->setColor(KvCmColor(KvCmColor::kByBlock));
  line->setLayer(database.layerZero());
  return line.id();
}

}  // namespace

Kvsys::ErrorStatus LineImp::createInstanceWithEnds(const KvArray<KvDbFullSubentPath>& inputEdges,
                                                   const KvArray<int>& ends, KvDbObjectId& centerLineId,
                                                   KvDbObjectId& actionBodyId) {
  Creation creation;
  KV_RETURN_IF_FAILED(createInstance(inputEdges, creation, actionBodyId));
  return finishCreation(ends, creation, centerLineId);
}

Kvsys::ErrorStatus LineImp::createInstanceComputingEnds(const KvArray<KvDbFullSubentPath>& inputEdges,
                                                        KvDbObjectId& centerLineId, KvDbObjectId& actionBodyId) {
  Creation creation;
  KV_RETURN_IF_FAILED(createInstance(inputEdges, creation, actionBodyId));
  // The flags can be derived only now, because createInstance is what reads the segments.
  return finishCreation(derivedEnds(creation.segments), creation, centerLineId);
}

Kvsys::ErrorStatus LineImp::createInstance(const KvArray<KvDbFullSubentPath>& inputEdges, Creation& creation,
                                           KvDbObjectId& actionBodyId) {
  if (!areTwoPathsOfOneDrawing(inputEdges)) return Kvsys::eInvalidInput;
  SmartCenterBuilder& builder = creation.builder;
  KV_RETURN_IF_FAILED(builder.start(KvDbCenterLineActionBody::desc(), inputEdges[1].objectIds().first()));
  // Handed out before the edges are read, so the caller has the id even when a later step fails.
  actionBodyId = builder.body().objectId();

  KvDbObjectId edgeDependencyIds[kInputCount];
  for (int i = 0; i < kInputCount; ++i) {
    // The caller gets eInvalidInput whatever readEdge reported.
    if (builder.readEdge(inputEdges[i], edgeDependencyIds[i]) != Kvsys::eOk) return Kvsys::eInvalidInput;
  }
  creation.outputDependencyId = builder.writeReference();
  // Such a center line hears nothing from its block reference. A 3D solid is no surface: its center lines are copied
  // and erased like any other.
  if (inputEdges[0].leafId().isKindOf(KvDbSurface::desc())) {
    builder.reference().removePersistentReactor(creation.outputDependencyId);
  }

  // The segments are read back through the action and not from the paths, so this has to follow
  // both readEdge calls.
  const std::optional<Segments> segments = inputSegments(builder.action().objectId());
  if (!segments) return Kvsys::eInvalidInput;
  creation.segments = *segments;
  for (int i = 0; i < kInputCount; ++i) {
    const bool isCurve = inputEdges[i].leafId().isKindOf(KvDbCurve::desc());
    builder.addInputEdge(i, edgeDependencyIds[i], isCurve ? &creation.segments[i] : nullptr);
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus LineImp::finishCreation(const KvArray<int>& ends, Creation& creation, KvDbObjectId& centerLineId) {
  // The count is checked only after createInstance has run, so on a mismatch actionBodyId is
  // already set while centerLineId is untouched.
  if (ends.length() != kInputCount) return Kvsys::eWrongArrayLength;
  SmartCenterBuilder& builder = creation.builder;
  const auto parameters = makeCounted<KvDbSmartCenterLineParameters>();
  parameters->setEdgeRefDirectionEnding(ends);
  parameters->setCenterDepId(creation.outputDependencyId);
  parameters->imp().setStartOvershoot(builder.settings().overshoot);
  parameters->imp().setEndOvershoot(builder.settings().overshoot);
  // The parameters are bound once they are complete, and the line is added only when that
  // succeeds.
  KV_RETURN_IF_FAILED(builder.bind(parameters));
  centerLineId = appendLine(builder);
  return Kvsys::eOk;
}
