#include "drag/converters/stretch_converter.h"

#include <algorithm>
#include <ranges>

#include "database/object_ptr.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/xline.h"

using namespace SdNode;

namespace {

constexpr int kBasePointIndex = 0;
constexpr int kClosedEllipsePointCount = 4;
constexpr int kOpenEllipsePointCount = 3;

// The nodes of the ends of a line or an arc that these stretch points stand for.
KvArray<int> endNodesOf(const KvArray<int>& indices) {
  KvArray<int> nodes;
  for (const int index : indices) {
    if (index == 0 || index == 2) nodes.append(kStart);
    if (index == 1 || index == 3) nodes.append(kEnd);
  }
  return nodes;
}

}  // namespace

auto SdEvaDataConverterStretch::specialsOf(KvDbObjectId id) const {
  const auto [first, last] = m_specialEntities.equal_range(id);
  return std::ranges::subrange(first, last) | std::views::values;
}

void SdEvaDataConverterStretch::setSpecialEntity(KvDbObjectId entityId, const KvGeMatrix3d& transform, int index,
                                                 double value) {
  m_specialEntities.insert({entityId, {entityId, transform, index, value}});
}

void SdEvaDataConverterStretch::release() {
  m_specialEntities.clear();
  m_objectIds.clear();
  m_stretchPointIndexs.clear();
}

void SdEvaDataConverterStretch::setEvaOriDatas() {
  releaseOriDatas(m_evaOriginalDatas);
  const int count = std::min(m_objectIds.length(), m_stretchPointIndexs.length());
  for (int i = 0; i < count; ++i) recordEntity(m_objectIds[i], m_stretchPointIndexs[i]);
}

void SdEvaDataConverterStretch::recordEntity(KvDbObjectId id, const KvArray<int>& indices) {
  const auto opened = open(id);
  const KvDbObject* const entity = opened.get();
  if (KvDbPolyline::cast(entity)) return getPolylinOriDatas(id, indices);
  if (KvDbXline::cast(entity)) return getXlinOriDatas(id, indices);
  if (KvDbRay::cast(entity)) return getRayOriDatas(id, indices);
  if (KvDbLine::cast(entity)) return getLineOriDatas(id, indices);
  if (KvDbPoint::cast(entity)) return getPointOriDatas(id, indices);
  if (KvDbText::cast(entity)) return getTextOriDatas(id, indices);
  if (KvDbMText::cast(entity)) return getMTextOriDatas(id, indices);
  if (KvDbEllipse::cast(entity)) return getEllipseOriDatas(id, indices);
  if (KvDbCircle::cast(entity)) return getCircleOriDatas(id, indices);
  if (KvDbArc::cast(entity)) return getArcOriDatas(id, indices);
  if (KvDbSpline::cast(entity)) return getSplineOriDatas(id, indices);
}

SdEvaOriginalNode SdEvaDataConverterStretch::translated(int nodeIndex) const {
  return {nodeIndex, kDragByTranslation, KvGeMatrix3d::translation(m_vector)};
}

SdEvaOriginalData& SdEvaDataConverterStretch::addTranslatedRecord(KvDbObjectId id, const KvArray<int>& nodeIndices) {
  SdEvaOriginalData& record = addRecord({id});
  for (const int nodeIndex : nodeIndices) record.nodes.append(translated(nodeIndex));
  return record;
}

void SdEvaDataConverterStretch::addTurnedRecord(KvDbObjectId id) {
  const auto specials = specialsOf(id);
  const KvGeMatrix3d turn = specials.empty() ? KvGeMatrix3d::kIdentity : specials.back().transform;
  addRecord({.entityId = id, .nodes = {{kWhole, kDragByTransform, turn}}});
}

void SdEvaDataConverterStretch::getPointOriDatas(KvDbObjectId id, const KvArray<int>&) {
  addTranslatedRecord(id, {kWhole});
}

void SdEvaDataConverterStretch::getTextOriDatas(KvDbObjectId id, const KvArray<int>&) {
  addTranslatedRecord(id, {kTextPoint});
}

