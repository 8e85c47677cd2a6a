#include "inputs.h"

#include <memory>
#include <string>

#include "assoc/manager.h"
#include "base/error.h"
#include "database/audit_info.h"
#include "database/host_services.h"
#include "filing/drawing_file.h"
#include "support/solving.h"
#include "support/started_module.h"
#include "support/variables.h"

namespace {

// The solver stays filled in for the whole run, so that evaluation reaches it.
void startSolver() { static const ActiveSolver solver; }

void mustHold(bool condition, const char* fault) {
  if (!condition) kvrx_abort(fault);
}

// The database is the working one while it lives, as the module expects of a drawing that is evaluated.
class WorkingDrawing {
 public:
  explicit WorkingDrawing(std::unique_ptr<KvDbDatabase> database) : m_database(std::move(database)) {
    kvdbHostApplicationServices()->setWorkingDatabase(m_database.get());
  }
  ~WorkingDrawing() {
    mustHold(m_database->openObjectCount() == 0, "An object was left open.");
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
  }
  KvDbDatabase& operator*() const { return *m_database; }
  KvDbDatabase* get() const { return m_database.get(); }

 private:
  std::unique_ptr<KvDbDatabase> m_database;
};

// A drawing that the module wrote must read again. One that holds proxies saves only in its own format, which is the
// one refusal that is expected here.
void saveAndReadBack(KvDbDatabase& database, KvDb::FileType type) {
  std::string bytes;
  try {
    bytes = kvdbSaveToBytes(database, {.type = type});
  } catch (const KvError&) {
    return;
  }
  try {
    const WorkingDrawing copy(kvdbLoadFromBytes(bytes, type).database);
  } catch (const KvError& error) {
    kvrx_abort((std::string("A saved drawing does not read again: ") + error.what()).c_str());
  }
}

}  // namespace

void loadDrawing(std::string_view bytes, KvDb::FileType type) {
  startedModule();
  startSolver();
  std::unique_ptr<KvDbDatabase> loaded;
  try {
    loaded = kvdbLoadFromBytes(bytes, type).database;
  } catch (const KvError&) {
    return;
  }
  const WorkingDrawing drawing(std::move(loaded));
  try {
    KvDbAuditInfo audit(KvDbAuditInfo::kFixErrors);
    (*drawing).audit(audit);
    KvDbAssocManager::evaluateTopLevelNetwork(drawing.get());
  } catch (const KvError&) {
    return;
  }
  saveAndReadBack(*drawing, KvDb::kDwgFile);
  saveAndReadBack(*drawing, KvDb::kDxfFile);
}

void evaluateExpression(std::string_view text) {
  const KvString expression = KvString::fromUtf8(text);
  Drawing drawing;
  const KvDbObjectId network = drawing.topLevelNetwork();
  addVariable(network, L"a", 2.0);
  addVariable(network, L"b", L"a+1");
  const KvDbObjectId tried = addVariable(network, L"x", 0.0);
  if (setExpression(tried, expression) != Kvsys::eOk) return;
  drawing.evaluate();
  KvDbEvalVariant value;
  KvString message;
  read<KvDbAssocVariable>(tried)->evaluateExpression(value, message);
}
