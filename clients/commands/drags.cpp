/*
 * Drives constrained entities through a drag by writing the edit into the solver header of each
 * group and evaluating the groups. The constructors settle pending changes, put the headers into a
 * drag mode and hand over copies or converters; a step refreshes that input and ends in solveStep,
 * which also keeps the same edit as a plain function. Evaluation leaves its result in the headers,
 * where preview reads it. commit applies the plain function to the drawing's own entities and
 * evaluates again, whereas cancel switches the mode before that last evaluation. linesCanTurn
 * probes the groups without a Drag.
 */
#include "commands/drags.h"

#include <algorithm>
#include <ranges>
#include <unordered_set>

#include "assoc/action.h"
#include "assoc/manager.h"
#include "drag/converters/grip_converter.h"
#include "drag/converters/scale_converter.h"
#include "drag/converters/stretch_converter.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/mtext.h"
#include "entities/polyline.h"
#include "entities/ray.h"
#include "entities/text.h"

namespace commands {
namespace {

// A drag solves from what its groups solved last, and its end leaves them up to date: an edit that they have not
// evaluated yet would be lost, and their constraints left broken.
void settle(const std::vector<EditedGroup>& groups) {
  const bool hasPendingChange = std::ranges::any_of(groups, [](const EditedGroup& group) {
    const auto action = open<KvDbAssocAction>(group.groupId);
    return action && action->status() != kIsUpToDateAssocStatus;
  });
  // any_of is false for an empty list, so front() is reached only when there is a group.
  if (hasPendingChange) KvDbAssocManager::evaluateTopLevelNetwork(groups.front().groupId.database());
}

// Whoever calls this has to turn m_rebuildModel off again when done, as Drag::end and linesCanTurn
// do.
void begin(const EditedGroup& group, SdEvaMode mode) {
  AssocConstraintHeader& header = group.header();
  header.m_evaMode = mode;
  header.m_entityIds = group.entityIds;
  header.m_rebuildModel = true;
}

bool isMeasuredFromCenter(const KvDbEntity& entity, const Grip& grip) {
  return grip.part.kind != Part::kWhole && (KvDbCircle::cast(&entity) || KvDbEllipse::cast(&entity));
}

// What the converter cannot tell from the offset alone.
void describeSpecial(SdEvaDataConverterStretch& converter, const KvDbEntity& entity, const KvArray<int>& indices,
                     const KvGeVector3d& offset) {
  const KvDbObjectId id = entity.objectId();
  // Stretches a throwaway clone, so the converter can be told the outcome while the entity in the
  // drawing stays as it is.
  const auto stretched = [&]<class Entity>(const Entity& original) {
    auto copy = cloneOf(original);
    stretch(*copy, indices, offset);
    return copy;
  };
  if (const auto* const arc = KvDbArc::cast(&entity)) {
    // With ends (1,0) and (-1,0) on a half circle of radius 1, pulling the second end by (-2,0)
    // gives a shift of (-1,0) and a radius of 2.
    const auto after = stretched(*arc);
    converter.setSpecialEntity(id, KvGeMatrix3d::translation(after->center() - arc->center()), /*index=*/0,
                               after->radius());
  } else if (const auto* const line = KvDbUnboundedLine::cast(&entity)) {
    const KvGeVector3d from = line->unitDir();
    const KvGeVector3d to = stretched(*line)->unitDir();
    // The cross product is the axis about which the angle takes the old direction to the new one:
    // from +x to +y it is +z, with a quarter turn.
    const KvGeMatrix3d turn = KvGeMatrix3d::rotation(from.angleTo(to), from.crossProduct(to), line->basePoint());
    converter.setSpecialEntity(id, turn, /*index=*/0, /*value=*/0);
  } else if (const auto* const polyline = KvDbPolyline::cast(&entity)) {
    // The converter uses only those of segments that move as a whole, and so keep their radius.
    for (const int index : indices) {
      KvGeCircArc3d segment;
      if (polyline->getArcSegAt(index, segment) == Kvsys::eOk)
        converter.setSpecialEntity(id, {}, index, segment.radius());
    }
  }
}

}  // namespace

Drag::Drag(KvDbObjectIdArray entityIds, SdEvaMode mode) : m_entityIds(std::move(entityIds)) {
  // Settling can erase a group that is left with nothing to hold, so the groups are collected anew
  // afterwards.
  settle(groupsOf(m_entityIds));
  m_groups = groupsOf(m_entityIds);
  for (const EditedGroup& group : m_groups) begin(group, mode);
}

// Keeps the order of the groups' own lists, passing over null entries and an entity that several
// groups list.
std::vector<const KvDbEntity*> Drag::preview() const {
  std::vector<const KvDbEntity*> entities;
  std::unordered_set<const KvDbEntity*> seen;
  for (const EditedGroup& group : m_groups) {
    for (const KvDbEntity* const entity : group.header().m_dragEntities) {
      if (entity && seen.insert(entity).second) entities.push_back(entity);
    }
  }
  return entities;
}

void Drag::commit() {
  // Without a step there is no edit to apply. After the drag has ended, m_entityIds and m_groups
  // are empty, so another commit or the destructor's cancel changes nothing.
  if (!m_plainEdit) return cancel();
  // The groups overwrite what they have bound, and no more.
  for (const KvDbObjectId id : m_entityIds) m_plainEdit(id, *openOrThrow<KvDbEntity>(id, kForWrite));
  end();
}

void Drag::cancel() {
  // The mode has to be in the headers before end evaluates, since that evaluation is what carries
  // out the cancelling.
  for (const EditedGroup& group : m_groups) group.header().m_evaMode = kEvaCancelDrag;
  end();
}

void Drag::end() {
  // m_groups is emptied first, so that the destructor does not end the drag a second time if the
  // evaluation throws.
  const std::vector<EditedGroup> groups = std::exchange(m_groups, {});
  for (const EditedGroup& group : groups) group.header().m_rebuildModel = false;
  evaluate(groups);
  m_entityIds.clear();
  // The headers may point to these copies during the evaluation, so they are let go only after it.
  m_copies.clear();
}

// Storing the new clone lets go of the previous one, so a header must not keep a pointer to that.
KvDbEntity& Drag::newCopyOf(KvDbObjectId id) { return *(m_copies[id] = cloneOf(*openOrThrow<KvDbEntity>(id))); }

// The id and the pointer go into paired lists at the same position. A line, for instance, is
// offered only when m_dragOption is set, while a polyline goes to the copy lists either way.
void Drag::offerCopy(const EditedGroup& group, KvDbObjectId id, KvDbEntity& copy) {
  AssocConstraintHeader& header = group.header();
  if (KvDbPolyline::cast(&copy)) {
    header.m_copyEntityIds.append(id);
    header.m_entityCopies.append(&copy);
  } else if (KvDbText::cast(&copy) || KvDbMText::cast(&copy) || header.m_dragOption) {
    header.m_editedEntityIds.append(id);
    header.m_editedEntities.append(&copy);
  }
}

void Drag::offerUneditedCopies() {
  for (const EditedGroup& group : m_groups) {
    for (const KvDbObjectId id : group.entityIds) offerCopy(group, id, newCopyOf(id));
  }
}

void Drag::solveStep(PlainEdit plainEdit) {
  // Kept for commit, which replays the last step and none before it, as each step holds the whole
  // edit.
  m_plainEdit = std::move(plainEdit);
  evaluate(m_groups);
}

void Drag::solveStep(const KvGeMatrix3d& transform) {
  for (const EditedGroup& group : m_groups) group.header().m_editTransform = group.header().m_copyTransform = transform;
  // The matrix is captured by value because commit calls the function after this call has
  // returned.
  solveStep([transform](KvDbObjectId, KvDbEntity& entity) { entity.transformBy(transform); });
}

MoveDrag::MoveDrag(const KvDbObjectIdArray& entityIds) : Drag(entityIds, kEvaMove) { offerUneditedCopies(); }

void MoveDrag::step(const KvGeVector3d& offset) { solveStep(KvGeMatrix3d::translation(offset)); }

RotateDrag::RotateDrag(const KvDbObjectIdArray& entityIds, const KvGePoint3d& center, const KvGeVector3d& axis,
                       Constraints constraints)
    : Drag(entityIds, kEvaRotate), m_center(center), m_axis(axis) {
  for (const EditedGroup& group : groups()) {
    // Set for both choices, as linesCanTurn may have left kProbeRotation in the header.
    group.header().m_editStep = constraints == kKeepConstraints ? kSolvedRotation : kFreeRotation;
  }
  offerUneditedCopies();
}

void RotateDrag::step(double angle) { solveStep(KvGeMatrix3d::rotation(angle, m_axis, m_center)); }

// Runs one evaluation in probe mode and takes m_stepEnded in a header as that group's refusal.
// Without groups the answer is true.
bool RotateDrag::linesCanTurn(const KvDbObjectIdArray& entityIds, const KvGeMatrix3d& rotation) {
  const std::vector<EditedGroup> probed = groupsOf(entityIds);
  for (const EditedGroup& group : probed) {
    begin(group, kEvaRotate);
    group.header().m_editStep = kProbeRotation;
    group.header().m_editTransform = rotation;
  }
  evaluate(probed);

  bool canTurn = true;
  for (const EditedGroup& group : probed) {
    // The loop goes on after a refusal, because each header needs its flag cleared and
    // m_rebuildModel turned off.
    if (std::exchange(group.header().m_stepEnded, false)) canTurn = false;
    group.header().m_rebuildModel = false;
  }
  return canTurn;
}

ScaleDrag::ScaleDrag(const KvDbObjectIdArray& entityIds, const KvGePoint3d& center)
    : Drag(entityIds, kEvaScale), m_center(center) {
  // Each step casts the header's converter to this type, so it has to be in place before the first
  // one.
  for (const EditedGroup& group : groups())
    group.newConverter<SdEvaDataConverterScale>(kScaleEditor).setKvDbObjectIds(group.entityIds);
  offerUneditedCopies();
}

void ScaleDrag::step(double factor) {
  const KvGeMatrix3d scaling = KvGeMatrix3d::scaling(factor, m_center);
  for (const EditedGroup& group : groups()) {
    auto& converter = group.converter<SdEvaDataConverterScale>();
    converter.setMatrix3d(scaling);
    converter.setEvaOriDatas();
  }
  solveStep(scaling);
}

GripDrag::GripDrag(const KvDbObjectIdArray& entityIds, const KvGePoint3d& grip, FixedMidPoints fixedMidPoints)
    : Drag(entityIds, kEvaGripEdit), m_grip(grip), m_origin(grip) {
  for (const KvDbObjectId id : entityIds) {
    const auto entity = openOrThrow<KvDbEntity>(id);
    const std::optional<Grip> nearest = nearestGrip(*entity, grip);
    if (!nearest) continue;
    // The given point is stored rather than the entity's own grip position, so that position plus
    // offset is exactly the cursor for all the entities that share the grip.
    m_grips[id] = {nearest->part, grip};
    // For a circle about (0,0) gripped at (5,0), a cursor at (7,0) gives the plain edit an offset
    // of (2,0) but the converter (7,0), from which it can tell the radius.
    if (isMeasuredFromCenter(*entity, *nearest)) m_origin = entity->getGripPoints().first();
  }
  for (const EditedGroup& group : groups()) {
    KvArray<KvDbEntity*> copies;
    for (const KvDbObjectId id : group.entityIds) copies.append(&newCopyOf(id));
    group.newConverter<SdEvaDataConverterGripEdit>(kGripEditor).collectAllEntsInfo(group.entityIds, copies, grip);
    group.header().m_points = {grip};
    // offerCopy reads this at each step.
    group.header().m_dragOption = fixedMidPoints == kLetLinesSlide;
  }
}

void GripDrag::step(const KvGePoint3d& cursor) {
  const KvGeVector3d offset = cursor - m_grip;
  // Used at once on the copies and again by commit on the drawing. It needs m_grips, which is gone
  // by the time ~Drag runs; cancel does not call it.
  const auto plainEdit = [this, offset](KvDbObjectId id, KvDbEntity& entity) {
    if (m_grips.contains(id)) moveGrip(entity, m_grips.at(id), offset);
  };
  for (const EditedGroup& group : groups()) {
    AssocConstraintHeader& header = group.header();
    header.m_offset = offset;
    // Emptied before newCopyOf replaces the copies that these lists point to.
    header.m_copyEntityIds = header.m_editedEntityIds = {};
    header.m_entityCopies = header.m_editedEntities = {};
    KvArray<KvDbEntity*> copies;
    for (const KvDbObjectId id : group.entityIds) {
      KvDbEntity& copy = newCopyOf(id);
      plainEdit(id, copy);
      offerCopy(group, id, copy);
      copies.append(&copy);
    }
    group.converter<SdEvaDataConverterGripEdit>().updateAllEntsInfo(group.entityIds, copies, cursor - m_origin);
  }
  solveStep(plainEdit);
}

// The base is initialised before m_selection, so the keys are read before the selection is moved
// from.
StretchDrag::StretchDrag(Selection selection, const KvGePoint3d& base)
    : Drag(KvDbObjectIdArray::from(std::views::keys(selection)), kEvaStretch), m_selection(std::move(selection)) {
  offerUneditedCopies();
  for (const EditedGroup& group : groups()) {
    group.newConverter<SdEvaDataConverterStretch>(kStretchEditor);
    AssocConstraintHeader& header = group.header();
    header.m_points = {base};
    // offerUneditedCopies must have filled m_copyEntityIds by now; the index arrays follow its
    // order.
    for (const KvDbObjectId id : header.m_copyEntityIds) header.m_copyIndexArrays.append(m_selection.at(id));
  }
}

void StretchDrag::step(const KvGeVector3d& offset) {
  for (const EditedGroup& group : groups()) {
    auto& converter = group.converter<SdEvaDataConverterStretch>();
    converter.release();
    KvArray<KvArray<int>> indices;
    for (const KvDbObjectId id : group.entityIds) {
      // One array for each entity, in the order of group.entityIds.
      indices.append(m_selection.at(id));
      describeSpecial(converter, *openOrThrow<KvDbEntity>(id), indices.last(), offset);
    }
    converter.setObjectIds(group.entityIds);
    converter.setStretchPointIndexs(indices);
    converter.setVector3d(offset);
    converter.setEvaOriDatas();
    group.header().m_copyTransform = KvGeMatrix3d::translation(offset);
  }
  solveStep([this, offset](KvDbObjectId id, KvDbEntity& entity) { stretch(entity, m_selection.at(id), offset); });
}

}  // namespace commands
