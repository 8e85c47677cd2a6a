/*
 * Takes a drawing through random edits and checks it after each one. walk() has takeStep() draw a
 * kind by weight until one can be done, then holds() runs the checks, and report() turns faults
 * into a test failure. A step answers nothing when the drawing offers it no target, otherwise a
 * sentence for the history, and raises m_outcome when it left the drawing solved or evaluated,
 * which decides how strict the checks are. Steps and helpers draw from one generator seeded once,
 * so adding, removing or reordering a draw changes what an old seed replays.
 */
#include "random_edits/random_walk.h"

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "arrays/array_body.h"
#include "arrays/parameters/common_parameters.h"
#include "arrays/parameters/path_parameters.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "assoc/network.h"
#include "commands/drags.h"
#include "constraints/dimensions/dim_dependency_body.h"
#include "constraints/group/group_impl.h"
#include "constraints/model/dimensional_constraints.h"
#include "constraints/model/geometry/point.h"
#include "database/audit_info.h"
#include "database/block_table.h"
#include "database/cloning/deep_clone.h"
#include "database/cloning/long_transaction.h"
#include "database/geom_ref.h"
#include "database/host_services.h"
#include "dependencies/geom_dependency.h"
#include "dependencies/value_dependency.h"
#include "entities/block_reference.h"
#include "entities/circle.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "random_edits/mixed_drawing.h"
#include "support/variables.h"
#include "variables/variable.h"

namespace {

using Type = KvGeomConstraint::GeomConstraintType;

// Opens erased objects too, so that a step can name what it has just erased or is about to bring
// back. The id must still lead to an object.
std::string describe(KvDbObjectId id) { return kvDbGetObjectName(*open(id, kForRead, kOpenErased)).toUtf8(); }

std::string text(const KvGeVector3d& v) {
  std::ostringstream out;
  out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return out.str();
}
std::string text(const KvGePoint3d& point) { return text(point - KvGePoint3d::kOrigin); }

// Any part that is not an edge is called a vertex, with the raw index, so a centre or a middle
// shows up under its own number.
std::string text(const KvDbFullSubentPath& path) {
  const std::int64_t index = path.subentId().index();
  return (path.subentId().type() == KvDb::kEdgeSubentType ? "edge " : "vertex ") + std::to_string(index) + " of " +
         describe(path.leafId());
}

// Goes at the end of a step's sentence. A status other than eOk is recorded there and is no fault
// in itself: a random edit may well be refused, and the drawing must be sound all the same.
std::string answer(Kvsys::ErrorStatus status) { return std::string(", which answers ") + Kvsys::statusName(status); }

// Whether the curve lies in the plane.
bool isOn(const KvDbCurve& curve, const KvGePlane& plane) {
  const auto near = [&](const KvGePoint3d& point) { return std::abs(plane.signedDistanceTo(point)) < 1e-6; };
  // A line lies in many planes and has none of its own to compare, so both of its ends are
  // measured instead.
  if (const auto* line = KvDbLine::cast(&curve)) return near(line->startPoint()) && near(line->endPoint());
  const std::optional<KvGePlane> own = curve.getPlane();
  // With parallel normals, one point within the tolerance puts the whole of the curve's plane
  // there.
  return own && near(own->pointOnPlane()) && own->normal().isParallelTo(plane.normal());
}

// Where the path's part lies, near enough for a pick.
KvGePoint3d pointOf(const KvDbCurve& curve, const KvDbSubentId& part) {
  if (const auto* polyline = KvDbPolyline::cast(&curve)) {
    // The remainder takes off the offset that marks an arc centre, and vertex numbers count from
    // 1. Edge 3 thus gives the point at index 2, where that segment starts. The clamp catches
    // numbers outside the polyline, such as the one past the end that pickPart may choose.
    const int index = static_cast<int>(part.index() % kArcCenterIndexOffset);
    KvGePoint3d point;
    if (polyline->getPointAt(std::clamp(index - 1, 0, polyline->numVerts() - 1), point) != Kvsys::eOk) return {};
    return point;
  }
  // For other curves only the end vertex gives the end; any other part, a middle or a centre too,
  // gives the start. A curve without such a point gives the origin.
  if (part.index() == kEndVertexIndex) return curve.getEndPoint().value_or(KvGePoint3d());
  return curve.getStartPoint().value_or(KvGePoint3d());
}

// The polyline's vertices the other way round; each keeps its identifier, and each segment its bulge negated.
std::vector<KvDbPolyline::Vertex> reversed(const KvDbPolyline& polyline) {
  const std::vector<KvDbPolyline::Vertex>& vertices = polyline.vertices();
  const int count = static_cast<int>(vertices.size());
  std::vector<KvDbPolyline::Vertex> turned(vertices.rbegin(), vertices.rend());
  for (int at = 0; at < count; ++at) {
    const int segment = count - 2 - at;  // the segment that ended at the vertex that is now at `at`
    // With four vertices the new first one is the old last, and its segment runs back along old
    // segment 2, as 4 - 2 - 0 = 2. The new last vertex gets -1: in a closed polyline it starts the
    // old closing segment turned round, in an open one it starts nothing and gets 0. The sign
    // changes because an arc walked backwards bends to the other side.
    turned[at].bulge = segment >= 0 ? -vertices[segment].bulge : polyline.isClosed() ? -vertices.back().bulge : 0;
    std::swap(turned[at].startWidth, turned[at].endWidth);
  }
  return turned;
}

// Where each item of the array shows the ends of each of its sources, or the centre of a circle.
std::vector<KvGePoint3d> shownBy(KvDbObjectId bodyId) {
  // Follows the array's block to its item references and each item's block to the source curves.
  // The points come in the order of the entities in those blocks, which isNear relies on when it
  // compares two lists pair by pair.
  std::vector<KvGePoint3d> points;
  const auto array = open<KvDbBlockReference>(read<KvDbAssocArrayActionBody>(bodyId)->getArrayEntity());
  // An array whose entity cannot be opened shows nothing, which is an empty list and not an error.
  if (!array) return points;
  for (const KvDbObjectId itemId : read<KvDbBlockTableRecord>(array->blockTableRecord())->entityIds()) {
    const auto item = open<KvDbBlockReference>(itemId);
    if (!item) continue;
    // The item's own transform applies first, then that of the array's reference, which brings the
    // point into the space where the array stands.
    const KvGeMatrix3d shown = array->blockTransform() * item->blockTransform();
    for (const KvDbObjectId sourceId : read<KvDbBlockTableRecord>(item->blockTableRecord())->entityIds()) {
      const auto source = open<KvDbCurve>(sourceId);
      if (!source) continue;
      // A circle shows the same whichever way it is turned about its centre.
      if (const auto* circle = KvDbCircle::cast(source.get())) {
        points.push_back(shown * circle->center());
      } else if (const auto start = source->getStartPoint(), end = source->getEndPoint(); start && end) {
        points.insert(points.end(), {shown * *start, shown * *end});
      }
    }
  }
  return points;
}

// Lists of different lengths are never near. The tolerance grows with the distance from the
// origin, where doubles are coarser: 1e-6 up to a distance of 1, 1e-4 at a distance of 100.
bool isNear(const std::vector<KvGePoint3d>& a, const std::vector<KvGePoint3d>& b) {
  return a.size() == b.size() && std::ranges::equal(a, b, [](const KvGePoint3d& p, const KvGePoint3d& q) {
           return p.distanceTo(q) < 1e-6 * std::max(1.0, (p - KvGePoint3d::kOrigin).length());
         });
}

}  // namespace

