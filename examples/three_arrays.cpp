// A rectangular, a polar and a path array: each is made, edited and evaluated, and the drawing is saved.

#include <cstdio>

#include "arrays/modify/modify_body.h"
#include "arrays/parameters/path_parameters.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "assoc/manager.h"
#include "base/dynamic_linker.h"
#include "database/block_table.h"
#include "database/geom_ref.h"
#include "entities/arc.h"
#include "entities/block_reference.h"
#include "entities/circle.h"
#include "entities/polyline.h"
#include "filing/drawing_file.h"
#include "geometry/angle.h"
#include "saved_version.h"

namespace {

void succeed(Kvsys::ErrorStatus status) {
  // Throwing here keeps a failed step from being followed by the next one; main() prints the
  // reason.
  if (status != Kvsys::eOk) throw KvError(status);
}

template <class Entity, class... Arguments>
KvDbObjectId draw(KvDbDatabase& database, const Arguments&... arguments) {
  const auto space = openOrThrow<KvDbBlockTableRecord>(database.modelSpaceId(), kForWrite);
  return space->appendKvDbEntity(*makeObject<Entity>(arguments...));
}

// Arrays a plate of 2 by 1, and answers the array entity.
KvDbObjectId arrayOfPlates(KvDbDatabase& database, double x, double y, const KvDbAssocArrayParameters& parameters) {
  // The point (x, y) is the center of the plate and also the base point handed to createInstance:
  // the plate at (51, 0) runs from (50, -0.5) to (52, 0.5).
  const std::vector<KvDbPolyline::Vertex> corners = {
      {{x - 1, y - 0.5}}, {{x + 1, y - 0.5}}, {{x + 1, y + 0.5}}, {{x - 1, y + 0.5}}};
  const KvDbObjectId plateId = draw<KvDbPolyline>(database, corners, /*isClosed=*/true);
  KvDbObjectId arrayId, bodyId;
  succeed(KvDbAssocArrayActionBody::createInstance({plateId}, KvDbVertexRef({x, y, 0}), &parameters, arrayId, bodyId));
  // The source plate is erased, or it would remain in the model space beside the array.
  succeed(openOrThrow(plateId, kForWrite)->erase());
  return arrayId;
}

// Evaluates, and answers whether the array then shows that many items.
bool shows(int expected, KvDbObjectId arrayId, const char* what) {
  // Evaluating first matters: the block counted below holds one entity per item and follows an
  // edit only then.
  KvDbAssocManager::evaluateTopLevelNetwork(arrayId.database());
  const KvDbObjectId blockId = openOrThrow<KvDbBlockReference>(arrayId)->blockTableRecord();
  const int count = openOrThrow<KvDbBlockTableRecord>(blockId)->entityIds().length();
  std::printf("%s: %d items.\n", what, count);
  return count == expected;
}

bool drawGrid(KvDbDatabase& database) {
  const auto grid = makeCounted<KvDbAssocArrayRectangularParameters>();
  succeed(grid->setColumnCount(3));
  succeed(grid->setRowCount(4));
  succeed(grid->setRowElevation(0));
  const KvDbObjectId arrayId = arrayOfPlates(database, 0, 0, *grid);
  if (!shows(12, arrayId, "A grid of 3 columns and 4 rows")) return false;

  const KvDbObjectId circleId = draw<KvDbCircle>(database, KvGePoint3d::kOrigin, KvGeVector3d::kZAxis, 0.5);
  KvDbObjectId modificationId;
  succeed(KvDbAssocArrayModifyActionBody::createInstance(arrayId, {{1, 1, 0}}, {circleId}, {}, modificationId));
  // The array goes on using this parameters object, so changing it after the creation is an edit
  // of the array. 5 columns of 4 rows give 20 items; the circle takes the place of a plate and
  // leaves the count alone.
  succeed(grid->setColumnCount(5));
  return shows(20, arrayId, "With 5 columns, and a circle in place of one plate");
}

bool drawRing(KvDbDatabase& database) {
  const auto ring = makeCounted<KvDbAssocArrayPolarParameters>();
  succeed(ring->setBasePlane(KvDbVertexRef({24, 2, 0}), KvGeVector3d::kZAxis));
  succeed(ring->setItemCount(12));
  // 12 steps of 30 degrees close the circle around (24, 2), at the radius 5 of the plate at (29,
  // 2).
  succeed(ring->setAngleBetweenItems(30));
  return shows(12, arrayOfPlates(database, 29, 2, *ring), "A ring with a plate at every 30 degrees");
}

bool drawArch(KvDbDatabase& database) {
  // The arc starts at angle 0, at (45 + 6, 0) = (51, 0), where the plate is drawn too.
  const KvDbObjectId arcId = draw<KvDbArc>(database, KvGePoint3d(45, 0, 0), KvGeVector3d::kZAxis, 6.0, 0.0, KvGe::kPi);
  const auto arch = makeCounted<KvDbAssocArrayPathParameters>();
  succeed(arch->setPath(KvDbEdgeRef(*openOrThrow<KvDbArc>(arcId))));
  const KvDbObjectId arrayId = arrayOfPlates(database, 51, 0, *arch);
  // No count is set, so it follows the length of the arc: 6 pi is about 18.8 and takes 7 items, 10
  // pi is about 31.4 and takes 11.
  if (!shows(7, arrayId, "Along a half circle of radius 6")) return false;

  succeed(openOrThrow<KvDbArc>(arcId, kForWrite)->setRadius(10));
  return shows(11, arrayId, "After the radius has become 10");
}

bool run() {
  const KvScopedModule module(L"KvDbConstraints.kvm");
  KvDbDatabase database;
  // Stops at the first array that fails, and then nothing is saved.
  if (!drawGrid(database) || !drawRing(database) || !drawArch(database)) return false;

  constexpr const char* kFileName = "three_arrays.dxf";
  kvdbSaveToFile(database, kFileName, {KvDb::kDxfFile, savedVersion()});
  std::printf("Saved as %s.\n", kFileName);
  return true;
}

}  // namespace

int main() {
  try {
    if (run()) return 0;
    std::fputs("An array has not followed.\n", stderr);
  } catch (const KvError& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
