/*
 * Makes each edit in two forms: a converter describes it to the constraint groups that groupsOf
 * finds, and a plain edit changes the entities themselves. The commands at the end build both as
 * closures and pass them to run, which describes, edits and then evaluates the groups. Edits of a
 * single property go through changeProperty, which takes the converter's type and location for the
 * part from the table in kindOf. A property the table lacks is refused there before anything has
 * changed.
 */
#include "commands/single_edits.h"

#include "commands/edited_groups.h"
#include "drag/converters/scale_converter.h"
#include "drag/converters/single_edit_converters.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/xline.h"

namespace commands {
namespace {

using Properties = SdEvaDataConverterPropertiesEdit;

// The groups learn of the edit while the entities are still as they were.
template <class Describe, class PlainEdit>
void run(const KvDbObjectIdArray& entityIds, SdEvaMode mode, Describe describe, PlainEdit plainEdit) {
  const std::vector<EditedGroup> groups = groupsOf(entityIds);
  for (const EditedGroup& group : groups) {
    describe(group);
    AssocConstraintHeader& header = group.header();
    // The copies hold the state before the edit, so this loop cannot move below the one that calls
    // plainEdit.
    for (const KvDbObjectId id : group.entityIds) header.m_objectMap[id] = cloneOf(*openOrThrow<KvDbEntity>(id));
    header.m_evaMode = mode;
  }
  // Runs over the ids as given, not over the groups, so an entity in no group is edited too. An id
  // listed twice is edited twice.
  for (const KvDbObjectId id : entityIds) plainEdit(*openOrThrow<KvDbEntity>(id, kForWrite));
  evaluate(groups);
}

// How the converters know a kind of entity, and the locations of its properties.
struct EntityKind {
  static constexpr int kNone = -1;

  int locationOf(const Part& part) const {
    switch (part.kind) {
      case Part::kWhole: return whole;
      case Part::kStart: return start;
      case Part::kEnd: return end;
      case Part::kRadius: return radius;
      case Part::kMinorRadius: return minorRadius;
      case Part::kDirection: return direction;
      // The vertex index itself is the location: index 3 of a polyline gives 3. For other types a
      // vertex has no location.
      case Part::kVertex: return type == Properties::kPolyline || type == Properties::kSpline ? part.index : kNone;
      default: return kNone;
    }
  }

