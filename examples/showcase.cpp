// One drawing with every feature: variables that set the columns of a grid, a constraint group on a tilted plane, a
// grid, a ring and a path of plates, a loft, and annotations that stay attached. It is edited, evaluated and saved in
// both file formats, which make demo then has kvhost read.

#include <cmath>
#include <cstdio>

#include "annotations/attached/dimension_bodies.h"
#include "annotations/attached/mleader_body.h"
#include "annotations/center/line_body.h"
#include "annotations/center/mark_body.h"
#include "arrays/array_body.h"
#include "arrays/modify/modify_body.h"
#include "arrays/parameters/path_parameters.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "assoc/action_impl.h"
#include "assoc/manager.h"
#include "assoc/network.h"
#include "base/dynamic_linker.h"
#include "constraints/group/group.h"
#include "database/block_table.h"
#include "database/geom_ref.h"
#include "dependencies/value_dependency.h"
#include "entities/block_reference.h"
#include "entities/circle.h"
#include "entities/dimensions/dimension.h"
#include "entities/dimensions/mleader.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "filing/drawing_file.h"
#include "saved_version.h"
#include "subent/subent_index.h"
#include "surfaces/lofted_body_impl.h"
#include "variables/variable.h"

namespace {

// Turns a failed status into a KvError, so the steps after a failure do not run and main() prints
// the reason.
void succeed(Kvsys::ErrorStatus status) {
  if (status != Kvsys::eOk) throw KvError(status);
}

template <class Entity, class... Arguments>
KvDbObjectId draw(KvDbDatabase& database, const Arguments&... arguments) {
  const auto space = openOrThrow<KvDbBlockTableRecord>(database.modelSpaceId(), kForWrite);
  return space->appendKvDbEntity(*makeObject<Entity>(arguments...));
}

void move(KvDbObjectId id, const KvGeVector3d& offset) {
  succeed(openOrThrow<KvDbEntity>(id, kForWrite)->transformBy(KvGeMatrix3d::translation(offset)));
}

KvDbFullSubentPath whole(KvDbObjectId entityId) { return {entityId, kNullSubentId}; }

// The entity that the action of a body writes.
KvDbObjectId outputOf(KvDbObjectId bodyId) {
  // The action owns its body, so the owner is the one to ask. The flags leave out what the action
  // reads and ask for what it writes.
  KvDbObjectIdArray written;
  succeed(openOrThrow<KvDbAssocAction>(openOrThrow(bodyId)->ownerId())->getDependentObjects(false, true, written));
  return written.first();
}

bool isNear(const KvGePoint3d& point, const KvGePoint3d& expected) { return point.distanceTo(expected) < 1e-6; }

// Variables

void setExpression(KvDbObjectId id, const KvString& expression) {
  KvString message;
  succeed(openOrThrow<KvDbAssocVariable>(id, kForWrite)
              ->setExpression(expression, {}, /*checkForCycles=*/true, /*updateDependencies=*/true, message));
}

KvDbObjectId addVariable(KvDbObjectId networkId, const KvString& name, const KvString& expression) {
  // The variable needs a database id before the network can own it, and gets its name before its
  // expression. Variables that an expression names are added first, as n is before columns.
  const KvDbObjectId id = networkId.database()->addKvDbObject(*makeObject<KvDbAssocVariable>());
  succeed(openOrThrow<KvDbAssocNetwork>(networkId, kForWrite)->addAction(id, /*isOwned=*/true));
  succeed(openOrThrow<KvDbAssocVariable>(id, kForWrite)->setName(name, /*updateReferencingExpressions=*/false));
  setExpression(id, expression);
  return id;
}

double valueOf(KvDbObjectId variableId) {
  // A value that is not a number reads as 0, which show() then rejects, since it expects 5.
  return openOrThrow<KvDbAssocVariable>(variableId)->value().toDouble().value_or(0);
}

// From now on the variable sets the action's value of that name.
void drive(KvDbObjectId actionId, const KvString& name, KvDbObjectId variableId) {
  const KvDbObjectId dependencyId = actionId.database()->addKvDbObject(*makeObject<KvDbAssocValueDependency>());
  {
    // The dependency reads the variable and does not write it. The block closes it before the
    // action takes it over by id.
    const auto dependency = openOrThrow<KvDbAssocDependency>(dependencyId, kForWrite);
    dependency->setIsWriteDependency(false);
    succeed(dependency->attachToObject(variableId));
  }
  const auto action = openOrThrow<KvDbAssocAction>(actionId, kForWrite);
  succeed(action->addDependency(dependencyId));
  // The action must already have a value of that name with at least one entry. Entry 0 gets the id
  // of the dependency, which in turn leads to the variable.
  impOf(*action).valueParam(name)->params().edit()[0].inputVariableId = dependencyId;
}

// Arrays

// Arrays a plate of 2 by 1, and answers the array entity.
KvDbObjectId arrayOfPlates(KvDbDatabase& database, double x, double y, const KvDbAssocArrayParameters& parameters) {
  // The corners lie around (x, y), which is also the base point of the array: for (29, 2) they run
  // from (28, 1.5) to (30, 2.5).
  const std::vector<KvDbPolyline::Vertex> corners = {
      {{x - 1, y - 0.5}}, {{x + 1, y - 0.5}}, {{x + 1, y + 0.5}}, {{x - 1, y + 0.5}}};
  const KvDbObjectId plateId = draw<KvDbPolyline>(database, corners, /*isClosed=*/true);
  KvDbObjectId arrayId, bodyId;
  succeed(KvDbAssocArrayActionBody::createInstance({plateId}, KvDbVertexRef({x, y, 0}), &parameters, arrayId, bodyId));
  succeed(openOrThrow(plateId, kForWrite)->erase());
  return arrayId;
}

int itemCount(KvDbObjectId arrayId) {
  // The array entity is a block reference whose block holds one entity for each item. The count
  // reflects the last evaluation, not edits made since.
  const KvDbObjectId blockId = openOrThrow<KvDbBlockReference>(arrayId)->blockTableRecord();
  return openOrThrow<KvDbBlockTableRecord>(blockId)->entityIds().length();
}

KvDbObjectId actionOfArray(KvDbObjectId arrayId) {
  const KvDbObjectId bodyId =
      KvDbAssocArrayActionBody::getControllingActionBody(openOrThrow<KvDbEntity>(arrayId).get());
  return openOrThrow(bodyId)->ownerId();
}

// Holds the ids of what the draw methods make, so that edit() can change the inputs and show() can
// check the results. The numbers in show() count on a single edit() with an evaluation after it.
struct Showcase {
  explicit Showcase(KvDbDatabase& drawing) : database(drawing) {}

