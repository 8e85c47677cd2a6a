// A client's own action body: it keeps one line at a fixed offset from another, also after saving and loading.

#include <cstdio>

#include "assoc/action_body.h"
#include "assoc/manager.h"
#include "assoc/network.h"
#include "base/dynamic_linker.h"
#include "base/scope_guard.h"
#include "database/block_table.h"
#include "database/compound_object_id.h"
#include "database/object_ptr.h"
#include "dependencies/dependency.h"
#include "entities/line.h"
#include "filing/drawing_file.h"
#include "filing/filed_fields.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"
#include "saved_version.h"

// Copies the ends of a leader line, shifted by an offset, to a follower line whenever the network
// evaluates the action. The body holds no line directly: create gives it a read dependency on the
// leader and a write dependency on the follower, and evaluateOverride reaches the lines through
// these. The same three fields are filed by fileFields, which lets a loaded body go on working.
// The class has to be registered with rxInit before a body is made or loaded, and run checks the
// result on both the drawn and the loaded database.
class OffsetLineBody : public KvDbAssocActionBody {
 public:
  KV_RX_CLASS(OffsetLineBody, KvDbAssocActionBody);

  // Makes `followerId` follow `leaderId`, from the next evaluation on.
  static void create(KvDbObjectId leaderId, KvDbObjectId followerId, const KvGeVector3d& offset);

  void evaluateOverride() override;

  KV_FILED_FIELDS;

 private:
  // Decides in dependOn whether the line is read or written.
  enum Role { kLeader, kFollower };

  KvDbObjectId dependOn(KvDbObjectId lineId, Role role);

  // These are ids of the dependencies, not of the lines.
  KvDbObjectId m_leaderDependencyId;
  KvDbObjectId m_followerDependencyId;
  // Added to both ends, so the follower also takes over the leader's length and direction.
  KvGeVector3d m_offset;
};

KV_DEFINE_RX_CLASS(OffsetLineBody, rx::filed(L"OffsetLineBody", L"OFFSETLINEBODY", {.dwg = 27, .appName = L"Example"}));

namespace {

void check(Kvsys::ErrorStatus status) {
  if (status != Kvsys::eOk) throw KvError(status);
}

KvDbObjectPtr<KvDbLine> lineOf(KvDbObjectId dependencyId, KvDb::OpenMode mode) {
  // A missing dependency throws, but a line that cannot be opened gives a null pointer, which
  // evaluateOverride tests for.
  return open<KvDbLine>(openOrThrow<KvDbAssocDependency>(dependencyId)->dependentOnObject(), mode);
}

}  // namespace

void OffsetLineBody::create(KvDbObjectId leaderId, KvDbObjectId followerId, const KvGeVector3d& offset) {
  // The action goes into the network of the space that holds the follower, the line that it
  // writes.
  const KvDbObjectId spaceId = openOrThrow(followerId)->ownerId();
  const KvDbObjectId networkId = KvDbAssocNetwork::getInstanceFromObject(spaceId, /*createIfDoesNotExist=*/true);
  KvDbObjectId actionId;
  KvDbObjectId bodyId;
  check(createActionAndActionBodyAndPostToDatabase(desc(), networkId, actionId, bodyId));
  // The action and its body are made as two objects, and this ties them together before any
  // dependency is added.
  check(openOrThrow<KvDbAssocAction>(actionId, kForWrite)->setActionBody(bodyId));

  const auto body = openOrThrow<OffsetLineBody>(bodyId, kForWrite);
  // The fields below are assigned directly, with no setter to announce the change, so this comes
  // before the first of them.
  body->assertWriteEnabled();
  body->m_leaderDependencyId = body->dependOn(leaderId, kLeader);
  body->m_followerDependencyId = body->dependOn(followerId, kFollower);
  body->m_offset = offset;
  // Without this status the next evaluation would have no reason to run the new body. The follower
  // does not move until then.
  check(body->setStatus(kChangedDirectlyAssocStatus));
}

// What an action reads and what it writes is all that the network needs to find the order of evaluation.
KvDbObjectId OffsetLineBody::dependOn(KvDbObjectId lineId, Role role) {
  const auto dependency = makeObject<KvDbAssocDependency>();
  dependency->setIsReadDependency(role == kLeader);
  dependency->setIsWriteDependency(role == kFollower);
  // The dependency is listed by its id, which it gets when it is added to the database, so that
  // happens first.
  check(addDependency(database()->addKvDbObject(*dependency)));
  check(dependency->attachToObject(lineId));
  return dependency.id();
}

