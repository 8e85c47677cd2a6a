/*
 * Implements what the bodies of center marks and center lines share: access to the values, cloning
 * and filing. The values live on the owning action, so getters and setters go through
 * parentAction() and fail without one. The body itself holds only a parameters object, which has
 * to be tied to it by setOwner: SmartCenterBuilder::bind does so for a new body, composeForLoad
 * for one that was read and postProcessAfterDeepCloneOverride for a copy. The public class mostly
 * forwards to its implementation object, where concrete kinds override the behavior.
 */
#include "annotations/center/center_body_impl.h"
#include "annotations/center/center_values.h"
#include "annotations/edge_naming.h"
#include "annotations/lookups.h"
#include "assoc/action.h"
#include "assoc/record_filing.h"
#include "database/cloning/id_mapping.h"
#include "entities/block_reference.h"

using Body = KvDbSmartCenterActionBody;
using BodyImp = KvDbImpSmartCenterActionBody;

KV_DEFINE_RX_CLASS(KvDbSmartCenterActionBodyBase, rx::abstract(L"ZeRiSmartCenterActionBodyBase"));
KV_DEFINE_RX_CLASS(KvDbSmartCenterActionBody, rx::abstract(L"ZeRiSmartCenterActionBody"));

namespace {

Kvsys::ErrorStatus setOnAction(const Body& body, const KvString& name, const KvDbEvalVariant& value) {
  const auto action = openTyped<KvDbAssocAction>(body.parentAction(), kForWrite);
  return action ? CenterValues::set(*action, name, value) : Kvsys::eNoOwningAction;
}

}  // namespace

// The cast is unchecked. It relies on the concrete class having installed an implementation
// derived from BodyImp.
BodyImp& Body::imp() const { return static_cast<BodyImp&>(*impObject()); }

BodyImp::ParametersPtr Body::parameters() const { return imp().parameters(); }
// Gives a reference to the pointer itself, so that SmartCenterBuilder::bind can put a whole new
// set in place.
BodyImp::ParametersPtr& Body::parameters() { return imp().parameters(); }

void Body::evaluateOverride() { imp().evaluateOverride(parentAction()); }

// Asks only for actions that write the entity, so an action that merely reads it, such as that of
// an attached annotation, is not taken for its maker. The first one with a smart center body wins.
KvDbObjectId Body::findSmartCenterActionBodyOfEntity(const KvDbEntity* entity) {
  KvDbObjectIdArray actionIds;
  KvDbAssocAction::getActionsDependentOnObject(entity, /*readWanted=*/false, /*writeWanted=*/true, actionIds);
  for (const KvDbObjectId id : actionIds) {
    const auto action = open<KvDbAssocAction>(id);
    if (action && isSmartCenterBody(action->actionBody())) return action->actionBody();
  }
  return kNullId;
}

Kvsys::ErrorStatus Body::queryEdgePersSubentIdPE(KvDbEntity* entity, const KvDbSubentId& subentId, int index) {
  return imp().queryEdgePersSubentIdPE(entity, subentId, index, *this);
}

Kvsys::ErrorStatus BodyImp::queryEdgePersSubentIdPE(KvDbEntity* entity, const KvDbSubentId& subentId, int index,
                                                    const Body& body) {
  return registerEdgeWithModeler(entity, subentId, index, &body);
}

// Values

Kvsys::ErrorStatus Body::setValueParamDouble(double value, const KvString& name, bool assertWrite) {
  // With `assertWrite` false the body need not be open for writing; setOnAction opens the action
  // for writing in either case.
  if (assertWrite) assertWriteEnabled();
  return setOnAction(*this, name, value);
}

Kvsys::ErrorStatus Body::setValueParamString(const KvString& value, const KvString& name) {
  assertWriteEnabled();
  return setOnAction(*this, name, value);
}