  // The two axes of kPlane are perpendicular and of length 1, so distances in the plane stay true.
  // The point (0, 0) goes to (10, -20, 30).
  KvGePoint3d at(double x, double y) const { return KvGeMatrix3d::planeToWorld(kPlane) * KvGePoint3d(x, y, 0); }
  // Subtracting the image of the origin leaves a pure direction: (1, 2) becomes (-2/3, 4/3, 5/3),
  // without the shift of the plane.
  KvGeVector3d along(double x, double y) const { return at(x, y) - at(0, 0); }

  void drawVariablesAndArrays() {
    n = addVariable(network, L"n", L"2");
    columns = addVariable(network, L"columns", L"n+1");

    grid = makeCounted<KvDbAssocArrayRectangularParameters>();
    succeed(grid->setColumnCount(3));
    succeed(grid->setRowCount(4));
    succeed(grid->setRowElevation(0));
    gridId = arrayOfPlates(database, 0, 0, *grid);
    // Hands the column count to the variable. With 4 rows the grid has 3 * 4 = 12 items now and 5
    // * 4 = 20 once n is 4.
    drive(actionOfArray(gridId), L"Items", columns);
    const KvDbObjectId circleId = draw<KvDbCircle>(database, KvGePoint3d::kOrigin, KvGeVector3d::kZAxis, 0.5);
    KvDbObjectId modificationId;
    // Puts the circle in the place of the plate at {1, 1, 0}, which leaves the item count as it
    // is.
    succeed(KvDbAssocArrayModifyActionBody::createInstance(gridId, {{1, 1, 0}}, {circleId}, {}, modificationId));

    ring = makeCounted<KvDbAssocArrayPolarParameters>();
    succeed(ring->setBasePlane(KvDbVertexRef({24, 2, 0}), KvGeVector3d::kZAxis));
    succeed(ring->setItemCount(12));
    // 12 steps of 30 degrees make a full turn. The plate lies at (29, 2), 5 to the right of the
    // center (24, 2).
    succeed(ring->setAngleBetweenItems(30));
    ringId = arrayOfPlates(database, 29, 2, *ring);

    pathId = draw<KvDbLine>(database, KvGePoint3d(0, -10, 0), KvGePoint3d(10, -10, 0));
    const auto path = makeCounted<KvDbAssocArrayPathParameters>();
    // No item count is given, so it follows the length of the line, also when edit() later moves
    // the end point.
    succeed(path->setPath(KvDbEdgeRef(*openOrThrow<KvDbLine>(pathId))));
    pathArrayId = arrayOfPlates(database, 1, -9, *path);
  }

