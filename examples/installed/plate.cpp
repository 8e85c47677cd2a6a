// A client of an installed copy: a plate whose area follows its width through variables, also when it is saved.

#include <cstdio>

#include <KvDbConstraints/assoc/manager.h>
#include <KvDbConstraints/assoc/network.h>
#include <KvDbConstraints/base/dynamic_linker.h>
#include <KvDbConstraints/database/database.h>
#include <KvDbConstraints/database/object_ptr.h>
#include <KvDbConstraints/variables/variable.h>

#include "export.h"

namespace {

// Makes three variables in the network of the model space, where height is computed from width,
// and area from both. The first area is checked after an explicit evaluation. The second is
// checked after a save with the module reactor installed and no evaluation call in between, so it
// shows that saving brought the variables up to date. A failed status is thrown and ends in main.
void succeed(Kvsys::ErrorStatus status) {
  if (status != Kvsys::eOk) kvThrow(status);
}

KvDbObjectPtr<KvDbAssocVariable> edit(KvDbObjectId id) { return openOrThrow<KvDbAssocVariable>(id, kForWrite); }

void setExpression(KvDbObjectId id, const KvString& expression) {
  KvString message;
  // Updating the dependencies is what makes a variable follow the ones that its expression names.
  succeed(edit(id)->setExpression(expression, {}, /*checkForCycles=*/true, /*updateDependencies=*/true, message));
}

KvDbObjectId addVariable(KvDbObjectId networkId, const KvString& name, const KvString& expression) {
  const KvDbObjectId id = networkId.database()->addKvDbObject(*makeObject<KvDbAssocVariable>());
  // The variable joins the network before it gets its expression, whose names refer to other
  // variables there. For the same reason run adds width before height, and both before area.
  succeed(openOrThrow<KvDbAssocNetwork>(networkId, kForWrite)->addAction(id, /*isOwned=*/true));
  succeed(edit(id)->setName(name, /*updateReferencingExpressions=*/false));
  setExpression(id, expression);
  return id;
}

bool hasArea(KvDbObjectId areaId, double expected) {
  // A value that is not a number counts as 0 and so fails the check.
  const double area = openOrThrow<KvDbAssocVariable>(areaId)->value().toDouble().value_or(0);
  std::printf("area = %g\n", area);
  // Exact comparison is enough, as whole numbers of this size have no rounding error.
  return area == expected;
}

bool run() {
  const KvScopedModule module(L"KvDbConstraints.kvm");
  KvDbDatabase database;
  const KvDbObjectId networkId =
      KvDbAssocNetwork::getInstanceFromObject(database.modelSpaceId(), /*createIfDoesNotExist=*/true);
  const KvDbObjectId widthId = addVariable(networkId, L"width", L"20");
  addVariable(networkId, L"height", L"width/2");
  const KvDbObjectId areaId = addVariable(networkId, L"area", L"width*height");
  KvDbAssocManager::evaluateTopLevelNetwork(&database);
  if (!hasArea(areaId, 200)) return false;

  // With the module reactor installed, the drawing is brought up to date before it is written.
  setExpression(widthId, L"30");
  installModuleReactor();
  exportDrawing(database, "plate.dxf");
  removeModuleReactor();
  std::puts("Saved as plate.dxf.");
  // The new width gives a height of 30 / 2 = 15, and so 30 * 15 = 450.
  return hasArea(areaId, 450);
}

}  // namespace

int main() {
  try {
    if (run()) return 0;
    std::fputs("The area has not followed the width.\n", stderr);
  } catch (const KvError& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
