/*
 * Works out how many inputs each action waits for, and from that its priority. A Reader stands for
 * an action of the list, an Input for an object that is read, with its writers and its hold on the
 * readers. At first the counts are only taken once; when a second sort becomes possible the
 * tracker joins the reactors of the database and also records who depends on what. From then on
 * changed ids gather in m_changedIds, and refresh redoes only the parts of the index that they
 * touch. Outdated entries are not searched for and removed, but known by an old generation number.
 */
#include "assoc/evaluation/priority_tracker.h"

#include <algorithm>

#include "assoc/action_body_impl.h"
#include "assoc/network_impl.h"
#include "database/database.h"
#include "dependencies/dependency.h"
#include "dependencies/dependency_chain.h"

namespace {

bool isChangedAction(KvDbObjectId id) {
  const auto action = open<KvDbAssocAction>(id);
  return action && isRequestStatus(action->status());
}

// Sorts the vector itself and answers a reference to it, so a loop over the result must not append
// to that vector.
template <class T>
const std::vector<T>& distinct(std::vector<T>& items) {
  std::ranges::sort(items);
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

}  // namespace

PriorityTracker::PriorityTracker(KvDbDatabase& database, const std::vector<KvDbObjectId>& actionIds,
                                 std::pmr::monotonic_buffer_resource& arena)
    : m_database(database), m_arena(&arena), m_roles(&arena) {
  m_readers.reserve(actionIds.size());
  try {
    for (const KvDbObjectId id : actionIds) {
      const auto ticket = static_cast<Ticket>(m_readers.size());
      m_readers.push_back({id});
      if (m_isTracking) rolesOf(id).reader = ticket;
      indexReads(ticket);
      // The earlier tickets were indexed without records, so tracking begins by indexing them
      // again, this one included.
      if (!m_isTracking && mayLeadToASort(ticket)) startTracking(ticket + 1);
    }
  } catch (...) {
    // No destructor runs for a constructor that throws, so the database must lose the reactor here.
    if (m_isTracking) kvdbRemoveObjectReactor(m_database, this);
    throw;
  }
}

PriorityTracker::~PriorityTracker() {
  if (m_isTracking) kvdbRemoveObjectReactor(m_database, this);
}

std::optional<KvDbAssocEvaluationPriority> PriorityTracker::priorityOf(Ticket ticket) const {
  const Reader& reader = m_readers[ticket];
  const auto action = openTyped<KvDbAssocAction>(reader.id);
  if (!action) return std::nullopt;
  // A network waits for its own actions, and has their number at hand.
  if (action->isKindOf(KvDbAssocNetwork::desc())) return action->evaluationPriority();
  return evaluationPriorityOf(KvDbImpAssocAction::kBasePriority, action->status(), reader.awaitedInputs);
}

// The span refers to m_stale.priorities and is good only until the next refresh. It may name
// tickets whose priority turns out the same.
std::span<const PriorityTracker::Ticket> PriorityTracker::refresh() {
  m_stale.clear();
  if (!m_isTracking) {
    startTracking(static_cast<Ticket>(m_readers.size()));
    for (Ticket ticket = 0; ticket < m_readers.size(); ++ticket) {
      if (!m_readers[ticket].isReleased) m_stale.priorities.push_back(ticket);
    }
    return m_stale.priorities;
  }
  // The swap leaves m_changedIds empty to take what is noted during this refresh, which the next
  // one will work off.
  m_stale.objects.swap(m_changedIds);
  for (const KvDbObjectId id : distinct(m_stale.objects)) noteChangeOf(id);

  // Writers come before holds and holds before reads, as each step builds on the one before.
  for (Input* const input : distinct(m_stale.writerLists)) {
    indexWriters(*input);
    updateHold(*input);
  }
  // Repeats do no harm here: a second update finds the hold unchanged and stops.
  for (Input* const input : m_stale.holds) updateHold(*input);
  for (const Ticket ticket : distinct(m_stale.readLists)) {
    indexReads(ticket);
    m_stale.priorities.push_back(ticket);
  }

  std::erase_if(m_stale.priorities, [&](Ticket ticket) { return m_readers[ticket].isReleased; });
  return distinct(m_stale.priorities);
}

// Only marks the ticket. Its entries in the index stay, and refresh filters it out of its answer.
KvDbObjectId PriorityTracker::release(Ticket ticket) {
  m_readers[ticket].isReleased = true;
  return m_readers[ticket].id;
}

// The change itself is still to come, so only the id is noted and the new state is read in
// refresh.
void PriorityTracker::openedForModify(const KvDbObject& object) { m_changedIds.push_back(object.objectId()); }
void PriorityTracker::erased(const KvDbObject& object, bool) { m_changedIds.push_back(object.objectId()); }

void PriorityTracker::Stale::clear() {
  objects.clear();
  writerLists.clear();
  holds.clear();
  readLists.clear();
  priorities.clear();
}

PriorityTracker::Link PriorityTracker::linkOf(const KvDbAssocDependency* dependency) {
  // A dependency that does not open gives an empty link, which differs from that of a working one
  // and so shows up as a change.
  if (!dependency) return {};
  return {dependency->dependentOnObject(), dependency->owningAction(), dependency->isReadDependency(),
          dependency->isWriteDependency()};
}

// Two changed writers settle the matter, so each finished one is passed over only once.
PriorityTracker::Hold PriorityTracker::currentHoldOf(Input& input) {
  // An input that is erased holds up nobody.
  if (!open(input.id)) return {};
  if (isChangedAction(input.id)) return {.holdsEveryone = true};

  List<KvDbObjectId>& writers = input.writers;
  while (!writers.empty() && !isChangedAction(writers.front())) writers.pop_front();
  if (writers.empty()) return {};
  // Takes out finished writers and repeats of the first. With B, A, B, where A has finished, only
  // B is left and is the sole writer; were A still changed, the search would end at A and everyone
  // would be held up.
  for (auto other = std::next(writers.begin()); other != writers.end(); other = writers.erase_after(writers.begin())) {
    if (*other != writers.front() && isChangedAction(*other)) return {.holdsEveryone = true};
  }
  return {.soleWriterId = writers.front()};
}

PriorityTracker::Roles& PriorityTracker::rolesOf(KvDbObjectId id) {
  // The table holds pointers into the arena, so a Roles keeps its address when the table grows.
  Roles*& roles = m_roles[id];
  if (!roles) roles = m_arena.new_object<Roles>(m_arena.resource());
  return *roles;
}

PriorityTracker::Input& PriorityTracker::indexedInput(KvDbObjectId objectId) {
  // This reference stays good while indexWriters adds more roles, because it points into a Roles
  // and not into the table.
  Input*& input = rolesOf(objectId).input;
  if (!input) {
    input = m_arena.new_object<Input>(objectId, m_arena.resource());
    indexWriters(*input);
    input->hold = currentHoldOf(*input);
  }
  return *input;
}

void PriorityTracker::indexReads(Ticket ticket) {
  Reader& reader = m_readers[ticket];
  const auto action = reader.isReleased ? nullptr : open<KvDbAssocAction>(reader.id);
  if (!action) return;
  watchIfModified(*action);
  // Makes the reads recorded by an earlier indexing of this action out of date, so that updateHold
  // does not count them.
  ++reader.generation;
  reader.awaitedInputs = 0;

  for (const KvDbObjectId dependencyId : impOf(*action).dependencyIds()) {
    const auto dependency = open<KvDbAssocDependency>(dependencyId);
    const Link link = linkOf(dependency.get());
    // Recorded even when the dependency does not open, so that its return is noticed as a change
    // of its link.
    if (m_isTracking) rolesOf(dependencyId).watches.push_front({link, ticket});
    if (dependency) watchIfModified(*dependency);
    if (!link.isRead || !link.objectId) continue;

    Input& input = indexedInput(link.objectId);
    if (m_isTracking) input.reads.push_front({ticket, reader.generation, link.ownerId});
    // Adds one or nothing. An input that is read through two dependencies counts twice, and
    // updateHold corrects it once for each read.
    reader.awaitedInputs += input.hold.holds(link.ownerId);
  }
}

void PriorityTracker::indexWriters(Input& input) {
  // Entries in the outputs of former writers are out of date from here on.
  ++input.generation;
  input.writers.clear();
  const auto object = open(input.id, kForRead, kOpenErased);
  if (!object) return;
  watchIfModified(*object);

  checkedDependencyChainOf(*object, m_chain);
  for (const KvDbObjectId dependencyId : m_chain) {
    const auto dependency = openOrThrow<KvDbAssocDependency>(dependencyId);
    watchIfModified(*dependency);
    if (!dependency->isWriteDependency()) continue;

    const Link link = linkOf(dependency.get());
    // No reader is named, which marks this as the watch of a writer.
    if (m_isTracking) rolesOf(dependencyId).watches.push_front({link, std::nullopt});
    if (!actionHoldsUpReaders(link.ownerId)) continue;
    if (m_isTracking) rolesOf(link.ownerId).outputs.push_front({&input, input.generation});
    // Finished writers and repeats go in as well; currentHoldOf sorts them out.
    input.writers.push_front(link.ownerId);
    if (const auto writer = openTyped<KvDbAssocAction>(link.ownerId)) watchIfModified(*writer);
  }
}

// The database tells only of the first change to an open object; one that is still open may change without a word.
void PriorityTracker::watchIfModified(const KvDbObject& object) {
  if (m_isTracking && object.isModified()) m_changedIds.push_back(object.objectId());
}

// The order is sorted again only when every action that is left waits, and the priorities do not change until then; so
// only when two wait from the start. A network that waits for its own actions counts them without the index, and a
// second one is reason enough; so is any other action that waits.
bool PriorityTracker::mayLeadToASort(Ticket ticket) {
  const Reader& reader = m_readers[ticket];
  // Counts as it asks, so it must be called once for each ticket. The first network answers false,
  // the second true.
  if (reader.id.isKindOf(KvDbAssocNetwork::desc())) return ++m_networkCount > 1;
  return reader.awaitedInputs > 0 && open<KvDbAssocAction>(reader.id);
}

void PriorityTracker::startTracking(Ticket count) {
  // Set before the indexing below, which records watches, reads and outputs only while this is
  // true.
  m_isTracking = true;
  // Inputs indexed so far lack those records and have to be built anew.
  m_roles.clear();
  kvdbAddObjectReactor(m_database, this);
  for (Ticket ticket = 0; ticket < count; ++ticket) {
    if (m_readers[ticket].isReleased) continue;
    rolesOf(m_readers[ticket].id).reader = ticket;
    indexReads(ticket);
  }
}

void PriorityTracker::noteChangeOf(KvDbObjectId id) {
  // An object that is still open and modified is noted again, and so is looked at in the next
  // refresh too.
  if (const auto object = open(id)) watchIfModified(*object);
  if (id.isKindOf(KvDbAssocDependency::desc())) noteChangeOfDependency(id);

  const Roles* const roles = m_roles.valueOf(id);
  if (!roles) return;
  // The action may have gained or lost dependencies, so its reads are indexed afresh.
  if (roles->reader) m_stale.readLists.push_back(*roles->reader);
  if (roles->input) m_stale.holds.push_back(roles->input);
  if (!roles->outputs.empty()) noteChangeOfWriter(id, *roles);
}

void PriorityTracker::noteChangeOfWriter(KvDbObjectId id, const Roles& roles) {
  const bool isChanged = isChangedAction(id);
  for (const auto [input, generation] : roles.outputs) {
    if (generation != input->generation) continue;
    // currentHoldOf may have dropped it as finished, and would not find it again otherwise.
    if (isChanged) input->writers.push_front(id);
    m_stale.holds.push_back(input);
  }
}

// Most changes are of the status alone, which is of no account here.
void PriorityTracker::noteChangeOfDependency(KvDbObjectId id) {
  const Link link = linkOf(open<KvDbAssocDependency>(id).get());
  List<Watch>& watches = rolesOf(id).watches;
  bool isKnownWriter = false;
  // A watch with the same link needs nothing. With a different one, either the reading action or
  // the object that was written has to be indexed again.
  for (const Watch& watch : watches) {
    if (watch.link == link) {
      isKnownWriter |= !watch.reader;
    } else if (watch.reader) {
      m_stale.readLists.push_back(*watch.reader);
    } else {
      noteChangeOfWritersOf(watch.link.objectId);
    }
  }
  // The watches that are outdated go; indexing again records new ones.
  watches.remove_if([&](const Watch& watch) { return watch.link != link; });
  // If a dependency that wrote X now writes Y, the loop has noted X, and no watch fits the new
  // link, so Y is noted here.
  if (link.isWrite && !isKnownWriter) noteChangeOfWritersOf(link.objectId);
}

void PriorityTracker::noteChangeOfWritersOf(KvDbObjectId objectId) {
  const Roles* const roles = m_roles.valueOf(objectId);
  // An object without an Input is read by no action of the list, so its writers do not matter.
  if (roles && roles->input) m_stale.writerLists.push_back(roles->input);
}

void PriorityTracker::updateHold(Input& input) {
  // The new hold is worked out before the exchange, which then answers the old one.
  const Hold before = std::exchange(input.hold, currentHoldOf(input));
  if (input.hold == before) return;
  for (const Read& read : input.reads) {
    Reader& reader = m_readers[read.reader];
    if (read.generation != reader.generation) continue;
    // Adds the difference of two yes-or-no answers. When the last writer that held this reader up
    // has finished, that is 0 - 1, and a count of 1 goes to 0.
    reader.awaitedInputs += input.hold.holds(read.dependencyOwnerId) - before.holds(read.dependencyOwnerId);
    m_stale.priorities.push_back(read.reader);
  }
}
