/*
 * Plays the application on the other side of the solver's function table. It owns nodes and
 * relations, registers each with its own address, and gets that address back in callbacks that
 * read geometry or deliver results. Results are written straight into the nodes, so the next read
 * sees them, and counters record how often callbacks ran and how many results arrived. Callbacks
 * are installed in the constructor, before any geometry can be added.
 */
#include "solver2d/fake_application.h"

#include <gtest/gtest.h>

namespace solver2d {
namespace {

using Node = FakeApplication::Node;
using Relation = FakeApplication::Relation;
using enum FakeApplication::Role;

// Turns the address that was registered back into the object and counts the call. The cast is
// unchecked, so a callback must name the type that was registered for it.
template <class Object>
Object& called(void* object) {
  auto& result = *static_cast<Object*>(object);
  ++result.application->callbackCount;
  return result;
}

void write(Vec2 v, double* xy) {
  xy[0] = v.x;
  xy[1] = v.y;
}

void getPosition(double* xy, void* node) { write(called<Node>(node).position(), xy); }

// A segment's direction is worked out from its ends, since its stored direction is never set: from
// (0, 0) to (0, 5) it is (0, 1). Other lines and ellipses store theirs.
void getDirection(double* xy, void* object) {
  const Node& node = called<Node>(object);
  write(node.role == kSegment ? unit(node.end - node.shape.position) : node.shape.direction, xy);
}

double getRadius(void* node) { return called<Node>(node).shape.radius; }

// The radius to write is a template argument because a callback is a plain function pointer and
// cannot carry it along.
template <double Shape::*radius>
void setRadius(double value, void* object) {
  Node& node = called<Node>(object);
  node.shape.*radius = value;
  ++node.radiusCount;
  ++node.application->resultCount;
}

// The first two rows of the matrix hold the turn in 0, 1, 3, 4 and the shift in 2 and 5. A quarter
// turn with 0, -1, 1, 0 and a shift of (2, 0) takes the point (1, 0) to (2, 1). Directions are
// turned but not shifted.
void applyTransform(const DcmTransform* transform, void* object) {
  const DcmTransform& m = *transform;
  // A determinant of 1 rules out mirroring and a change of size.
  EXPECT_NEAR(m[0] * m[4] - m[1] * m[3], 1, 1e-14);
  const auto turned = [&](Vec2 v) { return Vec2{m[0] * v.x + m[1] * v.y, m[3] * v.x + m[4] * v.y}; };
  const auto moved = [&](Vec2 p) { return turned(p) + Vec2{m[2], m[5]}; };
  Node& node = called<Node>(object);
  // Counted before it is decided whether anything moves, so a transform that is ignored below
  // still counts as a result.
  ++node.transformCount;
  ++node.application->resultCount;
  if (node.curve) {
    // A point on a curve reads its place from the curve. A movable curve carries its points along
    // with its own transform, and applying theirs too would move them twice. For a ray, or a curve
    // that is not movable, the point's transform is what changes the curve.
    if (node.curve->isMovable && node.curve->role != kRay) return;
    (node.role == kEnd ? node.curve->end : node.curve->shape.position) = moved(node.position());
  } else if (node.isMovable) {
    node.shape.position = moved(node.shape.position);
    node.shape.direction = turned(node.shape.direction);
    node.end = moved(node.end);
  }
}

// Points into the relation's own list, so the result holds only until another parameter is added.
// Null means that the relation has none for this geometry.
const double* parameterOf(const Relation& relation, const void* geometry) {
  for (const auto& [node, value] : relation.parameters) {
    if (node == geometry) return &value;
  }
  return nullptr;
}

// This callback has no way to say that there is no parameter: a missing one and that of a
// temporary relation both come out as 0.
double getParameter(void* constraint, void* geometry, void*, void*) {
  const Relation& relation = called<Relation>(constraint);
  const double* value = parameterOf(relation, geometry);
  return value && !relation.isTemporary ? *value : 0;
}

// Unlike the callback above it can answer that there is none, and then leaves the result
// unwritten. For a tangency it says so even if a parameter is stored.
DcmParameterAnswer findParameter(void* constraint, void* geometry, double* result) {
  const Relation& relation = called<Relation>(constraint);
  const double* value = parameterOf(relation, geometry);
  if (!value || relation.code == kDcmTangent) return kDcmNoParameter;
  *result = *value;
  return kDcmParameterWritten;
}

// The lists of a call that takes entries.
struct Lists {
  // The transforms are kept as addresses into the entries, so the entries must outlive the lists.
  // A missing node becomes a null handle, which keeps all lists the same length.
  explicit Lists(const std::vector<FakeApplication::Entry>& entries) {
    for (const auto& [node, transform, kind, value] : entries) {
      handles.push_back(node ? node->handle : nullptr);
      transforms.push_back(&transform);
      kinds.push_back(kind);
      values.push_back(value);
      // One call takes a single value for each entry, the other a pair. A value of 3 becomes (0,
      // 3) when the minor radius is dragged, and (3, 0) for any other kind.
      firstValues.push_back(kind == kDcmDragMinorRadius ? 0 : value);
      secondValues.push_back(kind == kDcmDragMinorRadius ? value : 0);
    }
  }

