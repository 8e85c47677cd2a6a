/*
 * Implements the class queries of the root object and builds reference counting on top of them.
 * Counting needs no virtual functions of its own: kvrxAddRef, kvrxRelease and kvrxNumRefs call
 * queryX with a marker in place of a class. A counted object must recognise the markers; the
 * default answer is null, which reads as zero references.
 */
#include "base/rx_object.h"

#include <cstddef>

// constinit has the row ready before any dynamic initialisation, when other classes register and
// follow their parents up to it. Its null parent ends that recursion.
constinit KvRxClassRow KvRxObject::rxRow = {L"KvRxObject", L"KvRxObject", nullptr};

namespace {

// The markers are only ever compared, so any three addresses that are no classes will do.
enum Marker { kAddRef, kRelease, kNumRefs, kMarkerCount };
// Each marker has its own aligned bytes, which makes the three addresses distinct and suitably
// aligned for the pointer type.
alignas(KvRxClass) const std::byte markerStorage[kMarkerCount][alignof(KvRxClass)] = {};

const KvRxClass* markerClass(Marker marker) { return reinterpret_cast<const KvRxClass*>(markerStorage[marker]); }

std::string nameOf(const KvRxClass* rxClass) { return rxClass ? rxClass->name().toUtf8() : "an unregistered class"; }

}  // namespace

KvRxObject::~KvRxObject() = default;

Kvsys::ErrorStatus KvRxObject::copyFrom(const KvRxObject*) { return Kvsys::eNotImplemented; }

KvRxObject* KvRxObject::subQueryX(const KvRxClass* rxClass) const {
  // Markers are turned away first, because the calls below expect a real class.
  if (kvrxIsAddRef(rxClass) || kvrxIsRelease(rxClass) || kvrxIsNumRefs(rxClass)) return nullptr;
  const KvRxClass* const own = isA();
  if (!own) return nullptr;
  // The object's own class wins; an extension is sought only when the object is not of the wanted
  // kind.
  return own->isDerivedFrom(rxClass) ? const_cast<KvRxObject*>(this) : own->findX(rxClass);
}

bool kvrxIsAddRef(const KvRxClass* marker) { return marker == markerClass(kAddRef); }
bool kvrxIsRelease(const KvRxClass* marker) { return marker == markerClass(kRelease); }
bool kvrxIsNumRefs(const KvRxClass* marker) { return marker == markerClass(kNumRefs); }

void kvrxAddRef(const KvRxObject* object) {
  if (object) object->queryX(markerClass(kAddRef));
}

void kvrxRelease(const KvRxObject* object) {
  if (object) object->queryX(markerClass(kRelease));
}

int kvrxNumRefs(const KvRxObject* object) {
  // The count travels as the pointer's value: three references come back as address 3, which must
  // never be dereferenced.
  return object ? static_cast<int>(reinterpret_cast<std::intptr_t>(object->queryX(markerClass(kNumRefs)))) : 0;
}

void kvrxDestroy(KvRxObject* object) {
  // A counted object loses one reference and may live on; an uncounted one is deleted at once.
  // Null counts as 0, and deleting it does nothing.
  if (kvrxNumRefs(object) > 0) {
    kvrxRelease(object);
  } else {
    delete object;
  }
}

KvError_NotThatKindOfClass::KvError_NotThatKindOfClass(const KvRxClass* actual, const KvRxClass* wanted)
    : KvError(Kvsys::eNotThatKindOfClass, "expected " + nameOf(wanted) + " but found " + nameOf(actual)),
      m_actual(actual),
      m_wanted(wanted) {}

KvError_NotThatKindOfClass::KvError_NotThatKindOfClass(const KvRxClass* actual, const KvRxClass* wanted,
                                                       const std::string& what)
    : KvError(Kvsys::eNotThatKindOfClass, what + " is a " + nameOf(actual) + " where a " + nameOf(wanted) + " belongs"),
      m_actual(actual),
      m_wanted(wanted) {}

KvError_NotThatKindOfClass::~KvError_NotThatKindOfClass() = default;
