#pragma once

#include "assoc/action_body.h"
#include "assoc/comparison.h"
#include "assoc/value_param.h"
#include "database/object_ptr.h"
#include "filing/filed_fields.h"

class KvDbEntity;

// The base of the implementations of the module's action bodies. See assoc/record_filing.h for how one files itself.
class KV_EXPORT KvDbImpAssocActionBody : public KvDbImpObject {
 public:
  // Files up to this version keep the parameters in the body, and not in the action.
  static constexpr KvDb::KvDbDwgVersion kLastLegacyFileVersion = KvDb::kVersion29;

  ~KvDbImpAssocActionBody() override;

  // Null for a body that has no implementation.
  static KvDbImpAssocActionBody* getImpObject(const KvDbAssocActionBody* body) {
    return body ? static_cast<KvDbImpAssocActionBody*>(body->impObject()) : nullptr;
  }
  static Kvsys::ErrorStatus createActionAndActionBodyAndPostToDatabase(const KvRxClass* bodyClass,
                                                                       KvDbObjectId networkId, KvDbObjectId& actionId,
                                                                       KvDbObjectId& bodyId);

  // The public body's overrides of these names come here unless it overrides them. Both answer eNotImplemented.
  virtual Kvsys::ErrorStatus dependentObjectClonedOverride(KvDbAssocActionBody& body,
                                                           const KvDbAssocDependency& dependency,
                                                           const KvDbObject& source, const KvDbObject& clone);
  virtual Kvsys::ErrorStatus addMoreObjectsToDeepCloneOverride(KvDbAssocActionBody& body, KvDbIdMapping& idMap,
                                                               KvDbObjectIdArray& objectIds);

  // The body's record after the host's part. This class's own part, with which every override begins, is a version
  // that must be the one that goes with the file's.
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;
  // The host's part, then the operation above.
  Kvsys::ErrorStatus dwgInFields(KvDbObject& body, KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(const KvDbObject& body, KvDbDwgFiler& filer) const override;
  Kvsys::ErrorStatus dxfInFields(KvDbObject& body, KvDbDxfFiler& filer) override;
  Kvsys::ErrorStatus dxfOutFields(const KvDbObject& body, KvDbDxfFiler& filer) const override;

  virtual KvDifferences compareWith(const KvDbImpAssocActionBody* other, KvDb::KvDbDwgVersion version) const;

  // Whether the actions that read what this body's action writes must wait for it.
  virtual bool holdsUpReaders() const { return true; }

  // The object of the action's first write dependency, or null. Throws when the id does not open as an action.
  virtual KvDbObjectId getArrayEntity(KvDbObjectId actionId) const;
  KvDbObjectId entityInsert(KvDbObjectId actionId) const { return getArrayEntity(actionId); }
  // That object, open for write. When it is gone the action's status becomes "erased", when it is no entity "failed";
  // the network is not told, and the answer is empty.
  KvDbObjectPtr<KvDbEntity> checkAccompanying(KvDbObjectId actionId, KvDbAssocAction& action) const;

  // Whether this body's record keeps the action's parameters in files of kLastLegacyFileVersion or below, whose action
  // record has no place for them.
  virtual bool keepsParamsInOldFiles() const { return false; }
  // The action's parameters on their way to or from an old file.
  struct LegacyParams {
    KvDbObjectIdArray paramIds;
    KvDbValueParamList valueParams;
  };
  const LegacyParams& legacyParams() const { return m_legacyParams; }
  LegacyParams& legacyParams() { return m_legacyParams; }

  // The version of this class's part as it was read last.
  int bodyVersion() const { return m_bodyVersion; }
  static constexpr int bodyVersionFor(KvDb::KvDbDwgVersion fileVersion) {
    return fileVersion <= kLastLegacyFileVersion ? 1 : 2;
  }

 private:
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io);

  LegacyParams m_legacyParams;
  std::int32_t m_bodyVersion = bodyVersionFor(KvDb::kCurrentVersion);
};

// The answer of the action's body; true when it has none.
bool actionHoldsUpReaders(KvDbObjectId actionId);
