/*
 * Checks that each object can be saved in the chosen format and numbers the classes as it meets
 * them. The constructor opens the objects in handle order and passes them to addClassOf, which
 * throws at the first that cannot be saved. Later, writeRecord looks the number up again through
 * classIndexOf.
 */
#include "filing/containers/save_plan.h"

#include <algorithm>

#include "filing/proxy.h"

namespace filing {

SavePlan::SavePlan(KvDbDatabase& database, KvDbFileFormat format)
    : m_database(database), m_format(format), m_ids(database.objectIds()) {
  if (!std::ranges::is_sorted(m_ids)) std::ranges::sort(m_ids);
  for (const KvDbObjectId id : m_ids) addClassOf(*openOrThrow(id));
}

void SavePlan::addClassOf(const KvDbObject& object) {
  const KvDbHandle handle = object.objectId().handle();
  const int nextIndex = static_cast<int>(m_classes.size());

  if (const KvDbProxyData* const proxy = KvDbProxyData::of(object)) {
    const KvDbFiledClass& filed = proxy->originalClass();
    if (proxy->format() != m_format) {
      throw KvError(Kvsys::eNotApplicable, recordName(filed, handle) +
                                               ": its class is not loaded, so it can be saved " + "only as " +
                                               proxy->format().name() + ", not as " + m_format.name());
    }
    // nextIndex was the size of m_classes, so map and vector stay in step only if each new key
    // brings exactly one push_back.
    if (m_indexOfUnknownClass.try_emplace(filed, nextIndex).second) m_classes.push_back({filed, !filed.name.isEmpty()});
    return;
  }

  const KvRxClass* const rxClass = object.isA();
  if (!m_indexOfClass.try_emplace(rxClass, nextIndex).second) return;
  if (!KvDbFiledClass::hasRecords(rxClass)) {
    const std::string name = rxClass ? "its class " + rxClass->name().toUtf8() : "its class";
    throw KvError(Kvsys::eClassNotInTable, "object " + hexOf(handle) + ": " + name + " is not registered for filing");
  }
  m_classes.push_back({KvDbFiledClass::of(*rxClass, m_format.version), rxClass->dwgVersion() != 0});
}

int SavePlan::classIndexOf(const KvDbObject& object) const {
  // addClassOf returns before it notes a proxy's runtime class, so a proxy is found by its
  // original class instead. The object must be one that the constructor went through.
  if (const auto known = m_indexOfClass.find(object.isA()); known != m_indexOfClass.end()) return known->second;
  return m_indexOfUnknownClass.at(KvDbProxyData::of(object)->originalClass());
}

}  // namespace filing
