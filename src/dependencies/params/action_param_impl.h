#pragma once

#include "assoc/comparison.h"
#include "dependencies/params/action_param.h"

class KV_EXPORT KvDbImpAssocActionParam : public KvDbImpObject {
 public:
  const KvString& name() const { return m_name; }
  void setName(KvString name) { m_name = std::move(name); }
  KvDbAssocStatus status() const { return m_status; }
  // Stores any status, without rule or notification.
  void writeStatus(KvDbAssocStatus status) { m_status = status; }

  // The whole record.
  Kvsys::ErrorStatus dwgInFields(KvDbObject& param, KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(const KvDbObject& param, KvDbDwgFiler& filer) const override;
  Kvsys::ErrorStatus dxfInFields(KvDbObject& param, KvDbDxfFiler& filer) override;
  Kvsys::ErrorStatus dxfOutFields(const KvDbObject& param, KvDbDxfFiler& filer) const override;
  // The record after the host's part.
  virtual Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer, KvDbObjectId paramId);
  virtual Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer, KvDbObjectId paramId) const;
  virtual Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer, KvDbObjectId paramId);
  virtual Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer, KvDbObjectId paramId) const;
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io);

  // A message for each difference; none for a null `other`. No comparison looks at the version.
  virtual KvDifferences compareWith(KvDbObjectId otherId, KvDb::KvDbDwgVersion version) const;
  virtual KvDifferences compareWith(const KvDbImpAssocActionParam* other, KvDb::KvDbDwgVersion version) const;

  // These assert access to `param`, the public object, and call the operations of the same names in
  // KvDbImpAssocSingleDependencyActionParam with its owner as the action. For other kinds: eNotImplemented.
  Kvsys::ErrorStatus getObject(const KvDbObject& param, KvDbCompoundObjectId& object) const;
  Kvsys::ErrorStatus getObject(const KvDbObject& param, KvDbCompoundObjectId* object) const;
  Kvsys::ErrorStatus setObject(KvDbObject& param, const KvDbCompoundObjectId& object, bool isRead, bool isWrite,
                               int order);
  Kvsys::ErrorStatus setObject(KvDbObject& param, const KvDbCompoundObjectId* object, bool isRead, bool isWrite);
  Kvsys::ErrorStatus setObjectOnly(KvDbObject& param, const KvDbCompoundObjectId& object, bool isRead, bool isWrite);
  Kvsys::ErrorStatus setObjectOnly(KvDbObject& param, const KvDbCompoundObjectId* object, bool isRead, bool isWrite);

 protected:
  // `compare(other)` for an `other` that is a Same. No difference to null, and difference::kObjectError to another
  // kind.
  template <class Same, class Compare>
  static KvDifferences compareAs(const KvDbImpAssocActionParam* other, Compare compare) {
    if (!other) return {};
    const auto* const same = dynamic_cast<const Same*>(other);
    return same ? compare(*same) : KvDifferences{difference::kObjectError};
  }

 private:
  KvString m_name;
  KvDbAssocStatus m_status = kIsUpToDateAssocStatus;
};

// In a derived class; its source file has the matching KV_DEFINE_PARAM_RECORD (dependencies/own_fields.h).
#define KV_PARAM_RECORD                                                                      \
  using KvDbImpAssocActionParam::dwgInFields;                                                \
  using KvDbImpAssocActionParam::dwgOutFields;                                               \
  using KvDbImpAssocActionParam::dxfInFields;                                                \
  using KvDbImpAssocActionParam::dxfOutFields;                                               \
  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer, KvDbObjectId paramId) override;        \
  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer, KvDbObjectId paramId) const override; \
  Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer, KvDbObjectId paramId) override;        \
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer, KvDbObjectId paramId) const override; \
  template <class Self, class Io>                                                            \
  static void fileFields(Self& self, Io& io)

// In a derived class that compares more than its parent.
#define KV_PARAM_COMPARISON                   \
  using KvDbImpAssocActionParam::compareWith; \
  KvDifferences compareWith(const KvDbImpAssocActionParam* other, KvDb::KvDbDwgVersion version) const override
