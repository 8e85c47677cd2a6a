// Making a rotated or an aligned dimension together with its action.

#include "annotations/attached/annotation_creation.h"
#include "annotations/attached/dimension_bodies_impl.h"
#include "annotations/center/center_body.h"
#include "annotations/lookups.h"
#include "database/block_table.h"
#include "database/database.h"
#include "database/host_services.h"
#include "database/style_tables.h"
#include "entities/block_reference.h"
#include "entities/dimensions/dimension_service.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/viewport.h"

namespace {

enum Point { kFirstOrigin, kSecondOrigin, kOnDimLine, kPointCount };
constexpr int kPathCount = 2;
constexpr double kTextHeight = 1.5;

KvDbObjectId leadingViewport(const KvDbFullSubentPath& path) {
  return path.objectIds().isEmpty() ? kNullId : open<KvDbViewport>(path.objectIds().first()).id();
}

bool isViewportAlone(const KvDbFullSubentPath& path) { return leadingViewport(path) && path.objectIds().length() == 1; }

// The body of the outermost center mark or center line that the path leads into, or null.
KvDbObjectId smartCenterOn(const KvDbObjectIdArray& ids) {
  for (int i = 0; i + 1 < ids.length(); ++i) {
    const auto reference = open<KvDbBlockReference>(ids[i]);
    if (!reference) break;
    if (const auto bodyId = KvDbSmartCenterActionBody::findSmartCenterActionBodyOfEntity(reference.get()))
      return bodyId;
  }
  return kNullId;
}

AnnotationReference referenceTo(KvDbFullSubentPath path) {
  KvDbObjectIdArray& ids = path.objectIds();
  if (leadingViewport(path)) ids.removeAt(0);
  if (ids.isEmpty()) return {};
  const KvDbObjectId centerBodyId = smartCenterOn(ids);
  return {path, centerBodyId ? centerBodyId : ids.first()};
}

void layOut(KvDbDimension& dimension, const KvGePoint3dArray& points, const KvDbDatabase& database) {
  dimension.setDatabaseDefaults(&database);
  const auto styles = openTyped<KvDbDimStyleTable>(database.dimStyleTableId(), kForWrite);
  if (auto* const linear = KvDbLinearDimension::cast(&dimension)) {
    linear->setDimensionStyle(kvdbDatabaseService().currentDimStyleId(database));
    linear->setXLine1Point(points[kFirstOrigin]);
    linear->setXLine2Point(points[kSecondOrigin]);
    linear->setDimLinePoint(points[kOnDimLine]);
    kvdbDimensionService().setTextHeight(*linear, kTextHeight);
  }
  dimension.useDefaultTextPosition();
}

}  // namespace

Kvsys::ErrorStatus createAssocDimActionBody(const KvArray<KvDbFullSubentPath>& paths, const KvGePoint3dArray& points,
                                            KvDbObjectId& bodyId, const KvString& kind) {
  if (paths.length() < kPathCount || points.length() < kPointCount) return Kvsys::eInvalidInput;
  if (paths[0].objectIds().isEmpty() || isViewportAlone(paths[0]) || isViewportAlone(paths[1])) {
    return Kvsys::eInvalidInput;
  }
  const auto top = open(paths[0].objectIds().first());
  const auto space = openTyped<KvDbBlockTableRecord>(top ? top->ownerId() : kNullId, kForWrite);
  if (!space) return Kvsys::eNullObject;
  auto dimension = createObject<KvDbDimension>(kvrxFindKvRxClass(L"ZeRi" + kind + L"Dimension"));
  if (!dimension) return Kvsys::eInvalidInput;
  layOut(*dimension, points, *space->database());

  const AnnotationReference references[] = {referenceTo(paths[0]), referenceTo(paths[1])};
  const KvDbObjectId viewportId = leadingViewport(paths[1].objectIds().isEmpty() ? paths[0] : paths[1]);
  return postAnnotation(std::move(dimension), *space, kvrxFindKvRxClass(L"ZeRiAssoc" + kind + L"DimActionBody"),
                        references, viewportId, bodyId);
}

Kvsys::ErrorStatus KvDbAssocRotatedDimActionBody::createInstance(const KvArray<KvDbFullSubentPath>& paths,
                                                                 const KvGePoint3dArray& points, KvDbObjectId& bodyId) {
  return createAssocDimActionBody(paths, points, bodyId, L"Rotated");
}

Kvsys::ErrorStatus KvDbAssocAlignedDimActionBody::createInstance(const KvArray<KvDbFullSubentPath>& paths,
                                                                 const KvGePoint3dArray& points, KvDbObjectId& bodyId) {
  return KvDbImpAssocAlignedDimActionBody::createInstance(paths, points, bodyId);
}

Kvsys::ErrorStatus KvDbImpAssocAlignedDimActionBody::createInstance(const KvArray<KvDbFullSubentPath>& paths,
                                                                    const KvGePoint3dArray& points,
                                                                    KvDbObjectId& bodyId) {
  return createAssocDimActionBody(paths, points, bodyId, L"Aligned");
}
