/*
 * Passes host events on to the evaluation of a drawing's top-level network. File events bring
 * their database and command events a context, and two overloads of one helper reduce both to a
 * single call on KvDbAssocManager. At most one reactor is held here; making it subscribes it and
 * destroying it unsubscribes it.
 */
#include "module/module_reactor.h"

#include <memory>

#include "assoc/manager.h"
#include "database/database.h"
#include "database/host_services.h"

namespace {

// Registered with the host for as long as it exists.
std::unique_ptr<ModuleReactor> installedReactor;

void evaluate(KvDbDatabase& database) { KvDbAssocManager::evaluateTopLevelNetwork(&database); }

void evaluate(const KvEdCommandContext* context) {
  // Without a context the working database stands in; if that leaves no database, nothing is
  // evaluated.
  KvDbDatabase* const database =
      context ? KvDbDatabase::cast(context->database()) : kvdbHostApplicationServices()->workingDatabase();
  if (database) evaluate(*database);
}

}  // namespace

ModuleReactor::ModuleReactor() {
  if (KvEdCommandStack* const commands = kvedCommandStack()) commands->addReactor(this);
  if (KvRxEvent* const events = kvrxEvent()) events->addReactor(this);
}

ModuleReactor::~ModuleReactor() {
  // The host must drop both pointers before the object goes, and either accessor may answer null
  // by then.
  if (KvRxEvent* const events = kvrxEvent()) events->removeReactor(this);
  if (KvEdCommandStack* const commands = kvedCommandStack()) commands->removeReactor(this);
}

void ModuleReactor::initialDwgFileOpenComplete(KvDbDatabase& database) { evaluate(database); }
void ModuleReactor::beginSave(KvDbDatabase& database, const KvString&) { evaluate(database); }
void ModuleReactor::dxfInComplete(KvDbDatabase& database) { evaluate(database); }
void ModuleReactor::beginDxfOut(KvDbDatabase& database) { evaluate(database); }

void ModuleReactor::commandWillStart(const KvString&, KvEdCommandContext* context) { evaluate(context); }
void ModuleReactor::commandEnded(const KvString&, KvEdCommandContext* context) { evaluate(context); }
void ModuleReactor::commandCancelled(const KvString&, KvEdCommandContext* context) { evaluate(context); }
void ModuleReactor::commandFailed(const KvString&, KvEdCommandContext* context) { evaluate(context); }

void installModuleReactor() {
  // A repeated call keeps the present reactor and its registrations.
  if (!installedReactor) installedReactor = std::make_unique<ModuleReactor>();
}

void removeModuleReactor() { installedReactor.reset(); }

bool isModuleReactorInstalled() { return installedReactor != nullptr; }
