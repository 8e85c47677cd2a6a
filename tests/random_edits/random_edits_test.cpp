// Random edits of a drawing that holds a little of each feature. Each step is small and is picked from what the drawing
// has at that moment; after each one the drawing must be sound. A failure names the seed, the step and what the step
// did. To walk further by hand:
//
//   KV_RANDOM_EDITS_STEPS=100000 KV_RANDOM_EDITS_SEED=1 random_edits_tests --gtest_filter=*ByHand*
//
// walks that many steps in all, restarting on the next seed every KV_RANDOM_EDITS_WALK steps (500 unless set), and
// counts the steps of each kind. A failing seed replays with KV_RANDOM_EDITS_SEED set to it.

#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "assoc/network.h"
#include "commands/drags.h"
#include "database/audit_info.h"
#include "database/block_table.h"
#include "database/cloning/deep_clone.h"
#include "database/host_services.h"
#include "entities/block_reference.h"
#include "entities/circle.h"
#include "entities/line.h"
#include "random_edits/invariants.h"
#include "random_edits/mixed_drawing.h"
#include "support/solving.h"
#include "support/variables.h"

namespace {

std::string describe(KvDbObjectId id) { return kvDbGetObjectName(*open(id, kForRead, kOpenErased)).toUtf8(); }

std::string text(const KvGeVector3d& v) {
  std::ostringstream out;
  out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return out.str();
}

class RandomWalk {
 public:
  explicit RandomWalk(unsigned seed)
      : m_seed(seed), m_random(seed), m_sketch(std::make_unique<Sketch>(mixedWorkPlane())) {
    kvdbHostApplicationServices()->setWorkingDatabase(&m_sketch->database());
    buildMixedDrawing(*m_sketch);
  }
  ~RandomWalk() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }

  // Stops at the first step that leaves a fault, and reports it.
  bool walk(int steps) {
    if (!holds("the drawing as built", kEvaluated)) return false;
    for (m_step = 1; m_step <= steps; ++m_step) {
      std::string description = "(not begun)";
      Outcome outcome = kEdited;
      try {
        description = takeStep(outcome);
      } catch (const std::exception& error) {
        return report(description, {std::string("the step threw: ") + error.what()});
      }
      if (!holds(description, outcome)) return false;
      m_history.push_back(std::to_string(m_step) + ": " + description);
      ++m_tally[description.substr(0, description.find(' '))];
    }
    return true;
  }

  // How many steps of each kind, by the first word of what they did.
  const std::map<std::string, int>& tally() const { return m_tally; }

 private:
  using Ids = std::vector<KvDbObjectId>;
  // What a step leaves to check: a committed drag has solved the groups that it edited, an evaluation everything.
  enum Outcome { kEdited, kSolved, kEvaluated };

  bool holds(const std::string& description, Outcome outcome) {
    KvDbDatabase& database = m_sketch->database();
    Faults faults;
    const auto add = [&](const Faults& more) { faults.insert(faults.end(), more.begin(), more.end()); };
    try {
      if (const int open = database.openObjectCount(); open != 0)
        add({std::to_string(open) + " objects are left open"});
      if (!database.reactorFailures().empty()) add({"a reactor threw"});
      add(brokenChains(database));
      add(auditFindings(database));
      if (outcome == kEvaluated) add(unsettledActions(database));
      if (outcome != kEdited) add(constraintsNotHeld(database));
    } catch (const std::exception& error) {
      add({std::string("a check threw: ") + error.what()});
    }
    return faults.empty() || report(description, faults);
  }

  bool report(const std::string& description, const Faults& faults) {
    std::string all = "\nafter";
    const std::size_t shown = std::min<std::size_t>(m_history.size(), 40);
    for (auto line = m_history.end() - static_cast<std::ptrdiff_t>(shown); line != m_history.end(); ++line) {
      all += "\n  " + *line;
    }
    all += "\nit finds";
    for (const std::string& fault : faults) all += "\n  " + fault;
    ADD_FAILURE() << "seed " << m_seed << ", step " << m_step << ": " << description << all;
    return false;
  }

