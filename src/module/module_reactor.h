#pragma once

#include "base/command_stack.h"
#include "database/events.h"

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

// Whether installModuleReactor has made the one reactor and removeModuleReactor has not taken it away since.
bool isModuleReactorInstalled();
