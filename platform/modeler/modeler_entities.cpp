/*
 * Gives database entities their modeler geometry: builds it from box lengths or from loose curves,
 * transforms it and files it. Each route ends in a KvModelerGeometry made from faces, which works
 * out its own edges and vertices. Regions take the longest way: curves are copied out of their
 * entities, chained into loops by takeLoop, filled to a face by KvSheets, and accepted by setFace
 * only if the face is flat and has an area.
 */
#include "modeler/modeler_entities.h"

#include <algorithm>

#include "entities/curve.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"
#include "geometry/composite_curve3d.h"
#include "geometry/matrix3d.h"
#include "modeler/modeler_io.h"
#include "modeler/sheets.h"

KV_DEFINE_HOST_CLASS(KvDbModelerEntity, rx::abstract(L"ZeRiModelerEntity"));
KV_DEFINE_HOST_CLASS(KvDb3dSolid, rx::filed(L"ZeRi3dSolid", L"3DSOLID"));
KV_DEFINE_HOST_CLASS(KvDbBody, rx::filed(L"ZeRiBody", L"BODY"));
KV_DEFINE_HOST_CLASS(KvDbRegion, rx::filed(L"ZeRiRegion", L"REGION"));

namespace {

using Curves = KvGeCompositeCurve3d::Curves;

bool meet(const KvGePoint3d& a, const KvGePoint3d& b) { return a.distanceTo(b) <= kModelerResolution; }

// Takes the first of the curves, and then those that lead on from it. Nothing when they do not come back to its start.
std::optional<KvGeCompositeCurve3d> takeLoop(Curves& curves) {
  Curves chain;
  for (auto next = curves.begin(); next != curves.end();) {
    chain.push_back(std::move(*next));
    curves.erase(next);
    const KvGePoint3d end = chain.back()->endPoint();
    // Tested before looking for a further curve, so a single closed curve such as a circle is a
    // loop by itself.
    if (meet(end, chain.front()->startPoint())) return KvGeCompositeCurve3d::create(std::move(chain));

    // The erase above made the iterator invalid, so the search starts afresh from the first
    // remaining curve.
    next = std::ranges::find_if(
        curves, [&](const auto& curve) { return meet(end, curve->startPoint()) || meet(end, curve->endPoint()); });
    // A curve found by its end is turned round, so that the chain runs on: after 0 to 1, a curve
    // from 2 to 1 becomes 1 to 2.
    if (next != curves.end() && !meet(end, (*next)->startPoint())) (*next)->reverseParam();
  }
  return std::nullopt;
}

}  // namespace

Kvsys::ErrorStatus KvDbModelerEntity::transformBy(const KvGeMatrix3d& matrix) {
  if (matrix.isSingular() || !matrix.isFinite()) return Kvsys::eNotApplicable;
  // The geometry is replaced and not changed in place, so other holders of the counted pointer
  // keep the old shape.
  if (writable(m_body)) m_body = m_body->transformed(matrix);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbModelerEntity::setFace(KvPointGrid face) {
  // The shape is tested first because area relies on rows of equal length.
  if (!face.isWellFormed() || face.area() <= kModelerResolution * kModelerResolution) return Kvsys::eDegenerateGeometry;
  setBody(makeCounted<KvModelerGeometry>(std::vector{std::move(face)}));
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbModelerEntity::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiModelerEntity");
  if constexpr (Io::kIsReading) {
    io.nested([&] { return KvDbModelerIO::readModelerData(io.filer(), self.m_body); });
  } else {
    io.nested([&] { return KvDbModelerIO::writeModelerData(io.filer(), self.m_body.get()); });
  }
}

KV_DEFINE_FILED_FIELDS(KvDbModelerEntity);

KvModelerGeometryPtr getModelerGeometry(const KvDbEntity& entity) {
  const auto* const modelerEntity = KvDbModelerEntity::cast(&entity);
  return modelerEntity ? modelerEntity->body() : nullptr;
}

Kvsys::ErrorStatus KvDb3dSolid::createBox(double xLength, double yLength, double zLength) {
  // Written as a negation so that a NaN length is refused as well.
  if (!(xLength > 0 && yLength > 0 && zLength > 0)) return Kvsys::eInvalidInput;
  const auto ringAt = [x = xLength / 2, y = yLength / 2](double z) {
    return KvPointRow{{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}};
  };
  const KvPointRow bottom = ringAt(-zLength / 2), top = ringAt(zLength / 2);

  std::vector<KvPointGrid> faces;
  // The second row runs from corner 3 to corner 2, in the same direction as the first; otherwise
  // the face would be twisted. Bottom and top go in before the sides, which gives them edges 1 to
  // 8. The sides then add only the four uprights, 9 to 12.
  for (const KvPointRow& ring : {bottom, top}) faces.push_back(KvPointGrid({{ring[0], ring[1]}, {ring[3], ring[2]}}));
  for (std::size_t i = 0; i < bottom.size(); ++i) {
    const std::size_t next = (i + 1) % bottom.size();
    faces.push_back(KvPointGrid({{bottom[i], bottom[next]}, {top[i], top[next]}}));
  }
  setBody(makeCounted<KvModelerGeometry>(std::move(faces)));
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbRegion::createFromCurves(const std::vector<const KvDbEntity*>& curves,
                                                std::vector<KvDbObjectPtr<KvDbRegion>>& regions) {
  Curves loose;
  for (const KvDbEntity* const entity : curves) {
    if (!loose.emplace_back(kvBoundedCurveOf(entity))) return Kvsys::eInvalidInput;
  }
  const std::size_t regionsBefore = regions.size();
  // Ends for any input, since takeLoop removes at least one curve even when it finds no loop.
  while (!loose.empty()) {
    const auto loop = takeLoop(loose);
    if (!loop) continue;
    KvPointGrid face = KvSheets::filled(*loop);
    auto region = makeObject<KvDbRegion>();
    // planeNormal has to be asked before the face is moved away, which the order of && ensures.
    if (face.planeNormal() && region->setFace(std::move(face)) == Kvsys::eOk) regions.push_back(std::move(region));
  }
  return regions.size() > regionsBefore ? Kvsys::eOk : Kvsys::eInvalidInput;
}

std::unique_ptr<KvGeCurve3d> kvBoundedCurveOf(const KvDbEntity* entity) {
  const KvDbCurve* const curveEntity = KvDbCurve::cast(entity);
  auto curve = curveEntity ? curveEntity->getKvGeCurve() : nullptr;
  // An endless curve has no finite length and is refused here.
  const bool isUsable = curve && std::isfinite(curve->length()) && curve->length() > kModelerResolution;
  return isUsable ? std::move(curve) : nullptr;
}
