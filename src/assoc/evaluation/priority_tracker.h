#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <vector>

#include "assoc/status.h"
#include "database/object_id.h"
#include "database/object_reactor.h"

class KvDbAssocAction;
class KvDbAssocDependency;

// Keeps the evaluation priorities of a pass's actions. It gives the answers of KvDbAssocAction::evaluationPriority, at
// a cost that follows what has changed since the last refresh.
//
// An action waits once for each of its inputs that a changed action is, or writes. The tracker indexes who reads and
// who writes each input, and learns from the database which objects were modified or erased; so it is right whatever a
// body does during its evaluation.
class PriorityTracker final : public KvDbObjectReactor {
 public:
  // An action's position in the list that the tracker was made with.
  using Ticket = std::uint32_t;

  PriorityTracker(KvDbDatabase& database, const std::vector<KvDbObjectId>& actionIds,
                  std::pmr::memory_resource& memory);
  PriorityTracker(const PriorityTracker&) = delete;
  PriorityTracker& operator=(const PriorityTracker&) = delete;
  ~PriorityTracker() override;

  // Right after the start or a refresh. Nothing for an action that was erased.
  std::optional<KvDbAssocEvaluationPriority> priorityOf(Ticket ticket) const;
  // Catches up with the database, and answers the actions whose priority may be another now, each once.
  std::vector<Ticket> refresh();
  // Stops tracking the action, and answers its id.
  KvDbObjectId release(Ticket ticket);

  void openedForModify(const KvDbObject& object) override;
  void erased(const KvDbObject& object, bool erasing) override;

 private:
  struct Reader {
    KvDbObjectId id;
    int awaitedInputs = 0;
    // Rises when the action's entries in the inputs cease to count.
    std::uint32_t generation = 0;
    bool isReleased = false;
  };
  // Who has to wait for an input. No action waits for what only it writes itself.
  struct Hold {
    bool holdsEveryone = false;
    KvDbObjectId soleWriterId;

    bool holds(KvDbObjectId actionId) const { return holdsEveryone || (soleWriterId && soleWriterId != actionId); }
    bool operator==(const Hold&) const = default;
  };
  struct Read {
    Ticket reader;
    std::uint32_t generation;
    KvDbObjectId dependencyOwnerId;
  };
  struct Input {
    Input(KvDbObjectId objectId, std::pmr::memory_resource* memory) : id(objectId), writers(memory), reads(memory) {}

    KvDbObjectId id;
    Hold hold;
    // Rises when the outputs that name this input cease to count.
    std::uint32_t generation = 0;
    // Every changed writer is here; the others are dropped when they are met.
    std::pmr::vector<KvDbObjectId> writers;
    std::pmr::vector<Read> reads;
  };
  struct Output {
    Input* input;
    std::uint32_t generation;
  };
  // All that the index takes from a dependency.
  struct Link {
    KvDbObjectId objectId;
    KvDbObjectId ownerId;
    bool isRead = false;
    bool isWrite = false;

    bool operator==(const Link&) const = default;
  };
  // A dependency as it was found in the list of a reader or, without one, among the writers of its object.
  struct Watch {
    Link link;
    std::optional<Ticket> reader;
  };
  // What a refresh has to do again.
  struct Stale {
    std::vector<Input*> writerLists;
    std::vector<Input*> holds;
    std::vector<Ticket> readers;
  };

  static Link linkOf(const KvDbAssocDependency* dependency);
  static Hold currentHoldOf(Input& input);

  void indexReads(Ticket ticket);
  void indexWriters(Input& input);
  Input& indexedInput(KvDbObjectId objectId);
  Input* findInput(KvDbObjectId objectId);
  void watchIfModified(const KvDbObject& object);

  void noteChangeOf(KvDbObjectId id, Stale& stale);
  void noteChangeOfAction(KvDbObjectId id, Stale& stale);
  void noteChangeOfDependency(KvDbObjectId id, Stale& stale);
  void updateHold(Input& input, std::vector<Ticket>& affected);

  KvDbDatabase& m_database;
  std::pmr::memory_resource* m_memory;
  std::vector<Reader> m_readers;
  std::pmr::unordered_map<KvDbObjectId, Ticket> m_ticketOfAction;
  std::pmr::unordered_map<KvDbObjectId, Input> m_inputs;
  std::pmr::unordered_multimap<KvDbObjectId, Output> m_outputsOfAction;
  std::pmr::unordered_multimap<KvDbObjectId, Watch> m_watchesOfDependency;
  std::vector<KvDbObjectId> m_changedIds;
};