  // What the step did, in words.
  std::string takeStep(Outcome& outcome) {
    enum Kind {
      kMoveEnd,
      kRadius,
      kExpression,
      kErase,
      kUnerase,
      kRename,
      kCopy,
      kDrag,  // committed or cancelled
      kFile,
      kEvaluate
    };
    for (;;) {
      switch (m_kinds(m_random)) {
        case kMoveEnd:
          if (const Ids lines = entities<KvDbLine>(); !lines.empty()) return moveEnd(pick(lines));
          break;
        case kRadius:
          if (const Ids circles = entities<KvDbCircle>(); !circles.empty()) return changeRadius(pick(circles));
          break;
        case kExpression:
          if (const Ids variables = live<KvDbAssocVariable>(); variables.size() > 1) return changeExpression(variables);
          break;
        case kErase:
          if (const Ids all = entities<KvDbEntity>(); !all.empty()) return erase(pick(all));
          break;
        case kUnerase:
          if (!m_erased.empty()) return unerase();
          break;
        case kRename:
          if (const Ids variables = live<KvDbAssocVariable>(); !variables.empty()) return rename(pick(variables));
          break;
        case kCopy:
          if (const Ids all = entities<KvDbEntity>(); !all.empty()) return copy(all);
          break;
        case kDrag:
          if (const Ids planar = onWorkPlane(); !planar.empty()) {
            std::string done = drag(pick(planar), /*commit=*/m_random() % 3 != 0);
            if (done.ends_with("committed")) outcome = kSolved;
            return done;
          }
          break;
        case kFile: return saveAndLoad();
        case kEvaluate:
          outcome = kEvaluated;
          m_sketch->evaluate();
          return "evaluate";
      }
    }
  }

  std::string moveEnd(KvDbObjectId id) {
    const auto line = edit<KvDbLine>(id);
    const bool start = m_random() % 2 == 0;
    const KvGeVector3d offset = offsetBeside(line->startPoint());
    const KvGePoint3d moved = (start ? line->startPoint() : line->endPoint()) + offset;
    if (moved.distanceTo(start ? line->endPoint() : line->startPoint()) < 2)
      return "leave " + describe(id) + " as it is";
    start ? line->setStartPoint(moved) : line->setEndPoint(moved);
    return "move the " + std::string(start ? "start" : "end") + " of " + describe(id) + " by " + text(offset);
  }

  std::string changeRadius(KvDbObjectId id) {
    const double radius = std::uniform_real_distribution(1.0, 4.0)(m_random);
    edit<KvDbCircle>(id)->setRadius(radius);
    return "give " + describe(id) + " the radius " + std::to_string(radius);
  }

  std::string changeExpression(const Ids& variables) {
    const KvDbObjectId id = pick(variables);
    KvDbObjectId other = pick(variables);
    while (other == id) other = pick(variables);
    const std::string name = expressionNameOf(other);
    const std::string number = std::to_string(2 + m_random() % 5);
    const std::string forms[] = {number, name + "+" + number, name + "*1.5", "(" + name + "+" + number + ")/2"};
    const std::string expression = forms[m_random() % std::size(forms)];
    const Kvsys::ErrorStatus status = setExpression(id, KvString::fromUtf8(expression));
    return "set " + expressionNameOf(id) + " to " + expression + ", which answers " + Kvsys::statusName(status);
  }

  std::string erase(KvDbObjectId id) {
    const std::string name = describe(id);
    edit(id)->erase();
    m_erased.push_back(id);
    return "erase " + name;
  }

  std::string unerase() {
    const auto at = m_erased.begin() + static_cast<std::ptrdiff_t>(m_random() % m_erased.size());
    const KvDbObjectId id = *at;
    m_erased.erase(at);
    open(id, kForWrite, kOpenErased)->erase(false);
    return "unerase " + describe(id);
  }

  std::string rename(KvDbObjectId id) {
    const std::string before = expressionNameOf(id);
    const std::string after = "v" + std::to_string(++m_names);
    const Kvsys::ErrorStatus status =
        edit<KvDbAssocVariable>(id)->setName(KvString::fromUtf8(after), /*updateReferencingExpressions=*/true);
    return "rename " + before + " to " + after + ", which answers " + Kvsys::statusName(status);
  }

  std::string copy(const Ids& all) {
    KvDbObjectIdArray ids{pick(all)};
    if (const KvDbObjectId second = pick(all); m_random() % 2 == 0 && second != ids.first()) ids.append(second);
    std::string names;
    for (const KvDbObjectId id : ids) names += " " + describe(id);
    KvDbIdMapping idMap(m_sketch->database());
    const Kvsys::ErrorStatus status = kvdbDeepCloneObjects(ids, m_sketch->modelSpace(), idMap);
    if (status != Kvsys::eOk) kvThrow(status);
    return "copy" + names;
  }

  std::string drag(KvDbObjectId id, bool commit) {
    const int steps = 1 + static_cast<int>(m_random() % 3);
    std::string done;
    if (id.isKindOf(KvDbLine::desc()) && m_random() % 2 == 0) {
      const KvGePoint3d grip = m_random() % 2 == 0 ? read<KvDbLine>(id)->startPoint() : read<KvDbLine>(id)->endPoint();
      commands::GripDrag drag({id}, grip);
      KvGePoint3d cursor = grip;
      for (int i = 0; i < steps; ++i) drag.step(cursor += offsetBeside(grip));
      commit ? drag.commit() : drag.cancel();
      done = "drag a grip of " + describe(id) + " by " + text(cursor - grip);
    } else {
      commands::MoveDrag drag({id});
      KvGeVector3d offset;
      for (int i = 0; i < steps; ++i) drag.step(offset += offsetBeside(KvGePoint3d::kOrigin));
      commit ? drag.commit() : drag.cancel();
      done = "drag " + describe(id) + " by " + text(offset);
    }
    return done + " in " + std::to_string(steps) + " steps, " + (commit ? "committed" : "cancelled");
  }