  // The positional rows in kindOf rely on the order of these fields: the third value of a row is
  // whole, then come start, end, radius and minorRadius.
  KvRxClass* rxClass;
  Properties::EntType type;
  int whole = kNone;
  int start = kNone;
  int end = kNone;
  int radius = kNone;
  int minorRadius = kNone;
  int direction = kNone;
};

// Throws eNotApplicable for another entity.
EntityKind kindOf(KvDbObjectId id) {
  using P = Properties;
  // What a row leaves out stays kNone. A line has no whole, so changePosition with kWhole throws
  // for it, and a polyline offers nothing but its vertices.
  const EntityKind kinds[] = {
      {KvDbLine::desc(), P::kLine, EntityKind::kNone, P::kLineStart, P::kLineEnd},
      {KvDbArc::desc(), P::kArc, P::kArcCenter, P::kArcStart, P::kArcEnd, P::kArcMid},
      {KvDbEllipse::desc(), P::kEllipse, P::kEllipseCenter, P::kEllipseStart, P::kEllipseEnd, P::kEllipseMajor,
       P::kEllipseMinor},
      {.rxClass = KvDbCircle::desc(), .type = P::kCircle, .whole = P::kCircleCenter, .radius = P::kCircleRim},
      {.rxClass = KvDbRay::desc(), .type = P::kRay, .whole = P::kRayBase, .direction = P::kRayAhead},
      {.rxClass = KvDbXline::desc(), .type = P::kXline, .whole = P::kXlineBase, .direction = P::kXlineBehind},
      {.rxClass = KvDbText::desc(), .type = P::kText, .whole = P::kTextPosition, .direction = P::kTextRotation},
      {.rxClass = KvDbMText::desc(), .type = P::kMText, .whole = P::kTextPosition, .direction = P::kTextRotation},
      {KvDbPoint::desc(), P::kPoint, P::kPointPosition},
      {KvDbPolyline::desc(), P::kPolyline},
      {KvDbSpline::desc(), P::kSpline}};
  const auto entity = openOrThrow(id);
  // The first match wins, so a class derived from another one in the table would need its row
  // above that one.
  for (const EntityKind& kind : kinds) {
    if (entity->isKindOf(kind.rxClass)) return kind;
  }
  kvThrow(Kvsys::eNotApplicable);
}

struct PropertyChange {
  KvGeVector3d offset = {};
  double value = Properties::kSplinePointMoves;
  KvGeMatrix3d turn = {};
};

template <class PlainEdit>
void changeProperty(KvDbObjectId id, const Part& part, const PropertyChange& change, PlainEdit plainEdit) {
  const EntityKind kind = kindOf(id);
  const int location = kind.locationOf(part);
  // Stands before run so that a refusal leaves groups and entities untouched. A radius asked of a
  // line, for example, ends here.
  if (location == EntityKind::kNone) kvThrow(Kvsys::eNotApplicable);
  const auto describe = [&](const EditedGroup& group) {
    group.newConverter<Properties>(kPropertiesEditor)
        .collectAndUpdateInfo(id, kind.type, location, change.offset, change.value, change.value, change.turn);
  };
  run({id}, kEvaProperties, describe, plainEdit);
}

}  // namespace

// Does without kindOf, so no kind of entity is refused here. Each converter gets the ids of its
// own group, while the matrix is the same for all.
void align(const KvDbObjectIdArray& entityIds, const KvGeMatrix3d& transform) {
  const auto describe = [&](const EditedGroup& group) {
    auto& converter = group.newConverter<SdEvaDataConverterAlign>(kAlignEditor);
    converter.setKvDbObjectIds(group.entityIds);
    converter.setMatrix3d(transform);
    converter.setEvaOriDatas();
  };
  run(entityIds, kEvaAlign, describe, [&](KvDbEntity& entity) { entity.transformBy(transform); });
}

void lengthen(KvDbObjectId id, Part::Kind end, const KvGeVector3d& offset) {
  using Lengthen = SdEvaDataConverterLengthenEdit;
  const Lengthen::EntType kind = kindOf(id).type;
  // Only a polyline has a separate type for lengthening; the other types pass unchanged.
  const Lengthen::EntType type = kind == Lengthen::kPolyline ? Lengthen::kLengthenedPolyline : kind;
  const auto describe = [&](const EditedGroup& group) {
    group.newConverter<Lengthen>(kLengthenEditor).collectAndUpdateInfo(id, type, end == Part::kStart, offset);
  };
  run({id}, kEvaLengthen, describe, [&](KvDbEntity& entity) { movePart(entity, {end}, offset); });
}

void changePosition(KvDbObjectId id, const Part& part, const KvGeVector3d& offset) {
  changeProperty(id, part, {.offset = offset}, [&](KvDbEntity& entity) { movePart(entity, part, offset); });
}

void changeRadius(KvDbObjectId id, double value, Part::Kind radius) {
  changeProperty(id, {radius}, {.value = value}, [&](KvDbEntity& entity) { setRadius(entity, radius, value); });
}

void changeDirection(KvDbObjectId id, double angle, const KvGeVector3d& axis) {
  // The center is the first grip point before the edit. Converter and plain edit share this one
  // matrix, so both turn about the same point.
  const KvGeMatrix3d turn = KvGeMatrix3d::rotation(angle, axis, openOrThrow<KvDbEntity>(id)->getGripPoints().first());
  changeProperty(id, {Part::kDirection}, {.turn = turn}, [&](KvDbEntity& entity) { entity.transformBy(turn); });
}

}  // namespace commands
