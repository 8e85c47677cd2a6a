#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "base/array.h"
#include "database/object_ptr.h"
#include "database/subent_id.h"
#include "entities/entity.h"
#include "export.h"
#include "geometry/matrix3d.h"

class SdEvaDataConverter;

// The edit code: what the host is doing to a group. Any other value only clears the solver model.
enum SdEvaMode : std::int32_t {
  // No edit is under way: the group finds out by itself what has moved.
  kEvaStatic = 0,

  // The entities are edited already, and a static converter names what was touched.
  kEvaAddConstraint = 1,
  kEvaSolveRenumbered = 11,  // attaching the converter also shifts the vertex identifiers of polylines
  kEvaSolveAgain = 19,

  // Drags that follow m_editTransform.
  kEvaMove = 3,
  kEvaRotate = 4,
  kEvaTransform = 18,  // like a move

  // Drags that follow the converter.
  kEvaScale = 5,
  kEvaGripEdit = 6,
  kEvaStretch = 8,

  kEvaCancelDrag = 7,

  // Single edits that a converter describes, of the entities in m_objectMap.
  kEvaAlign = 9,
  kEvaLengthen = 10,
  kEvaProperties = 12,

  // The group takes the entities as they are, and solves nothing.
  kEvaReload = 14,
  kEvaPreCheck = 17,
};

// The kinds of rotation (kEvaRotate).
enum SdEditStep : std::int32_t {
  kSolvedRotation = 0,
  kProbeRotation = 1,  // one step that ends the drag, and tells in m_stepEnded that a line did not turn
  kFreeRotation = 2,   // nothing is solved, and the constraints that it breaks are deleted
};

// Through this the host's edit commands talk to the solver model of one constraint group, which owns it. A command
// fills it and has the group evaluated; the evaluation that ends the edit empties it again. Points and transforms are
// in world coordinates. It is a database object only by type.
class KV_EXPORT AssocConstraintHeader : public KvDbObject {
 public:
  AssocConstraintHeader();
  ~AssocConstraintHeader() override;

  // Restores every start value but those of m_editStep, m_stepEnded and m_skipStaticOnce. It forgets the converter, the
  // temporary objects and the entity copies without deleting them.
  void init();
  // Deletes what the header owns, then does `init`.
  void uninit();

  // Like m_skipStaticOnce, for whichever group is evaluated next.
  static bool m_isForbidEvaStatic;

  SdEvaMode m_evaMode;
  // The constraint that is being added.
  KvRxObject* m_constraint;
  // The edited entities; while a constraint is added, the picked ones in order, each with its sub-entity.
  KvDbObjectIdArray m_entityIds;
  KvArray<KvDbSubentId> m_subentIds;
  // Pick points, the grip or the base point.
  KvArray<KvGePoint3d> m_points;
  KvArray<KvArray<int>> m_indexArrays;  // the host's own
  // The answer to a step of a drag: the working copies, valid until the drag ends. With duplicates and nulls.
  KvArray<KvDbEntity*> m_dragEntities;
  // Both are totals since the drag began.
  KvGeMatrix3d m_editTransform;
  KvGeVector3d m_offset;
  // Set while a drag runs, and cleared for the evaluation that ends it.
  bool m_rebuildModel;
  bool m_firstStep;
  // The solver has sent a transform for geometry on a locked layer.
  bool m_transformReceived;
  std::uint64_t m_extra;  // the host's own
  // Owned.
  SdEvaDataConverter* m_converter;
  // Owned if m_ownTempObjects.
  KvArray<KvRxObject*> m_tempObjects;
  // The command's copies of the polylines m_copyEntityIds. Owned if m_ownEntityCopies.
  KvArray<KvDbEntity*> m_entityCopies;
  // The command's versions of texts, one for each id. Not owned.
  KvDbObjectIdArray m_editedEntityIds;
  KvArray<KvDbEntity*> m_editedEntities;
  // For each copy, the vertices that a stretch moves.
  KvArray<KvArray<int>> m_copyIndexArrays;
  KvDbObjectIdArray m_copyEntityIds;
  KvGeMatrix3d m_copyTransform;
  bool m_initFlag;  // the host's own
  bool m_ownTempObjects;
  bool m_ownEntityCopies;
  // See kProbeRotation. The host clears it.
  bool m_stepEnded = false;
  SdEditStep m_editStep = kSolvedRotation;
  KvArray<std::pair<std::int64_t, std::int64_t>> m_pairArray;  // the host's own
  // Lets a grip edit slide the lines m_editedEntityIds along m_offset, past their fixed mid points.
  bool m_dragOption;
  // For a single edit: a clone of each edited entity as it was before. The evaluation changes them.
  std::map<KvDbObjectId, KvDbObjectPtr<KvDbEntity>> m_objectMap;
  // The next evaluation without an edit takes the entities as they are, and clears this.
  bool m_skipStaticOnce = false;

 private:
  void deletePointer();
};
