// The engine's indexes must not change its order. Random drawings are evaluated by the engine and by a plain model that
// recurses, computes every priority afresh and sorts the whole list each time.

#include <random>

#include <gmock/gmock.h>

#include "assoc/manager.h"
#include "assoc/network.h"
#include "support/evaluation_log.h"
#include "support/follower.h"

namespace {

// Stands for "no node" wherever an index is kept: a node without a network, target or object, and
// a link without an owner. It has to be negative, because 0 is a real node.
constexpr int kNone = -1;
constexpr int kTop = 0;
// The top-level network and the networks of model space and paper space, at indexes 0 to 2. The
// model tells a network from an action by comparing an index with this number, so the constructor
// of RandomDrawing must add exactly these nodes first.
constexpr int kNetworkCount = 3;

// What an action does when it is evaluated, besides becoming up to date (unless it stays changed or fails).
enum class Deed { kNothing, kStayChanged, kFail, kRequest, kRaise, kSettle, kErase, kAddRead, kAddWrite, kDropLink };

struct Link {
  int object;
  Access access;
  // Set when collecting finds that the object read through this link has changed, and cleared once
  // the owner has been brought up to date. An owner that fails or stays changed keeps the flag for
  // its next evaluation.
  bool isChanged = false;

  // A link with Access::kReadWrite counts both as reading and as writing, as neither test looks
  // for an exact match.
  bool isRead() const { return access != Access::kWrite; }
  bool isWrite() const { return access != Access::kRead; }
};

// Networks come first, then actions, then lines.
struct Node {
  int network = kNone;
  KvDbAssocStatus status = kIsUpToDateAssocStatus;
  bool isErased = false;
  // Indexes into Model::links, in the order of attachment.
  std::vector<int> links;
  // The members that ask for evaluation, in the order in which they began to ask. Only networks
  // have any; a network with an entry left here is not settled.
  std::vector<int> toEvaluate;
  Deed deed = Deed::kNothing;
  int target = kNone;
  int object = kNone;
};

// setStatus marks a node and passes the news up through its networks. evaluate then works in
// passes: collecting walks from the marked members to whatever depends on them and fills
// m_pending, and evaluatePending empties that list by priority. Requests made meanwhile start
// another pass. The log uses the same wording as EvaluationLog, so the two can be compared entry
// by entry.
class Model {
 public:
  std::vector<Node> nodes;
  // In the order of attachment, with their owners; a dropped link has none.
  std::vector<std::pair<int, Link>> links;
  std::vector<std::string> log;

  // The index is taken before the link is appended. Links are not removed from the shared list,
  // since stored indexes would shift; the place in that list also decides the order in which
  // readers are collected.
  void addLink(int action, Link link) {
    nodes[action].links.push_back(static_cast<int>(links.size()));
    links.emplace_back(action, link);
  }

  // A status that may not replace the present one is dropped without telling the network. An equal
  // status does go on to tellNetwork, which can put a node back on a list that lost it.
  void setStatus(int index, KvDbAssocStatus status, bool notify = true) {
    Node& node = nodes[index];
    const KvDbAssocStatus previous = node.status;
    if (status != previous) {
      if (!statusReplaces(status, previous)) return;
      // While actions are being evaluated, a node that does not yet ask for evaluation is not
      // marked at once: its status stays as it was and the request waits for the end of the pass.
      // A node that already asks changes its status here and now.
      if (m_isEvaluating && isRequestStatus(status) && !isRequestStatus(previous)) return request(index, status);
      node.status = status;
    }
    if (notify && node.network != kNone) tellNetwork(index, previous);
  }

  void evaluate() {
    if (!isRequestStatus(nodes[kTop].status)) return;
    note("start", kTop);
    // Nodes requested so far in this evaluation. Without it, an action that requests itself
    // whenever it runs would keep the loop going for ever.
    std::set<int> processed;
    for (bool isDue = true; isDue;) {
      m_visited.clear();
      collectMembers(kTop);
      note("collected", kTop);
      evaluatePending();
      isDue = false;
      // The list is emptied before it is walked. evaluatePending has switched m_isEvaluating off
      // by now, so setStatus marks the nodes directly instead of queueing them once more.
      for (const auto& [index, status] : std::exchange(m_requests, {})) {
        // Comes before the test for erasure, so a first request for a node erased since then still
        // costs a pass, which shows in the log. A repeated request starts no pass, but its status
        // is set below and waits for the next evaluation.
        isDue |= processed.insert(index).second;
        if (!nodes[index].isErased) setStatus(index, status);
      }
    }
    // Written past setStatus, because the networks were not told of the parking either and still
    // list these actions.
    for (; !m_parked.empty(); m_parked.pop_back()) nodes[m_parked.back().first].status = m_parked.back().second;
    // A list that is not empty, for instance because a parked action is waiting below, keeps the
    // top-level network changed, so that the next call of evaluate does not return at once.
    if (nodes[kTop].toEvaluate.empty()) setStatus(kTop, kIsUpToDateAssocStatus);
    note("end", kTop);
  }

