/*
 * Holds a loft's continuity and bulge until they move into the action. The public class forwards
 * to its implementation object, which keeps the values as named parameters. Construction stores
 * one value of each, setProfileValues widens them to one per profile, and attachToOwner hands them
 * over once, so the widening belongs before the attaching.
 */
#include "surfaces/loft_parameters.h"

#include "assoc/action.h"
#include "database/object_ptr.h"
#include "surfaces/loft_parameters_impl.h"
#include "surfaces/param_names.h"

KV_DEFINE_RX_CLASS(KvDbAssocLoftParameters, rx::creatable(L"KvDbAssocLoftParameters"));

KvDbAssocLoftParameters::KvDbAssocLoftParameters(int continuity, double bulge)
    : KvDbAssocLoftParameters(std::make_unique<KvDbImpAssocLoftParameters>(continuity, bulge)) {}

KvDbAssocLoftParameters::KvDbAssocLoftParameters(std::unique_ptr<KvDbImpAssocLoftParameters> imp)
    : KvDbAssocArrayParameters(std::move(imp)) {}

KvDbImpAssocLoftParameters& KvDbAssocLoftParameters::imp() const {
  // The cast holds because both constructors pass the base an implementation of this type.
  return static_cast<KvDbImpAssocLoftParameters&>(KvDbAssocArrayParameters::imp());
}

void KvDbAssocLoftParameters::setProfileValues(const KvArray<KvDbFullSubentPath>& profiles, double bulge) {
  imp().setProfileValues(profiles.length(), bulge);
}

Kvsys::ErrorStatus KvDbAssocLoftParameters::attachToOwner(KvDbObject* owner) { return imp().attachToOwner(owner); }

KvDbImpAssocLoftParameters::KvDbImpAssocLoftParameters(int continuity, double bulge) {
  setContinuity(0, continuity, {}, {}, dummyString());
  setBulge(0, bulge, {}, {}, dummyString());
}

Kvsys::ErrorStatus KvDbImpAssocLoftParameters::setContinuity(int, int continuity, const KvString& expression,
                                                             const KvString& evaluatorId, KvString& errorMessage) {
  // Stored as 16 bits, so the continuity has to lie between -32768 and 32767.
  return setValue({SurfaceParamNames::kContinuity}, static_cast<std::int16_t>(continuity), expression, evaluatorId,
                  errorMessage);
}

Kvsys::ErrorStatus KvDbImpAssocLoftParameters::setBulge(int, double bulge, const KvString& expression,
                                                        const KvString& evaluatorId, KvString& errorMessage) {
  return setValue({SurfaceParamNames::kBulge}, bulge, expression, evaluatorId, errorMessage);
}

void KvDbImpAssocLoftParameters::setProfileValues(int profileCount, double bulge) {
  // Three profiles and a bulge of 0.5 give continuities 1, 1, 1 and bulges 0.5, 0.5, 0.5; no
  // profiles still give one of each.
  const int count = std::max(profileCount, 1);
  // The explicit type keeps the variant a 16-bit integer, as setContinuity stores it. A continuity
  // given to the constructor is replaced by the default here.
  repeatIfHeld(SurfaceParamNames::kContinuity, std::int16_t{KvDbAssocLoftParameters::kDefaultContinuity}, count);
  repeatIfHeld(SurfaceParamNames::kBulge, bulge, count);
}

void KvDbImpAssocLoftParameters::repeatIfHeld(const KvString& name, const KvDbEvalVariant& value, int count) {
  KvArray<KvString> held, errorMessages;
  ownedValueParamNames(held);
  // A name that is not held is left out rather than created.
  if (!held.contains(name)) return;
  setValueParamArray(name, KvArray<KvDbEvalVariant>::from(std::vector(count, value)), {}, {}, errorMessages,
                     /*unitType=*/nullptr);
}

Kvsys::ErrorStatus KvDbImpAssocLoftParameters::attachToOwner(const KvDbObject* owner) {
  if (m_isAttached) return Kvsys::eAlreadyOwned;
  // The owner is the action body, and the action is the body's own owner, so the body must already
  // belong to its action.
  const auto action = owner ? open<KvDbAssocAction>(owner->ownerId(), kForWrite) : nullptr;
  if (!action) return Kvsys::eNotInDatabase;
  KV_RETURN_IF_FAILED(moveValuesTo(*action));
  // Set only after the move succeeded, so a failed attempt can be repeated.
  m_isAttached = true;
  return Kvsys::eOk;
}