  int count() const { return static_cast<int>(handles.size()); }

  std::vector<DcmGeometryHandle> handles;
  std::vector<const DcmTransform*> transforms;
  std::vector<int> kinds;
  std::vector<double> values, firstValues, secondValues;
};

// A null node keeps its slot as a null handle, so positions in the result match those in the
// argument.
std::vector<DcmGeometryHandle> handlesOf(const std::vector<Node*>& nodes) {
  std::vector<DcmGeometryHandle> handles;
  handles.reserve(nodes.size());
  for (const Node* node : nodes) handles.push_back(node ? node->handle : nullptr);
  return handles;
}

}  // namespace

// A point on a curve has no place of its own. An end reads the curve's end; a start or a centre
// reads the curve's position.
Vec2 Node::position() const { return !curve ? shape.position : role == kEnd ? curve->end : curve->shape.position; }

// The solver is created through the functions, so that member has to be declared, and thus
// initialised, first.
FakeApplication::FakeApplication(const DcmFun& functions) : fun(functions), solver(fun.createSystem()) {
  installCallbacks();
}

void FakeApplication::installCallbacks() {
  DcmCallbackTable table;
  // The table is read before it is changed, so callbacks not set below keep what the solver had
  // there.
  fun.getCallbacks(solver, &table);
  table.set(kDcmGetNodeKind, [](void* node) { return called<Node>(node).kind; });
  for (const auto callback : {kDcmGetPointPosition, kDcmGetLinePoint, kDcmGetCircleCenter, kDcmGetEllipseCenter}) {
    table.set(callback, getPosition);
  }
  for (const auto callback : {kDcmGetLineDirection, kDcmGetEllipseMajorAxis}) table.set(callback, getDirection);
  for (const auto callback : {kDcmGetCircleRadius, kDcmGetEllipseMajorRadius}) table.set(callback, getRadius);
  table.set(kDcmGetEllipseMinorRadius, [](void* node) { return called<Node>(node).shape.minorRadius; });
  table.set(kDcmGetConstraintType, [](void* relation) { return called<Relation>(relation).code; });
  table.set(kDcmGetSplineEndMatch,
            [](void* relation, void*, void*, void*) { return called<Relation>(relation).endMatch; });
  table.set(kDcmApplyTransform, applyTransform);
  table.set(kDcmSetCircleRadius, setRadius<&Shape::radius>);
  table.set(kDcmSetEllipseMajorRadius, setRadius<&Shape::radius>);
  table.set(kDcmSetEllipseMinorRadius, setRadius<&Shape::minorRadius>);
  table.set(kDcmGetHelpParameterValue, getParameter);
  table.set(kDcmFindHelpParameterValue, findParameter);
  fun.setCallbacks(solver, &table);
}

// The node's address goes to the solver, to the points on it and to the caller, so the container
// must not move its elements as it grows. A point on a curve is tied to it at once, by a
// concentric relation for a centre and a coincident one otherwise.
Node* FakeApplication::add(DcmGeometryKind kind, const Shape& shape, Role role, Node* curve) {
  Node& node =
      m_nodes.emplace_back(Node{.application = this, .kind = kind, .role = role, .shape = shape, .curve = curve});
  node.handle = fun.addGeometry(solver, &node);
  if (curve) relate(role == kCenter ? kDcmConcentric : kDcmCoincident, {curve, &node});
  return &node;
}

Node* FakeApplication::datum(Vec2 direction) {
  Node* line = add(kDcmLine, {{}, direction});
  fun.switchGeometryFixed(solver, line->handle);
  return line;
}

FakeApplication::Curve FakeApplication::segment(Vec2 from, Vec2 to, bool isMovable) {
  Node* line = add(kDcmLine, {from}, kSegment);
  line->end = to;
  line->isMovable = isMovable;
  // The points are added with empty shapes because they take their places from the line, whose end
  // must be set by now.
  return {line, add(kDcmPoint, {}, kStart, line), add(kDcmPoint, {}, kEnd, line)};
}

// A ray has a start but no end, so the last member of the result is left unset.
FakeApplication::Curve FakeApplication::ray(Vec2 from, Vec2 direction) {
  Node* line = add(kDcmLine, {from, unit(direction)}, kRay);
  return {line, add(kDcmPoint, {}, kStart, line)};
}

FakeApplication::Curve FakeApplication::circle(Vec2 center, double radius, bool isMovable) {
  Node* circle = add(kDcmCircle, {.position = center, .radius = radius});
  circle->isMovable = isMovable;
  return {circle, add(kDcmPoint, {}, kCenter, circle)};
}

Node* FakeApplication::spline(const std::vector<Node*>& controlPoints, std::vector<double> weights) {
  const int count = static_cast<int>(controlPoints.size());
  // As many knots at 2 as there are control points, then as many at 5: four points give 2, 2, 2,
  // 2, 5, 5, 5, 5 with degree 3. The curve is a single span whose parameter runs from 2 to 5, not
  // from 0 to 1.
  std::vector<double> knots(count, 2);
  knots.resize(2 * count, 5);
  const std::vector<DcmGeometryHandle> handles = handlesOf(controlPoints);
  // Empty weights make the spline non-rational, and flag and field have to agree on that.
  const DcmSpline spline{.flags = DcmSpline::kStandardFlags | (weights.empty() ? 0 : DcmSpline::kRationalFlag),
                         .rational = !weights.empty(),
                         .degree = count - 1,
                         .knots = knots.data(),
                         .controlPointCount = count,
                         .controlPoints = handles.data(),
                         .weights = weights.data()};
  Node& node = m_nodes.emplace_back(Node{.application = this, .kind = kDcmSpline, .isMovable = false});
  std::int64_t status = 0;
  node.handle = fun.addSplineGeometry(solver, &node, &spline, &status);
  return &node;
}

// The number of operands picks the function, so there must be two, three or four. As with nodes,
// the relation's address is handed out and has to stay valid.
Relation& FakeApplication::relate(DcmConstraintTypeCode code, const std::vector<Node*>& operands) {
  Relation& relation = m_relations.emplace_back(Relation{this, code});
  const auto h = handlesOf(operands);
  relation.handle = h.size() == 2   ? fun.addConstraint2(solver, &relation, h[0], h[1])
                    : h.size() == 3 ? fun.addConstraint3(solver, &relation, h[0], h[1], h[2])
                                    : fun.addConstraint4(solver, &relation, h[0], h[1], h[2], h[3]);
  return relation;
}

// The call does not pass the value. It is stored first, so that the callbacks find it whenever the
// solver asks.
DcmParameterHandle FakeApplication::addParameter(Relation& relation, const Node* geometry, double value) {
  relation.parameters.emplace_back(geometry, value);
  return fun.addParameter(solver, nullptr, geometry->handle, relation.handle);
}

void FakeApplication::evaluate(const std::vector<Entry>& entries) {
  const Lists lists(entries);
  int needsCompletion = 0;
  fun.evaluate(solver, lists.count(), lists.handles.data(), lists.transforms.data(), lists.values.data(),
               lists.kinds.data(), &needsCompletion, 0, 0);
  EXPECT_EQ(needsCompletion, 0);
}

void FakeApplication::reevaluate(const std::vector<Entry>& entries) {
  const Lists lists(entries);
  fun.reevaluate(solver, lists.count(), lists.handles.data(), lists.transforms.data(), lists.firstValues.data(),
                 lists.secondValues.data(), kDcmKeepListedInOrder);
}

// Solves twice, because a second solve of a solved system must deliver no transform and no radius.
// Reads are not compared, and the counters include both calls. The result returned is that of the
// second call.
DcmSolveResult FakeApplication::solve(const std::vector<Node*>& listed, DcmSolveOption option) {
  const auto handles = handlesOf(listed);
  const auto call = [&] { return fun.solve(solver, static_cast<int>(handles.size()), handles.data(), option); };
  call();
  const int resultsOfFirstCall = resultCount;
  const DcmSolveResult result = call();
  EXPECT_EQ(resultCount, resultsOfFirstCall) << "the second call changed something";
  return result;
}

// Asks about a constraint without adding a relation. Unused operands are filled up with null,
// since the function takes four handles, and the evaluation is prepared anew for each check.
DcmCheckResult FakeApplication::check(DcmConstraintTypeCode code, std::vector<Node*> operands) {
  operands.resize(4);
  const auto h = handlesOf(operands);
  fun.prepareEvaluation(solver, 0, 0, 0, 1);
  return fun.checkConstraint(solver, code, h[0], h[1], h[2], h[3]);
}

}  // namespace solver2d