  // Two lines, the end of a held on the start of b.
  void drawConstrainedLines() {
    a = draw<KvDbLine>(database, at(0, 0), at(10, 0));
    b = draw<KvDbLine>(database, at(10, 0), at(10, 5));
    const auto group = makeObject<KvDbAssoc2dConstraintGroup>(kPlane);
    const KvDbObjectId groupId = database.addKvDbObject(*group);
    succeed(openOrThrow<KvDbAssocNetwork>(network, kForWrite)->addAction(groupId, /*isOwned=*/true));
    // The constraint below picks the vertices by their position in this list: 2 is the end of a, 3
    // the start of b.
    const KvArray<KvDbFullSubentPath> paths = {{a, kOnlyEdge}, {b, kOnlyEdge}, {a, kEndVertex}, {b, kStartVertex}};
    KvConstrainedGeometry* geometry = nullptr;
    for (const KvDbFullSubentPath& path : paths) succeed(group->addConstrainedGeometry(path, geometry));
    succeed(group->addGeometricalConstraint(KvGeomConstraint::kCoincident, {paths[2], paths[3]}));
  }

  void drawLoft() {
    bottomSection = draw<KvDbCircle>(database, KvGePoint3d(-30, 0, 0), KvGeVector3d::kZAxis, 2.0);
    topSection = draw<KvDbCircle>(database, KvGePoint3d(-30, 0, 5), KvGeVector3d::kZAxis, 1.0);
    // The guide touches both circles: it starts at -30 + 2 = -28 on the lower one and ends at -30
    // + 1 = -29 on the upper one.
    const KvDbObjectId guide = draw<KvDbLine>(database, KvGePoint3d(-28, 0, 0), KvGePoint3d(-29, 0, 5));
    succeed(KvDbImpAssocLoftedSurfaceActionBody::createInstance({whole(bottomSection), whole(topSection)},
                                                                {whole(guide)}, {}, {}, loft));
  }

  void drawAnnotations() {
    hole = draw<KvDbCircle>(database, KvGePoint3d(46, 18, 0), KvGeVector3d::kZAxis, 2.0);
    lower = draw<KvDbLine>(database, KvGePoint3d(40, 10, 0), KvGePoint3d(60, 10, 0));
    upper = draw<KvDbLine>(database, KvGePoint3d(40, 30, 0), KvGePoint3d(60, 30, 0));
    // Set before the mark is made: the lines of the mark then reach 1 past the circle, which
    // show() counts on for the arrow.
    database.variables().smartCenter.overshoot = 1;
    KvDbObjectId reference;
    succeed(KvDbCenterMarkActionBody::createInstance(whole(hole), reference, mark));
    succeed(KvDbCenterLineActionBody::createInstance({whole(lower), whole(upper)}, reference, axis));
    // Measures lower between its ends, 60 - 40 = 20; the third point, 4 below the line, places the
    // dimension line.
    succeed(KvDbAssocRotatedDimActionBody::createInstance({whole(lower), whole(lower)},
                                                          {{40, 10, 0}, {60, 10, 0}, {40, 6, 0}}, width));
    // Evaluates already here, because the code below reads the lines in the block of the mark to
    // place the arrow.
    KvDbAssocManager::evaluateTopLevelNetwork(&database);

    // Points at the outer end of the mark's top line, which is the last of its block.
    const auto markReference = openOrThrow<KvDbBlockReference>(outputOf(mark));
    const KvDbObjectId topLine =
        openOrThrow<KvDbBlockTableRecord>(markReference->blockTableRecord())->entityIds().last();
    // The line is stored in the coordinates of the block, so the transform of the reference takes
    // its end to the world.
    const KvGePoint3d arrow = markReference->blockTransform() * openOrThrow<KvDbLine>(topLine)->endPoint();
    const KvDbFullSubentPath path({markReference.id(), topLine}, kNullSubentId);
    succeed(KvDbAssocMLeaderActionBody::createInstance({path}, mark, {arrow, {60, 40, 0}}, L"Drill through", note));
  }

  void edit() {
    setExpression(n, L"4");
    move(a, along(1, 2));
    succeed(ring->setItemCount(6));
    openOrThrow<KvDbLine>(pathId, kForWrite)->setEndPoint({20, -10, 0});
    move(topSection, {0, 0, 4});
    move(hole, {6, 8, 0});
    openOrThrow<KvDbLine>(lower, kForWrite)->setEndPoint({70, 10, 0});
    openOrThrow<KvDbLine>(upper, kForWrite)->setEndPoint({70, 30, 0});
    // Now upper runs at y = 40 and lower at y = 10, both from x = 40 to 70, so the center line has
    // its middle at (55, 25).
    move(upper, {0, 10, 0});
  }

