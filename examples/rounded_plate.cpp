// A plate with rounded corners, and a hole concentric with each. One side is moved, and the rest follows. The drawing
// is saved before and after.

#include <array>
#include <cstdio>

#include "assoc/manager.h"
#include "assoc/network.h"
#include "base/dynamic_linker.h"
#include "constraints/group/group.h"
#include "database/block_table.h"
#include "database/database.h"
#include "database/object_ptr.h"
#include "entities/arc.h"
#include "entities/line.h"
#include "filing/drawing_file.h"
#include "saved_version.h"
#include "subent/subent_index.h"

namespace {

using enum KvGeomConstraint::GeomConstraintType;

// Draws a closed outline of four lines and four arcs with a circle at each arc's center, ties them
// together in a constraint group, and moves one side to see the others adapt. The three arrays of
// Plate share one index, and the constraints rely on that order. show evaluates the network first,
// so the solver has done its work before anything is read, checked or saved. No constraint fixes a
// length or a radius; the relations between the parts are all that the group states.
constexpr double kRounding = 5;

// Counterclockwise from the bottom; each corner follows its side.
struct Plate {
  // sides[i] ends where corners[i] starts, and corners[i] ends where the next side starts.
  std::array<KvDbObjectId, 4> sides, corners, holes;
};

void succeed(Kvsys::ErrorStatus status) {
  if (status != Kvsys::eOk) throw KvError(status);
}

Plate drawPlate(KvDbDatabase& database) {
  const auto space = openOrThrow<KvDbBlockTableRecord>(database.modelSpaceId(), kForWrite);
  const KvGePoint3d centers[] = {{35, 5, 0}, {35, 25, 0}, {5, 25, 0}, {5, 5, 0}};
  Plate plate;
  for (int i = 0; i < 4; ++i) {
    // Points from the corner's center to the side before it. For the bottom, i = 0, it is -90
    // degrees, which makes outwards (0, -5).
    const double angle = (i - 1) * KvGe::kHalfPi;
    const KvGeVector3d outwards = KvGeVector3d(std::cos(angle), std::sin(angle), 0) * kRounding;
    const KvGePoint3d& center = centers[i];
    // Adding 3 steps back by one corner without a negative index. The bottom runs from (5, 5) to
    // (35, 5), both shifted by (0, -5), and so from (5, 0) to (35, 0).
    plate.sides[i] = space->appendKvDbEntity(*makeObject<KvDbLine>(centers[(i + 3) % 4] + outwards, center + outwards));
    // The arc starts in the direction of outwards, exactly at the end of its side, and turns a
    // quarter counterclockwise to the start of the next.
    plate.corners[i] = space->appendKvDbEntity(*makeObject<KvDbArc>(center, kRounding, angle, angle + KvGe::kHalfPi));
    plate.holes[i] = space->appendKvDbEntity(*makeObject<KvDbCircle>(center, KvGeVector3d::kZAxis, 2.0));
  }
  return plate;
}

void constrain(KvDbDatabase& database, const Plate& plate) {
  const auto group = makeObject<KvDbAssoc2dConstraintGroup>();
  const KvDbObjectId groupId = database.addKvDbObject(*group);
  const KvDbObjectId networkId = KvDbAssocNetwork::getInstanceFromObject(database.modelSpaceId(), true);
  succeed(openOrThrow<KvDbAssocNetwork>(networkId, kForWrite)->addAction(groupId, /*isOwned=*/true));

  const auto add = [&](KvGeomConstraint::GeomConstraintType type, const KvArray<KvDbFullSubentPath>& paths) {
    KvConstrainedGeometry* geometry = nullptr;
    // A constraint can refer only to geometry that is in the group, so the paths are added first.
    // Many of them come up again in later calls, such as corners[0] for each equal radius.
    for (const KvDbFullSubentPath& path : paths) succeed(group->addConstrainedGeometry(path, geometry));
    succeed(group->addGeometricalConstraint(type, paths));
  };
  // Coincident ends alone would allow a kink, and tangency alone would allow a gap, so a smooth
  // joint takes both.
  const auto join = [&](KvDbObjectId first, KvDbObjectId next) {
    add(kTangent, {{first, kOnlyEdge}, {next, kOnlyEdge}});
    add(kCoincident, {{first, kEndVertex}, {next, kStartVertex}});
  };
  for (int i = 0; i < 4; ++i) {
    add(i % 2 == 0 ? kHorizontal : kVertical, {{plate.sides[i], kOnlyEdge}});
    join(plate.sides[i], plate.corners[i]);
    join(plate.corners[i], plate.sides[(i + 1) % 4]);
    add(kConcentric, {{plate.corners[i], kOnlyEdge}, {plate.holes[i], kOnlyEdge}});
    // Three constraints against the first corner make all four radii equal. The first would only
    // be compared with itself.
    if (i > 0) add(kEqualRadius, {{plate.corners[0], kOnlyEdge}, {plate.corners[i], kOnlyEdge}});
  }
}

// Answers whether the plate is as wide as it should be.
bool show(KvDbDatabase& database, const Plate& plate, double width, const char* fileName) {
  KvDbAssocManager::evaluateTopLevelNetwork(&database);
  // Rounding would print as -0.
  const auto tidy = [](double value) { return std::abs(value) < 1e-6 ? 0 : value; };
  bool isRight = true;
  for (int i = 0; i < 4; ++i) {
    const auto side = openOrThrow<KvDbLine>(plate.sides[i]);
    const KvGePoint3d hole = openOrThrow<KvDbCircle>(plate.holes[i])->center();
    std::printf("  side (%g, %g) to (%g, %g), corner of radius %g, hole at (%g, %g)\n", tidy(side->startPoint().x),
                tidy(side->startPoint().y), tidy(side->endPoint().x), tidy(side->endPoint().y),
                openOrThrow<KvDbArc>(plate.corners[i])->radius(), hole.x, hole.y);
    // Corners 0 and 1 are on the right, so their holes belong at the width minus 5, which is 35
    // for 40 and 55 for 60. The other two stay at 5. The result is collected, so that all corners
    // are printed even after a mismatch.
    isRight = isRight && std::abs(hole.x - (i < 2 ? width - kRounding : kRounding)) < 1e-6;
  }
  // Saved whether or not the check has passed, which leaves a drawing to look at.
  kvdbSaveToFile(database, fileName, {KvDb::kDxfFile, savedVersion()});
  std::printf("Saved as %s.\n", fileName);
  return isRight;
}

bool run() {
  const KvScopedModule module(L"KvDbConstraints.kvm");
  // The solver is loaded along with the constraints, before the first evaluation needs it.
  const KvScopedModule solver(L"KvSolver2d.kvm");
  KvDbDatabase database;
  const Plate plate = drawPlate(database);
  constrain(database, plate);
  std::puts("As drawn:");
  if (!show(database, plate, 40, "rounded_plate_before.dxf")) return false;

  // Only the right side is edited, from x = 40 to 60. The horizontal sides, the corners and the
  // holes are left to the constraints.
  succeed(openOrThrow<KvDbLine>(plate.sides[1], kForWrite)->transformBy(KvGeMatrix3d::translation({20, 0, 0})));
  std::puts("With the right side moved by 20:");
  return show(database, plate, 60, "rounded_plate_after.dxf");
}

}  // namespace

int main() {
  try {
    if (run()) return 0;
    std::fputs("The plate has not followed its side.\n", stderr);
  } catch (const KvError& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
