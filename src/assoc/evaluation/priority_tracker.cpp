#include "assoc/evaluation/priority_tracker.h"

#include <algorithm>

#include "assoc/network_impl.h"
#include "database/database.h"
#include "dependencies/dependency.h"
#include "dependencies/dependency_chain.h"

namespace {

bool isChangedAction(KvDbObjectId id) {
  const auto action = open<KvDbAssocAction>(id);
  return action && isRequestStatus(action->status());
}

template <class T>
const std::vector<T>& distinct(std::vector<T>& items) {
  std::ranges::sort(items);
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

}  // namespace

PriorityTracker::PriorityTracker(KvDbDatabase& database, const std::vector<KvDbObjectId>& actionIds,
                                 std::pmr::memory_resource& memory)
    : m_database(database),
      m_memory(&memory),
      m_ticketOfAction(actionIds.size(), m_memory),
      m_inputs(actionIds.size(), m_memory),
      m_outputsOfAction(actionIds.size(), m_memory),
      m_watchesOfDependency(3 * actionIds.size(), m_memory) {
  m_readers.reserve(actionIds.size());
  for (const KvDbObjectId id : actionIds) {
    const auto ticket = static_cast<Ticket>(m_readers.size());
    m_readers.push_back({id});
    m_ticketOfAction.emplace(id, ticket);
    indexReads(ticket);
  }
  kvdbAddObjectReactor(m_database, this);
}

PriorityTracker::~PriorityTracker() { kvdbRemoveObjectReactor(m_database, this); }

std::optional<KvDbAssocEvaluationPriority> PriorityTracker::priorityOf(Ticket ticket) const {
  const Reader& reader = m_readers[ticket];
  const auto action = openTyped<KvDbAssocAction>(reader.id);
  if (!action) return std::nullopt;
  // A network waits for its own actions, and has their number at hand.
  if (action->isKindOf(KvDbAssocNetwork::desc())) return action->evaluationPriority();
  return evaluationPriorityOf(KvDbImpAssocAction::kBasePriority, action->status(), reader.awaitedInputs);
}

std::vector<PriorityTracker::Ticket> PriorityTracker::refresh() {
  Stale stale;
  std::vector<KvDbObjectId> changedIds = std::exchange(m_changedIds, {});
  for (const KvDbObjectId id : distinct(changedIds)) noteChangeOf(id, stale);

  for (Input* const input : distinct(stale.writerLists)) {
    indexWriters(*input);
    stale.holds.push_back(input);
  }
  std::vector<Ticket> affected = distinct(stale.readers);
  for (Input* const input : stale.holds) updateHold(*input, affected);
  for (const Ticket ticket : stale.readers) indexReads(ticket);

  std::erase_if(affected, [&](Ticket ticket) { return m_readers[ticket].isReleased; });
  distinct(affected);
  return affected;
}

KvDbObjectId PriorityTracker::release(Ticket ticket) {
  m_readers[ticket].isReleased = true;
  return m_readers[ticket].id;
}

void PriorityTracker::openedForModify(const KvDbObject& object) { m_changedIds.push_back(object.objectId()); }
void PriorityTracker::erased(const KvDbObject& object, bool) { m_changedIds.push_back(object.objectId()); }

PriorityTracker::Link PriorityTracker::linkOf(const KvDbAssocDependency* dependency) {
  if (!dependency) return {};
  return {dependency->dependentOnObject(), dependency->owningAction(), dependency->isReadDependency(),
          dependency->isWriteDependency()};
}

// Only the last two changed writers matter, so each finished one is passed over once.
PriorityTracker::Hold PriorityTracker::currentHoldOf(Input& input) {
  if (!open(input.id)) return {};
  if (isChangedAction(input.id)) return {.holdsEveryone = true};

  auto& writers = input.writers;
  while (!writers.empty() && !isChangedAction(writers.back())) writers.pop_back();
  while (writers.size() > 1) {
    const auto other = writers.end() - 2;
    if (*other != writers.back() && isChangedAction(*other)) return {.holdsEveryone = true};
    writers.erase(other);
  }
  return {.soleWriterId = writers.empty() ? kNullId : writers.back()};
}

void PriorityTracker::indexReads(Ticket ticket) {
  Reader& reader = m_readers[ticket];
  const auto action = reader.isReleased ? nullptr : open<KvDbAssocAction>(reader.id);
  if (!action) return;
  watchIfModified(*action);
  ++reader.generation;
  reader.awaitedInputs = 0;

  for (const KvDbObjectId dependencyId : impOf(*action).dependencyIds()) {
    const auto dependency = open<KvDbAssocDependency>(dependencyId);
    const Link link = linkOf(dependency.get());
    m_watchesOfDependency.emplace(dependencyId, Watch{link, ticket});
    if (dependency) watchIfModified(*dependency);
    if (!link.isRead || !link.objectId) continue;

    Input& input = indexedInput(link.objectId);
    input.reads.push_back({ticket, reader.generation, link.ownerId});
    reader.awaitedInputs += input.hold.holds(link.ownerId);
  }
}

void PriorityTracker::indexWriters(Input& input) {
  ++input.generation;
  input.writers.clear();
  const auto object = open(input.id, kForRead, kOpenErased);
  if (!object) return;
  watchIfModified(*object);

  for (const KvDbObjectId dependencyId : checkedDependencyChainOf(*object)) {
    const auto dependency = openOrThrow<KvDbAssocDependency>(dependencyId);
    watchIfModified(*dependency);
    const Link link = linkOf(dependency.get());
    if (!link.isWrite) continue;

    m_watchesOfDependency.emplace(dependencyId, Watch{link, std::nullopt});
    m_outputsOfAction.emplace(link.ownerId, Output{&input, input.generation});
    input.writers.push_back(link.ownerId);
    if (const auto writer = openTyped<KvDbAssocAction>(link.ownerId)) watchIfModified(*writer);
  }
}

PriorityTracker::Input& PriorityTracker::indexedInput(KvDbObjectId objectId) {
  const auto [entry, isNew] = m_inputs.try_emplace(objectId, objectId, m_memory);
  Input& input = entry->second;
  if (isNew) {
    indexWriters(input);
    input.hold = currentHoldOf(input);
  }
  return input;
}

PriorityTracker::Input* PriorityTracker::findInput(KvDbObjectId objectId) {
  const auto entry = m_inputs.find(objectId);
  return entry == m_inputs.end() ? nullptr : &entry->second;
}

// The database tells only of the first change to an open object; one that is still open may change without a word.
void PriorityTracker::watchIfModified(const KvDbObject& object) {
  if (object.isModified()) m_changedIds.push_back(object.objectId());
}

void PriorityTracker::noteChangeOf(KvDbObjectId id, Stale& stale) {
  if (id.isKindOf(KvDbAssocAction::desc())) noteChangeOfAction(id, stale);
  if (id.isKindOf(KvDbAssocDependency::desc())) noteChangeOfDependency(id, stale);
  if (Input* const input = findInput(id)) stale.holds.push_back(input);
  if (const auto object = open(id)) watchIfModified(*object);
}

void PriorityTracker::noteChangeOfAction(KvDbObjectId id, Stale& stale) {
  if (const auto entry = m_ticketOfAction.find(id); entry != m_ticketOfAction.end()) {
    stale.readers.push_back(entry->second);
  }
  const bool isChanged = isChangedAction(id);
  for (auto [output, end] = m_outputsOfAction.equal_range(id); output != end; ++output) {
    const auto [input, generation] = output->second;
    if (generation != input->generation) continue;
    if (isChanged) input->writers.push_back(id);
    stale.holds.push_back(input);
  }
}

// Most changes are of the status alone, which is of no account here.
void PriorityTracker::noteChangeOfDependency(KvDbObjectId id, Stale& stale) {
  const Link link = linkOf(open<KvDbAssocDependency>(id).get());
  bool isKnownWriter = false;
  for (auto [entry, end] = m_watchesOfDependency.equal_range(id); entry != end;) {
    const Watch& watch = entry->second;
    if (watch.link == link) {
      isKnownWriter |= !watch.reader;
      ++entry;
      continue;
    }
    if (watch.reader) {
      stale.readers.push_back(*watch.reader);
    } else if (Input* const input = findInput(watch.link.objectId)) {
      stale.writerLists.push_back(input);
    }
    entry = m_watchesOfDependency.erase(entry);
  }
  if (Input* const input = link.isWrite && !isKnownWriter ? findInput(link.objectId) : nullptr) {
    stale.writerLists.push_back(input);
  }
}

void PriorityTracker::updateHold(Input& input, std::vector<Ticket>& affected) {
  const Hold before = std::exchange(input.hold, currentHoldOf(input));
  if (input.hold == before) return;
  for (const Read& read : input.reads) {
    Reader& reader = m_readers[read.reader];
    if (read.generation != reader.generation) continue;
    reader.awaitedInputs += input.hold.holds(read.dependencyOwnerId) - before.holds(read.dependencyOwnerId);
    affected.push_back(read.reader);
  }
}