  // Answers whether each feature is where the edit should have taken it.
  bool show() const {
    const double height = openOrThrow<KvDbEntity>(outputOf(loft))->getGeomExtents().maxPoint().z;
    // edit() moves a and leaves b alone, so the start of b shows whether the constraint has pulled
    // it along.
    const KvGePoint3d joint = openOrThrow<KvDbLine>(b)->startPoint();
    const KvGePoint3d markAt = openOrThrow<KvDbBlockReference>(outputOf(mark))->position();
    const KvGePoint3d axisAt = openOrThrow<KvDbBlockReference>(outputOf(axis))->position();
    const double measured = openOrThrow<KvDbDimension>(outputOf(width))->measurement();
    KvGePoint3d arrow;
    succeed(openOrThrow<KvDbMLeader>(outputOf(note))->getFirstVertex(0, arrow));

    std::printf("  n = %g, columns = n+1 = %g\n", valueOf(n), valueOf(columns));
    std::printf("  items: grid %d, ring %d, path %d\n", itemCount(gridId), itemCount(ringId), itemCount(pathArrayId));
    std::printf("  joint of the constrained lines: (%.4g, %.4g, %.4g)\n", joint.x, joint.y, joint.z);
    std::printf("  loft up to z = %g\n", height);
    std::printf("  center mark at (%g, %g), center line at (%g, %g), width %g, arrow at (%g, %g)\n", markAt.x, markAt.y,
                axisAt.x, axisAt.y, measured, arrow.x, arrow.y);
    // The joint began at (10, 0) and a moved by (1, 2); the top section rose from 5 to 9; the hole
    // went from (46, 18) to (52, 26), and the arrow sits 2 + 1 above it, the radius and the
    // overshoot. Measured positions and lengths get a tolerance, while counts are compared
    // exactly.
    return valueOf(columns) == 5 && itemCount(gridId) == 20 && itemCount(ringId) == 6 && itemCount(pathArrayId) == 7 &&
           isNear(joint, at(11, 2)) && std::abs(height - 9) < 1e-9 && isNear(markAt, {52, 26, 0}) &&
           isNear(axisAt, {55, 25, 0}) && std::abs(measured - 30) < 1e-9 && isNear(arrow, {52, 29, 0});
  }

  // Shifted and turned: the XY plane would hide mistakes.
  static inline const KvGePlane kPlane{{10, -20, 30}, KvGeVector3d(2, 2, 1) / 3, KvGeVector3d(-2, 1, 2) / 3};

  KvDbDatabase& database;
  // The initializer reads database, so it must stay declared after it: members are initialized in
  // the order of their declaration.
  KvDbObjectId network = KvDbAssocNetwork::getInstanceFromObject(database.modelSpaceId(), true);
  KvDbObjectId n, columns;
  KvSmartPtr<KvDbAssocArrayRectangularParameters> grid;
  // Kept because edit() changes the item count through this object, which the array goes on using.
  KvSmartPtr<KvDbAssocArrayPolarParameters> ring;
  KvDbObjectId gridId, ringId, pathId, pathArrayId;
  KvDbObjectId a, b;
  KvDbObjectId bottomSection, topSection, loft;
  KvDbObjectId hole, lower, upper, mark, axis, width, note;
};

bool run() {
  // The modules are declared before the database, so they are destroyed after it and outlast the
  // objects in the drawing.
  const KvScopedModule module(L"KvDbConstraints.kvm");
  const KvScopedModule solver(L"KvSolver2d.kvm");
  KvDbDatabase database;
  Showcase showcase(database);
  showcase.drawVariablesAndArrays();
  showcase.drawConstrainedLines();
  showcase.drawLoft();
  showcase.drawAnnotations();
  // Brings everything to its starting state first, so that show() later tests a real change.
  KvDbAssocManager::evaluateTopLevelNetwork(&database);

  showcase.edit();
  KvDbAssocManager::evaluateTopLevelNetwork(&database);
  std::puts("With n = 4, a constrained line, a path, a section, a hole and two edges moved:");
  if (!showcase.show()) return false;

  for (const auto& [fileName, type] : {std::pair("showcase.dxf", KvDb::kDxfFile), {"showcase.dwg", KvDb::kDwgFile}}) {
    kvdbSaveToFile(database, fileName, {type, savedVersion()});
    std::printf("Saved as %s.\n", fileName);
  }
  return true;
}

}  // namespace

// Ends with 0 if the features followed, otherwise with 1, after a message that tells a failed
// check from a thrown error.
int main() {
  try {
    if (run()) return 0;
    std::fputs("A feature has not followed its edit.\n", stderr);
  } catch (const KvError& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