 private:
  void note(const std::string& event, int index) { log.push_back(event + " " + std::to_string(index)); }
  bool isChanged(int index) const { return !nodes[index].isErased && isRequestStatus(nodes[index].status); }

  // The first request for a node counts; later ones in the same pass are dropped, even with
  // another status.
  void request(int index, KvDbAssocStatus status) {
    if (std::ranges::count(m_requests, index, &Request::first) == 0) m_requests.emplace_back(index, status);
  }

  // Keeps the network's list and status in step with a member. A member that starts to ask is
  // appended and one that stops is taken off; going from one asking status to another changes
  // nothing. Through setStatus the news climbs to the top-level network.
  void tellNetwork(int index, KvDbAssocStatus previous) {
    const int network = nodes[index].network;
    std::vector<int>& list = nodes[network].toEvaluate;
    const bool isListed = std::ranges::count(list, index) > 0;
    if (isChanged(index) && (nodes[index].status == previous ? !isListed : !isRequestStatus(previous))) {
      if (!isListed) list.push_back(index);
      setStatus(network, kChangedDirectlyAssocStatus);
    } else if (!isChanged(index) && isRequestStatus(previous)) {
      std::erase(list, index);
      if (list.empty()) setStatus(network, kIsUpToDateAssocStatus);
    }
  }

  void collectMembers(int network) {
    if (!isChanged(network)) return;
    // Walks a copy: collecting a member can mark readers in the same network, and tellNetwork then
    // appends to the very list being walked.
    for (const int member : std::vector(nodes[network].toEvaluate)) collectAction(member, nodes[member].status);
  }

  // Goes depth first, and what depends on the outputs is queued before the action itself. As
  // m_pending is consumed from its back, a writer comes out before its readers: if 3 writes a line
  // that 4 reads, the list becomes 4, 3, and 3 is evaluated first.
  void collectAction(int index, KvDbAssocStatus status) {
    if (!isRequestStatus(status)) return;
    setStatus(index, status);
    // Stops the recursion in cycles. The status is set before this test, so a node met a second
    // time can still receive a stronger status.
    if (!m_visited.insert(index).second) return;
    if (index < kNetworkCount) collectMembers(index);
    // If the status was refused, the node may not be changed at all. Its outputs are then left
    // alone, though it is still queued; evaluateAction passes over it later.
    for (const int link : isChanged(index) ? nodes[index].links : std::vector<int>()) {
      if (links[link].second.isWrite()) collectOutput(links[link].second.object);
    }
    m_pending.push_back({index});
    collectReaders(index);
  }

  void collectOutput(int object) {
    if (m_visited.contains(object)) return;
    // The object written to may itself be an action, recognized by its having a network. It is
    // then collected as one, rather than just handing the change on to its readers as a line does.
    if (nodes[object].network != kNone) return collectAction(object, kChangedTransitivelyAssocStatus);
    m_visited.insert(object);
    collectReaders(object);
  }

  void collectReaders(int object) {
    for (auto& [owner, link] : links) {
      // An owner already visited is skipped before its link is flagged, so a link that closes a
      // cycle is not marked as changed.
      if (owner == kNone || link.object != object || !link.isRead() || m_visited.contains(owner)) continue;
      link.isChanged = true;
      collectAction(owner, kChangedTransitivelyAssocStatus);
    }
  }

  // An input keeps an action waiting if the object read is itself an action that asks for
  // evaluation, or if another such action writes it. The action's own writing does not count, or a
  // link that both reads and writes would block its owner.
  bool mustWait(int action, const Link& input) const {
    return input.isRead() && (isChanged(input.object) || std::ranges::any_of(links, [&](const auto& entry) {
                                const auto& [owner, link] = entry;
                                // The owner is compared with kNone before isChanged uses it as an
                                // index into nodes.
                                return link.object == input.object && link.isWrite() && owner != kNone &&
                                       owner != action && isChanged(owner);
                              }));
  }

