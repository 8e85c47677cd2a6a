// A plate with dimensions, a center mark, a center line and a note, which follow when it is reshaped. The drawing is
// saved.

#include <cmath>
#include <cstdio>

#include "annotations/attached/dimension_bodies.h"
#include "annotations/attached/mleader_body.h"
#include "annotations/center/line_body.h"
#include "annotations/center/mark_body.h"
#include "assoc/action.h"
#include "assoc/manager.h"
#include "base/dynamic_linker.h"
#include "database/block_table.h"
#include "database/database.h"
#include "database/object_ptr.h"
#include "entities/block_reference.h"
#include "entities/circle.h"
#include "entities/dimensions/dimension.h"
#include "entities/dimensions/mleader.h"
#include "entities/line.h"
#include "filing/drawing_file.h"
#include "saved_version.h"

namespace {

// Draws a rectangular plate with a hole, attaches annotations to it through action bodies, edits
// the plate's geometry and compares what the annotations then show with expected numbers. The
// annotations are made as bodies, whose ids run keeps; annotationOf leads from a body to the
// entity it writes, and the checks go through it. An edit reaches the annotations at the next
// evaluateTopLevelNetwork, so each round of checks comes after an evaluation. A failed status is
// thrown as a KvError, a wrong number makes run return false, and main turns both into exit code
// 1.
void succeed(Kvsys::ErrorStatus status) {
  if (status != Kvsys::eOk) throw KvError(status);
}

template <class Entity, class... Arguments>
KvDbObjectId draw(KvDbDatabase& database, const Arguments&... arguments) {
  const auto space = openOrThrow<KvDbBlockTableRecord>(database.modelSpaceId(), kForWrite);
  return space->appendKvDbEntity(*makeObject<Entity>(arguments...));
}

KvDbFullSubentPath whole(KvDbObjectId entityId) { return {entityId, kNullSubentId}; }

// The entity that a body keeps up to date.
KvDbObjectId annotationOf(KvDbObjectId bodyId) {
  KvDbObjectIdArray written;
  // The body is owned by its action, and the action holds the dependencies. Asking for the written
  // objects alone leaves out the lines and the hole that the annotation reads. An action that
  // wrote several objects would need more care here, as only the first is used.
  const auto action = openOrThrow<KvDbAssocAction>(openOrThrow(bodyId)->ownerId());
  succeed(action->getDependentObjects(/*readWanted=*/false, /*writeWanted=*/true, written));
  return written.first();
}

bool measures(double expected, KvDbObjectId bodyId, const char* what) {
  const double measurement = openOrThrow<KvDbDimension>(annotationOf(bodyId))->measurement();
  std::printf("  %s: %g\n", what, measurement);
  // The measurement may come out of a square root, so it is compared with a tolerance.
  return std::abs(measurement - expected) < 1e-9;
}

bool isAt(const KvGePoint3d& expected, const KvGePoint3d& point, const char* what) {
  std::printf("  %s: (%g, %g)\n", what, point.x, point.y);
  // The comparison includes z, although only x and y are printed.
  return point.isEqualTo(expected);
}

KvGePoint3d positionOf(KvDbObjectId bodyId) {
  // This works for the center mark and the center line alike, as both are drawn as block
  // references.
  return openOrThrow<KvDbBlockReference>(annotationOf(bodyId))->position();
}

// Points at the outer end of the mark's top line, which is the last of its block.
KvDbObjectId addNote(KvDbObjectId markBodyId, const KvString& text) {
  const auto reference = openOrThrow<KvDbBlockReference>(annotationOf(markBodyId));
  const KvDbObjectId topLine = openOrThrow<KvDbBlockTableRecord>(reference->blockTableRecord())->entityIds().last();
  // The line's end point is in the coordinates of the block, so the transform of the reference is
  // needed to place it in the drawing.
  const KvGePoint3d arrow = reference->blockTransform() * openOrThrow<KvDbLine>(topLine)->endPoint();
  // The path leads through the reference to the line inside its block. The line's id alone would
  // not say which reference is meant.
  const KvDbFullSubentPath path({reference.id(), topLine}, kNullSubentId);
  KvDbObjectId bodyId;
  succeed(KvDbAssocMLeaderActionBody::createInstance({path}, markBodyId, {arrow, {30, 36, 0}}, text, bodyId));
  return bodyId;
}

KvGePoint3d arrowOf(KvDbObjectId bodyId) {
  KvGePoint3d arrow;
  // The first vertex of a leader line is its arrow, the first of the two points given in addNote.
  succeed(openOrThrow<KvDbMLeader>(annotationOf(bodyId))->getFirstVertex(0, arrow));
  return arrow;
}

bool run() {
  // Declared before the database, so that the module is released after the database has been
  // destroyed.
  const KvScopedModule module(L"KvDbConstraints.kvm");
  KvDbDatabase database;
  const KvDbObjectId bottom = draw<KvDbLine>(database, KvGePoint3d(0, 0, 0), KvGePoint3d(40, 0, 0));
  const KvDbObjectId top = draw<KvDbLine>(database, KvGePoint3d(0, 30, 0), KvGePoint3d(40, 30, 0));
  const KvDbObjectId right = draw<KvDbLine>(database, KvGePoint3d(40, 0, 0), KvGePoint3d(40, 30, 0));
  // The id of the left side is dropped, as nothing is attached to it and it stays where it is.
  draw<KvDbLine>(database, KvGePoint3d(0, 0, 0), KvGePoint3d(0, 30, 0));
  const KvDbObjectId hole = draw<KvDbCircle>(database, KvGePoint3d(12, 9, 0), KvGeVector3d::kZAxis, 2.0);

  KvDbObjectId width, holeDistance;
  // The bottom line is given twice because both measured points, its two ends, lie on it. The
  // third point places the dimension 8 below.
  succeed(KvDbAssocRotatedDimActionBody::createInstance({whole(bottom), whole(bottom)},
                                                        {{0, 0, 0}, {40, 0, 0}, {0, -8, 0}}, width));
  // Measures from the corner at (0, 0) to the center at (12, 9), which is sqrt(144 + 81) = 15. The
  // offset (-3, 4) is perpendicular to that direction, as -36 + 36 = 0.
  succeed(KvDbAssocAlignedDimActionBody::createInstance({whole(bottom), whole(hole)},
                                                        {{0, 0, 0}, {12, 9, 0}, {-3, 4, 0}}, holeDistance));
  // Set before the mark is made, as it decides how far the mark's lines reach beyond the circle.
  database.variables().smartCenter.overshoot = 1;
  KvDbObjectId markReference, mark, axisLine, axis;
  succeed(KvDbCenterMarkActionBody::createInstance(whole(hole), markReference, mark));
  succeed(KvDbCenterLineActionBody::createInstance({whole(bottom), whole(top)}, axisLine, axis));
  // Comes before addNote, which reads the lines in the mark's block.
  KvDbAssocManager::evaluateTopLevelNetwork(&database);
  const KvDbObjectId note = addNote(mark, L"Drill through");
  std::puts("As drawn:");
  if (!measures(40, width, "width") || !measures(15, holeDistance, "corner to hole")) return false;

  // No constraints tie the sides together here, so the three that change are edited one by one.
  openOrThrow<KvDbLine>(bottom, kForWrite)->setEndPoint({60, 0, 0});
  openOrThrow<KvDbLine>(top, kForWrite)->setEndPoint({60, 30, 0});
  succeed(openOrThrow<KvDbLine>(right, kForWrite)->transformBy(KvGeMatrix3d::translation({20, 0, 0})));
  // Twice as far from the corner in x and in y, so the distance of 15 becomes 30.
  openOrThrow<KvDbCircle>(hole, kForWrite)->setCenter({24, 18, 0});
  KvDbAssocManager::evaluateTopLevelNetwork(&database);
  std::puts("With the plate stretched and the hole moved:");
  if (!measures(60, width, "width") || !measures(30, holeDistance, "corner to hole")) return false;
  // The center line lies midway between bottom and top, so its position is half of 60 by 30.
  if (!isAt({24, 18, 0}, positionOf(mark), "center mark") || !isAt({30, 15, 0}, positionOf(axis), "center line"))
    return false;
  // The top of the mark is the center's 18, plus the radius 2, plus the overshoot 1.
  if (!isAt({24, 21, 0}, arrowOf(note), "arrow of the note")) return false;

  constexpr const char* kFileName = "annotated_plate.dxf";
  // Reached only when the checks have passed, so a failed run writes no drawing.
  kvdbSaveToFile(database, kFileName, {KvDb::kDxfFile, savedVersion()});
  std::printf("Saved as %s.\n", kFileName);
  return true;
}

}  // namespace

int main() {
  try {
    if (run()) return 0;
    std::fputs("An annotation has not followed.\n", stderr);
  } catch (const KvError& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
