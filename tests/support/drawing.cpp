#include "support/drawing.h"

#include <string>

#include "support/started_module.h"

Drawing::Drawing() : Drawing(std::make_unique<KvDbDatabase>()) {}

Drawing::Drawing(std::unique_ptr<KvDbDatabase> database) : m_database(std::move(database)) { startedModule(); }

Drawing::~Drawing() {
  if (!m_database) return;
  if (m_database->openObjectCount() > 0) kvrx_abort("An object of the drawing was left open.");
  for (const Kvsys::ErrorStatus status : m_database->reactorFailures()) {
    kvrx_abort((std::string("A reactor threw ") + Kvsys::statusName(status)).c_str());
  }
}
