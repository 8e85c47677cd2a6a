#include "annotations/attached/annotation_creation.h"
#include "annotations/attached/mleader_body_impl.h"
#include "annotations/lookups.h"
#include "assoc/action.h"
#include "assoc/record_filing.h"
#include "database/block_table.h"
#include "entities/dimensions/mleader.h"

namespace {

constexpr const wchar_t* kRecord = L"ACDBASSOCMLEADERACTIONBODY";

enum Point { kArrow, kTextLocation, kPointCount };
constexpr int kFollowingLine = 0;

KvDbObjectId spaceOfBody(KvDbObjectId bodyId) {
  // The action, its network, the network's dictionary, the extension dictionary, the space.
  constexpr int kOwnersUpToSpace = 5;
  KvDbObjectId id = bodyId;
  for (int i = 0; i < kOwnersUpToSpace; ++i) {
    const auto object = open(id);
    id = object ? object->ownerId() : kNullId;
  }
  return id;
}

Kvsys::ErrorStatus layOut(KvDbMLeader& leader, const KvGePoint3dArray& points, const KvString& contents,
                          const KvDbDatabase& database) {
  const auto text = makeObject<KvDbMText>(points[kTextLocation], contents);
  text->setDatabaseDefaults(&database);
  leader.setDatabaseDefaults(&database);
  leader.setEnableFrameText(true);
  leader.setMText(*text);
  int lineIndex = 0;
  return leader.addLeaderLine(points[kArrow], lineIndex);
}

}  // namespace

KV_DEFINE_RX_CLASS(KvDbAssocMLeaderActionBody,
                   rx::filed(L"ZeRiAssocMLeaderActionBody", kRecord, {.dwg = 31, .maintenance = 0}));

KvDbAssocMLeaderActionBody::KvDbAssocMLeaderActionBody() {
  setImpObject(std::make_unique<KvDbImpAssocMLeaderActionBody>());
}

Kvsys::ErrorStatus KvDbAssocMLeaderActionBody::createInstance(const KvArray<KvDbFullSubentPath>& paths,
                                                              KvDbObjectId referenceId, const KvGePoint3dArray& points,
                                                              const KvString& text, KvDbObjectId& bodyId) {
  return KvDbImpAssocMLeaderActionBody::createInstance(paths, referenceId, points, text, bodyId);
}

Kvsys::ErrorStatus KvDbImpAssocMLeaderActionBody::createInstance(const KvArray<KvDbFullSubentPath>& paths,
                                                                 KvDbObjectId referenceId,
                                                                 const KvGePoint3dArray& points, const KvString& text,
                                                                 KvDbObjectId& bodyId) {
  if (paths.isEmpty() || paths.first().objectIds().isEmpty() || points.length() < kPointCount) {
    return Kvsys::eInvalidInput;
  }
  if (!isSmartCenterBody(referenceId)) return Kvsys::eInvalidInput;
  const auto space = openTyped<KvDbBlockTableRecord>(spaceOfBody(referenceId), kForWrite);
  if (!space) return Kvsys::eNullObject;
  auto leader = createObject<KvDbMLeader>(kvrxFindKvRxClass(L"ZeRiMLeader"));
  if (!leader) return Kvsys::eInvalidInput;
  KV_RETURN_IF_FAILED(layOut(*leader, points, text, *space->database()));

  const AnnotationReference references[] = {{paths.first(), referenceId}};
  return postAnnotation(std::move(leader), *space, KvDbAssocMLeaderActionBody::desc(), references,
                        /*viewportId=*/kNullId, bodyId);
}

void KvDbImpAssocMLeaderActionBody::evaluateOverride(KvDbObjectId actionId) {
  const auto action = open<KvDbAssocAction>(actionId, kForWrite);
  if (!action) return;
  const auto leader = checkAccompanying(actionId, *action).as<KvDbMLeader>();
  KvGePoint3d oldPoint, newPoint;
  if (!leader || leader->getFirstVertex(kFollowingLine, oldPoint) != Kvsys::eOk) return;
  const Kvsys::ErrorStatus status = updateReferencedPoints(actionId, &newPoint, &oldPoint, 1);
  if (status == Kvsys::eOk) leader->setFirstVertex(kFollowingLine, newPoint);
  failBeyondTheNumbers(*action, status);
}

template <class Self, class Io>
void KvDbImpAssocMLeaderActionBody::fileFields(Self& self, Io& io) {
  filePartOf<KvDbImpAssocAnnotationActionBody>(self, io);
  io.marker(kRecord);
  io.int32(90, self.m_leaderValue);
  io.list(90, self.m_entries, [&](auto& entry) {
    io.int32(90, entry.value);
    io.softPointer(330, entry.id);
  });
}
KV_DEFINE_RECORD_PART(KvDbImpAssocMLeaderActionBody);
