#pragma once

#include <array>
#include <deque>
#include <unordered_map>
#include <vector>

#include "base/smart_ptr.h"
#include "database/block_use.h"
#include "database/database_header.h"
#include "database/object_id.h"

class KvDbAuditInfo;
class KvDbObjectReactor;

// What the host is doing with a database. Set these with a KvScopedValue.
struct KvDbDatabaseState {
  bool isLoading = false;
  // The first part of loading, in which reactors hear of no modification.
  bool isReadingRecords = false;
  bool isBeingDestroyed = false;
  bool isUndoing = false;
  // This host keeps no undo history, whatever it says.
  bool isUndoRecording = true;
  // A long transaction is copying its working set back.
  bool isCheckingIn = false;
  // Dependencies are to take no notice of modifications.
  bool areDependencyNotificationsDisabled = false;
  // What kind of copy the running command makes; deep clones ask for it.
  std::int16_t copyMode = 0;
};

// A drawing. It owns its objects, erased ones too, until it is destroyed.
class KvDbDatabase : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbDatabase, KvRxObject);

  // A file reader starts from a database without any object.
  enum Contents { kDefaultObjects, kNoObjects };

  explicit KvDbDatabase(Contents contents = kDefaultObjects);
  KvDbDatabase(const KvDbDatabase&) = delete;
  KvDbDatabase& operator=(const KvDbDatabase&) = delete;
  ~KvDbDatabase() override;

  // Takes a new object, which stays open, and gives it an id under the next free handle or the given one. Throws
  // eAlreadyExists for an object that is in a database, eDuplicateKey for a handle that has an object, and
  // eValueOutOfRange for a handle of 2^63 - 1 or more, which no file could hold.
  KvDbObjectId addKvDbObject(KvDbObject& object, KvDbObjectId ownerId = kNullId, KvDbHandle handle = 0);

  // Null for a handle that is not in use.
  KvDbObjectId idOfHandle(KvDbHandle handle) const;
  // The id for a handle that a file refers to: null for 0, and an erased id for a handle without an object. Throws
  // eValueOutOfRange as addKvDbObject does.
  KvDbObjectId idOfFiledHandle(KvDbHandle handle);
  // No handle from this one on is in use. It is at most 2^63 - 1, and there it stays: no object can be added then.
  KvDbHandle handleSeed() const { return m_handleSeed; }
  void raiseHandleSeed(KvDbHandle seed);
  // The objects that are not erased, in the order of their ids' making.
  std::vector<KvDbObjectId> objectIds() const;
  // How many objects are open. It walks them all: for checks.
  int openObjectCount() const;

  KvDbDatabaseHeader& header() { return m_header; }
  const KvDbDatabaseHeader& header() const { return m_header; }
  // Whether every root is an object of its proper class. Ask it of a database that comes from a file.
  bool hasSoundRoots() const;
  // Whether the object is one of those that every drawing has.
  bool isRoot(KvDbObjectId id) const;
  // Those objects.
  std::array<KvDbObjectId, 14> rootIds() const;

  const KvDbDatabaseRoots& roots() const { return m_header.roots; }
  KvDbObjectId namedObjectsDictionaryId() const { return roots().namedObjectsDictionary; }
  KvDbObjectId blockTableId() const { return roots().blockTable; }
  KvDbObjectId layerTableId() const { return roots().layerTable; }
  KvDbObjectId linetypeTableId() const { return roots().linetypeTable; }
  KvDbObjectId dimStyleTableId() const { return roots().dimStyleTable; }
  KvDbObjectId modelSpaceId() const { return roots().modelSpace; }
  KvDbObjectId paperSpaceId() const { return roots().paperSpace; }
  KvDbObjectId layerZero() const { return roots().layerZero; }
  KvDbObjectId byBlockLinetype() const { return roots().byBlockLinetype; }
  KvDbObjectId byLayerLinetype() const { return roots().byLayerLinetype; }
  KvDbObjectId continuousLinetype() const { return roots().continuousLinetype; }

  // Adds the named linetype from a text file, in which a line "*NAME,description" is followed by a pattern such as
  // "A,0.5,-0.25". Throws eFileAccessFailed, eKeyNotFound, eDamagedFile for any other pattern, and eDuplicateKey.
  void loadLineTypeFile(const KvString& name, const KvString& path);

  KvDbDatabaseVariables& variables() { return m_header.variables; }
  const KvDbDatabaseVariables& variables() const { return m_header.variables; }
  KvDbObjectId currentSpaceId() const { return variables().currentSpace; }
  KvDbObjectId clayer() const { return variables().currentLayer; }
  KvDbObjectId celtype() const { return variables().currentLinetype; }
  // That of the current space.
  const KvDbUcs& currentUcs() const {
    return currentSpaceId() == modelSpaceId() ? variables().modelUcs : variables().paperUcs;
  }

  KvDbDatabaseState& state() { return m_state; }
  const KvDbDatabaseState& state() const { return m_state; }

  // See kvdbAddObjectReactor.
  const std::vector<KvSmartPtr<KvDbObjectReactor>>& objectReactors() const { return m_reactors; }

  // Audits every object, after the owners: an object whose owner is erased or missing, or is such an object itself,
  // is reported and, when fixing, given back to a sound object that lists it as its own, or else erased.
  void audit(KvDbAuditInfo& auditInfo);
  // Those objects, in the order of objectIds.
  std::vector<KvDbObjectId> objectsWithoutOwner() const;
  // The statuses of the errors that reactors of this database's objects have thrown.
  const std::vector<Kvsys::ErrorStatus>& reactorFailures() const { return m_reactorFailures; }

 private:
  friend class KvDbBlockUse;
  friend class KvDbObject;
  friend void kvdbAddObjectReactor(KvDbDatabase&, KvDbObjectReactor*);
  friend void kvdbRemoveObjectReactor(KvDbDatabase&, KvDbObjectReactor*);

  void createDefaultObjects();
  void auditOwners(KvDbAuditInfo& auditInfo);
  // As the public one, with some objects taken to have the owner that the map gives them.
  std::vector<KvDbObjectId> objectsWithoutOwner(const std::unordered_map<KvDbObjectId, KvDbObjectId>& givenBack) const;
  std::unordered_map<KvDbObjectId, KvDbObjectId> soundListersOf(const std::vector<KvDbObjectId>& lost);
  KvDbStub& stubOfHandle(KvDbHandle handle);

  std::deque<KvDbStub> m_stubs;
  std::vector<KvDbStub*> m_stubOfLowHandle;                      // by handle, while handles are dense
  std::unordered_map<KvDbHandle, KvDbStub*> m_stubOfHighHandle;  // the others
  KvDbHandle m_handleSeed = 1;
  KvDbDatabaseHeader m_header;
  KvDbDatabaseState m_state;
  std::unordered_map<KvDbObjectId, KvDbBlockUse> m_blockUses;  // the anchors, by block

  std::vector<KvSmartPtr<KvDbObjectReactor>> m_reactors;
  std::unordered_map<KvDbObjectId, std::vector<KvDbObjectId>> m_erasedWithOwner;
  std::vector<KvDbObjectId> m_deferredModified;
  std::vector<Kvsys::ErrorStatus> m_reactorFailures;
  int m_notificationDepth = 0;
};

// A reactor on the database itself hears `openedForModify` and `erased` of every object in it, and may add or remove
// such reactors then, itself included. This is also how a module keeps an object of its own with a database. They stay
// in the order of attachment, and the database holds a reference to a counted one.
void kvdbAddObjectReactor(KvDbDatabase& database, KvDbObjectReactor* reactor);
void kvdbRemoveObjectReactor(KvDbDatabase& database, KvDbObjectReactor* reactor);
// The first of that class, or null.
KvDbObjectReactor* kvdbFindDatabaseReactor(const KvDbDatabase& database, const KvRxClass* rxClass);
