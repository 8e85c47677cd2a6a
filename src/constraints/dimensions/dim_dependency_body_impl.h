#pragma once

#include "constraints/dimensions/dim_dependency_body.h"
#include "constraints/model/node.h"
#include "dependencies/dependency_body_impl.h"

class KvDbAssoc2dConstraintGroup;

class KvDbAssocDimDependencyBodyBaseImpl : public KvDbAssocDependencyBodyImpl {
 public:
  // The last text that the body composed for its entity.
  const KvString& entityText() const { return m_entityText; }
  void setEntityText(const KvString& text) { m_entityText = text; }

  // The group's first constraint that has this dimension dependency, or null.
  KvExplicitConstraint* findConstraint(const KvDbAssoc2dConstraintGroup& group, KvDbObjectId dependencyId) const;

  Kvsys::ErrorStatus dwgInFields(KvDbObject& body, KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(const KvDbObject& body, KvDbDwgFiler& filer) const override;
  Kvsys::ErrorStatus dxfInFields(KvDbObject& body, KvDbDxfFiler& filer) override;
  Kvsys::ErrorStatus dxfOutFields(const KvDbObject& body, KvDbDxfFiler& filer) const override;
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io);

 private:
  KvString m_entityText;
  // Tried first, so that updating every dimension of a group does not search the group for each.
  mutable KvNodeId m_lastFoundConstraintId = kNoNodeId;
};

class KvDbAssocDimDependencyBodyImpl : public KvDbAssocDimDependencyBodyBaseImpl {
 public:
  Kvsys::ErrorStatus dwgInFields(KvDbObject& body, KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(const KvDbObject& body, KvDbDwgFiler& filer) const override;
  Kvsys::ErrorStatus dxfInFields(KvDbObject& body, KvDbDxfFiler& filer) override;
  Kvsys::ErrorStatus dxfOutFields(const KvDbObject& body, KvDbDxfFiler& filer) const override;
  template <class Self, class Io>
  static void fileFields(Self& self, Io& io);
};

inline KvDbAssocDimDependencyBodyBaseImpl& impOf(const KvDbAssocDimDependencyBodyBase& body) {
  return static_cast<KvDbAssocDimDependencyBodyBaseImpl&>(*body.impObject());
}
