// A rectangle that stays one under the edit commands.

#include <array>
#include <cstdio>

#include "assoc/manager.h"
#include "assoc/network.h"
#include "base/dynamic_linker.h"
#include "commands/drags.h"
#include "commands/single_edits.h"
#include "constraints/group/group.h"
#include "database/block_table.h"
#include "database/database.h"
#include "entities/line.h"
#include "subent/subent_index.h"

namespace {

// Counterclockwise from the bottom.
using Sides = std::array<KvDbObjectId, 4>;

// Draws four lines, ties them into a rectangle with a constraint group, and then puts them through
// a grip drag, a cancelled move and a lengthening. Each side starts where the one before it ends,
// so printing the start points shows all four corners. During the drag the corners are read from
// the preview, and otherwise from the database. The final check compares three corners with the
// result of all the edits together.
void succeed(Kvsys::ErrorStatus status) {
  if (status != Kvsys::eOk) kvThrow(status);
}

Sides drawFrame(KvDbDatabase& database) {
  const KvDbObjectId groupId = database.addKvDbObject(*makeObject<KvDbAssoc2dConstraintGroup>());
  const KvDbObjectId networkId =
      KvDbAssocNetwork::getInstanceFromObject(database.modelSpaceId(), /*createIfDoesNotExist=*/true);
  // The network evaluates its actions, so the group has to be among them to be solved.
  succeed(openOrThrow<KvDbAssocNetwork>(networkId, kForWrite)->addAction(groupId, /*isOwned=*/true));
  const auto group = openOrThrow<KvDbAssoc2dConstraintGroup>(groupId, kForWrite);

  const KvGePoint3d corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};
  Sides sides;
  for (int i = 0; i < 4; ++i) {
    // The modulo closes the outline: the last line runs from corners[3] back to corners[0].
    const auto line = makeObject<KvDbLine>(corners[i], corners[(i + 1) % 4]);
    openOrThrow<KvDbBlockTableRecord>(database.modelSpaceId(), kForWrite)->appendKvDbEntity(*line);
    sides[i] = line.id();
  }
  // All sides are in the group before the next loop, which refers to two of them at a time.
  for (int i = 0; i < 4; ++i) {
    KvConstrainedGeometry* side = nullptr;
    succeed(group->addConstrainedGeometry({sides[i], kOnlyEdge}, side));
    succeed(group->addGeometricalConstraint(i % 2 ? KvGeomConstraint::kVertical : KvGeomConstraint::kHorizontal,
                                            KvArray{side}));
  }
  // Joins the end of each side to the start of the next, and the last to the first. No constraint
  // sets a length, so width and height are free to change in the edits below.
  for (int i = 0; i < 4; ++i) {
    const KvArray<KvDbFullSubentPath> ends{{sides[i], kEndVertex}, {sides[(i + 1) % 4], kStartVertex}};
    succeed(group->addGeometricalConstraint(KvGeomConstraint::kCoincident, ends));
  }
  return sides;
}

void showCorner(const KvDbLine& side) {
  // Adding 0.0 turns a negative zero into a plain one, so that a tiny negative value prints as 0
  // and not as -0.
  const auto rounded = [](double value) { return std::round(value * 1e6) / 1e6 + 0.0; };
  std::printf(" (%g, %g)", rounded(side.startPoint().x), rounded(side.startPoint().y));
}

void show(const char* title, const Sides& sides) {
  std::printf("%-30s", title);
  for (const KvDbObjectId id : sides) showCorner(*openOrThrow<KvDbLine>(id));
  std::puts("");
}

bool run() {
  const KvScopedModule module(L"KvDbConstraints.kvm");
  const KvScopedModule solver(L"KvSolver2d.kvm");
  KvDbDatabase database;
  const Sides sides = drawFrame(database);
  const auto [bottom, right, top, left] = sides;
  KvDbAssocManager::evaluateTopLevelNetwork(&database);
  show("A frame:", sides);

  // Grips the right side at its end, the corner that it shares with the top.
  commands::GripDrag grip({right}, {10, 5, 0});
  // The cursor positions are absolute, not steps from the one before, so the corner ends at (12,
  // 8).
  for (const KvGePoint3d& cursor : {KvGePoint3d(11, 6, 0), KvGePoint3d(12, 8, 0)}) {
    grip.step(cursor);
    std::printf("%-30s", "  while its corner is dragged:");
    for (const KvDbEntity* const side : grip.preview()) showCorner(*typedCast<KvDbLine>(side));
    std::puts("");
  }
  grip.commit();
  show("Dropped:", sides);

  commands::MoveDrag move({top});
  move.step({0, 20, 0});
  // Nothing of this move may remain: the check at the end still expects the top at a height of 8.
  move.cancel();
  show("After a cancelled move:", sides);

  // Takes the bottom's start from (0, 0) to (-3, 0). The left side is joined to it and vertical,
  // so it goes along.
  commands::lengthen(bottom, commands::Part::kStart, {-3, 0, 0});
  show("With a longer bottom:", sides);

  const auto startsAt = [](KvDbObjectId side, const KvGePoint3d& corner) {
    return openOrThrow<KvDbLine>(side)->startPoint().distanceTo(corner) < 1e-6;
  };
  // The 12 and the 8 come from the drag, the -3 from the lengthening. The solver computes in
  // floating point, hence the tolerance.
  return startsAt(right, {12, 0, 0}) && startsAt(top, {12, 8, 0}) && startsAt(left, {-3, 8, 0});
}

}  // namespace

int main() {
  try {
    if (run()) return 0;
    std::fputs("The frame has not followed.\n", stderr);
  } catch (const KvError& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
