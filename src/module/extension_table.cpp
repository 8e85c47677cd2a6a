#include "module/extension_table.h"

#include <vector>

#include "base/rx_object.h"
#include "entities/viewport.h"
#include "subent/line_pe.h"
#include "subent/viewport_pe.h"

namespace {

struct Attachment {
  KvRxClassRow& servedClass;
  KvRxClassRow& key;
  KvRxObject& extension;
};

}  // namespace

// clang-format off
struct ExtensionTable::Extensions {
  // Variables

  // Persistent sub-entity ids
  KvDbAssocLinePersSubentIdPE line;
  KvDbAssocViewPortPersSubentIdPE viewport;

  // Array editing

  std::vector<Attachment> attachments() {
    return {
        // Variables

        // Persistent sub-entity ids
        {KvDbLine::rxRow, KvDbAssocPersSubentIdPE::rxRow, line},
        {KvDbViewport::rxRow, KvDbAssocPersSubentIdPE::rxRow, viewport},

        // Array editing
    };
  }
};
// clang-format on

ExtensionTable::ExtensionTable() : m_extensions(std::make_unique<Extensions>()) {}
ExtensionTable::~ExtensionTable() = default;

void ExtensionTable::attach() {
  for (const auto& [servedClass, key, extension] : m_extensions->attachments()) {
    servedClass.descriptor()->addX(key.descriptor(), &extension);
  }
}

void ExtensionTable::detach() {
  for (const auto& [servedClass, key, extension] : m_extensions->attachments()) {
    if (KvRxClass* const served = servedClass.descriptor()) served->delX(key.descriptor());
  }
}
