#include "arrays/parameters/array_values.h"
#include "arrays/parameters/common_parameters_impl.h"

using namespace arrayValue;

KV_DEFINE_RX_CLASS(KvDbAssocArrayCommonParameters, rx::abstract(L"ZeRiAssocArrayCommonParameters"));

KvDbAssocArrayCommonParameters::KvDbAssocArrayCommonParameters(std::unique_ptr<KvDbImpAssocArrayCommonParameters> imp)
    : KvDbAssocArrayParameters(std::move(imp)) {}

KvDbImpAssocArrayCommonParameters& KvDbAssocArrayCommonParameters::imp() const {
  return static_cast<KvDbImpAssocArrayCommonParameters&>(KvDbAssocArrayParameters::imp());
}

Kvsys::ErrorStatus KvDbAssocArrayCommonParameters::getItems(KvArray<KvDbAssocArrayItem*>& items) const {
  return imp().getItems(items);
}

Kvsys::ErrorStatus KvDbAssocArrayCommonParameters::getItemPosition(const KvDbItemLocator& locator,
                                                                   KvGePoint3d& position,
                                                                   KvGeMatrix3d& transform) const {
  return imp().getItemPosition(locator, position, transform);
}

Kvsys::ErrorStatus KvDbAssocArrayCommonParameters::getItemPosition(const KvDbItemLocator& locator,
                                                                   KvGePoint3d& position) const {
  KvGeMatrix3d transform;
  return getItemPosition(locator, position, transform);
}

KvDbItemLocator KvDbAssocArrayCommonParameters::getCanonicalForm(const KvDbItemLocator& locator) const {
  return imp().getCanonicalForm(locator);
}

int KvDbAssocArrayCommonParameters::rowCount(KvString& expression, KvString& evaluatorId) const {
  return imp().integer(kRows, expression, evaluatorId);
}

double KvDbAssocArrayCommonParameters::rowSpacing(KvString& expression, KvString& evaluatorId) const {
  return imp().real(kRowSpacing, expression, evaluatorId);
}

double KvDbAssocArrayCommonParameters::rowElevation(KvString& expression, KvString& evaluatorId) const {
  return imp().real(kRowElevation, expression, evaluatorId);
}

int KvDbAssocArrayCommonParameters::levelCount(KvString& expression, KvString& evaluatorId) const {
  return imp().integer(kLevels, expression, evaluatorId);
}

double KvDbAssocArrayCommonParameters::levelSpacing(KvString& expression, KvString& evaluatorId) const {
  return imp().real(kLevelSpacing, expression, evaluatorId);
}

Kvsys::ErrorStatus KvDbAssocArrayCommonParameters::setRowCount(int count, const KvString& expression,
                                                               const KvString& evaluatorId, KvString& errorMessage) {
  return imp().setCount(kRows, count, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayCommonParameters::setRowSpacing(double spacing, const KvString& expression,
                                                                 const KvString& evaluatorId, KvString& errorMessage) {
  return imp().setValue(kRowSpacing, spacing, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayCommonParameters::setRowElevation(double elevation, const KvString& expression,
                                                                   const KvString& evaluatorId,
                                                                   KvString& errorMessage) {
  return imp().setValue(kRowElevation, elevation, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayCommonParameters::setLevelCount(int count, const KvString& expression,
                                                                 const KvString& evaluatorId, KvString& errorMessage) {
  return imp().setCount(kLevels, count, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayCommonParameters::setLevelSpacing(double spacing, const KvString& expression,
                                                                   const KvString& evaluatorId,
                                                                   KvString& errorMessage) {
  return imp().setValue(kLevelSpacing, spacing, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayCommonParameters::getBasePlane(KvDbVertexRef& origin, KvGeVector3d& normal,
                                                                KvDbFaceRef*) const {
  return imp().getBasePlane(origin, normal);
}

Kvsys::ErrorStatus KvDbAssocArrayCommonParameters::setBasePlane(const KvDbVertexRef& origin, const KvGeVector3d& normal,
                                                                const KvDbFaceRef*) {
  return imp().setBasePlane(origin, normal);
}
