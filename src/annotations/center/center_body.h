#pragma once

#include "annotations/center/center_parameters.h"
#include "assoc/action_body.h"

class KvDbEntity;
class KvDbImpSmartCenterActionBody;
class KvDbSubentId;

class KvDbSmartCenterActionBodyBase : public KvDbAssocActionBody {
 public:
  KV_RX_CLASS(KvDbSmartCenterActionBodyBase, KvDbAssocActionBody);

 protected:
  explicit KvDbSmartCenterActionBodyBase(KvDbAssocCreateImpObject createImpObject)
      : KvDbAssocActionBody(createImpObject) {}
};

// What center marks and center lines share. Each is a few lines in an anonymous block of its own, which one block
// reference shows. The action reads the annotated edges, writes that reference, and holds the settings as its values.
class KvDbSmartCenterActionBody : public KvDbSmartCenterActionBodyBase {
 public:
  KV_RX_CLASS(KvDbSmartCenterActionBody, KvDbSmartCenterActionBodyBase);

  // The body whose action writes the entity, or null.
  static KvDbObjectId findSmartCenterActionBodyOfEntity(const KvDbEntity* entity);

  void evaluateOverride() override;
  Kvsys::ErrorStatus postProcessAfterDeepCloneOverride(KvDbIdMapping& idMap) override;
  // Has the modeler know an edge of a solid or a surface by the tag `index`. Other entities need nothing.
  virtual Kvsys::ErrorStatus queryEdgePersSubentIdPE(KvDbEntity* entity, const KvDbSubentId& subentId, int index);

  // Null until the body is created in full or read.
  KvSmartPtr<KvDbSmartCenterCommonParameters> parameters() const;
  KvSmartPtr<KvDbSmartCenterCommonParameters>& parameters();

  // The values of the action; eNoOwningAction without one. A setter marks it as changed. A getter that fails leaves
  // `value` as it is.
  Kvsys::ErrorStatus setValueParamDouble(double value, const KvString& name, bool assertWrite = true);
  Kvsys::ErrorStatus setValueParamString(const KvString& value, const KvString& name);
  Kvsys::ErrorStatus getValueParamDouble(double& value, const KvString& name) const;
  Kvsys::ErrorStatus getValueParamString(KvString& value, const KvString& name) const;

  // For the module's own use.
  KvDbImpSmartCenterActionBody& imp() const;

 protected:
  // The concrete class installs the implementation.
  explicit KvDbSmartCenterActionBody(KvDbAssocCreateImpObject createImpObject)
      : KvDbSmartCenterActionBodyBase(createImpObject) {}

  // -1 without the action or the value. Throws eInvalidIndex for a parameter that holds no value.
  double realOfAction(const KvString& name) const;
};
