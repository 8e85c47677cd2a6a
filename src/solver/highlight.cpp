/*
 * Finds the part of an entity that is nearest to a pick point and shows it, and finds the nearest
 * entity within a block. Both searches question an entity through `Parts`, where an empty optional
 * stands for a failed query, and keep the winner in a `Nearest`. `drawSubent` works on the type
 * held in the shared static `m_drawSubentType`, which has to be set before the call. It answers a
 * vertex by its position, and shows a polyline segment or an axis by drawing a temporary entity on
 * the surface.
 */
#include "solver/highlight.h"

#include <optional>

#include "database/block_table.h"
#include "database/database.h"
#include "database/host_services.h"
#include "database/object_ptr.h"
#include "database/style_tables.h"
#include "entities/block_reference.h"
#include "entities/drawing_surface.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "subent/pers_subent_id_pe.h"
#include "subent/subent_index.h"

unsigned int SdConsDraw::m_drawSubentType = KvDb::kNullSubentType;

namespace {

constexpr unsigned long kAxisStyle = 6;
constexpr double kAxisLinetypeScale = 5;
constexpr KvCmColor kAxisColor = KvCmColor::fromRGB(255, 0, 0);

using SubentIds = KvArray<KvDbSubentId>;

// The parts of one entity, as its extension tells them. Nothing stands for a failure.
struct Parts {
  // Both are borrowed and must outlive this object.
  const KvDbEntity& entity;
  const KvDbAssocPersSubentIdPE& extension;

  // An empty list means that the entity has no such part. Callers treat that differently from no
  // value, which means that the query failed.
  std::optional<SubentIds> pickable(KvDb::SubentType type) const {
    SubentIds ids;
    if (extension.getAllSubentities(&entity, type, ids) != Kvsys::eOk) return std::nullopt;
    SdConsFunction_filterSplineVertexSubents(&entity, type, ids);
    return ids;
  }

  std::optional<KvGePoint3d> position(const KvDbSubentId& vertex) const {
    KvGePoint3d point;
    if (extension.getVertexSubentityGeometry(&entity, vertex, point) != Kvsys::eOk) return std::nullopt;
    return point;
  }

  std::unique_ptr<KvGeCurve3d> curve(const KvDbSubentId& edge) const {
    std::unique_ptr<KvGeCurve3d> result;
    extension.getEdgeSubentityGeometry(&entity, edge, result);
    return result;
  }

  // A part that is not a vertex is measured as a curve, which covers edges as well as axes.
  std::optional<double> distance(const KvDbSubentId& part, const KvGePoint3d& point) const {
    if (part.type() == KvDb::kVertexSubentType) {
      if (const auto vertex = position(part)) return vertex->distanceTo(point);
    } else if (const auto edge = curve(part)) {
      return edge->distanceTo(point);
    }
    return std::nullopt;
  }
};

// Keeps the first of the nearest.
template <class T>
class Nearest {
 public:
  // The comparison is strict, so a tie goes to the earlier item: of the distances 3, 2 and 2 the
  // first two are taken and the third is refused, which leaves the second item.
  bool offer(const T& item, double distance) {
    if (m_item && !(distance < m_distance)) return false;
    m_item = item;
    m_distance = distance;
    return true;
  }
  const std::optional<T>& item() const { return m_item; }