  std::string saveAndLoad() {
    const int saves = m_saves++;
    const KvDb::KvDbDwgVersion version{KvDb::kVersion29 + (saves / 2) % 5};
    const FileFormat format = saves % 2 == 0 ? dwgFormat(version) : dxfFormat(version);
    auto loaded = std::make_unique<Sketch>(m_sketch->savedAndLoaded(format));
    kvdbHostApplicationServices()->setWorkingDatabase(&loaded->database());
    m_sketch = std::move(loaded);
    m_erased.clear();
    return "save as " + format.name() + " and go on with what is loaded";
  }

  // An offset of up to 1.5 along the work plane when the point is on it, else in the world's XY plane.
  KvGeVector3d offsetBeside(const KvGePoint3d& point) {
    std::uniform_real_distribution<double> any(-1.5, 1.5);
    const double x = any(m_random), y = any(m_random);
    const KvGePlane& plane = mixedWorkPlane();
    if (std::abs(plane.signedDistanceTo(point)) < 1e-6) {
      return (KvGeMatrix3d::planeToWorld(plane) * KvGeVector3d(x, y, 0));
    }
    return {x, y, 0};
  }

  static std::string expressionNameOf(KvDbObjectId variableId) {
    return read<KvDbAssocVariable>(variableId)->name().toUtf8();
  }

  template <class T>
  Ids live() const {
    Ids ids = m_sketch->database().objectIds();
    std::erase_if(ids, [](KvDbObjectId id) { return !id.isKindOf(T::desc()); });
    return ids;
  }
  // Those of the model space.
  template <class T>
  Ids entities() const {
    Ids ids;
    for (const KvDbObjectId id : read<KvDbBlockTableRecord>(m_sketch->modelSpace())->entityIds()) {
      if (id.isValid() && id.isKindOf(T::desc())) ids.push_back(id);
    }
    return ids;
  }
  Ids onWorkPlane() const {
    Ids ids;
    for (const KvDbObjectId id : entities<KvDbCurve>()) {
      if (!id.isKindOf(KvDbLine::desc()) && !id.isKindOf(KvDbCircle::desc())) continue;
      const auto curve = read<KvDbCurve>(id);
      if (std::abs(mixedWorkPlane().signedDistanceTo(curve->getStartPoint().value())) < 1e-6) ids.push_back(id);
    }
    return ids;
  }
  KvDbObjectId pick(const Ids& ids) { return ids[m_random() % ids.size()]; }

  unsigned m_seed;
  int m_step = 0;
  // The weights of the kinds of step.
  std::discrete_distribution<int> m_kinds{5, 3, 3, 2, 2, 1, 1, 3, 1, 5};
  std::mt19937 m_random;
  std::unique_ptr<Sketch> m_sketch;
  // Since the last load.
  Ids m_erased;
  // What each step did, for the report of a fault.
  std::vector<std::string> m_history;
  std::map<std::string, int> m_tally;
  int m_saves = 0;
  int m_names = 0;
};

int setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

// Short walks on fixed seeds.
class RandomEdits : public testing::TestWithParam<unsigned> {
 protected:
  const ActiveSolver m_solver;
};

TEST_P(RandomEdits, LeaveTheDrawingSound) { RandomWalk(GetParam()).walk(60); }

INSTANTIATE_TEST_SUITE_P(Seed, RandomEdits, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

TEST(RandomEditsByHand, WalkAsLongAsAsked) {
  const int steps = setting("KV_RANDOM_EDITS_STEPS", 0);
  if (steps <= 0) GTEST_SKIP() << "KV_RANDOM_EDITS_STEPS is not set";
  const ActiveSolver solver;
  const int walk = std::max(1, setting("KV_RANDOM_EDITS_WALK", 500));
  unsigned seed = static_cast<unsigned>(setting("KV_RANDOM_EDITS_SEED", 1));
  std::map<std::string, int> tally;
  for (int done = 0; done < steps; done += walk, ++seed) {
    RandomWalk random(seed);
    const bool isSound = random.walk(std::min(walk, steps - done));
    for (const auto& [kind, count] : random.tally()) tally[kind] += count;
    if (!isSound) break;
  }
  for (const auto& [kind, count] : tally) std::cout << kind << ": " << count << '\n';
}

}  // namespace
