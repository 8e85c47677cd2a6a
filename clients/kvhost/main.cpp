// Opens a drawing, has it evaluated and saves it.

#include <algorithm>
#include <iostream>

#include "assoc/action.h"
#include "assoc/evaluation_callback.h"
#include "assoc/manager.h"
#include "assoc/network.h"
#include "database/audit_info.h"
#include "database/host_services.h"
#include "entities/entity.h"
#include "filing/drawing_file.h"
#include "filing/proxy.h"
#include "kvhost/library_modules.h"
#include "kvhost/options.h"

namespace {

enum ExitStatus { kSuccess = 0, kFailure = 1, kBadUsage = 2 };

// A snapshot taken on construction. It does not follow later changes, so evaluate builds one
// before and one after its work.
struct Census {
  explicit Census(const KvDbDatabase& database) {
    for (const KvDbObjectId id : database.objectIds()) count(*open(id));
  }

  void count(const KvDbObject& object) {
    ++objects;
    entities += object.isKindOf(KvDbEntity::desc());
    proxies += KvDbProxyData::of(object) != nullptr;
    const auto* const action = KvDbAssocAction::cast(&object);
    // A network is an action as well, but is left out of the action counts and of failedActions.
    // Its failures reach evaluate through FailedNetworks.
    if (!action || object.isKindOf(KvDbAssocNetwork::desc())) return;
    ++actions;
    changedActions += isRequestStatus(action->status());
    if (action->status() == kFailedToEvaluateAssocStatus) failedActions.push_back(kvDbGetObjectName(object).toUtf8());
  }

  int objects = 0;
  int entities = 0;
  int proxies = 0;
  int actions = 0;
  int changedActions = 0;
  std::vector<std::string> failedActions;
};

void audit(KvDbDatabase& database) {
  // With kFixErrors the audit changes the database, so what it repairs goes into the evaluation
  // and the saved file.
  KvDbAuditInfo auditInfo(KvDbAuditInfo::kFixErrors);
  database.audit(auditInfo);
  std::cout << "audit:    " << auditInfo.numErrors() << " found, " << auditInfo.numFixes() << " repaired\n";
  for (const KvString& line : auditInfo.report()) std::cout << "          " << line.toUtf8() << '\n';
}

// Hears of the networks whose evaluation stopped on an error. Such a network keeps no status that says so while its
// actions wait for the next evaluation.
class FailedNetworks : public KvDbAssocEvaluationCallback {
 public:
  void actionEvaluationStarting(KvDbAssocAction&) override {}
  void actionEvaluationEnded(KvDbAssocAction&) override {}
  void actionEvaluationFailed(KvDbAssocAction& action, Kvsys::ErrorStatus, KvDbObjectId, KvDbObject*, void*) override {
    const std::string name = kvDbGetObjectName(action).toUtf8();
    // Failed actions that are no networks are skipped, because the census after the evaluation
    // finds them by their status and they would be listed twice. A name is kept once, however
    // often its failure is told.
    if (action.isKindOf(KvDbAssocNetwork::desc()) && std::ranges::find(names, name) == names.end()) {
      names.push_back(name);
    }
  }
  void notifyA() override {}
  void notifyB() override {}

  std::vector<std::string> names;
};

// Answers the actions that have failed, now or before the drawing was saved, and the networks that failed now.
std::vector<std::string> evaluate(KvDbDatabase& database) {
  // Has to be taken before the evaluation, since the number of actions out of date when read comes
  // from here. The other numbers come from the later census.
  const Census before(database);
  FailedNetworks networks;
  KvDbAssocManager::evaluateTopLevelNetwork(&database, &networks);
  const Census after(database);
  std::vector<std::string> failed = after.failedActions;
  // The printed number of failures includes networks, the number of actions does not. With 5
  // actions, one of them failed, and one failed network, the line shows 5 actions and 2 failed.
  failed.insert(failed.end(), networks.names.begin(), networks.names.end());
  std::cout << "objects:  " << after.objects << " (entities: " << after.entities
            << ", of unknown classes: " << after.proxies << ")\n"
            << "actions:  " << after.actions << " (out of date when read: " << before.changedActions
            << ", failed: " << failed.size() << ")\n";
  return failed;
}

// An error that stops the work on a drawing says which drawing it was.
template <class Work>
auto namingTheDrawing(const char* failure, const std::filesystem::path& path, Work work) {
  try {
    return work();
  } catch (const KvError& error) {
    // Keeps the status and puts the failure and the path before the text. Exceptions of other
    // types pass through unchanged.
    throw KvError(error.status(), failure + path.string() + ": " + error.what());
  }
}

// What follows the first of `count` failures in a message.
std::string andMore(std::size_t count) { return count > 1 ? " and " + std::to_string(count - 1) + " more" : ""; }

void run(const Options& options) {
  // Declared before the database so that it is destroyed after it: the modules stay loaded as long
  // as the drawing exists, also when an exception leaves this function.
  const LibraryModules modules;
  std::cout << "modules: ";
  for (const std::string& name : modules.fileNames()) std::cout << ' ' << name;
  std::cout << '\n';

  const auto [database, format] = kvdbLoadFromFile(options.input.path, options.input.type);
  kvdbHostApplicationServices()->setWorkingDatabase(database.get());
  std::cout << "read:     " << options.input.path.string() << " (" << format.name() << ")\n";
  if (options.wantsAudit) namingTheDrawing("cannot audit ", options.input.path, [&] { audit(*database); });
  const std::vector<std::string> failed =
      namingTheDrawing("cannot evaluate ", options.input.path, [&] { return evaluate(*database); });

  if (options.output) {
    KvDbFileFormat outputFormat = format;
    // Another version starts from a fresh format in which only the version is set. Without the
    // option, or when it names the version of the input, everything else in the input's format is
    // kept.
    if (options.outputVersion && options.outputVersion != format.version)
      outputFormat = {.version = *options.outputVersion};
    // Set last, because the format may have just been replaced, and because the output may be .dxf
    // where the input was .dwg.
    outputFormat.type = options.output->type;
    kvdbSaveToFile(*database, options.output->path, outputFormat);
    std::cout << "written:  " << options.output->path.string() << " (" << outputFormat.name() << ")\n";
  }
  // Failures are thrown only after the saving above, so the output is written even though the exit
  // status is 1. Failed evaluations come before reactor failures, and only the first kind found is
  // reported. Three failures read as the first name "and 2 more".
  if (!failed.empty()) {
    throw KvError(Kvsys::eOperationFailed, "evaluation failed for " + failed.front() + andMore(failed.size()));
  }
  // A reactor's error stops nothing else, and is only recorded.
  if (const auto& failures = database->reactorFailures(); !failures.empty()) {
    throw KvError(failures.front(), std::string("a reactor failed with ") + Kvsys::statusName(failures.front()) +
                                        andMore(failures.size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = Options::parse(std::vector<std::string_view>(argv + 1, argv + argc));
    if (options.wantsHelp) {
      std::cout << kHelpText;
    } else {
      run(options);
    }
    return kSuccess;
  } catch (const UsageError& error) {
    // UsageError is a std::exception too, so its handler must stay ahead of the general one, or
    // bad usage would end with kFailure.
    std::cerr << "kvhost: " << error.what() << " (see kvhost --help)\n";
    return kBadUsage;
  } catch (const std::exception& error) {
    std::cerr << "kvhost: " << error.what() << '\n';
    return kFailure;
  }
}