// The weights of the kinds of step.
const RandomWalk::Kind RandomWalk::kKinds[] = {
    {&RandomWalk::moveEnd, 5},
    {&RandomWalk::changeRadius, 2},
    {&RandomWalk::changeExpression, 2},
    {&RandomWalk::erase, 2},
    {&RandomWalk::unerase, 2},
    {&RandomWalk::rename, 1},
    {&RandomWalk::copy, 1},
    {&RandomWalk::drag, 3},
    {&RandomWalk::saveAndLoad, 1},
    {&RandomWalk::evaluate, 5},
    {&RandomWalk::bind, 3},
    {&RandomWalk::unbind, 2},
    {&RandomWalk::addConstraint, 3},
    {&RandomWalk::deleteConstraint, 1},
    {&RandomWalk::addDimension, 1},
    {&RandomWalk::eraseDimension, 1},
    {&RandomWalk::insertVertex, 2},
    {&RandomWalk::removeVertex, 2},
    {&RandomWalk::moveVertex, 3},
    {&RandomWalk::openOrClose, 1},
    {&RandomWalk::reverse, 1},
    {&RandomWalk::drawAndBindPolyline, 1},
    {&RandomWalk::makeArray, 1},
    {&RandomWalk::moveArrayOrigin, 1},
    {&RandomWalk::moveSourceBasePoint, 1},
    {&RandomWalk::wblock, 1},
    {&RandomWalk::editInPlace, 1},
};

RandomWalk::RandomWalk(unsigned seed)
    : m_seed(seed), m_random(seed), m_sketch(std::make_unique<Sketch>(mixedWorkPlane())) {
  // A drawn number is the index of a row in kKinds. The weights add up to 50, so evaluate, with 5,
  // comes up in one draw of ten; kinds that answer nothing are drawn again, which shifts the real
  // shares a little.
  std::vector<int> weights;
  for (const Kind& kind : kKinds) weights.push_back(kind.weight);
  m_kinds = std::discrete_distribution<int>(weights.begin(), weights.end());
  // Set before the drawing is built, so that building already runs with this database as the
  // working one.
  kvdbHostApplicationServices()->setWorkingDatabase(&database());
  m_editedBlock = buildMixedDrawing(*m_sketch);
}

