/*
 * Declares an implementation object without data of its own, whose filing in DWG and DXF, for
 * reading and writing alike, comes down to the one list of fields in fileFields.
 */
#pragma once

#include "dependencies/dependency_body.h"

// Files the part that every dependency body's record starts with.
class KV_EXPORT KvDbAssocDependencyBodyImpl : public KvDbImpObject {
 public:
  Kvsys::ErrorStatus dwgInFields(KvDbObject& object, KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(const KvDbObject& object, KvDbDwgFiler& filer) const override;
  Kvsys::ErrorStatus dxfInFields(KvDbObject& object, KvDbDxfFiler& filer) override;
  Kvsys::ErrorStatus dxfOutFields(const KvDbObject& object, KvDbDxfFiler& filer) const override;
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io);
};
