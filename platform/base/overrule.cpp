/*
 * Keeps one list of class and overrule pairs for the whole process, and walks it to find the
 * overrules that apply to an object. The order of the list is the order of the chain. The pairs
 * hold bare pointers, so an overrule must be removed from every class before it is deleted.
 */
#include "base/overrule.h"

#include <algorithm>

KV_DEFINE_HOST_CLASS(KvRxOverruleBase, rx::abstract(L"KvRxOverruleBase"));
KV_DEFINE_HOST_CLASS(KvRxOverrule, rx::abstract(L"KvRxOverrule"));

namespace {

struct Installed {
  const KvRxClass* subjectClass;
  KvRxOverrule* overrule;

  bool operator==(const Installed&) const = default;
};

std::vector<Installed> installed;
bool overruling = false;

}  // namespace

Kvsys::ErrorStatus KvRxOverrule::addOverrule(const KvRxClass* subjectClass, KvRxOverrule* overrule, bool addAtLast) {
  if (!subjectClass || !overrule) return Kvsys::eInvalidInput;
  const Installed entry{subjectClass, overrule};
  if (std::ranges::find(installed, entry) != installed.end()) return Kvsys::eDuplicateKey;
  // By default the newest comes first: adding A and then B gives the chain B, A, while addAtLast
  // gives A, B.
  installed.insert(addAtLast ? installed.end() : installed.begin(), entry);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvRxOverrule::removeOverrule(const KvRxClass* subjectClass, KvRxOverrule* overrule) {
  return std::erase(installed, Installed{subjectClass, overrule}) ? Kvsys::eOk : Kvsys::eKeyNotFound;
}

bool KvRxOverrule::isOverruling() { return overruling; }
void KvRxOverrule::setIsOverruling(bool isOn) { overruling = isOn; }

KvRxOverrule* KvRxOverrule::nextOverrule(const KvRxObject& subject, const KvRxClass* kind,
                                         const KvRxOverrule* previous) {
  if (!overruling) return nullptr;
  bool isPastPrevious = previous == nullptr;
  // The walk keeps no state between calls; `previous` marks the place. In the list A, B, C with
  // previous A, B is tested first, then C. If `previous` is no longer in the list, the answer is
  // null.
  for (const auto& [subjectClass, overrule] : installed) {
    if (overrule == previous) {
      isPastPrevious = true;
    } else if (isPastPrevious && subject.isKindOf(subjectClass) && overrule->isKindOf(kind) &&
               overrule->isApplicable(&subject)) {
      return overrule;
    }
  }
  return nullptr;
}
