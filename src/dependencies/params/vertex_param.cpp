/*
 * Implements a parameter that refers to one vertex. The outer class forwards to its implementation
 * object, which keeps the reference itself and leaves the dependency to its base class. Setting a
 * reference stores a copy and then, if a sub-entity lies behind it, makes a geometry dependency on
 * that. In a record the base class's part comes first and the point follows.
 */
#include "assoc/record_filing.h"
#include "dependencies/geom_dependency.h"
#include "dependencies/own_fields.h"
#include "dependencies/params/vertex_param_impl.h"

KV_DEFINE_RX_CLASS(KvDbAssocVertexActionParam, rx::filed(L"ZeRiAssocVertexActionParam", L"ACDBASSOCVERTEXACTIONPARAM",
                                                         {.dwg = 27, .maintenance = 8}));

KvDbAssocVertexActionParam::KvDbAssocVertexActionParam(KvDbAssocCreateImpObject createImpObject)
    : KvDbAssocActionParam(kAssocDoNotCreateImpObject) {
  // The base constructor was told to make no implementation object, so this one can be installed
  // here. When the caller declines it too, one has to be set before imp() is used, which
  // dereferences the pointer unchecked.
  if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<KvDbImpAssocVertexActionParam>());
}

KvDbImpAssocVertexActionParam& KvDbAssocVertexActionParam::imp() const {
  return static_cast<KvDbImpAssocVertexActionParam&>(*impObject());
}

Kvsys::ErrorStatus KvDbAssocVertexActionParam::getDependencies(bool readDependencies, bool writeDependencies,
                                                               KvDbObjectIdArray& ids) const {
  assertReadEnabled();
  return imp().getDependencies(readDependencies, writeDependencies, ids);
}

Kvsys::ErrorStatus KvDbAssocVertexActionParam::setVertexRef(const KvDbVertexRef& ref, bool isReadDependency,
                                                            bool isWriteDependency, int order) {
  assertWriteEnabled();
  // The parent action is passed along because it is the one to own the new dependency.
  return imp().setVertexRef(ref, isReadDependency, isWriteDependency, order, parentAction());
}

Kvsys::ErrorStatus KvDbAssocVertexActionParam::getVertexRef(KvArray<KvDbVertexRef>& refs) const {
  return imp().getVertexRef(refs);
}

Kvsys::ErrorStatus KvDbAssocVertexActionParam::getVertexRef(KvDbVertexRef& ref) const {
  return imp().getVertexRef(ref);
}

Kvsys::ErrorStatus KvDbImpAssocVertexActionParam::setVertexRef(const KvDbVertexRef& ref, bool isRead, bool isWrite,
                                                               int /*order*/, KvDbObjectId actionId) {
  m_vertexRef = ref;
  const auto* const source = KvDbSubentRef::cast(m_vertexRef.referencedRef());
  // Without a sub-entity there is nothing to depend on: the call succeeds, the reference is
  // already stored, and the dependency id stays as it was.
  if (!source) return Kvsys::eOk;
  return makeDependency(actionId, KvDbAssocGeomDependency::desc(), isRead, isWrite, [&](auto& dependency) {
    // The dependency is attached before it is given its sub-entity, and a failed attachment ends
    // the step with its status. The cast below holds because makeDependency is asked for this very
    // class.
    KV_RETURN_IF_FAILED(dependency.attachToObject(ref.entity()));
    return static_cast<KvDbAssocGeomDependency&>(dependency).setSubentity(source->subentId());
  });
}

Kvsys::ErrorStatus KvDbImpAssocVertexActionParam::getVertexRef(KvArray<KvDbVertexRef>& refs) const {
  refs.append(m_vertexRef);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocVertexActionParam::getVertexRef(KvDbVertexRef& ref) const {
  ref = m_vertexRef;
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbImpAssocVertexActionParam::fileFields(Self& self, Io& io) {
  // This local serves both directions: writing files the value taken here, while reading
  // overwrites it.
  KvGePoint3d point = self.m_vertexRef.point();
  io.marker(L"ZeRiAssocVertexActionParam");
  fileFixedInt32(io, 0);
  filePoint(io, 10, point);
  if constexpr (Io::kIsReading) {
    // A failed read leaves the present reference alone. After a good one the reference is rebuilt
    // from the point only.
    if (io.ok()) self.m_vertexRef = KvDbVertexRef(point);
  }
}
KV_DEFINE_PARAM_RECORD(KvDbImpAssocVertexActionParam, KvDbImpAssocSingleDependencyActionParam);