// Runs before the members go, so the database still exists here. A step that threw between
// checking out and checking in leaves a long transaction open, which has to end first; then the
// host must let go of a database that is about to be destroyed.
RandomWalk::~RandomWalk() {
  if (kvapLongTransactionManagerPtr()->current()) kvapLongTransactionManagerPtr()->abortLongTransaction();
  kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

bool RandomWalk::walk(int steps) {
  // The drawing comes evaluated from its builder, so it faces the full set of checks before the
  // first step. A fault found here belongs to the building, not to an edit.
  m_outcome = kEvaluated;
  if (!holds("the drawing as built")) return false;
  for (m_step = 1; m_step <= steps; ++m_step) {
    std::string description = "(not begun)";
    // Each step starts as a mere edit; it raises the outcome itself if it solves or evaluates.
    m_outcome = kEdited;
    try {
      description = takeStep();
    } catch (const std::exception& error) {
      // The description still reads "(not begun)" here, since a step that throws never hands over
      // its sentence. What happened must therefore be in the exception's text, and the steps that
      // throw on purpose put their sentence into it.
      return report(description, {std::string("the step threw: ") + error.what()});
    }
    if (!holds(description)) return false;
    // Only a step that passed enters the history; the failing one is named apart in the report.
    m_history.push_back(std::to_string(m_step) + ": " + description);
    // The first word is the key, so all steps whose sentence starts with "move" are counted
    // together. A sentence of one word, such as "evaluate", is its own key.
    ++m_tally[description.substr(0, description.find(' '))];
  }
  return true;
}

// Gathers the faults of several checks before it answers, so that one report shows them together.
bool RandomWalk::holds(const std::string& description) {
  Faults faults;
  const auto add = [&](const Faults& more) { faults.insert(faults.end(), more.begin(), more.end()); };
  try {
    // Comes first: an object left open by the step is the step's own doing and would disturb the
    // checks that open objects after it.
    if (const int open = database().openObjectCount(); open != 0) {
      add({std::to_string(open) + " objects are left open"});
    }
    if (!database().reactorFailures().empty()) add({"a reactor threw"});
    add(brokenChains(database()));
    add(auditFindings(database()));
    // An edit alone leaves actions waiting and constraints unmet, which is no fault. After a solve
    // the constraints must hold; after an evaluation, also no action may be left unsettled.
    if (m_outcome == kEvaluated) add(unsettledActions(database()));
    if (m_outcome != kEdited) add(constraintsNotHeld(database()));
    // Only a drawing without faults so far is compared with its reload, as differences would
    // otherwise repeat what is already known. Each comparison also moves on to the next file
    // format.
    if (faults.empty()) add(differencesFromReload(database(), m_sketch->savedAndLoaded(nextFormat()).database()));
  } catch (const std::exception& error) {
    // A check that throws counts as a fault, so the report still names the seed and the step.
    add({std::string("a check threw: ") + error.what()});
  }
  return faults.empty() || report(description, faults);
}

bool RandomWalk::report(const std::string& description, const Faults& faults) {
  std::string all = "\nafter";
  // The last 40 steps at most: after 55 passed steps the list starts with the 16th.
  const std::size_t shown = std::min<std::size_t>(m_history.size(), 40);
  for (auto line = m_history.end() - static_cast<std::ptrdiff_t>(shown); line != m_history.end(); ++line) {
    all += "\n  " + *line;
  }
  all += "\nit finds";
  for (const std::string& fault : faults) all += "\n  " + fault;
  // ADD_FAILURE marks the test as failed but goes on running; the false answered below is what
  // makes walk() stop.
  ADD_FAILURE() << "seed " << m_seed << ", step " << m_step << ": " << description << all;
  return false;
}

std::string RandomWalk::takeStep() {
  for (;;) {
    // The loop ends because some kinds, such as evaluate and saveAndLoad, can be done on any
    // drawing. A kind that declines may already have drawn numbers, which is part of what a seed
    // replays.
    if (std::optional<std::string> done = (this->*kKinds[m_kinds(m_random)].step)()) return *done;
  }
}

// Alternately DWG and DXF, through the versions.
FileFormat RandomWalk::nextFormat() {
  const int saves = m_saves++;
  // Two saves share a version before the next one: saves 0 and 1 are DWG and DXF of the first, 2
  // and 3 of the second, and after ten saves the round starts again. The counter is shared by the
  // steps and the checks.
  const KvDb::KvDbDwgVersion version{KvDb::kVersion29 + (saves / 2) % 5};
  return saves % 2 == 0 ? dwgFormat(version) : dxfFormat(version);
}

// Plain entities, variables and the file

std::optional<std::string> RandomWalk::moveEnd() {
  const Ids lines = entities<KvDbLine>();
  if (lines.empty()) return std::nullopt;
  const KvDbObjectId id = pick(lines);
  const auto line = edit<KvDbLine>(id);
  const bool start = oneIn(2);
  const KvGeVector3d offset = offsetBeside(line->startPoint());
  const KvGePoint3d moved = (start ? line->startPoint() : line->endPoint()) + offset;
  // A line shorter than 2 is not allowed to arise, as its direction would soon mean little. The
  // step still counts, with a sentence that says nothing was moved.
  if (moved.distanceTo(start ? line->endPoint() : line->startPoint()) < 2) return "leave " + describe(id) + " as it is";
  start ? line->setStartPoint(moved) : line->setEndPoint(moved);
  return "move the " + std::string(start ? "start" : "end") + " of " + describe(id) + " by " + text(offset);
}

std::optional<std::string> RandomWalk::changeRadius() {
  const Ids circles = entities<KvDbCircle>();
  if (circles.empty()) return std::nullopt;
  const KvDbObjectId id = pick(circles);
  const double radius = std::uniform_real_distribution(1.0, 4.0)(m_random);
  edit<KvDbCircle>(id)->setRadius(radius);
  return "give " + describe(id) + " the radius " + std::to_string(radius);
}

std::optional<std::string> RandomWalk::changeExpression() {
  const Ids variables = live<KvDbAssocVariable>();
  // The expression refers to a second variable, and the loop below would never end with only one.
  if (variables.size() < 2) return std::nullopt;
  const KvDbObjectId id = pick(variables);
  KvDbObjectId other = pick(variables);
  while (other == id) other = pick(variables);
  const std::string name = read<KvDbAssocVariable>(other)->name().toUtf8();
  const std::string number = std::to_string(2 + m_random() % 5);
  // The number is from 2 to 6. The expression may close a circle, for instance a set to b+3 while
  // b reads a*2+1; the answer is recorded in the sentence and the drawing is checked either way.
  const std::string forms[] = {number, name + "+" + number, name + "*1.5", "(" + name + "+" + number + ")/2"};
  const std::string expression = forms[below(std::size(forms))];
  const Kvsys::ErrorStatus status = setExpression(id, KvString::fromUtf8(expression));
  return "set " + read<KvDbAssocVariable>(id)->name().toUtf8() + " to " + expression + answer(status);
}

std::optional<std::string> RandomWalk::erase() {
  const Ids all = entities<KvDbEntity>();
  if (all.empty()) return std::nullopt;
  const KvDbObjectId id = pick(all);
  const std::string name = describe(id);
  edit(id)->erase();
  // Kept so that unerase can bring the entity back many steps later. The list holds ids of the
  // present database, so saveAndLoad empties it.
  m_erased.push_back(id);
  return "erase " + name;
}

std::optional<std::string> RandomWalk::unerase() {
  if (m_erased.empty()) return std::nullopt;
  // Any erased entity may return, not just the last, so things come back in another order than
  // they went.
  const auto at = m_erased.begin() + static_cast<std::ptrdiff_t>(below(m_erased.size()));
  const KvDbObjectId id = *at;
  m_erased.erase(at);
  // An erased object opens only when asked for as such; erase(false) then takes the erasing back.
  open(id, kForWrite, kOpenErased)->erase(false);
  return "unerase " + describe(id);
}

std::optional<std::string> RandomWalk::rename() {
  const Ids variables = live<KvDbAssocVariable>();
  if (variables.empty()) return std::nullopt;
  const KvDbObjectId id = pick(variables);
  const std::string before = read<KvDbAssocVariable>(id)->name().toUtf8();
  // The counter is shared with addDimension, so no number is given out twice. The letter matters:
  // eraseDimension knows its variables by a leading "d", and one renamed to "v7" is no longer
  // found there.
  const std::string after = "v" + std::to_string(++m_names);
  const Kvsys::ErrorStatus status =
      edit<KvDbAssocVariable>(id)->setName(KvString::fromUtf8(after), /*updateReferencingExpressions=*/true);
  return "rename " + before + " to " + after + answer(status);
}

// A deep clone into the same space.
std::optional<std::string> RandomWalk::copy() {
  const Ids all = entities<KvDbEntity>();
  if (all.empty()) return std::nullopt;
  KvDbObjectIdArray ids{pick(all)};
  // The second entity is drawn whether or not it is used. Cloning two together lets a relation
  // between them be copied along with both.
  if (const KvDbObjectId second = pick(all); oneIn(2) && second != ids.first()) ids.append(second);
  std::string names;
  for (const KvDbObjectId id : ids) names += " " + describe(id);
  KvDbIdMapping idMap(database());
  const Kvsys::ErrorStatus status = kvdbDeepCloneObjects(ids, m_sketch->modelSpace(), idMap);
  // A clone that fails ends the walk with a failure, unlike the statuses that other steps merely
  // record.
  if (status != Kvsys::eOk) kvThrow(status);
  return "copy" + names;
}

std::optional<std::string> RandomWalk::drag() {
  const Ids planar = onWorkPlane();
  if (planar.empty()) return std::nullopt;
  const KvDbObjectId id = pick(planar);
  // Two drags in three are committed; a cancelled one must leave the drawing as sound as it was.
  const bool commit = !oneIn(3);
  const int steps = 1 + static_cast<int>(below(3));
  std::string done;
  // Grips are dragged on lines only, and there half of the time; circles are always moved whole.
  if (id.isKindOf(KvDbLine::desc()) && oneIn(2)) {
    const KvGePoint3d grip = oneIn(2) ? read<KvDbLine>(id)->startPoint() : read<KvDbLine>(id)->endPoint();
    commands::GripDrag drag({id}, grip);
    KvGePoint3d cursor = grip;
    // Each step is given where the cursor now is, not how far it went since the last step. The
    // offsets add up while the grip's first position stays the reference.
    for (int i = 0; i < steps; ++i) drag.step(cursor += offsetBeside(grip));
    commit ? drag.commit() : drag.cancel();
    done = "drag a grip of " + describe(id) + " by " + text(cursor - grip);
  } else {
    commands::MoveDrag drag({id});
    KvGeVector3d offset;
    // As with the grip, each step gets the whole offset since the start of the drag.
    for (int i = 0; i < steps; ++i) drag.step(offset += offsetBeside(KvGePoint3d::kOrigin));
    commit ? drag.commit() : drag.cancel();
    done = "drag " + describe(id) + " by " + text(offset);
  }
  // Committing has the constraints solved, so they are checked after it. A cancelled drag solves
  // nothing that stays and counts as an edit.
  if (commit) m_outcome = kSolved;
  return done + " in " + std::to_string(steps) + " steps, " + (commit ? "committed" : "cancelled");
}

std::optional<std::string> RandomWalk::saveAndLoad() {
  const FileFormat format = nextFormat();
  auto loaded = std::make_unique<Sketch>(m_sketch->savedAndLoaded(format));
  // The order matters: the working database changes, and the block is looked up by its old id,
  // while the old sketch still exists. The move after that destroys it.
  kvdbHostApplicationServices()->setWorkingDatabase(&loaded->database());
  m_editedBlock = loaded->counterpartOf(m_editedBlock);
  m_sketch = std::move(loaded);
  // The ids lead into the database that has just gone, so nothing erased before a reload can be
  // brought back.
  m_erased.clear();
  return "save as " + format.name() + " and go on with what is loaded";
}

// Evaluates the drawing, and a copy of it loaded before, which must come out the same.
std::optional<std::string> RandomWalk::evaluate() {
  const FileFormat format = nextFormat();
  // Saved before the live drawing is evaluated, so both start from the same waiting changes and
  // any difference must come from what saving or loading lost.
  const Sketch copy = m_sketch->savedAndLoaded(format);
  m_sketch->evaluate();
  // The copy is evaluated with its own database as the working one, and the live database is put
  // back before anything else uses it.
  kvdbHostApplicationServices()->setWorkingDatabase(&copy.database());
  const_cast<Sketch&>(copy).evaluate();
  kvdbHostApplicationServices()->setWorkingDatabase(&database());
  m_outcome = kEvaluated;
  if (const Faults faults = differencesAfterEvaluation(database(), copy.database()); !faults.empty()) {
    std::string all = "evaluate, and the copy saved as " + format.name() + " before comes out otherwise:";
    for (const std::string& fault : faults) all += "\n    " + fault;
    return all;
  }
  return "evaluate";
}

// Saved, loaded and evaluated, the drawing left as it is.
Sketch RandomWalk::evaluatedCopy() {
  // Works on a copy so that the drawing keeps its waiting changes, and the step that asks for it
  // tests just its own edit. It takes the next file format like any other save.
  Sketch copy = m_sketch->savedAndLoaded(nextFormat());
  kvdbHostApplicationServices()->setWorkingDatabase(&copy.database());
  copy.evaluate();
  kvdbHostApplicationServices()->setWorkingDatabase(&database());
  return copy;
}

// Binding and constraining

std::optional<std::string> RandomWalk::bind() {
  const Ids groups = live<KvDbAssoc2dConstraintGroup>();
  if (groups.empty()) return std::nullopt;
  const KvDbObjectId groupId = pick(groups);
  // A vertex half of the time, an edge otherwise. The part may be one that the curve does not
  // have, which the group has to refuse without harm.
  const std::optional<commands::Pick> part = pickPart(groupId, oneIn(2));
  if (!part) return std::nullopt;
  KvConstrainedGeometry* geometry = nullptr;
  const Kvsys::ErrorStatus status =
      edit<KvDbAssoc2dConstraintGroup>(groupId)->addConstrainedGeometry(part->path, geometry);
  return "bind " + text(part->path) + answer(status);
}

std::optional<std::string> RandomWalk::unbind() {
  const Ids groups = live<KvDbAssoc2dConstraintGroup>();
  if (groups.empty()) return std::nullopt;
  const KvDbObjectId groupId = pick(groups);
  const Ids dependencies = bound(groupId);
  // Seldom one of the last few, so that the group lives on for the steps that need it.
  if (dependencies.empty() || (dependencies.size() <= 3 && !oneIn(10))) return std::nullopt;
  const KvDbObjectId dependencyId = pick(dependencies);
  const KvDbObjectId entityId = read<KvDbAssocDependency>(dependencyId)->dependentOnObject();
  // The entity bound may be erased, or the dependency may have lost it altogether, so the name
  // falls back to "nothing".
  const std::string what = entityId && open(entityId, kForRead, kOpenErased) ? describe(entityId) : "nothing";
  const Kvsys::ErrorStatus status = edit<KvDbAssoc2dConstraintGroup>(groupId)->deleteConstrainedGeometry(dependencyId);
  return "unbind what " + describe(dependencyId) + " binds of " + what + answer(status);
}

// Through the command, which binds what it needs and has the group solved.
std::optional<std::string> RandomWalk::addConstraint() {
  // Each row gives how many parts the constraint takes and whether they are points or curves.
  // Horizontal is there twice: for one edge, and for two points on a level.
  static const struct {
    Type type;
    int picks;
    bool onVertices;
    const char* name;
  } kinds[] = {{Type::kHorizontal, 1, false, "horizontal"}, {Type::kVertical, 1, false, "vertical"},
               {Type::kParallel, 2, false, "parallel"},     {Type::kPerpendicular, 2, false, "perpendicular"},
               {Type::kColinear, 2, false, "colinear"},     {Type::kCoincident, 2, true, "coincident"},
               {Type::kConcentric, 2, false, "concentric"}, {Type::kEqualRadius, 2, false, "equal radius"},
               {Type::kHorizontal, 2, true, "horizontal"}};
  const Ids groups = live<KvDbAssoc2dConstraintGroup>();
  if (groups.empty()) return std::nullopt;
  const KvDbObjectId groupId = pick(groups);
  const auto& kind = kinds[below(std::size(kinds))];
  std::vector<commands::Pick> picks;
  std::string names;
  // Both picks are independent and may hit the same part. When one finds no curve the whole step
  // declines, and nothing has been changed by then.
  for (int i = 0; i < kind.picks; ++i) {
    const std::optional<commands::Pick> part = pickPart(groupId, kind.onVertices);
    if (!part) return std::nullopt;
    picks.push_back(*part);
    names += (i > 0 ? " and " : " ") + text(part->path);
  }
  const Kvsys::ErrorStatus status = commands::addConstraint(groupId, kind.type, picks);
  // The constraints are measured only if the command succeeded; a refused one leaves the group as
  // unsolved as it may have been before.
  if (status == Kvsys::eOk) m_outcome = kSolved;
  return "constrain" + names + " " + kind.name + answer(status);
}

std::optional<std::string> RandomWalk::deleteConstraint() {
  const Ids groups = live<KvDbAssoc2dConstraintGroup>();
  if (groups.empty()) return std::nullopt;
  const KvDbObjectId groupId = pick(groups);
  // The group stays open for the rest of the step, as the constraint pointers gathered below
  // belong to it.
  const auto group = edit<KvDbAssoc2dConstraintGroup>(groupId);
  KvArray<KvGeomConstraint*> all;
  group->getConstraints(all);
  std::vector<KvGeomConstraint*> constraints;
  for (KvGeomConstraint* const constraint : all) {
    // Internal constraints are left out of both the choice and the count below.
    if (!constraint->isInternal()) constraints.push_back(constraint);
  }
  // Seldom one of the last few: the geometry that they leave unconstrained goes with them.
  if (constraints.empty() || (constraints.size() <= 3 && !oneIn(10))) return std::nullopt;
  KvGeomConstraint* const constraint = constraints[below(constraints.size())];
  // Written down before the deletion, after which the pointer must not be used.
  const std::string what = constraint->isA()->name().toUtf8() + " " + std::to_string(constraint->nodeId());
  return "delete " + what + answer(group->deleteConstraint(constraint));
}

// A distance between the ends of a line or of a polyline's straight segment, as long as it is, with a variable of that
// value and an aligned dimension.
std::optional<std::string> RandomWalk::addDimension() {
  const Ids groups = live<KvDbAssoc2dConstraintGroup>();
  if (groups.empty()) return std::nullopt;
  const KvDbObjectId groupId = pick(groups);
  const std::optional<commands::Pick> part = pickPart(groupId, /*wantsVertex=*/false);
  if (!part) return std::nullopt;
  const KvDbFullSubentPath& edge = part->path;
  const auto curve = read<KvDbCurve>(edge.leafId());
  KvGePoint3d start, end;
  if (const auto* line = KvDbLine::cast(curve.get())) {
    start = line->startPoint();
    end = line->endPoint();
  } else if (const auto* polyline = KvDbPolyline::cast(curve.get())) {
    const int at = static_cast<int>(edge.subentId().index()) - 1;
    // The edge number counts from 1. One past the last vertex is turned down here, and so are arcs
    // and the last vertex of an open polyline, which start no straight segment. Nothing has been
    // created up to this point, so the step can still decline.
    if (at < 0 || at >= polyline->numVerts() || polyline->segType(at) != KvDbPolyline::kLine) return std::nullopt;
    polyline->getPointAt(at, start);
    // The remainder leads the closing segment back to the start: with four vertices, index 3 ends
    // at index 0.
    polyline->getPointAt((at + 1) % polyline->numVerts(), end);
  } else {
    return std::nullopt;
  }
  const std::string name = "d" + std::to_string(++m_names);
  // The variable goes into the network of the space that holds the group, which is the block's own
  // for the group in the block.
  const KvDbObjectId network = KvDbAssocNetwork::getInstanceFromObject(spaceOf(groupId), true);
  // The value is the present distance, so the new constraint asks for no movement.
  const KvDbObjectId variableId = addVariable(network, KvString::fromUtf8(name), start.distanceTo(end));
  const KvDbObjectId valueId = m_sketch->addObject<KvDbAssocValueDependency>();
  // As in the drawing's builder, the constraint reads its value and must not count as a writer of
  // the variable.
  edit<KvDbAssocDependency>(valueId)->setIsWriteDependency(false);
  if (const auto status = edit<KvDbAssocDependency>(valueId)->attachToObject(variableId); status != Kvsys::eOk) {
    kvThrow(status);
  }
  const KvDbObjectId dimensionId = m_sketch->addTo<KvDbAlignedDimension>(spaceOf(groupId));
  KvDbObjectId dimDependencyId, bodyId;
  // Ties the dimension to the constraint: the dependency made here is handed to the group together
  // with the one on the value.
  if (const auto status = KvDbAssocDimDependencyBody::createAndPostToDatabase(dimensionId, dimDependencyId, bodyId);
      status != Kvsys::eOk) {
    kvThrow(status);
  }
  const auto group = edit<KvDbAssoc2dConstraintGroup>(groupId);
  KvConstrainedGeometry* geometry = nullptr;
  Kvsys::ErrorStatus status = group->addConstrainedGeometry(edge, geometry);
  KvConstrainedGeometry *first = nullptr, *second = nullptr;
  // Binding the edge answers a node for the curve; the distance needs the nodes of its two ends,
  // which are found among its implicit points.
  if (const auto* curveNode = KvConstrainedCurve::cast(geometry); status == Kvsys::eOk && curveNode) {
    KvArray<KvConstrainedImplicitPoint*> points;
    curveNode->getConstrainedImplicitPoints(points);
    for (KvConstrainedImplicitPoint* const point : points) {
      if (point->pointType() == KvDb::kStartImplicit) first = point;
      if (point->pointType() == KvDb::kEndImplicit) second = point;
    }
  }
  if (first && second) {
    status = group->addDistanceConstraint(first, second, KvDistanceConstraint::kNoDirection, valueId, dimDependencyId,
                                          nullptr, nullptr, nullptr);
  } else if (status == Kvsys::eOk) {
    // The edge was bound but gave no pair of ends. The status is turned into an error so that the
    // clearing below runs and the sentence does not claim success.
    status = Kvsys::eInvalidInput;
  }
  // What the group did not take goes, as a command that fails would leave nothing.
  if (status != Kvsys::eOk) {
    // The dependencies and the body go before the dimension and the variable that they refer to.
    for (const KvDbObjectId id : {valueId, bodyId, dimDependencyId, dimensionId, variableId}) edit(id)->erase();
  }
  return "dimension " + text(edge) + " as " + name + answer(status);
}

// The dimension or the variable of a dimensional constraint.
std::optional<std::string> RandomWalk::eraseDimension() {
  Ids made = entities<KvDbAlignedDimension>();
  for (const KvDbObjectId id : live<KvDbAssocVariable>()) {
    // A variable counts as dimensional by its name alone, the "d" and a number that addDimension
    // gives it.
    if (read<KvDbAssocVariable>(id)->name().toUtf8().starts_with("d")) made.push_back(id);
  }
  if (made.empty()) return std::nullopt;
  const KvDbObjectId id = pick(made);
  const std::string name = describe(id);
  edit(id)->erase();
  // Nothing brings back a variable alone: its network forgets it once it is evaluated.
  if (id.isKindOf(KvDbEntity::desc())) m_erased.push_back(id);
  return "erase the dimensional " + name;
}

// Polylines

std::optional<std::string> RandomWalk::insertVertex() {
  const Ids polylines = entities<KvDbPolyline>();
  if (polylines.empty()) return std::nullopt;
  const KvDbObjectId id = pick(polylines);
  const auto polyline = edit<KvDbPolyline>(id);
  const int count = polyline->numVerts();
  // From 0 to the count, so the vertex may go before the first, between two, or after the last.
  const int at = static_cast<int>(below(count + 1));
  KvGePoint2d before, after;
  polyline->getPointAt(std::max(at - 1, 0), before);
  polyline->getPointAt(std::min(at, count - 1), after);
  std::uniform_real_distribution<double> any(-2, 2);
  // Halfway between its neighbours, give or take 2. At either end both neighbours are the same
  // vertex; after the last one, 3 is added in x so that the new point tends to extend the polyline
  // and not crowd its end.
  const KvGePoint2d point(before.x + (after.x - before.x) / 2 + any(m_random) + (at == count ? 3 : 0),
                          before.y + (after.y - before.y) / 2 + any(m_random));
  // Zero is listed twice, so half of the new segments are straight.
  const double bulges[] = {0, 0, 0.3, -0.5};
  const double bulge = bulges[below(std::size(bulges))];
  return "insert a vertex at " + std::to_string(at) + " of " + describe(id) + " with the bulge " +
         std::to_string(bulge) + answer(polyline->addVertexAt(at, point, bulge));
}

// Often the last.
std::optional<std::string> RandomWalk::removeVertex() {
  const Ids polylines = entities<KvDbPolyline>();
  if (polylines.empty()) return std::nullopt;
  const KvDbObjectId id = pick(polylines);
  const auto polyline = edit<KvDbPolyline>(id);
  const int count = polyline->numVerts();
  // At least three vertices remain, which keeps an inner vertex and two segments for the other
  // steps.
  if (count <= 3) return std::nullopt;
  const int at = oneIn(2) ? count - 1 : static_cast<int>(below(count));
  return "remove vertex " + std::to_string(at) + " of " + describe(id) + answer(polyline->removeVertexAt(at));
}

std::optional<std::string> RandomWalk::moveVertex() {
  const Ids polylines = entities<KvDbPolyline>();
  if (polylines.empty()) return std::nullopt;
  const KvDbObjectId id = pick(polylines);
  const auto polyline = edit<KvDbPolyline>(id);
  const int at = static_cast<int>(below(polyline->numVerts()));
  KvGePoint2d point;
  polyline->getPointAt(at, point);
  std::uniform_real_distribution<double> any(-1.5, 1.5);
  // These are the polyline's own flat coordinates, so the vertex never leaves the polyline's
  // plane.
  const KvGePoint2d moved(point.x + any(m_random), point.y + any(m_random));
  return "move vertex " + std::to_string(at) + " of " + describe(id) + answer(polyline->setPointAt(at, moved));
}

std::optional<std::string> RandomWalk::openOrClose() {
  const Ids polylines = entities<KvDbPolyline>();
  if (polylines.empty()) return std::nullopt;
  const KvDbObjectId id = pick(polylines);
  const auto polyline = edit<KvDbPolyline>(id);
  const bool closes = !polyline->isClosed();
  // Opening takes the closing segment away even when a group has bound it, as the second group of
  // the drawing does with edge 4 of its closed polyline.
  polyline->setClosed(closes);
  return std::string(closes ? "close " : "open ") + describe(id);
}

std::optional<std::string> RandomWalk::reverse() {
  const Ids polylines = entities<KvDbPolyline>();
  if (polylines.empty()) return std::nullopt;
  const KvDbObjectId id = pick(polylines);
  const auto polyline = edit<KvDbPolyline>(id);
  // The turned vertices are worked out before the polyline is emptied. It is then refilled and not
  // replaced, so its object id and whatever depends on it stay, and the identifiers passed along
  // tell which vertex is which.
  const std::vector<KvDbPolyline::Vertex> turned = reversed(*polyline);
  while (polyline->numVerts() > 0) polyline->removeVertexAt(polyline->numVerts() - 1);
  for (const KvDbPolyline::Vertex& vertex : turned) {
    polyline->addVertexAt(polyline->numVerts(), vertex.point, vertex.bulge, vertex.startWidth, vertex.endWidth,
                          vertex.identifier);
  }
  return "reverse " + describe(id);
}

// A polyline with arcs that nothing has bound yet, one of its segments bound while its group is up to date; the steps
// after it edit its vertices as any other's.
std::optional<std::string> RandomWalk::drawAndBindPolyline() {
  const Ids groups = live<KvDbAssoc2dConstraintGroup>();
  if (groups.empty()) return std::nullopt;
  const KvDbObjectId groupId = pick(groups);
  // The polyline is drawn in the model space, which a group inside the block cannot bind.
  if (spaceOf(groupId) != m_sketch->modelSpace()) return std::nullopt;
  m_sketch->evaluate();
  // The evaluation may remove a group that has nothing left to hold. The drawing has changed by
  // then, so the step reports what it did instead of declining.
  if (!open<KvDbAssoc2dConstraintGroup>(groupId)) return "evaluate, and the group picked goes";
  const KvGePlane plane = read<KvDbAssoc2dConstraintGroup>(groupId)->getWorkPlane();
  // The same two frames as in the builder's polylines: from the group's plane to the world, then
  // to the system of the normal.
  const KvGeMatrix3d toPolyline = KvGeMatrix3d::worldToPlane(plane.normal()) * KvGeMatrix3d::planeToWorld(plane);
  std::uniform_real_distribution<double> any(-15, 15);
  const KvGePoint2d base(any(m_random), any(m_random));
  // Offsets from a random base, with the bulge of the segment that starts there. Three segments
  // result, the third an arc; the last bulge starts no segment until the polyline is closed or
  // gets another vertex after it.
  const struct { double x, y, bulge; } shape[] = {{-5, -1, 0}, {5, -5, 0}, {-10, -9, 0.4}, {2, -1, -0.3}};
  std::vector<KvDbPolyline::Vertex> vertices;
  for (const auto& corner : shape) {
    const KvGePoint3d point = toPolyline * KvGePoint3d(base.x + corner.x, base.y + corner.y, 0);
    vertices.push_back({.point = {point.x, point.y}, .bulge = corner.bulge});
  }
  const KvDbObjectId id = m_sketch->add<KvDbPolyline>(std::move(vertices), /*isClosed=*/false);
  {
    // The block closes the polyline before the group reads it for the binding.
    const auto polyline = edit<KvDbPolyline>(id);
    if (const auto status = polyline->setNormal(plane.normal()); status != Kvsys::eOk) kvThrow(status);
    polyline->setElevation((KvGeMatrix3d::worldToPlane(plane.normal()) * plane.pointOnPlane()).z);
  }
  // Edge 1, 2 or 3: four vertices make three segments while the polyline is open.
  const KvDbFullSubentPath edge(id, edgeSubent(1 + static_cast<std::int64_t>(below(std::size(shape) - 1))));
  KvConstrainedGeometry* geometry = nullptr;
  const Kvsys::ErrorStatus status = edit<KvDbAssoc2dConstraintGroup>(groupId)->addConstrainedGeometry(edge, geometry);
  return "evaluate, draw " + describe(id) + " and bind " + text(edge) + answer(status);
}

// Arrays

// Of one or two curves that a group binds, in its plane: polar about a point nearby, or rectangular.
std::optional<std::string> RandomWalk::makeArray() {
  const Ids groups = live<KvDbAssoc2dConstraintGroup>();
  if (groups.empty()) return std::nullopt;
  const KvDbObjectId groupId = pick(groups);
  // The array's reference goes into the model space, so groups of the block are passed over.
  if (spaceOf(groupId) != m_sketch->modelSpace()) return std::nullopt;
  Ids curves = curvesOf(groupId);
  std::erase_if(curves, [&](KvDbObjectId id) {
    KvDbObjectIdArray dependencies;
    KvDbAssocDependency::getDependenciesOnObject(read(id).get(), true, true, dependencies);
    // Leaves only curves that something depends on, so the array's sources can be moved by a
    // solve.
    return dependencies.isEmpty();
  });
  if (curves.empty()) return std::nullopt;
  KvDbObjectIdArray sources{pick(curves)};
  if (const KvDbObjectId second = pick(curves); oneIn(2) && second != sources.first()) sources.append(second);
  const KvGePlane plane = read<KvDbAssoc2dConstraintGroup>(groupId)->getWorkPlane();
  const KvGePoint3d base = read<KvDbCurve>(sources.first())->getStartPoint().value_or(KvGePoint3d());
  KvSmartPtr<KvDbAssocArrayCommonParameters> parameters;
  std::string kind;
  if (oneIn(3)) {
    parameters = makeCounted<KvDbAssocArrayRectangularParameters>(4, 3, 1, 2 + below(2), 2, 1, 0, 90);
    kind = "rectangular";
  } else {
    // Two to five items, spread over the full circle: three of them stand 120 degrees apart.
    const int count = 2 + static_cast<int>(below(4));
    parameters = makeCounted<KvDbAssocArrayPolarParameters>(360.0 / count, 1, 1, count, 1, 1, 0);
    kind = "polar";
  }
  // Up to 8 along each axis of the group's plane, so the centre stays in that plane and the array
  // turns within it.
  const KvGePoint3d center = base + offsetAlong(plane, 8);
  parameters->setBasePlane(KvDbVertexRef(center), plane.normal());
  KvDbObjectId arrayId, bodyId;
  const Kvsys::ErrorStatus status =
      KvDbAssocArrayActionBody::createInstance(sources, KvDbVertexRef(base), parameters.get(), arrayId, bodyId);
  std::string names;
  for (const KvDbObjectId id : sources) names += " " + describe(id);
  return "array" + names + " " + kind + " about " + text(center) + answer(status);
}

std::optional<std::string> RandomWalk::moveArrayOrigin() {
  const Ids bodies = live<KvDbAssocArrayActionBody>();
  if (bodies.empty()) return std::nullopt;
  const KvDbObjectId bodyId = pick(bodies);
  const auto body = edit<KvDbAssocArrayActionBody>(bodyId);
  auto* const parameters = KvDbAssocArrayCommonParameters::cast(body->parameters());
  if (!parameters) return std::nullopt;
  KvDbVertexRef origin;
  KvGeVector3d normal;
  if (parameters->getBasePlane(origin, normal) != Kvsys::eOk) return std::nullopt;
  // The origin moves within the base plane, by up to 3 along each axis, and the normal stays.
  const KvGePoint3d moved = origin.point() + offsetAlong(KvGePlane(origin.point(), normal), 3);
  const Kvsys::ErrorStatus status = parameters->setBasePlane(KvDbVertexRef(moved), normal);
  // The parameters were changed in place, so the body is marked as changed for the next evaluation
  // to take them up.
  body->setStatus(kChangedDirectlyAssocStatus);
  return "move the origin of " + describe(bodyId) + " to " + text(moved) + answer(status);
}

// Now and then onto the origin of the base plane, or onto its axis. A rectangular or polar array shows the same
// wherever its base point goes, and reads it as set: a copy evaluated before and one evaluated after must agree.
std::optional<std::string> RandomWalk::moveSourceBasePoint() {
  const Ids bodies = live<KvDbAssocArrayActionBody>();
  if (bodies.empty()) return std::nullopt;
  const KvDbObjectId bodyId = pick(bodies);
  // Taken before the base point moves but with all other waiting changes, so this copy and the
  // later one differ in the base point alone.
  const Sketch before = evaluatedCopy();
  KvGePoint3d point;
  Kvsys::ErrorStatus status = Kvsys::eOk;
  bool keepsItems = false;
  {
    // The braces close the body again before the drawing is saved for the second copy.
    const auto body = edit<KvDbAssocArrayActionBody>(bodyId);
    KvDbVertexRef stored;
    KvGePoint3d position;
    if (body->getSourceBasePoint(stored, position) != Kvsys::eOk) return std::nullopt;
    point = position + offsetBeside(position);
    auto* const parameters = KvDbAssocArrayCommonParameters::cast(body->parameters());
    // An array along a path is left out of the comparison below; for the other kinds the items
    // must stay where they are.
    keepsItems = parameters && !KvDbAssocArrayPathParameters::cast(parameters);
    if (parameters && oneIn(4)) {
      KvDbVertexRef origin;
      KvGeVector3d normal;
      // The origin itself, or a point 1 or 2 along the normal from it, where a polar array has no
      // radius to go by.
      if (parameters->getBasePlane(origin, normal) == Kvsys::eOk) point = origin.point() + normal * double(below(3));
    }
    status = body->setSourceBasePoint(KvDbVertexRef(point));
    body->setStatus(kChangedDirectlyAssocStatus);
  }
  const std::string done = "move the source base point of " + describe(bodyId) + " to " + text(point) + answer(status);
  // A refused change, or a path array, leaves nothing to compare.
  if (status != Kvsys::eOk || !keepsItems) return done;
  const Sketch after = evaluatedCopy();
  // Ids differ from one database to the next, so the body is looked up in each copy by its id in
  // this drawing.
  const KvDbObjectId bodyBefore = before.counterpartOf(bodyId), bodyAfter = after.counterpartOf(bodyId);
  if (!bodyBefore.isValid() || !bodyAfter.isValid()) return done;
  KvDbVertexRef stored;
  KvGePoint3d position;
  read<KvDbAssocArrayActionBody>(bodyAfter)->getSourceBasePoint(stored, position);
  if (position.distanceTo(point) > 1e-6 * std::max(1.0, (point - KvGePoint3d::kOrigin).length())) {
    // Thrown, not answered, so that walk() reports it as a failure; the sentence goes along
    // because an exception would otherwise lose it.
    throw std::runtime_error(done + ", but once evaluated the base point reads " + text(position));
  }
  if (const auto was = shownBy(bodyBefore), is = shownBy(bodyAfter); !isNear(was, is)) {
    std::string points;
    // Four points at most, up to the longer of the two lists, so items that vanished or appeared
    // show as "nothing".
    for (std::size_t i = 0; i < std::min<std::size_t>(std::max(was.size(), is.size()), 4); ++i) {
      points += "\n    " + (i < was.size() ? text(was[i]) : "nothing") + " is at " +
                (i < is.size() ? text(is[i]) : "nothing");
    }
    throw std::runtime_error(done + ", and once evaluated the items show their sources elsewhere:" + points);
  }
  return done;
}

// Other drawings and blocks

// Into a drawing of its own, which must be as sound as this one and show the same once saved and loaded.
std::optional<std::string> RandomWalk::wblock() {
  const Ids all = entities<KvDbCurve>();
  if (all.empty()) return std::nullopt;
  KvDbObjectIdArray ids{pick(all)};
  // One to three curves in all; a curve drawn again is dropped, not replaced.
  for (int more = static_cast<int>(below(3)); more > 0; --more) {
    if (const KvDbObjectId next = pick(all); !ids.contains(next)) ids.append(next);
  }
  std::string names;
  for (const KvDbObjectId id : ids) names += " " + describe(id);
  Sketch target;
  {
    // The braces end the mapping between the two databases before the new drawing is examined.
    KvDbIdMapping idMap(database(), target.database(), KvDb::kWblockContext);
    if (const Kvsys::ErrorStatus status = kvdbWblockCloneObjects(ids, target.modelSpace(), idMap);
        status != Kvsys::eOk) {
      kvThrow(status);
    }
  }
  Faults faults;
  const auto add = [&](const Faults& more) { faults.insert(faults.end(), more.begin(), more.end()); };
  // Objects left open would upset the checks below, so this fault is thrown at once and not
  // collected with the rest.
  if (const int open = target.database().openObjectCount(); open != 0)
    throw std::runtime_error("the wblock leaves " + std::to_string(open) + " objects open");
  // The checks that holds() makes of any drawing. Those for solved or evaluated ones are left out,
  // as the new drawing has not been evaluated.
  add(brokenChains(target.database()));
  add(auditFindings(target.database()));
  add(differencesFromReload(target.database(), target.savedAndLoaded(nextFormat()).database()));
  std::string done = "wblock" + names;
  for (const std::string& fault : faults) done += "\n    and the new drawing: " + fault;
  if (!faults.empty()) throw std::runtime_error(done);
  return done;
}

// Checks out entities of the block, edits one of the clones, and checks in or abandons the edit.
std::optional<std::string> RandomWalk::editInPlace() {
  if (!m_editedBlock.isValid()) return std::nullopt;
  const Ids lines = entities<KvDbLine>(m_editedBlock);
  if (lines.empty()) return std::nullopt;
  KvDbObjectIdArray ids{pick(lines)};
  if (const KvDbObjectId second = pick(lines); oneIn(2) && second != ids.first()) ids.append(second);
  KvApLongTransactionManager& manager = *kvapLongTransactionManagerPtr();
  // When checking out fails there is no edit to end, so the step stops here with the status.
  if (const Kvsys::ErrorStatus status = manager.checkOut(ids, m_sketch->modelSpace()); status != Kvsys::eOk) {
    return "check out" + std::string(" the block's lines") + answer(status);
  }
  // Only the clone of the first line is edited; a second one, if checked out, goes back as it
  // came.
  const KvDbObjectId clone = manager.current()->activeIdMap().cloneOf(ids.first());
  std::string edited = "leaves them";
  if (clone && oneIn(4)) {
    edit(clone)->erase();
    edited = "erases one";
  } else if (clone) {
    const auto line = edit<KvDbLine>(clone);
    // Along the X and Z axes, as the plane of the block's group lies, so the line does not leave
    // that plane.
    const KvGeVector3d offset = offsetAlong(KvGePlane({}, KvGeVector3d::kXAxis, KvGeVector3d::kZAxis));
    line->setEndPoint(line->endPoint() + offset);
    edited = "moves the end of one by " + text(offset);
  }
  const bool keeps = !oneIn(3);
  // Ends the transaction either way, two times in three by taking the edit into the block. An
  // exception before this leaves it open for the destructor to abort.
  const Kvsys::ErrorStatus status = keeps ? manager.checkIn() : manager.abortLongTransaction();
  return "edit " + std::to_string(ids.length()) + " of the block's lines in place, " + edited + ", and " +
         (keeps ? "checks in" : "abandons it") + answer(status);
}

// Helpers

// An offset of up to 1.5 along the work plane when the point is on it, else in the world's XY plane.
KvGeVector3d RandomWalk::offsetBeside(const KvGePoint3d& point) {
  const KvGePlane& plane = mixedWorkPlane();
  return offsetAlong(std::abs(plane.signedDistanceTo(point)) < 1e-6 ? plane : KvGePlane::kXYPlane);
}

KvGeVector3d RandomWalk::offsetAlong(const KvGePlane& plane, double size) {
  std::uniform_real_distribution<double> any(-size, size);
  // x is drawn before y, an order the language keeps within one declaration, so a seed gives the
  // same offset again. Each is within the size on its own; at the default of 1.5 the offset can be
  // about 2.1 long.
  const double x = any(m_random), y = any(m_random);
  // A vector is turned into the plane's directions but not shifted by its origin.
  return KvGeMatrix3d::planeToWorld(plane) * KvGeVector3d(x, y, 0);
}

KvDbObjectId RandomWalk::spaceOf(KvDbObjectId groupId) const {
  const KvDbObjectId network = read<KvDbAssoc2dConstraintGroup>(groupId)->owningNetwork();
  // Asks for the block's network without creating one, as a question must not change the drawing.
  // A group in any other network is taken to belong to the model space.
  if (m_editedBlock && KvDbAssocNetwork::getInstanceFromObject(m_editedBlock, false) == network) return m_editedBlock;
  return m_sketch->modelSpace();
}

RandomWalk::Ids RandomWalk::curvesOf(KvDbObjectId groupId) const {
  const KvGePlane plane = read<KvDbAssoc2dConstraintGroup>(groupId)->getWorkPlane();
  Ids curves;
  for (const KvDbObjectId id : entities<KvDbCurve>(spaceOf(groupId))) {
    const auto curve = read<KvDbCurve>(id);
    // Just the kinds that the steps know how to pick parts of. Array references and other entities
    // stay out.
    const bool isKind = KvDbLine::cast(curve.get()) || KvDbCircle::cast(curve.get()) ||
                        KvDbEllipse::cast(curve.get()) || KvDbPolyline::cast(curve.get());
    if (isKind && isOn(*curve, plane)) curves.push_back(id);
  }
  return curves;
}

// Chooses a curve in the group's plane and then a part of it, with a point on the curve for
// commands that want to know where it was picked. It declines only if the plane holds no such
// curve.
std::optional<commands::Pick> RandomWalk::pickPart(KvDbObjectId groupId, bool wantsVertex) {
  const Ids curves = curvesOf(groupId);
  if (curves.empty()) return std::nullopt;
  const KvDbObjectId id = pick(curves);
  const auto curve = read<KvDbCurve>(id);
  KvDbSubentId part;
  if (const auto* polyline = KvDbPolyline::cast(curve.get())) {
    const int count = polyline->numVerts();
    // From 1 to the vertex count; one time in eight the range reaches one further, to a part that
    // does not exist, so that refusals are tried too.
    const std::int64_t number = 1 + static_cast<std::int64_t>(below(count + (oneIn(8) ? 1 : 0)));
    if (!wantsVertex) {
      part = edgeSubent(number);
    } else {
      // Three in five are plain vertices, the others an arc centre or the middle of a segment. The
      // segment need not be an arc, so a centre may be asked for where there is none.
      const std::int64_t offsets[] = {0, 0, 0, kArcCenterIndexOffset, kSegmentMidIndexOffset};
      part = oneIn(6) ? (oneIn(2) ? kStartVertex : kEndVertex) : vertexSubent(number + offsets[below(5)]);
    }
  } else if (!wantsVertex) {
    part = kOnlyEdge;
  } else {
    // The same four for every other curve, although a line has no centre; the caller gets whatever
    // the group answers to that.
    const KvDbSubentId vertices[] = {kStartVertex, kEndVertex, kMidVertex, kCenterVertex};
    part = vertices[below(std::size(vertices))];
  }
  return commands::Pick{{id, part}, pointOf(*curve, part)};
}

RandomWalk::Ids RandomWalk::bound(KvDbObjectId groupId) const {
  Ids ids;
  for (const KvDbObjectId id : impOf(*read<KvDbAssoc2dConstraintGroup>(groupId)).dependencyIds()) {
    // Leaves out the group's other dependencies, such as those on the values of dimensional
    // constraints, since only geometry can be unbound.
    if (id.isKindOf(KvDbAssocGeomDependency::desc())) ids.push_back(id);
  }
  return ids;
}

// Looks through the whole database, so it also finds the group inside the block; entities() below
// looks into a single block.
template <class T>
RandomWalk::Ids RandomWalk::live() const {
  Ids ids = database().objectIds();
  std::erase_if(ids, [](KvDbObjectId id) { return !id.isKindOf(T::desc()); });
  return ids;
}

template <class T>
RandomWalk::Ids RandomWalk::entities(KvDbObjectId blockId) const {
  Ids ids;
  for (const KvDbObjectId id : read<KvDbBlockTableRecord>(blockId)->entityIds()) {
    if (id.isValid() && id.isKindOf(T::desc())) ids.push_back(id);
  }
  return ids;
}

RandomWalk::Ids RandomWalk::onWorkPlane() const {
  Ids ids;
  for (const KvDbObjectId id : entities<KvDbCurve>()) {
    if (!id.isKindOf(KvDbLine::desc()) && !id.isKindOf(KvDbCircle::desc())) continue;
    const auto curve = read<KvDbCurve>(id);
    // A line is judged by its start alone, and its other end may lie off the plane.
    if (std::abs(mixedWorkPlane().signedDistanceTo(curve->getStartPoint().value())) < 1e-6) ids.push_back(id);
  }
  return ids;
}
