#pragma once

// Parameters that refer to solid-modeler data. None of their geometry operations is supported: they exist so that what
// a drawing holds for them survives loading and saving.

#include "dependencies/params/action_param.h"

class KvDbEntity;
class KvDbFaceRef;
class KvGeSurface;

class KV_EXPORT KvDbAssocAsmBodyActionParam : public KvDbAssocActionParam {
 public:
  KV_RX_CLASS(KvDbAssocAsmBodyActionParam, KvDbAssocActionParam);

  explicit KvDbAssocAsmBodyActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  virtual Kvsys::ErrorStatus setBody(void* /*body*/, bool /*makeCopy*/) { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus setBody(KvDbObjectId, bool /*isRead*/, bool /*isWrite*/, int /*order*/) {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus setBody(const KvDbEntity*, bool /*isRead*/, bool /*isWrite*/, int /*order*/) {
    return Kvsys::eNotImplemented;
  }
  virtual void* body(bool /*makeCopy*/) const { return nullptr; }
  Kvsys::ErrorStatus getDependentOnCompoundObject(KvDbCompoundObjectId&) const { return Kvsys::eNotImplemented; }
};

class KV_EXPORT KvDbAssocFaceActionParam : public KvDbAssocActionParam {
 public:
  KV_RX_CLASS(KvDbAssocFaceActionParam, KvDbAssocActionParam);

  explicit KvDbAssocFaceActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  virtual Kvsys::ErrorStatus setFaceRef(const KvDbFaceRef&, bool /*isRead*/, bool /*isWrite*/, int /*order*/) {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus getFaceRef(KvArray<KvDbFaceRef>&) const { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus setFaceSubentityGeometry(const KvGeSurface*) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getDependentOnCompoundObject(KvDbCompoundObjectId&) const { return Kvsys::eNotImplemented; }
};

class KV_EXPORT KvDbAssocTrimmingBodyActionParam : public KvDbAssocFaceActionParam {
 public:
  KV_RX_CLASS(KvDbAssocTrimmingBodyActionParam, KvDbAssocFaceActionParam);

  explicit KvDbAssocTrimmingBodyActionParam(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);
};
