#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/object_ptr.h"
#include "support/file_format.h"

class KvDbAssocEvaluationCallback;
class KvDbEntity;
class KvGeMatrix3d;

// A real database with the module started up. The fixture of a feature derives from it or takes it as an argument.
//
// A drawing that ends with an object still open, or with an error thrown by a reactor, ends the program: no test
// expects either, and the second would go unseen. A test of those very things uses a bare KvDbDatabase.
class Drawing {
 public:
  Drawing();
  explicit Drawing(std::unique_ptr<KvDbDatabase> database);
  Drawing(Drawing&&) = default;
  ~Drawing();

  KvDbDatabase& database() const { return *m_database; }

  // The object in this drawing that has the handle of `id`: the same object after saving and loading.
  KvDbObjectId counterpartOf(KvDbObjectId id) const { return m_database->idOfHandle(id.handle()); }

  // A second drawing, read from the bytes of this one. Both steps send their events, and throw when they fail.
  Drawing savedAndLoaded(FileFormat format) const;
  std::string savedBytes(FileFormat format) const;
  static Drawing loadedFrom(std::string_view bytes, KvDb::FileType type);

  // The objects that are not erased and whose owner is erased or missing, by class and handle.
  std::vector<std::string> objectsWithoutOwner() const;

  // Adds a new object that has no owner.
  template <class T, class... Arguments>
  KvDbObjectId addObject(Arguments&&... arguments) {
    return m_database->addKvDbObject(*makeObject<T>(std::forward<Arguments>(arguments)...));
  }

  KvDbObjectId modelSpace() const { return m_database->modelSpaceId(); }
  KvDbObjectId paperSpace() const { return m_database->paperSpaceId(); }

  // These add a new entity to a block; `add` and `line` to the model space.
  KvDbObjectId append(KvDbObjectId blockId, KvDbEntity& entity);
  template <class T, class... Arguments>
  KvDbObjectId addTo(KvDbObjectId blockId, Arguments&&... arguments) {
    return append(blockId, *makeObject<T>(std::forward<Arguments>(arguments)...));
  }
  template <class T, class... Arguments>
  KvDbObjectId add(Arguments&&... arguments) {
    return addTo<T>(modelSpace(), std::forward<Arguments>(arguments)...);
  }
  KvDbObjectId line(const KvGePoint3d& start, const KvGePoint3d& end);

  KvDbObjectId layer(const KvString& name);
  // A new, empty block in the block table.
  KvDbObjectId block(const KvString& name = L"*U");
  // A new reference to a block, in the model space unless another owner is given.
  KvDbObjectId insert(KvDbObjectId blockId, const KvGePoint3d& position = {}, KvDbObjectId ownerId = kNullId);
  KvDbObjectId insert(KvDbObjectId blockId, const KvGeMatrix3d& transform, KvDbObjectId ownerId = kNullId);

  // Both make the network when it is missing.
  KvDbObjectId topLevelNetwork();
  KvDbObjectId spaceNetwork();
  // Answers whether there was anything to evaluate.
  bool evaluate(KvDbAssocEvaluationCallback* callback = nullptr);

 private:
  std::unique_ptr<KvDbDatabase> m_database;
};

// Opens that throw when they fail, for one-line edits and checks: edit<KvDbLine>(id)->setEndPoint({1, 0, 0}).
template <class T = KvDbObject>
KvDbObjectPtr<T> read(KvDbObjectId id) {
  return openOrThrow<T>(id, kForRead);
}
template <class T = KvDbObject>
KvDbObjectPtr<T> edit(KvDbObjectId id) {
  return openOrThrow<T>(id, kForWrite);
}