 private:
  std::optional<T> m_item;
  double m_distance = 0;
};

std::optional<KvDbSubentId> nearestPart(const Parts& parts, KvDb::SubentType type, const KvGePoint3d& point) {
  auto ids = parts.pickable(type);
  // A polyline that fails the query for axes is searched by its edges instead. An empty list of
  // axes does not lead here and ends in no part.
  if (!ids && type == KvDb::kAxisSubentType && KvDbPolyline::cast(&parts.entity)) {
    ids = parts.pickable(KvDb::kEdgeSubentType);
  }
  if (!ids) return std::nullopt;
  Nearest<KvDbSubentId> nearest;
  for (const KvDbSubentId& id : *ids) {
    const auto distance = parts.distance(id, point);
    // One part that cannot be measured ends the search without a result, instead of leaving the
    // choice to the others.
    if (!distance) return std::nullopt;
    nearest.offer(id, *distance);
  }
  return nearest.item();
}

// False when the candidate cannot be measured.
bool offerCandidate(const KvDbEntity& candidate, const KvGePoint3d& point, Nearest<const KvDbEntity*>& nearest) {
  const KvDbAssocPersSubentIdPE* const extension = KvDbAssocPersSubentIdPE::of(&candidate);
  if (!extension) return false;
  const Parts parts{candidate, *extension};
  auto ids = parts.pickable(KvDb::kEdgeSubentType);
  if (!ids) return false;

  const bool hasEdges = !ids->isEmpty();
  // An entity without edges is measured by its vertices.
  if (!hasEdges) {
    ids = parts.pickable(KvDb::kVertexSubentType);
    // Passes over this candidate without ending the caller's search, whereas a failed query for
    // edges ends it.
    if (!ids) return true;
    if (ids->isEmpty()) return false;
  }
  // The first edge that beats the best so far already settles that this entity is the choice. A
  // polyline, or an entity measured by its vertices, goes through its whole list.
  const bool stopsWhenNearest = hasEdges && !KvDbPolyline::cast(&candidate);
  for (const KvDbSubentId& id : *ids) {
    const auto distance = parts.distance(id, point);
    if (!distance) return false;
    if (nearest.offer(&candidate, *distance) && stopsWhenNearest) break;
  }
  return true;
}

// A layer id of a damaged drawing may name an object of another class; the segment then keeps its own looks.
void takeLooksFrom(KvDbEntity& target, const KvDbEntity& source) {
  // The target is not put on the source's layer, so a value that says "by layer" would be looked
  // up elsewhere. Such values are replaced by the layer's own: a source coloured by a green layer
  // makes the target green outright.
  const auto layer = open<KvDbLayerTableRecord>(source.layerId());
  if (!layer) return;
  target.setColor(source.color().isByLayer() ? layer->color() : source.color());
  target.setLineWeight(source.lineWeight() == KvDb::kLnWtByLayer ? layer->lineWeight() : source.lineWeight());
  target.setTransparency(source.transparency().isByLayer() ? layer->transparency() : source.transparency());
  target.setLinetype(source.linetype() == byLayerNameStr ? layer->linetypeObjectId() : source.linetypeId());
  target.setLinetypeScale(source.linetypeScale());
}

}  // namespace

void SdConsFunction_filterSplineVertexSubents(const KvDbEntity* entity, KvDb::SubentType type, SubentIds& subentIds) {
  const KvDbSpline* const spline = KvDbSpline::cast(entity);
  if (!spline || type != KvDb::kVertexSubentType || subentIds.length() < 2) return;
  SubentIds kept;
  // A closed spline is cut down by place in the list, an open one by the index that each id
  // carries. The order of the list therefore matters in the first case alone.
  if (spline->isClosed()) {
    kept = {subentIds.first(), subentIds.last()};
  } else {
    for (const KvDbSubentId& id : subentIds) {
      if (id.index() == kStartVertexIndex || id.index() == kEndVertexIndex) kept.append(id);
    }
  }
  subentIds = std::move(kept);
}