  // Negative means waiting, positive means ready. An action waiting for two inputs gets -1002, a
  // network waiting for one member -501; when ready they start from 1000 and 500. In ascending
  // order the action that waits for most stands at the front and the ready ones at the back.
  int priorityOf(int index) const {
    const Node& node = nodes[index];
    const int base = index < kNetworkCount ? 500 : 1000;
    const auto awaited = std::ssize(node.toEvaluate) + std::ranges::count_if(node.links, [&](int link) {
                           return mustWait(index, links[link].second);
                         });
    return awaited > 0 ? -base - static_cast<int>(awaited) : base + requestStatusSeverity(node.status);
  }

  void sort() {
    std::erase_if(m_pending, [&](const Pending& pending) { return nodes[pending.index].isErased; });
    for (Pending& pending : m_pending) pending.priority = priorityOf(pending.index);
    // Must be stable: among equal priorities the order of collection decides, and the log would
    // show any difference.
    std::ranges::stable_sort(m_pending, {}, &Pending::priority);
  }

  // Takes entries from the back while they are ready. Priorities are those of the last sort, so an
  // action that became ready since then has to wait until no ready one is left.
  void evaluatePending() {
    m_isEvaluating = true;
    sort();
    for (int evaluatedSinceSort = 0; !m_pending.empty();) {
      // The last entry is evaluated even if it is still waiting, as nothing else in the list could
      // release it.
      if (m_pending.back().priority > 0 || m_pending.size() == 1) {
        evaluateAction(m_pending.back().index);
        m_pending.pop_back();
        ++evaluatedSinceSort;
      } else if (std::exchange(evaluatedSinceSort, 0) > 0) {
        // Something was evaluated since the last sort, so some of those waiting may be ready now.
        sort();
      } else {
        // Nothing is ready and nothing ran since the last sort, so the rest wait for each other.
        // The front entry is put off to the next pass and settled for now, which releases those
        // that wait for it. Two actions reading each other's output both have -1001; after this
        // the second one no longer waits.
        request(m_pending.front().index, kChangedDirectlyAssocStatus);
        setStatus(m_pending.front().index, kIsUpToDateAssocStatus);
        m_pending.erase(m_pending.begin());
        sort();
      }
    }
    m_isEvaluating = false;
  }

  void evaluateAction(int index) {
    // A queued node may have been settled or erased by the deed of another since it was collected.
    if (!isChanged(index)) return;
    Node& node = nodes[index];
    const bool hasChangedInput =
        std::ranges::any_of(node.links, [&](int link) { return links[link].second.isChanged; });
    // Marked because something near it changed, but none of its inputs was flagged: an action that
    // another one writes to can get here. It is settled without an entry in the log.
    if (node.status == kChangedTransitivelyAssocStatus && !hasChangedInput) {
      return setStatus(index, kIsUpToDateAssocStatus);
    }

    note("start", index);
    if (node.deed == Deed::kFail) {
      log.push_back("failed " + std::to_string(index) + " eOperationFailed");
      setStatus(index, kFailedToEvaluateAssocStatus);
    } else if (node.deed != Deed::kStayChanged && node.toEvaluate.empty()) {
      // kNothing is tested first, since such a node has kNone as its target. The deed comes before
      // the action settles, in the same order as in the body that giveDeed installs.
      if (node.deed != Deed::kNothing && !nodes[node.target].isErased) doDeed(node);
      setStatus(index, kIsUpToDateAssocStatus);
      for (const int link : node.links) links[link].second.isChanged = false;
    }
    note("end", index);
    // An action that still asks after its turn would hold up its readers and be evaluated again in
    // a later pass. The parked status asks for nothing; the former one is kept for the end of
    // evaluate.
    if (isChanged(index)) m_parked.emplace_back(index, std::exchange(node.status, kParkedAssocStatus));
  }

