#include "drag/copy_appliers.h"

#include <algorithm>

#include "entities/mtext.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "solver/solver_model.h"

namespace {

KvDbEntity* workingCopyOf(ConstraintGroupSolverModel& model, KvDbObjectId entityId) {
  const auto nodes = model.nodesOn(entityId);
  return nodes.empty() ? nullptr : nodes.front()->getDragClone();
}

// Transforming the command's own copy there and back would let it drift with every step.
template <class Entity>
KvDbObjectPtr<Entity> transformed(const Entity& copy, const KvGeMatrix3d& transform) {
  auto result = cloneOf(copy);
  result->transformBy(transform);
  return result;
}

// Visits each copy of a polyline with its working copy and its index in the header.
template <class Visit>
void forEachPolylineCopy(ConstraintGroupSolverModel& model, Visit visit) {
  const AssocConstraintHeader& header = model.header();
  const int count = std::min(header.m_copyEntityIds.length(), header.m_entityCopies.length());
  for (int index = 0; index < count; ++index) {
    const KvDbPolyline* const copy = KvDbPolyline::cast(header.m_entityCopies[index]);
    KvDbPolyline* const working = KvDbPolyline::cast(workingCopyOf(model, header.m_copyEntityIds[index]));
    if (copy && working) visit(*copy, *working, index);
  }
}

void transferVertex(const KvDbPolyline& copy, KvDbPolyline& working, int index) {
  const KvDbPolyline::SegType type = copy.segType(index);
  if (type == KvDbPolyline::kCoincident || type == KvDbPolyline::kEmpty || index >= working.numVerts()) return;
  working.setPointAt(index, copy.vertices()[index].point);
  if (type != KvDbPolyline::kArc) return;

  // An arc's ends are taken as the copy's own vertices, which lie in the polyline's plane, and not as the x and y of
  // the arc's ends in the world: the two agree only for a polyline that faces +Z, and the world's would mirror the
  // vertices of one that faces down.
  const double bulge = std::abs(copy.vertices()[index].bulge);
  const int next = (index + 1) % copy.numVerts();
  working.setBulgeAt(index, working.vertices()[index].bulge > 0 ? bulge : -bulge);
  working.setPointAt(next, copy.vertices()[next].point);
}

void transferVertices(const KvDbPolyline& copy, KvDbPolyline& working) {
  for (int index = 0; index < copy.numVerts(); ++index) transferVertex(copy, working, index);
}

void transferShape(const KvDbText& copy, KvDbText& working) {
  working.setHeight(copy.height());
  working.setWidthFactor(copy.widthFactor());
  working.setRotation(copy.rotation());
}

void transferShape(const KvDbMText& copy, KvDbMText& working) {
  working.setHeight(copy.height());
  working.setWidth(copy.width());
  working.setRotation(copy.rotation());
  working.setTextHeight(copy.textHeight());
  working.setDirection(copy.direction());
}

template <class Text>
void transferText(const KvDbEntity* copy, KvDbEntity& working, const KvGeMatrix3d& transform) {
  const Text* const text = Text::cast(copy);
  if (!text) return;
  transferShape(*transformed(*text, transform), *typedCast<Text>(&working));
  working.transformBy(transform.inverse());
}

}  // namespace

void applyCopiedPolylines(ConstraintGroupSolverModel& model) {
  forEachPolylineCopy(model, [&](const KvDbPolyline& copy, KvDbPolyline& working, int) {
    transferVertices(*transformed(copy, model.header().m_copyTransform), working);
  });
}

void applyCopiedPolylineVertices(ConstraintGroupSolverModel& model) {
  const AssocConstraintHeader& header = model.header();
  forEachPolylineCopy(model, [&](const KvDbPolyline& copy, KvDbPolyline& working, int index) {
    if (index >= header.m_copyIndexArrays.length()) return;
    const auto placed = transformed(copy, header.m_copyTransform);
    for (const int vertex : header.m_copyIndexArrays[index]) transferVertex(*placed, working, vertex);
  });
}

void applyCopiedPolylinesInPlace(ConstraintGroupSolverModel& model) {
  forEachPolylineCopy(model,
                      [](const KvDbPolyline& copy, KvDbPolyline& working, int) { transferVertices(copy, working); });
}

void applyCopiedTexts(ConstraintGroupSolverModel& model) {
  const AssocConstraintHeader& header = model.header();
  const int count = std::min(header.m_editedEntityIds.length(), header.m_editedEntities.length());
  for (int index = 0; index < count; ++index) {
    KvDbEntity* const working = workingCopyOf(model, header.m_editedEntityIds[index]);
    if (!working) continue;
    transferText<KvDbText>(header.m_editedEntities[index], *working, header.m_copyTransform);
    transferText<KvDbMText>(header.m_editedEntities[index], *working, header.m_copyTransform);
  }
}

void applyCopiedMTextSizes(ConstraintGroupSolverModel& model) {
  const AssocConstraintHeader& header = model.header();
  if (header.m_editedEntityIds.length() != header.m_editedEntities.length()) return;
  // Backwards, so that the first copy of an entity has the last word.
  for (int index = header.m_editedEntityIds.length() - 1; index >= 0; --index) {
    const KvDbMText* const copy = KvDbMText::cast(header.m_editedEntities[index]);
    KvDbMText* const working = KvDbMText::cast(workingCopyOf(model, header.m_editedEntityIds[index]));
    if (!copy || !working) continue;
    working->setWidth(copy->width());
    working->setHeight(copy->height());
  }
}