bool SdConsDraw::drawSubent(IKvsysDrawingSurface* surface, const KvGePoint3d& pickPoint, const KvDbEntity* entity,
                            KvGePoint3d& vertex, const unsigned long& style) {
  const auto type = static_cast<KvDb::SubentType>(m_drawSubentType);
  if (type != KvDb::kEdgeSubentType && type != KvDb::kVertexSubentType && type != KvDb::kAxisSubentType) return false;
  const KvDbAssocPersSubentIdPE* const extension = KvDbAssocPersSubentIdPE::of(entity);
  if (!surface || !extension) return false;
  const Parts parts{*entity, *extension};
  const auto part = nearestPart(parts, type, pickPoint);
  if (!part) return false;

  if (type == KvDb::kVertexSubentType) {
    const KvDbText* const text = KvDbText::cast(entity);
    // Text with another alignment than the default answers its alignment point, whichever vertex
    // was nearest. For the rest, `nearestPart` has already measured this vertex, which is why its
    // position is taken without a test.
    vertex = text && !text->isDefaultAlignment() ? text->alignmentPoint() : *parts.position(*part);
    return true;
  }
  // Serves both edges and axes of a polyline. The index of the part is used as the number of the
  // segment, counted from 1.
  if (KvDbPolyline::cast(entity)) {
    const auto segment = makeObject<KvDbPolyline>();
    setDrawSubPolyLinePropFromOriEnt(*segment, entity, static_cast<int>(part->index()));
    surface->drawEntity(segment.get(), style, /*isHighlight=*/true, 0);
  } else if (type == KvDb::kAxisSubentType) {
    // The curve is a temporary that lives until the call is over, so `drawLineSeg` must not keep
    // the pointer. It draws nothing when the pointer is null.
    drawLineSeg(surface, parts.curve(*part)->as<KvGeLineSeg3d>());
  }
  return false;
}

void SdConsDraw::drawLineSeg(IKvsysDrawingSurface* surface, const KvGeLineSeg3d* segment) {
  if (!surface || !segment) return;
  const auto line = makeObject<KvDbLine>(segment->startPoint(), segment->endPoint());
  // Without a working database the line keeps the linetype it was made with.
  if (const KvDbDatabase* const database = kvdbHostApplicationServices()->workingDatabase()) {
    line->setLinetype(database->continuousLinetype());
  }
  line->setLinetypeScale(kAxisLinetypeScale);
  line->setLineWeight(KvDb::kLnWt000);
  line->setTransparency(KvCmTransparency::fromAlpha(KvCmTransparency::kOpaque));
  line->setColor(kAxisColor);
  surface->drawEntity(line.get(), kAxisStyle, /*isHighlight=*/false, 0);
}

void SdConsDraw::setDrawSubPolyLinePropFromOriEnt(KvDbPolyline& segment, const KvDbEntity* source, int segmentIndex) {
  const KvDbPolyline* const polyline = KvDbPolyline::cast(source);
  if (!polyline || !polyline->layerId().isValid() || segmentIndex < 1 || segmentIndex > polyline->numVerts()) return;
  const KvDbPolyline::Vertex start = polyline->vertices()[segmentIndex - 1];
  // The remainder leads the last segment back to the start. With four vertices, segment 2 runs
  // from vertex [1] to [2], and segment 4 from [3] to [4 % 4], which is [0].
  const KvGePoint2d end = polyline->vertices()[segmentIndex % polyline->numVerts()].point;

  segment.setNormal(polyline->normal());
  segment.setElevation(polyline->elevation());
  // The bulge and the widths of a segment belong to its start vertex, so the end is added with its
  // point alone.
  segment.addVertexAt(0, start.point, start.bulge, start.startWidth, start.endWidth);
  segment.addVertexAt(1, end);
  takeLooksFrom(segment, *polyline);
}

KvDbEntity* SdConsDraw::getSelectEntity(const KvDbEntity* entity, const KvGePoint3d& point) {
  if (!entity) return nullptr;
  Nearest<const KvDbEntity*> nearest;
  if (const KvDbBlockReference* const reference = KvDbBlockReference::cast(entity)) {
    // In a damaged drawing the block id may name an object of another class, which has nothing to pick.
    const auto block = open<KvDbBlockTableRecord>(reference->blockTableRecord());
    if (!block) return nullptr;
    for (const KvDbObjectId id : block->entityIds()) {
      const auto candidate = open<KvDbEntity>(id);
      // One entity that cannot be opened or measured gives up the whole block, even if a near one
      // was found before it.
      if (!candidate || !offerCandidate(*candidate, point, nearest)) return nullptr;
    }
  } else if (!offerCandidate(*entity, point, nearest)) {
    return nullptr;
  }
  // Nothing has been offered when the block is empty, and the answer is then null.
  return const_cast<KvDbEntity*>(nearest.item().value_or(nullptr));
}
