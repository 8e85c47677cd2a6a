/*
 * Registers and files a body whose private implementation holds a number and a soft pointer and
 * whose evaluation does nothing.
 */
#include "assoc/restore_entity_state_body.h"

#include "assoc/action_body_impl.h"
#include "assoc/record_filing.h"

KV_DEFINE_RX_CLASS(KvDbAssocRestoreEntityStateActionBody,
                   rx::filed(L"ZeRiAssocRestoreEntityStateActionBody", L"ZERiAssocRestoreEntityStateActionBody",
                             {.dwg = 29, .maintenance = 25}));

namespace {

class KvDbImpAssocRestoreEntityStateActionBody final : public KvDbImpAssocActionBody {
 public:
  KV_FILED_FIELDS;

 private:
  std::int32_t m_stateValue = 0;
  KvDbObjectId m_referencedObjectId;
};

template <class Self, class Io>
void KvDbImpAssocRestoreEntityStateActionBody::fileFields(Self& self, Io& io) {
  // The base part comes before the marker in reading and writing alike, so moving a line here
  // changes the layout of the record in both directions.
  filePartOf<KvDbImpAssocActionBody>(self, io);
  io.marker(L"ZeRiAssocRestoreEntityStateActionBody");
  io.int32(90, self.m_stateValue);
  io.softPointer(330, self.m_referencedObjectId);
}

KV_DEFINE_RECORD_PART(KvDbImpAssocRestoreEntityStateActionBody);

}  // namespace

KvDbAssocRestoreEntityStateActionBody::KvDbAssocRestoreEntityStateActionBody()
    : KvDbAssocActionBody(kAssocDoNotCreateImpObject) {
  // The base constructor was told to make no implementation, so the one with the two fields is
  // installed here.
  setImpObject(std::make_unique<KvDbImpAssocRestoreEntityStateActionBody>());
}

void KvDbAssocRestoreEntityStateActionBody::evaluateOverride() {}
