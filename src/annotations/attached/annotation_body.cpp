/*
 * Passes calls on an annotation's action body to its implementation object, finds the object that
 * an action writes to, and files the implementation's part of the record. The file version chooses
 * between two layouts: the newer one holds the members directly, the older one an embedded legacy
 * part that the members are copied into or out of.
 */
#include "annotations/attached/annotation_body_impl.h"
#include "assoc/action.h"
#include "assoc/record_filing.h"
#include "dependencies/dependency.h"

KV_DEFINE_RX_CLASS(KvDbAssocAnnotationActionBody, rx::abstract(L"ZeRiAssocAnnotationActionBody"));

KvDbImpAssocAnnotationActionBody& KvDbAssocAnnotationActionBody::imp() const {
  // The cast is unchecked, so a concrete class must install an implementation derived from this
  // type.
  return static_cast<KvDbImpAssocAnnotationActionBody&>(*impObject());
}

void KvDbAssocAnnotationActionBody::evaluateOverride() { imp().evaluateOverride(parentAction()); }

void KvDbAssocAnnotationActionBody::setAssocDependencyId(KvDbObjectId dependencyId) {
  imp().setAssocDependencyId(dependencyId);
}

void KvDbAssocAnnotationActionBody::setFirstPointParamId(KvDbObjectId paramId) { imp().setFirstPointParamId(paramId); }

void KvDbAssocAnnotationActionBody::setSecondPointParamId(KvDbObjectId paramId) {
  imp().setSecondPointParamId(paramId);
}

KvDbObjectId firstWriteDependency(const KvDbObjectIdArray& dependencyIds) {
  for (const KvDbObjectId id : dependencyIds) {
    const auto dependency = openTyped<KvDbAssocDependency>(id);
    // An id that opens to nothing is skipped, and the order of the array decides between several
    // write dependencies.
    if (dependency && dependency->isWriteDependency()) return id;
  }
  return kNullId;
}

KvDbObjectId getWrittenObject(KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId);
  if (!action) return kNullId;
  KvDbObjectIdArray dependencyIds;
  action->getDependencies(/*readWanted=*/false, /*writeWanted=*/true, dependencyIds);
  const auto dependency = open<KvDbAssocDependency>(firstWriteDependency(dependencyIds));
  return dependency ? dependency->dependentOnObject() : kNullId;
}

KvDbObjectId KvDbImpAssocAnnotationActionBody::getArrayEntity(KvDbObjectId actionId) const {
  return getWrittenObject(actionId);
}

template <class Self, class Io>
void KvDbImpAssocAnnotationActionBody::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocActionBody>(self, io);
  if (io.fileVersion() > kLastLegacyFileVersion) {
    fileShort(io, self.m_annotationValue);
    io.softPointer(330, self.m_dependencyId);
    return;
  }

  KvDbImpAssocParamBasedActionBody& legacy = self.m_legacyPart;
  if constexpr (Io::kIsReading) {
    io.embedded(legacy);
    // Leaving here keeps the parameters and the dependency as they were when the embedded part
    // could not be read. The annotation value has no place in this layout and is not touched.
    if (!io.ok()) return;
    self.legacyParams() = legacy.legacyParams();
    self.m_dependencyId = legacy.assocDependencyID();
  } else {
    // The legacy part may hold data from an earlier filing, so both members are copied in before
    // each write.
    legacy.legacyParams() = self.legacyParams();
    legacy.assocDependencyID() = self.m_dependencyId;
    io.embedded(legacy);
  }
}

KV_DEFINE_RECORD_PART(KvDbImpAssocAnnotationActionBody);
