#pragma once

#include "base/command_stack.h"
#include "database/events.h"
#include "export.h"

// While one exists, a drawing is evaluated after it is read, before it is written, and around every command.
class ModuleReactor final : public KvEditorReactor, public KvEdCommandStackReactorEx {
 public:
  ModuleReactor();
  ModuleReactor(const ModuleReactor&) = delete;
  ModuleReactor& operator=(const ModuleReactor&) = delete;
  ~ModuleReactor() override;

  void initialDwgFileOpenComplete(KvDbDatabase& database) override;
  void beginSave(KvDbDatabase& database, const KvString& fileName) override;
  void dxfInComplete(KvDbDatabase& database) override;
  void beginDxfOut(KvDbDatabase& database) override;

  void commandWillStart(const KvString& command, KvEdCommandContext* context) override;
  void commandEnded(const KvString& command, KvEdCommandContext* context) override;
  void commandCancelled(const KvString& command, KvEdCommandContext* context) override;
  void commandFailed(const KvString& command, KvEdCommandContext* context) override;
};

// For the host or a client module that switches the reactor without the module object. They share the one reactor with
// DbConstraints_Module::setModuleReactorOn: installing while it exists, or removing while there is none, does nothing.
KV_EXPORT void installModuleReactor();
KV_EXPORT void removeModuleReactor();
bool isModuleReactorInstalled();
