/*
 * Finds the solving extension through the group's runtime class and checks its type.
 */
#include "constraints/model/action_pe.h"

KV_DEFINE_RX_CLASS(AssocActionPE, rx::abstract(L"AssocActionPE"));

KvSmartPtr<AssocActionPE> AssocActionPE::of(const KvRxObject& group) {
  return KvSmartPtr<AssocActionPE>(typedCast<AssocActionPE>(group.isA()->getX(desc())));
}