void OffsetLineBody::evaluateOverride() {
  const auto leader = lineOf(m_leaderDependencyId, kForRead);
  const auto follower = lineOf(m_followerDependencyId, kForWrite);
  // With either line gone there is nothing to keep up to date. The follower, if it is still there,
  // is left as it is.
  if (!leader || !follower) {
    setStatus(kErasedAssocStatus);
    return;
  }
  // For example, a leader from (0, 0) to (20, 0) with the offset (0, 5) puts the follower at (0,
  // 5) to (20, 5), whatever its length was before.
  follower->setStartPoint(leader->startPoint() + m_offset);
  follower->setEndPoint(leader->endPoint() + m_offset);
  setStatus(kIsUpToDateAssocStatus);
}

// One template serves both reading and writing, with Io deciding which, so the two cannot differ
// in the order of the fields.
template <class Self, class Io>
void OffsetLineBody::fileFields(Self& self, Io& io) {
  io.marker(L"OffsetLineBody");
  // Both dependencies have the same group code and are told apart by their order alone. Swapping
  // these lines would exchange leader and follower in drawings that are already saved.
  io.softPointer(330, self.m_leaderDependencyId);
  io.softPointer(330, self.m_followerDependencyId);
  io.vector(10, self.m_offset);
}
KV_DEFINE_FILED_FIELDS(OffsetLineBody);

namespace {

KvDbObjectId addLine(KvDbDatabase& database, const KvGePoint3d& start, const KvGePoint3d& end) {
  const auto space = openOrThrow<KvDbBlockTableRecord>(database.modelSpaceId(), kForWrite);
  return space->appendKvDbEntity(*makeObject<KvDbLine>(start, end));
}

// Moves the leader's end, and answers whether the follower's end is then where it should be.
bool follows(KvDbObjectId leaderId, const KvGePoint3d& end, KvDbObjectId followerId, const KvGePoint3d& expected) {
  openOrThrow<KvDbLine>(leaderId, kForWrite)->setEndPoint(end);
  // The database is taken from the leader's id, so the same check serves the drawn and the loaded
  // drawing.
  KvDbAssocManager::evaluateTopLevelNetwork(leaderId.database());
  const KvGePoint3d found = openOrThrow<KvDbLine>(followerId)->endPoint();
  std::printf("The leader now ends at (%g, %g), the follower at (%g, %g).\n", end.x, end.y, found.x, found.y);
  return found.isEqualTo(expected);
}

bool run() {
  const KvScopedModule module(L"KvDbConstraints.kvm");
  OffsetLineBody::rxInit();
  // Declared between the module and the database: on leaving, the database goes first, then the
  // class, then the module.
  const KvScopeExit unregister([] { OffsetLineBody::rxRow.unregisterClass(); });

  KvDbDatabase database;
  const KvDbObjectId leaderId = addLine(database, {0, 0, 0}, {10, 0, 0});
  const KvDbObjectId followerId = addLine(database, {0, 5, 0}, {10, 5, 0});
  OffsetLineBody::create(leaderId, followerId, {0, 5, 0});
  if (!follows(leaderId, {20, 0, 0}, followerId, {20, 5, 0})) return false;

  constexpr const char* kFileName = "following_line.dxf";
  kvdbSaveToFile(database, kFileName, {KvDb::kDxfFile, savedVersion()});
  const auto loaded = kvdbLoadFromFile(kFileName, KvDb::kDxfFile).database;
  std::printf("Saved as %s and loaded again.\n", kFileName);
  // An id belongs to one database, while a handle is kept in the file, so handles are used to find
  // the same two lines again. The expected end is (30, 10) plus the offset (0, 5), which has to
  // come from the file.
  return follows(loaded->idOfHandle(leaderId.handle()), {30, 10, 0}, loaded->idOfHandle(followerId.handle()),
                 {30, 15, 0});
}

}  // namespace

int main() {
  try {
    if (run()) return 0;
    std::fputs("The line has not followed.\n", stderr);
  } catch (const KvError& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