  void doDeed(const Node& node) {
    Node& target = nodes[node.target];
    switch (node.deed) {
      // Goes straight to the queue even if the target already asks, whereas kRaise passes through
      // setStatus and queues only a target that does not.
      case Deed::kRequest: return request(node.target, kChangedNoDifferenceAssocStatus);
      case Deed::kRaise: return setStatus(node.target, kChangedDirectlyAssocStatus);
      case Deed::kSettle: return setStatus(node.target, kIsUpToDateAssocStatus);
      case Deed::kAddRead: return addLink(node.target, {node.object, Access::kRead});
      case Deed::kAddWrite: return addLink(node.target, {node.object, Access::kWrite});
      case Deed::kDropLink:
        if (target.links.empty()) return;
        links[target.links.front()].first = kNone;
        target.links.erase(target.links.begin());
        return;
      case Deed::kErase:
        target.isErased = true;
        for (const int link : target.links) links[link].first = kNone;
        // The target's status is not set, so tellNetwork does not take it off the list; that has
        // to be done here.
        std::erase(nodes[target.network].toEvaluate, node.target);
        return setStatus(target.network, kChangedDirectlyAssocStatus);
      default: return;
    }
  }

  using Request = std::pair<int, KvDbAssocStatus>;
  struct Pending {
    int index;
    int priority = 0;
  };

  std::set<int> m_visited;
  std::vector<Pending> m_pending;
  std::vector<Request> m_requests;
  std::vector<Request> m_parked;
  bool m_isEvaluating = false;
};

// One random drawing, both real and as a model.
class RandomDrawing : public Drawing {
 public:
  // Everything drawn depends on the seed alone. The order of the steps matters: networks, actions
  // and lines must get their indexes in this sequence, and the drawing is evaluated before links
  // and deeds are added, so that it starts up to date like the nodes of the model.
  explicit RandomDrawing(unsigned seed) : m_random(seed) {
    // The model knows nothing of the notifications that changed objects send.
    database().state().areDependencyNotificationsDisabled = true;
    addNode(topLevelNetwork(), kNone);
    addNode(spaceNetwork(), kTop);
    addNode(KvDbAssocNetwork::getInstanceFromObject(paperSpace(), /*createIfDoesNotExist=*/true), kTop);
    // These keep the networks from becoming empty.
    for (int network = 1; network < kNetworkCount; ++network) addFollowerAction(ids[network]);

    m_firstLine = kNetworkCount + pick(2, 14);
    for (int i = kNetworkCount; i < m_firstLine; ++i) {
      const int network = pick(0, kNetworkCount - 1);
      addNode(addFollowerAction(ids[network]), network);
    }
    for (int i = pick(1, 10); i > 0; --i) addNode(line({0, 0, 0}, {1, 0, 0}), kNone);
    evaluate();

    for (int action = kNetworkCount; action < m_firstLine; ++action) {
      for (int i = pick(0, 4); i > 0; --i) link(action);
      if (pick(0, 2) == 0) giveDeed(action);
    }
  }

  // Gives the same status to the real action and to its node. Erased actions are passed over,
  // though they still use up one of the one to six turns.
  void changeSomeActions() {
    for (int i = pick(1, 6); i > 0; --i) {
      const int action = anyAction();
      if (model.nodes[action].isErased) continue;
      const KvDbAssocStatus status = pick(0, 1) ? kChangedDirectlyAssocStatus : kChangedNoDifferenceAssocStatus;
      edit<KvDbAssocAction>(ids[action])->setStatus(status);
      model.setStatus(action, status);
    }
  }

  Model model;
  std::vector<KvDbObjectId> ids;
  std::map<KvDbObjectId, std::string> names;

 private:
  // Both ends are included. The standard fixes the sequence of std::mt19937 but not the results of
  // its distributions, so taking the remainder makes a seed mean the same drawing with every
  // library.
  int pick(int lowest, int highest) { return lowest + static_cast<int>(m_random() % (highest - lowest + 1)); }
  int anyAction() { return pick(kNetworkCount, m_firstLine - 1); }
  // Actions with an even number are depended on, as variables are; only the others get erased.
  int anyObject() {
    const int index = pick(kNetworkCount, static_cast<int>(ids.size()) - 1);
    // Draws again until it finds a line or, half the time, an even action. It ends because the
    // constructor adds at least one line before anything asks for an object.
    return index >= m_firstLine || (index % 2 == 0 && pick(0, 1)) ? index : anyObject();
  }

  void addNode(KvDbObjectId id, int network) {
    names[id] = std::to_string(ids.size());
    ids.push_back(id);
    model.nodes.emplace_back().network = network;
  }

