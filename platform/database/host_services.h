#pragma once

// What the host offers a module besides the objects themselves.

#include "base/rx_object.h"
#include "database/enums.h"
#include "database/object_id.h"
#include "database/object_ptr.h"

class KvDbDictionary;
class KvDbViewport;

class KvDbHostApplicationServices {
 public:
  // The drawing that commands work on; may be null. It is forgotten when it is destroyed.
  KvDbDatabase* workingDatabase() const { return m_workingDatabase; }
  void setWorkingDatabase(KvDbDatabase* database) { m_workingDatabase = database; }

  // The full path of a regular file; empty when there is none. A relative name counts from the working directory.
  KvString findFile(const KvString& name) const;

 private:
  KvDbDatabase* m_workingDatabase = nullptr;
};

KvDbHostApplicationServices* kvdbHostApplicationServices();

// The host's numbered messages.
enum class KvDbMessage : int {
  kInvalid = 3192,
  kRemoved = 3211,
  kRepaired = 3213,
  kDamagedConstraintGroup = 3461,
  kMissing = 3616,
  kActionBody = 3622,
  kArraySourceBlock = 3623,
  kActionStatus = 3627,
  kActionsToEvaluate = 3628,
  kSetToChanged = 3629,
  kActionParameter = 3630,
  kNullId = 3631,
};

// Service kDatabaseService. A test may install a subclass to watch the calls.
class KvDbDatabaseService : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbDatabaseService, KvRxObject);

  // Gives a new object an id; the owner, which may be null, is not told.
  virtual KvDbObjectId addObject(KvDbDatabase& database, KvDbObject& object, KvDbObjectId ownerId = kNullId);
  virtual KvDbObjectIdArray persistentReactors(const KvDbObject& object);
  virtual KvDbObjectPtr<KvDbObject> openEntry(const KvDbDictionary& dictionary, const KvString& key,
                                              KvDb::OpenMode mode);

  virtual KvDbObjectId modelSpaceId(const KvDbDatabase& database);
  virtual KvDbObjectId byBlockMaterialId(const KvDbDatabase& database);
  virtual KvDbObjectId currentDimStyleId(const KvDbDatabase& database);

  // As kvdbDeepClone and kvdbWblockClone: they add to a clone that is running.
  virtual KvDbObjectPtr<KvDbObject> deepClone(const KvDbObject& object, KvDbIdMapping& idMap, KvDbObject* owner,
                                              bool isPrimary);
  virtual KvDbObjectPtr<KvDbObject> wblockClone(const KvDbObject& object, KvDbIdMapping& idMap, KvDbObject* owner,
                                                bool isPrimary);

  // Sent before an evaluation and before a status becomes up to date. This host has no use for it.
  virtual void noticeEvaluation(KvDbDatabase&) {}
  // Whether associative objects are to complete themselves after loading. In this host they always are.
  virtual bool composesOnLoad(const KvDbDatabase&) { return true; }
  // While either holds, what happens to objects is no edit of the drawing.
  virtual bool isLoading(const KvDbDatabase& database);
  virtual bool isBeingDestroyed(const KvDbDatabase& database);
  virtual std::int16_t copyMode(const KvDbDatabase& database);

  // Sent around the rebuild of an anonymous block's contents. This host keeps no transactions, so an abort undoes
  // nothing.
  virtual void beginBlockRebuild(KvDbDatabase&) {}
  virtual void commitBlockRebuild(KvDbDatabase&) {}
  virtual void abortBlockRebuild(KvDbDatabase&) {}
  // A display state, which must be 0 while a viewport's own view is read. In this host it always is.
  virtual int viewportValue(const KvDbViewport&) { return 0; }
  virtual void setViewportValue(const KvDbViewport&, int /*value*/) {}

  virtual KvDbHostApplicationServices& applicationServices(const KvDbDatabase&) {
    return *kvdbHostApplicationServices();
  }
  virtual KvString messageText(const KvDbDatabase& database, KvDbMessage message);
  // Tells the user something about a drawing. This host writes a line to the standard error stream.
  virtual void printMessage(const KvDbDatabase& database, const KvString& text);
};

KvDbDatabaseService& kvdbDatabaseService();