void SdEvaDataConverterStretch::getMTextOriDatas(KvDbObjectId id, const KvArray<int>&) {
  addTranslatedRecord(id, {kTextPoint});
}

void SdEvaDataConverterStretch::getCircleOriDatas(KvDbObjectId id, const KvArray<int>&) {
  addTranslatedRecord(id, {kWhole, kCenter});
}

void SdEvaDataConverterStretch::getSplineOriDatas(KvDbObjectId id, const KvArray<int>& indices) {
  addTranslatedRecord(id, indices);
}

void SdEvaDataConverterStretch::getLineOriDatas(KvDbObjectId id, const KvArray<int>& indices) {
  KvArray<int> nodes;
  if (indices.length() == 1) nodes = endNodesOf(indices);
  if (indices.length() == 2) nodes = {kWhole};
  addTranslatedRecord(id, nodes);
}

void SdEvaDataConverterStretch::getArcOriDatas(KvDbObjectId id, const KvArray<int>& indices) {
  KvArray<SdEvaOriginalNode>& nodes = addTranslatedRecord(id, endNodesOf(indices)).nodes;
  if (nodes.length() > 1) nodes.append(translated(kWhole));
  for (const SdStretchSpecialEntity& special : specialsOf(id)) {
    nodes.append({kArcCenter, kDragByTranslation, special.transform});
    nodes.append({.nodeIndex = kWhole, .dragType = kDragRadius, .value = special.value});
    nodes.append({kWhole, kDragByTranslation, special.transform});
  }
}

void SdEvaDataConverterStretch::getXlinOriDatas(KvDbObjectId id, const KvArray<int>& indices) {
  if (!indices.contains(kBasePointIndex)) return addTurnedRecord(id);
  addTranslatedRecord(id, {kWhole});
}

void SdEvaDataConverterStretch::getRayOriDatas(KvDbObjectId id, const KvArray<int>& indices) {
  if (!indices.contains(kBasePointIndex)) return addTurnedRecord(id);
  addTranslatedRecord(id, {kWhole, kStart});
}

void SdEvaDataConverterStretch::getEllipseOriDatas(KvDbObjectId id, const KvArray<int>& indices) {
  const auto ellipse = open<KvDbEllipse>(id);
  if (!ellipse) return;
  if (ellipse->isClosed()) {
    if (indices.length() >= kClosedEllipsePointCount) addTranslatedRecord(id, {kWhole, kCenter});
  } else if (indices.length() >= kOpenEllipsePointCount) {
    addTranslatedRecord(id, {kWhole, kCenter, kEllipseStart, kEllipseEnd});
  }
}

void SdEvaDataConverterStretch::getPolylinOriDatas(KvDbObjectId id, KvArray<int> indices) {
  const auto polyline = open<KvDbPolyline>(id);
  if (!polyline) return;
  std::multimap<int, double> newRadii;
  for (const SdStretchSpecialEntity& special : specialsOf(id)) {
    if (polyline->segType(special.index) == KvDbPolyline::kArc) newRadii.emplace(special.index, special.value);
  }

  SdEvaOriginalData segments{id, kPLineSegment};
  SdEvaOriginalData vertices{id, kPLineVertex};
  std::ranges::sort(indices);
  for (int i = 0; i < indices.length(); ++i) {
    const int vertex = indices[i];
    const bool nextMovesToo = i + 1 < indices.length() && indices[i + 1] == std::int64_t{vertex} + 1;
    if (!nextMovesToo || vertex == polyline->numVerts() - 1) {
      vertices.nodes.append(translated(vertex));
      continue;
    }
    for (auto [radius, end] = newRadii.equal_range(vertex); radius != end; ++radius) {
      addRecord({id, kPLineArcCenter});
      segments.nodes.append({.nodeIndex = vertex, .dragType = kDragRadius, .value = radius->second});
    }
    segments.nodes.append(translated(vertex));
  }
  if (!segments.nodes.isEmpty()) addRecord(std::move(segments));
  if (!vertices.nodes.isEmpty()) addRecord(std::move(vertices));
}
