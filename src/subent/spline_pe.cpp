/*
 * Treats a spline as one edge whose vertices are its control points. Start and end are aliases:
 * every access by index goes through one function that turns them into the first and last control
 * point. The index of the edge is also that of the second control point, so copying and persistent
 * ids go by the type as well. The curve itself passes through the geometry service as NURBS data
 * in both directions.
 */
#include "subent/spline_pe.h"

#include "database/geometry_service.h"

KV_DEFINE_RX_CLASS(KvDbAssocSplinePersSubentIdPE, rx::abstract(L"ZeRiAssocSplinePersSubentIdPE"));

namespace {

// The second control point has the index of the edge, so only the type tells them apart.
bool namesWholeSpline(const KvDbSubentId& subentId) {
  return subentId.index() == kOnlyEdgeIndex && subentId.type() != KvDb::kVertexSubentType;
}

// -1 when the index names no control point.
int controlPointOf(const KvDbSpline& spline, std::int64_t index) {
  const int count = spline.numControlPoints();
  if (index == kStartVertexIndex) index = 0;
  if (index == kEndVertexIndex) index = count - 1;
  return index >= 0 && index < count ? static_cast<int>(index) : -1;
}

void appendControlPoints(const KvDbSpline& spline, KvArray<KvDbSubentId>& vertices) {
  for (int i = 0; i < spline.numControlPoints(); ++i) vertices.append(vertexSubent(i));
}

}  // namespace

// The answer is an alias and not a control point number, so it stays right when the number of
// control points changes. Neither the entity nor the edge is looked at.
void KvDbAssocSplinePersSubentIdPE::getStartVertexSubentity(const KvDbEntity*, const KvDbSubentId&,
                                                            KvDbSubentId& vertex) const {
  vertex = kStartVertex;
}

void KvDbAssocSplinePersSubentIdPE::getEndVertexSubentity(const KvDbEntity*, const KvDbSubentId&,
                                                          KvDbSubentId& vertex) const {
  vertex = kEndVertex;
}

void KvDbAssocSplinePersSubentIdPE::getOtherVertexSubentities(const KvDbEntity* entity, const KvDbSubentId& edge,
                                                              KvArray<KvDbSubentId>& vertices) const {
  // Cleared before the checks, so an entity that is no spline, or an id that is not the edge,
  // leaves an empty list rather than old contents.
  vertices.clear();
  const KvDbSpline* const spline = KvDbSpline::cast(entity);
  // The first and last control points are in this list too, under their own numbers, though the
  // start and end vertices name the same places.
  if (spline && isEdge(edge)) appendControlPoints(*spline, vertices);
}

// The inherited version decides by index alone and would copy the whole spline when asked for
// control point 1.
Kvsys::ErrorStatus KvDbAssocSplinePersSubentIdPE::copySubentityGeometry(KvDbEntity* target,
                                                                        const KvDbSubentId& subentId,
                                                                        const KvDbEntity* source) const {
  return namesWholeSpline(subentId) ? copyEdge(target, subentId, source) : copyVertex(target, subentId, source);
}

KvSmartPtr<KvDbAssocPersSubentId> KvDbAssocSplinePersSubentIdPE::persistentIdOf(const KvDbSpline&,
                                                                                const KvDbSubentId& subentId) const {
  return namesWholeSpline(subentId) ? makeCounted<KvDbAssocSingleEdgePersSubentId>() : nullptr;
}

KvArray<KvDbSubentId> KvDbAssocSplinePersSubentIdPE::verticesOf(const KvDbSpline& spline) const {
  KvArray<KvDbSubentId> vertices;
  // A closed spline lists no start or end, yet vertexPoint still accepts both indices for it. An
  // open one with 3 control points lists -1, -3, 0, 1, 2, so both of its ends appear twice.
  if (!spline.isClosed()) vertices = {kStartVertex, kEndVertex};
  appendControlPoints(spline, vertices);
  return vertices;
}

std::optional<KvGePoint3d> KvDbAssocSplinePersSubentIdPE::vertexPoint(const KvDbSpline& spline,
                                                                      std::int64_t index) const {
  KvGePoint3d point;
  // An index that names no control point arrives here as -1, and the status of getControlPointAt
  // is what turns it into an empty result.
  if (spline.getControlPointAt(controlPointOf(spline, index), point) != Kvsys::eOk) return std::nullopt;
  return point;
}

Kvsys::ErrorStatus KvDbAssocSplinePersSubentIdPE::moveVertex(KvDbSpline& spline, std::int64_t index,
                                                             const KvGePoint3d& point) const {
  // The index is resolved again because it may be an alias; the spline's setter knows only control
  // point numbers.
  return spline.setControlPointAt(controlPointOf(spline, index), point);
}

Kvsys::ErrorStatus KvDbAssocSplinePersSubentIdPE::readCurve(const KvDbSpline& spline,
                                                            std::unique_ptr<KvGeCurve3d>& curve) const {
  std::optional<KvGeNurbCurve3d> nurbs = kvdbGeometryService().getNurbsData(spline).curve();
  // A spline without a NURBS curve has its own status here, so callers can tell it from a wrong
  // entity or edge, which gives eOperationFailed.
  if (!nurbs) return Kvsys::eDegenerateGeometry;
  curve = std::make_unique<KvGeNurbCurve3d>(std::move(*nurbs));
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocSplinePersSubentIdPE::writeCurve(KvDbSpline& spline, const KvGeNurbCurve3d& curve) const {
  KvDbNurbsData data = KvDbNurbsData::of(curve);
  data.controlPointTolerance = spline.fitTolerance();
  return kvdbGeometryService().setNurbsData(spline, data);
}
