#pragma once

#include <deque>
#include <vector>

#include "solver/dcm_functions.h"
#include "solver2d/core/sketch.h"

namespace solver2d {

// Calls the solver as the module does, and applies what comes back as the module does: the ends of a segment, the start
// of a ray and the centre of a circle are not stored, but read from their curve and written to it.
class FakeApplication {
 public:
  enum class Role { kPlain, kSegment, kRay, kStart, kEnd, kCenter };

  struct Node {
    FakeApplication* application;
    DcmGeometryKind kind;
    Role role = Role::kPlain;
    Shape shape;
    Vec2 end;               // of a segment, which starts at the position of its shape
    Node* curve = nullptr;  // of an implied point
    bool isMovable = true;  // whether a curve follows its own transform or those of its points
    DcmGeometryHandle handle = nullptr;
    int transformCount = 0;
    int radiusCount = 0;

    Vec2 position() const;
  };

  struct Relation {
    FakeApplication* application;
    DcmConstraintTypeCode code;
    DcmConstraintHandle handle = nullptr;
    std::vector<std::pair<const Node*, double>> parameters;
    bool isTemporary = false;  // then only the callback that can refuse knows its parameter
    DcmEndMatch endMatch = kDcmUnknownEnds;
  };

  struct Curve {
    Node* curve;
    Node* start = nullptr;  // or the centre
    Node* end = nullptr;
  };

  explicit FakeApplication(const DcmFun& functions);
  FakeApplication(const FakeApplication&) = delete;
  FakeApplication& operator=(const FakeApplication&) = delete;
  ~FakeApplication() { fun.destroySystem(solver); }

  Node* add(DcmGeometryKind kind, const Shape& shape, Role role = Role::kPlain, Node* curve = nullptr);
  Node* point(Vec2 at) { return add(kDcmPoint, {at}); }
  Node* datum(Vec2 direction);
  Curve segment(Vec2 from, Vec2 to, bool isMovable = false);
  Curve ray(Vec2 from, Vec2 direction);
  Curve circle(Vec2 center, double radius, bool isMovable = true);

  // A single piece over the parameters 2 to 5.
  Node* spline(const std::vector<Node*>& controlPoints, std::vector<double> weights = {});

  Relation& relate(DcmConstraintTypeCode code, const std::vector<Node*>& operands);
  DcmParameterHandle addParameter(Relation& relation, const Node* geometry, double value);

  struct Entry {
    Node* node;
    DcmTransform transform = kDcmIdentityTransform;
    DcmDragKind kind = kDcmDragTransform;
    double value = 0;
  };

  void evaluate(const std::vector<Entry>& entries);
  void reevaluate(const std::vector<Entry>& entries);
  DcmSolveResult solve(const std::vector<Node*>& listed, DcmSolveOption option = kDcmKeepListedInOrder);
  DcmCheckResult check(DcmConstraintTypeCode code, std::vector<Node*> operands);

  const DcmFun& fun;
  DcmSolverHandle solver;
  int callbackCount = 0;
  int resultCount = 0;

 private:
  void installCallbacks();

  std::deque<Node> m_nodes;
  std::deque<Relation> m_relations;
};

inline DcmTransform shift(double x, double y) { return {1, 0, x, 0, 1, y, 0, 0, 1}; }

}  // namespace solver2d
