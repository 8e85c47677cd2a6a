#pragma once

// The commands that drag. Each step takes the whole edit since the drag began and changes nothing in the drawing:
//
//   commands::GripDrag drag({lineId}, corner);
//   drag.step(cursor);
//   show(drag.preview());
//   drag.commit();

#include <functional>
#include <map>

#include "commands/edited_groups.h"
#include "commands/plain_edits.h"

namespace commands {

class Drag {
 public:
  Drag(const Drag&) = delete;
  Drag& operator=(const Drag&) = delete;
  // Cancels a drag that still runs.
  ~Drag() { cancel(); }

  // Each entity of the groups as the last step has left it, until the drag ends.
  std::vector<const KvDbEntity*> preview() const;
  // These end the drag. Committing gives the drawing the result of the last step.
  void commit();
  void cancel();

 protected:
  // What the edit does to one entity, or to its copy, that has no constraints.
  using PlainEdit = std::function<void(KvDbObjectId, KvDbEntity&)>;

  Drag(KvDbObjectIdArray entityIds, SdEvaMode mode);

  // Empty once the drag has ended.
  const std::vector<EditedGroup>& groups() const { return m_groups; }
  // A copy that lasts until the next is made of that entity.
  KvDbEntity& newCopyOf(KvDbObjectId id);
  // Of polylines and texts, whose other segments and sizes the solver does not know.
  void offerCopy(const EditedGroup& group, KvDbObjectId id, KvDbEntity& copy);
  void offerUneditedCopies();
  void solveStep(PlainEdit plainEdit);
  void solveStep(const KvGeMatrix3d& transform);

 private:
  void end();

  KvDbObjectIdArray m_entityIds;
  std::vector<EditedGroup> m_groups;
  std::map<KvDbObjectId, KvDbObjectPtr<KvDbEntity>> m_copies;
  // That of the last step.
  PlainEdit m_plainEdit;
};

class MoveDrag : public Drag {
 public:
  explicit MoveDrag(const KvDbObjectIdArray& entityIds);
  void step(const KvGeVector3d& offset);
};

class RotateDrag : public Drag {
 public:
  enum Constraints { kKeepConstraints, kBreakConstraints };

  RotateDrag(const KvDbObjectIdArray& entityIds, const KvGePoint3d& center, const KvGeVector3d& axis,
             Constraints constraints = kKeepConstraints);
  void step(double angle);

  // False when the constraints would keep one of the lines from turning. Nothing changes.
  static bool linesCanTurn(const KvDbObjectIdArray& entityIds, const KvGeMatrix3d& rotation);

 private:
  KvGePoint3d m_center;
  KvGeVector3d m_axis;
};

class ScaleDrag : public Drag {
 public:
  ScaleDrag(const KvDbObjectIdArray& entityIds, const KvGePoint3d& center);
  void step(double factor);

 private:
  KvGePoint3d m_center;
};

class GripDrag : public Drag {
 public:
  enum FixedMidPoints { kHoldLines, kLetLinesSlide };

  // The entities share the grip. A grip that sets a radius or the end of an ellipse cannot be shared.
  GripDrag(const KvDbObjectIdArray& entityIds, const KvGePoint3d& grip, FixedMidPoints fixedMidPoints = kHoldLines);
  void step(const KvGePoint3d& cursor);

 private:
  KvGePoint3d m_grip;
  // From where the converter wants the cursor measured.
  KvGePoint3d m_origin;
  std::map<KvDbObjectId, Grip> m_grips;
};

class StretchDrag : public Drag {
 public:
  // For each entity, its stretch points inside the window, as SdEvaDataConverterStretch counts them.
  using Selection = std::map<KvDbObjectId, KvArray<int>>;

  StretchDrag(Selection selection, const KvGePoint3d& base);
  void step(const KvGeVector3d& offset);

 private:
  Selection m_selection;
};

}  // namespace commands
