#pragma once

#include <cstdint>
#include <forward_list>
#include <memory_resource>
#include <optional>
#include <span>
#include <vector>

#include "assoc/evaluation/id_table.h"
#include "assoc/status.h"
#include "database/object_reactor.h"

class KvDbAssocDependency;

// Keeps the evaluation priorities of a pass's actions. It gives the answers of KvDbAssocAction::evaluationPriority, at
// a cost that follows what has changed since the last refresh.
//
// An action waits once for each of its inputs that a changed action is, or writes. The tracker indexes who reads and
// who writes each input, and learns from the database which objects were modified or erased; so it is right whatever a
// body does during its evaluation.
//
// Most passes never refresh: no action waits, and each is evaluated in its turn. So the index of readers and watches
// is made only once a refresh may come, that is when an action that is no network waits from the start or a second
// network is met; until then the tracker knows only what the priorities at the start take. A refresh without the index
// makes it from the drawing as it is then.
class PriorityTracker final : public KvDbObjectReactor {
 public:
  // An action's position in the list that the tracker was made with.
  using Ticket = std::uint32_t;

  // The index lives in `arena`, and goes with it.
  PriorityTracker(KvDbDatabase& database, const std::vector<KvDbObjectId>& actionIds,
                  std::pmr::monotonic_buffer_resource& arena);
  PriorityTracker(const PriorityTracker&) = delete;
  PriorityTracker& operator=(const PriorityTracker&) = delete;
  ~PriorityTracker() override;

  // Right after the start or a refresh. Nothing for an action that was erased.
  std::optional<KvDbAssocEvaluationPriority> priorityOf(Ticket ticket) const;
  // Catches up with the database, and answers the actions whose priority may be another now, each once.
  std::span<const Ticket> refresh();
  // Stops tracking the action, and answers its id.
  KvDbObjectId release(Ticket ticket);

  void openedForModify(const KvDbObject& object) override;
  void erased(const KvDbObject& object, bool erasing) override;

 private:
  template <class T>
  using List = std::pmr::forward_list<T>;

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
    Input(KvDbObjectId objectId, std::pmr::memory_resource* arena) : id(objectId), writers(arena), reads(arena) {}

    KvDbObjectId id;
    Hold hold;
    // Rises when the outputs that name this input cease to count.
    std::uint32_t generation = 0;
    // Every changed writer is here; the others are dropped when they are met.
    List<KvDbObjectId> writers;
    List<Read> reads;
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
  // The parts that one object plays.
  struct Roles {
    explicit Roles(std::pmr::memory_resource* arena) : outputs(arena), watches(arena) {}

    std::optional<Ticket> reader;
    Input* input = nullptr;
    List<Output> outputs;
    List<Watch> watches;
  };
  // The work of one refresh. It is kept only for the sake of its buffers.
  struct Stale {
    std::vector<KvDbObjectId> objects;
    std::vector<Input*> writerLists;
    std::vector<Input*> holds;
    std::vector<Ticket> readLists;
    std::vector<Ticket> priorities;

    void clear();
  };

  static Link linkOf(const KvDbAssocDependency* dependency);
  static Hold currentHoldOf(Input& input);

  Roles& rolesOf(KvDbObjectId id);
  Input& indexedInput(KvDbObjectId objectId);
  void indexReads(Ticket ticket);
  void indexWriters(Input& input);
  void watchIfModified(const KvDbObject& object);
  bool mayLeadToASort(Ticket ticket);
  // Indexes the first `count` actions anew, from the state of the database now, and from then on follows its changes.
  void startTracking(Ticket count);

  void noteChangeOf(KvDbObjectId id);
  void noteChangeOfWriter(KvDbObjectId id, const Roles& roles);
  void noteChangeOfDependency(KvDbObjectId id);
  void noteChangeOfWritersOf(KvDbObjectId objectId);
  void updateHold(Input& input);

  KvDbDatabase& m_database;
  bool m_isTracking = false;
  int m_networkCount = 0;
  std::pmr::polymorphic_allocator<> m_arena;
  std::vector<Reader> m_readers;
  IdTable<Roles*> m_roles;
  std::vector<KvDbObjectId> m_changedIds;
  std::vector<KvDbObjectId> m_chain;  // the dependencies on the input that is being indexed
  Stale m_stale;
};
