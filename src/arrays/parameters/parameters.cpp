/*
 * Forwards the public operations on array parameters to the implementation object held in m_imp.
 * Calls reach it through imp(), which throws when the default constructor left it empty. What is
 * added here is the pointer handling of the public interface: null input is turned away, counted
 * references are handed over, and the owner id is turned into a body pointer.
 */
#include "arrays/array_body.h"
#include "arrays/parameters/parameters_impl.h"
#include "database/object_ptr.h"

KV_DEFINE_RX_CLASS(KvDbAssocArrayParameters, rx::abstract(L"ZeRiAssocArrayParameters"));

KvDbAssocArrayParameters::KvDbAssocArrayParameters() = default;

KvDbAssocArrayParameters::KvDbAssocArrayParameters(std::unique_ptr<KvDbImpAssocArrayParameters> imp)
    : m_imp(std::move(imp)) {}

KvDbAssocArrayParameters::~KvDbAssocArrayParameters() = default;

KvDbImpAssocArrayParameters& KvDbAssocArrayParameters::imp() const {
  if (!m_imp) kvThrow(Kvsys::eNotApplicable);
  return *m_imp;
}

Kvsys::ErrorStatus KvDbAssocArrayParameters::setValueParam(const KvString& name, const KvDbEvalVariant& value,
                                                           const KvString& expression, const KvString& evaluatorId,
                                                           KvString& errorMessage, const KvValue::UnitType* unitType) {
  return imp().setValueParam(name, value, expression, evaluatorId, errorMessage, unitType);
}

Kvsys::ErrorStatus KvDbAssocArrayParameters::getValueParam(const KvString& name, KvDbEvalVariant& value,
                                                           KvString& expression, KvString& evaluatorId,
                                                           KvValue::UnitType& unitType) const {
  return imp().getValueParam(name, value, expression, evaluatorId, unitType);
}

Kvsys::ErrorStatus KvDbAssocArrayParameters::setGeomParam(const KvString& name, const KvDbGeomRef* geomRef,
                                                          KvDbObjectId& paramId) {
  // Null is answered before imp() is reached, so it gives a status even where imp() would throw.
  return geomRef ? imp().setGeomParam(name, *geomRef, paramId) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus KvDbAssocArrayParameters::getGeomParam(const KvString& name, KvDbGeomRef*& geomRef,
                                                          KvDbObjectId& paramId) const {
  KvSmartPtr<KvDbGeomRef> copy;
  const Kvsys::ErrorStatus status = imp().getGeomParam(name, copy, paramId);
  // Detaching passes the reference to the caller; otherwise the copy would be released on return
  // and geomRef would dangle. After a failure this sets geomRef to null.
  geomRef = copy.detach();
  return status;
}

void KvDbAssocArrayParameters::ownedValueParamNames(KvArray<KvString>& names) const {
  imp().ownedValueParamNames(names);
}

void KvDbAssocArrayParameters::ownedGeomParamNames(KvArray<KvString>& names) const { imp().ownedGeomParamNames(names); }

Kvsys::ErrorStatus KvDbAssocArrayParameters::setOwner(const KvDbAssocArrayActionBody& body) {
  return imp().setOwner(body);
}

const KvDbAssocArrayActionBody* KvDbAssocArrayParameters::owner() const {
  const KvDbObjectId ownerId = imp().ownerId();
  // The temporary that opened the body ends with this statement, which is why the caller receives
  // a body that is no longer open.
  return ownerId ? openOrThrow<KvDbAssocArrayActionBody>(ownerId).get() : nullptr;
}

KvDbAssocArrayActionBody* KvDbAssocArrayParameters::owner() {
  // std::as_const selects the const overload; without it this function would call itself without
  // end.
  return const_cast<KvDbAssocArrayActionBody*>(std::as_const(*this).owner());
}
