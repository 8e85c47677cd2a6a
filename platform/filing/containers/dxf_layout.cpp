#include "filing/containers/dxf_layout.h"

#include <algorithm>

#include "base/registry.h"
#include "filing/filed_class.h"

namespace filing::dxf {

namespace {

struct FormerRecordType {
  std::string_view type;
  std::wstring_view className;
};

// Record types that files of earlier versions gave classes that have another now, since outside readers know no such
// record or read it in another layout.
constexpr FormerRecordType kFormerRecordTypes[] = {{"PLANESURFACE", L"ZeRiPlaneSurface"}};

}  // namespace

RecordTypes::RecordTypes() {
  for (const KvRxClass* const rxClass : kvrxRegisteredClasses()) {
    if (!KvDbFiledClass::hasRecords(rxClass)) continue;
    m_classes[KvDbFiledClass::dxfNameOf(*rxClass).toUtf8()].push_back(rxClass);
    for (const auto& [type, className] : kFormerRecordTypes) {
      if (rxClass->name().view() == className) m_classes[std::string(type)].push_back(rxClass);
    }
  }
}

std::span<const KvRxClass* const> RecordTypes::classesOf(std::string_view type) const {
  const auto found = m_classes.find(type);
  if (found == m_classes.end()) return {};
  return found->second;
}

const KvRxClass* RecordTypes::choose(std::span<const KvRxClass* const> classes, std::span<const KvString> markers) {
  for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker) {
    if (const auto named = std::ranges::find(classes, *marker, &KvRxClass::name); named != classes.end()) return *named;
  }
  return classes.front();
}

}  // namespace filing::dxf
