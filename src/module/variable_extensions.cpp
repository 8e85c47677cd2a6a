/*
 * Answers name and value requests for variables that arrive as plain database objects. Names are
 * read from and written to the object passed in. Values belong to the variable of the same name in
 * the owner's network, so there the object serves just as the source of the name. The constraints
 * interface refuses unfit input with eInvalidInput; the named-object extension makes no such
 * check.
 */
#include "module/variable_extensions.h"

#include "assoc/network.h"
#include "database/object_ptr.h"
#include "filing/dxf_code.h"
#include "variables/variable.h"

namespace {

// The first variable in the owner's network that has exactly the name of `object`; empty when that is no variable.
KvDbObjectPtr<KvDbAssocVariable> openNamesake(const KvDbObject* object, KvDbObjectId ownerId) {
  const KvDbAssocVariable* const model = KvDbAssocVariable::cast(object);
  if (!model || ownerId.isNull()) return nullptr;
  // Looking up a value must not leave a new network behind on an owner that had none.
  const auto network =
      openTyped<KvDbAssocNetwork>(KvDbAssocNetwork::getInstanceFromObject(ownerId, /*createIfDoesNotExist=*/false));
  for (KvDbAssocNetworkIterator actions(network.get()); actions.moveNext();) {
    auto variable = open<KvDbAssocVariable>(actions.current());
    if (variable && variable->name() == model->name()) return variable;
  }
  return nullptr;
}

// Empty for a kind of value that no variable takes.
KvDbEvalVariant variantOf(const KvResBuf& buffer) {
  // Text and real types are tested as families, the rest one by one. In DXF, 70 is a 16-bit
  // integer and so is read with getInt16; a type outside the list makes setAssocVariableValue
  // refuse the buffer.
  const KvDxfCode::Type type = KvDxfCode::_getType(buffer.restype());
  if (KvDxfCode::isText(type)) return buffer.getString();
  if (KvDxfCode::isReal(type)) return buffer.getDouble();
  switch (type) {
    case KvDxfCode::kInteger8: return buffer.getInt8();
    case KvDxfCode::kInteger16: return buffer.getInt16();
    case KvDxfCode::kInteger32: return buffer.getInt32();
    case KvDxfCode::kPoint: return buffer.getPoint3d();
    default: return {};
  }
}

}  // namespace

Kvsys::ErrorStatus LmDbConstraintsInterfacePEImpl::getAssocVariableName(const KvDbObject* object, KvString& name) {
  const KvDbAssocVariable* const variable = KvDbAssocVariable::cast(object);
  if (!variable) return Kvsys::eInvalidInput;
  name = variable->name();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus LmDbConstraintsInterfacePEImpl::setAssocVariableName(KvDbObject* object, const KvString& name) {
  KvDbAssocVariable* const variable = KvDbAssocVariable::cast(object);
  return variable ? variable->setName(name, /*updateReferencingExpressions=*/true) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus LmDbConstraintsInterfacePEImpl::getAssocVariableValue(const KvDbObject* object, KvDbObjectId ownerId,
                                                                         KvSmartPtr<KvResBuf>& value) {
  const auto variable = openNamesake(object, ownerId);
  if (!variable) return Kvsys::eInvalidInput;
  // A buffer that the caller supplies is filled in place; a null pointer gets a new one.
  if (!value) value = KvResBuf::newRb(KvResBuf::kNoValue);
  kvdbCopyResBuf(*value, variable->value());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus LmDbConstraintsInterfacePEImpl::setAssocVariableValue(const KvDbObject* object, KvDbObjectId ownerId,
                                                                         const KvResBuf* value) {
  auto variable = openNamesake(object, ownerId);
  // No namesake, a null buffer and an unsupported type all end as an empty variant, so one test
  // refuses the three before the variable is opened for writing.
  const KvDbEvalVariant variant = variable && value ? variantOf(*value) : KvDbEvalVariant();
  if (variant.isEmpty()) return Kvsys::eInvalidInput;
  variable.upgradeOpen();
  variable->setValue(variant);
  variable->xmitPropagateModify();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocVariableNamedObjectPE::getName(const KvDbObject& object, KvString& name) {
  // The object must be of the class that objectClass names, as nothing here handles another.
  name = typedCast<KvDbAssocVariable>(&object)->name();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbAssocVariableNamedObjectPE::setName(KvDbObject& object, const KvString& name) {
  return typedCast<KvDbAssocVariable>(&object)->setName(name, /*updateReferencingExpressions=*/true);
}

KvRxClass* KvDbAssocVariableNamedObjectPE::objectClass() const { return KvDbAssocVariable::desc(); }