// A stored value that has no number form still gives eOk, with 0 in `value`; getValueParamString
// does the same with an empty text. Only a failed lookup returns before `value` is touched.
Kvsys::ErrorStatus Body::getValueParamDouble(double& value, const KvString& name) const {
  KvDbEvalVariant stored;
  KV_RETURN_IF_FAILED(getValueParam(name, stored, dummyString(), dummyString()));
  value = stored.toDouble().value_or(0);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus Body::getValueParamString(KvString& value, const KvString& name) const {
  KvDbEvalVariant stored;
  KV_RETURN_IF_FAILED(getValueParam(name, stored, dummyString(), dummyString()));
  value = stored.toString().value_or(KvString());
  return Kvsys::eOk;
}

// A stored number equal to kMissingNumber cannot be told from a missing one.
double Body::realOfAction(const KvString& name) const {
  assertReadEnabled();
  const auto action = openTyped<KvDbAssocAction>(parentAction());
  return action ? CenterValues::real(*action, name) : CenterValues::kMissingNumber;
}

// Cloning

KvDbObjectId KvDbImpSmartCenterActionBodyBase::outputOf(KvDbObjectId actionId) const {
  return open<KvDbAssocAction>(actionId) ? getArrayEntity(actionId) : kNullId;
}

// Adds nothing unless the block reference itself is being cloned. When it is, its block and the
// action join the set; without the block, the copy would go on showing the block of the source,
// and redrawing one would change both.
Kvsys::ErrorStatus KvDbImpSmartCenterActionBodyBase::addMoreObjectsToDeepCloneOverride(KvDbAssocActionBody& body,
                                                                                       KvDbIdMapping& idMap,
                                                                                       KvDbObjectIdArray& objectIds) {
  const KvDbObjectId outputId = outputOf(body.parentAction());
  if (!idMap.cloneOf(outputId)) return Kvsys::eOk;
  if (const auto reference = open<KvDbBlockReference>(outputId)) objectIds.append(reference->blockTableRecord());
  objectIds.append(body.parentAction());
  return Kvsys::eOk;
}

// Runs on the source body and reaches the copy through the id map: cloned action, then its body.
// No cloned action is not an error. The copied parameters have to be given the copied body as
// their owner.
Kvsys::ErrorStatus Body::postProcessAfterDeepCloneOverride(KvDbIdMapping& idMap) {
  const auto action = openTyped<KvDbAssocAction>(parentAction());
  if (!action) return Kvsys::eNullObject;
  const auto clone = open<KvDbAssocAction>(idMap.cloneOf(action.id()), kForWrite);
  const auto clonedBody = openTyped<Body>(clone ? clone->actionBody() : kNullId, kForWrite);
  if (clonedBody && clonedBody->parameters()) clonedBody->parameters()->setOwner(clonedBody.get());
  return Kvsys::eOk;
}

// Filing

template <class Self, class Io>
void KvDbImpSmartCenterActionBody::fileFields(Self& self, Io& io) {
  // Reading and writing share this function, so the order of the calls is the layout of the
  // record.
  filePartOf<KvDbImpSmartCenterActionBodyBase>(self, io);
  if (io.fileVersion() <= kLastLegacyFileVersion) {
    // The legacy part is only a go-between: filled from the body's own parameters before it is
    // written, and copied back after it is read. A failed read leaves the body's parameters as
    // they were.
    if constexpr (!Io::kIsReading) self.m_legacyPart.legacyParams() = self.legacyParams();
    io.embedded(self.m_legacyPart);
    if constexpr (Io::kIsReading) {
      if (io.ok()) self.legacyParams() = self.m_legacyPart.legacyParams();
    }
  }
  // The text is part of the record, so changing it would no longer match files already written.
  io.marker(L"ZeRiSmartCenterActionBody");
  fileFixedInt32(io, 0);
  if constexpr (Io::kIsReading) {
    if (io.ok()) self.m_parameters = self.defaultParameters();
  }
}
KV_DEFINE_RECORD_PART(KvDbImpSmartCenterActionBody);

// On the first composing setOwner ties the parameters to the body and the function ends. On the
// next it answers eAlreadyOwned, and a fresh set of defaults takes their place. The null test has
// to come first, as a body may have no parameters yet.
void BodyImp::composeForLoad(KvDbObject& body, KvDb::FileType, KvDb::KvDbDwgVersion, KvDbAuditInfo*) {
  if (!m_parameters || m_parameters->setOwner(&body) != Kvsys::eAlreadyOwned) return;
  // The action of an old file replaces its values after the first composing, and then composes its body again.
  m_parameters = defaultParameters();
  m_parameters->setOwner(&body);
}