  void link(int action) {
    constexpr Access kAccesses[] = {Access::kRead, Access::kRead, Access::kWrite, Access::kWrite, Access::kReadWrite};
    // Braces evaluate their elements from left to right, so the object is drawn before the access
    // with any compiler.
    const Link link{anyObject(), kAccesses[pick(0, 4)]};
    addDependency(ids[action], ids[link.object], link.access);
    model.addLink(action, link);
  }

  void giveDeed(int action) {
    // Starts at 1 to leave out kNothing and relies on kDropLink being the last enumerator; a deed
    // added after it would not be drawn.
    const auto deed = static_cast<Deed>(pick(1, static_cast<int>(Deed::kDropLink)));
    const int target = anyAction();
    if (deed == Deed::kErase && (target == action || target % 2 == 0)) return;
    Node& node = model.nodes[action];
    node.deed = deed;
    node.target = target;
    node.object = anyObject();
    // The real counterpart of Model::evaluateAction. kStayChanged returns without setting a
    // status, which leaves the action changed. If the target cannot be opened the deed is skipped,
    // but the action still settles.
    followerBodyOf(ids[action])->onEvaluate = [deed, targetId = ids[target], objectId = ids[node.object]](auto& body) {
      if (deed == Deed::kFail) kvThrow(Kvsys::eOperationFailed);
      if (deed == Deed::kStayChanged) return;
      if (const auto other = open<KvDbAssocAction>(targetId, kForWrite)) doDeed(deed, *other, objectId);
      body.setStatus(kIsUpToDateAssocStatus);
    };
  }

  static void doDeed(Deed deed, KvDbAssocAction& target, KvDbObjectId objectId) {
    KvDbObjectIdArray dependencies;
    target.getDependencies(/*readWanted=*/true, /*writeWanted=*/true, dependencies);
    if (deed == Deed::kRequest) KvDbAssocManager::requestToEvaluate(target.objectId(), kChangedNoDifferenceAssocStatus);
    if (deed == Deed::kRaise) target.setStatus(kChangedDirectlyAssocStatus);
    if (deed == Deed::kSettle) target.setStatus(kIsUpToDateAssocStatus);
    if (deed == Deed::kErase) target.erase();
    if (deed == Deed::kAddRead) addDependency(target.objectId(), objectId, Access::kRead);
    if (deed == Deed::kAddWrite) addDependency(target.objectId(), objectId, Access::kWrite);
    // Removes the first dependency, as the model drops the front of its list of links.
    if (deed == Deed::kDropLink && !dependencies.isEmpty()) target.removeDependency(dependencies.first(), true);
  }

  std::mt19937 m_random;
  int m_firstLine = 0;
};

// An object that is open and modified already tells the database nothing of further changes.
std::vector<KvDbObjectPtr<KvDbObject>> openEverythingModified(const KvDbDatabase& database) {
  std::vector<KvDbObjectPtr<KvDbObject>> objects;
  for (const KvDbObjectId id : database.objectIds()) objects.emplace_back(edit(id))->assertWriteEnabled();
  return objects;
}

TEST(EvaluationOrder, IsThatOfThePlainModel) {
  // The logs are not cleared between the three rounds, so each comparison covers all that happened
  // in the drawing so far. An assertion ends the test at the first difference, and the trace names
  // the seed.
  for (unsigned seed = 0; seed < 800; ++seed) {
    SCOPED_TRACE(seed);
    RandomDrawing drawing(seed);
    std::vector<KvDbObjectPtr<KvDbObject>> held;
    // Applies to 200 of the 800 drawings. The pointers are held through all three rounds, so the
    // order must come out the same without those notifications.
    if (seed % 4 == 0) held = openEverythingModified(drawing.database());
    EvaluationLog log(drawing.names);
    for (int round = 0; round < 3; ++round) {
      drawing.changeSomeActions();
      drawing.evaluate(&log);
      drawing.model.evaluate();
      ASSERT_EQ(log.entries, drawing.model.log);
    }
    for (std::size_t i = 0; i < drawing.ids.size(); ++i) {
      const auto action = open<KvDbAssocAction>(drawing.ids[i]);
      // A null pointer, as for a line or an erased action, has no status to compare.
      ASSERT_TRUE(!action || action->status() == drawing.model.nodes[i].status) << "action " << i;
    }
  }
}

}  // namespace
