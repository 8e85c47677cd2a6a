// Variables that compute from each other, and keep their meaning when one is renamed, copied or erased.

#include <cstdio>

#include "assoc/manager.h"
#include "assoc/network.h"
#include "base/dynamic_linker.h"
#include "database/cloning/deep_clone.h"
#include "database/database.h"
#include "variables/variable.h"

namespace {

// Builds a small network of variables and then changes a value, renames, tries a cycle, copies and
// erases, printing all variables after each step that changes them. The helpers take ids and open
// the variable anew for each change. The steps build on each other, so the final check of two
// areas depends on all of them having worked.
KvDbObjectPtr<KvDbAssocVariable> edit(KvDbObjectId id) { return openOrThrow<KvDbAssocVariable>(id, kForWrite); }

void succeed(Kvsys::ErrorStatus status) {
  if (status != Kvsys::eOk) kvThrow(status);
}

void setExpression(KvDbObjectId id, const KvString& expression) {
  KvString message;
  succeed(edit(id)->setExpression(expression, {}, /*checkForCycles=*/true, /*updateDependencies=*/true, message));
}

KvDbObjectId addVariable(KvDbObjectId networkId, const KvString& name, const KvString& expression) {
  const KvDbObjectId id = networkId.database()->addKvDbObject(*makeObject<KvDbAssocVariable>());
  succeed(openOrThrow<KvDbAssocNetwork>(networkId, kForWrite)->addAction(id, /*isOwned=*/true));
  // Nothing refers to a new variable yet, so there are no expressions to update.
  succeed(edit(id)->setName(name, /*updateReferencingExpressions=*/false));
  setExpression(id, expression);
  return id;
}

void evaluateAndShow(KvDbObjectId networkId, const char* title) {
  KvDbAssocManager::evaluateTopLevelNetwork(networkId.database());
  std::printf("%s:\n", title);
  const auto network = openOrThrow<KvDbAssocNetwork>(networkId);
  for (KvDbAssocNetworkIterator actions(network.get()); actions.moveNext();) {
    // Presumes that the network holds nothing but variables, as an action of another type would
    // make this throw.
    const auto variable = openOrThrow<KvDbAssocVariable>(actions.current());
    std::printf("  %-7s = %-13s = %g\n", variable->name().toUtf8().c_str(), variable->expression().toUtf8().c_str(),
                variable->value().toDouble().value_or(0));
  }
}

bool run() {
  const KvScopedModule module(L"KvDbConstraints.kvm");
  KvDbDatabase database;
  const KvDbObjectId networkId =
      KvDbAssocNetwork::getInstanceFromObject(database.modelSpaceId(), /*createIfDoesNotExist=*/true);

  // The width is entered in feet and inches, while the later values are plain numbers.
  const KvDbObjectId widthId = addVariable(networkId, L"w", L"1'6\"");
  const KvDbObjectId heightId = addVariable(networkId, L"height", L"w/2");
  const KvDbObjectId areaId = addVariable(networkId, L"area", L"w*height");
  evaluateAndShow(networkId, "A plate");

  setExpression(widthId, L"20");
  // Updating the expressions turns w into width in those of height and area. The area is now 20 *
  // 10 = 200.
  succeed(edit(widthId)->setName(L"width", /*updateReferencingExpressions=*/true));
  evaluateAndShow(networkId, "Wider, and with a better name");

  KvString message;
  // The area is computed from the width, so this expression would close a cycle. It is only
  // validated, not set, so the width stays 20 even if it were accepted.
  if (edit(widthId)->validateNameAndExpression({}, L"sqrt(area)", message) == Kvsys::eOk) return false;
  std::printf("width = sqrt(area) is refused. %s\n", message.toUtf8().c_str());

  KvDbIdMapping idMap(database);
  // The width is not among the copied objects. The copied area therefore uses the copied height
  // but the original width.
  succeed(kvdbDeepCloneObjects({heightId, areaId}, networkId, idMap));
  // The map leads from an original to its copy. Only the copy's height changes, which gives 20 * 3
  // = 60 there and leaves the original area at 200.
  setExpression(idMap.cloneOf(heightId), L"3");
  evaluateAndShow(networkId, "With a lower copy");

  succeed(edit(widthId)->erase());
  evaluateAndShow(networkId, "Without the width");
  // Both areas still count with a width of 20 after it has been erased and the network evaluated
  // again.
  return edit(areaId)->value() == 200 && edit(idMap.cloneOf(areaId))->value() == 60;
}

}  // namespace

int main() {
  try {
    if (run()) return 0;
    std::fputs("The variables have not followed.\n", stderr);
  } catch (const KvError& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
