#pragma once

// A seeded random walk of edits on the mixed drawing. Each step is small and is picked from what the drawing has at
// that moment; after each one the drawing must be sound, and must show the same as itself saved and loaded again.

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "commands/new_constraint.h"
#include "random_edits/invariants.h"
#include "support/sketch.h"

class RandomWalk {
 public:
  explicit RandomWalk(unsigned seed);
  ~RandomWalk();

  // Stops at the first step that leaves a fault, and reports it as a test failure.
  bool walk(int steps);

  // How many steps of each kind, by the first word of what they did.
  const std::map<std::string, int>& tally() const { return m_tally; }

 private:
  using Ids = std::vector<KvDbObjectId>;
  // What a step leaves to check: a committed drag has solved the groups that it edited, an evaluation everything.
  enum Outcome { kEdited, kSolved, kEvaluated };
  // What the step did, in words; none when the drawing offers nothing for it.
  using Step = std::optional<std::string> (RandomWalk::*)();
  struct Kind {
    Step step;
    int weight;
  };
  static const Kind kKinds[];

  bool holds(const std::string& description);
  bool report(const std::string& description, const Faults& faults);
  std::string takeStep();

  // Steps on plain entities, variables and the file.
  std::optional<std::string> moveEnd();
  std::optional<std::string> changeRadius();
  std::optional<std::string> changeExpression();
  std::optional<std::string> erase();
  std::optional<std::string> unerase();
  std::optional<std::string> rename();
  std::optional<std::string> copy();
  std::optional<std::string> drag();
  std::optional<std::string> saveAndLoad();
  std::optional<std::string> evaluate();
  // Binding and constraining.
  std::optional<std::string> bind();
  std::optional<std::string> unbind();
  std::optional<std::string> addConstraint();
  std::optional<std::string> deleteConstraint();
  std::optional<std::string> addDimension();
  std::optional<std::string> eraseDimension();
  // Polylines.
  std::optional<std::string> insertVertex();
  std::optional<std::string> removeVertex();
  std::optional<std::string> moveVertex();
  std::optional<std::string> openOrClose();
  std::optional<std::string> reverse();
  std::optional<std::string> drawAndBindPolyline();
  // Arrays.
  std::optional<std::string> makeArray();
  std::optional<std::string> moveArrayOrigin();
  std::optional<std::string> moveSourceBasePoint();
  // Other drawings and blocks.
  std::optional<std::string> wblock();
  std::optional<std::string> editInPlace();

  KvDbDatabase& database() const { return m_sketch->database(); }
  FileFormat nextFormat();
  Sketch evaluatedCopy();
  // An offset of up to `size` along the plane.
  KvGeVector3d offsetAlong(const KvGePlane& plane, double size = 1.5);
  KvGeVector3d offsetBeside(const KvGePoint3d& point);
  // The curves that the group may bind: lines, circles, ellipses and polylines on its plane, in its space.
  Ids curvesOf(KvDbObjectId groupId) const;
  // The path of a part of a curve on the group's plane, and a point on it.
  std::optional<commands::Pick> pickPart(KvDbObjectId groupId, bool wantsVertex);
  KvDbObjectId spaceOf(KvDbObjectId groupId) const;
  Ids bound(KvDbObjectId groupId) const;

  template <class T>
  Ids live() const;
  template <class T>
  Ids entities(KvDbObjectId blockId) const;
  template <class T>
  Ids entities() const {
    return entities<T>(m_sketch->modelSpace());
  }
  Ids onWorkPlane() const;
  KvDbObjectId pick(const Ids& ids) { return ids[m_random() % ids.size()]; }
  std::size_t below(std::size_t count) { return m_random() % count; }
  bool oneIn(unsigned count) { return m_random() % count == 0; }

  unsigned m_seed;
  int m_step = 0;
  Outcome m_outcome = kEdited;
  std::discrete_distribution<int> m_kinds;
  std::mt19937 m_random;
  std::unique_ptr<Sketch> m_sketch;
  // The block whose group the reference edits change.
  KvDbObjectId m_editedBlock;
  // Since the last load.
  Ids m_erased;
  // What each step did, for the report of a fault.
  std::vector<std::string> m_history;
  std::map<std::string, int> m_tally;
  int m_saves = 0;
  int m_names = 0;
};
