/*
 * Builds the phrases that error messages are put together from: a handle in hex, a cleaned piece
 * of text, the name of a record and the reason behind a status. The recordName overloads join the
 * first two, and runInContext puts such a name before a reason. Nothing here keeps state.
 */
#include "filing/containers/messages.h"

#include <algorithm>

#include "filing/proxy.h"

namespace filing {

std::string hexOf(KvDbHandle handle) {
  std::string digits;
  // The body runs before the test, so 0 still gives "0". For 47 it collects F, then 2, hence the
  // reversal to "2F".
  do {
    digits += "0123456789ABCDEF"[handle % 16];
  } while ((handle /= 16) != 0);
  std::ranges::reverse(digits);
  return digits;
}

std::string shown(std::string_view text) {
  constexpr std::size_t kLongest = 60;
  // The cut may split a UTF-8 character, but its bytes are outside the printable range, so each
  // becomes '?' anyway.
  std::string safe(text.substr(0, kLongest));
  std::ranges::replace_if(
      safe, [](unsigned char character) { return character < ' ' || character > '~'; }, '?');
  return text.size() > kLongest ? safe + "..." : safe;
}

std::string recordName(const KvDbFiledClass& filedClass, KvDbHandle handle) {
  return "record " + shown(filedClass.dxfName.toUtf8()) + " " + hexOf(handle);
}

std::string recordName(const KvDbObject& object) {
  const KvDbHandle handle = object.objectId().handle();
  if (const KvDbProxyData* const proxy = KvDbProxyData::of(object)) return recordName(proxy->originalClass(), handle);
  return object.isA() ? "record " + shown(KvDbFiledClass::dxfNameOf(*object.isA()).toUtf8()) + " " + hexOf(handle)
                      : "object " + hexOf(handle);
}

std::string reasonOf(Kvsys::ErrorStatus status) {
  const std::string name = Kvsys::statusName(status);
  switch (status) {
    case Kvsys::eDamagedFile:
    case Kvsys::eWrongDxfGroup: return "a field is missing or not what belongs there (" + name + ")";
    case Kvsys::eUnsupportedVersion: return "its version or layout is not supported (" + name + ")";
    default: return "its fields are refused (" + name + ")";
  }
}

}  // namespace filing
