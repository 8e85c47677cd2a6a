#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drag/converters/data_converter.h"
#include "geometry/arc3d.h"
#include "geometry/line3d.h"

class KvDbArc;
class KvDbCircle;
class KvDbEllipse;
class KvDbEntity;
class KvDbLine;
class KvDbPolyline;
class KvDbRay;
class KvDbSpline;
class KvDbXline;

// For the drag of a grip. Call collectAllEntsInfo once, and updateAllEntsInfo for each step. It only reads the drawing.
class KV_EXPORT SdEvaDataConverterGripEdit : public SdEvaDataConverter {
 public:
  enum EntType : std::int32_t {
    kLine = 1,
    kPolyline = 2,
    kRay = 3,
    kXline = 4,
    kCircle = 5,
    kArc = 6,
    kEllipse = 7,
    kPoint = 8,
    kText = 9,
    kMText = 10,
    kSpline = 11,
  };

  enum GripLocLine : int { kLineStart = 0, kLineEnd = 1, kLineMid = 2 };
  // The grips that turn a construction line or a ray are one unit from its base point.
  enum GripLocXline : int { kXlineBase = 0, kXlineBehind = 1, kXlineAhead = 2 };
  enum GripLocRay : int { kRayBase = 0, kRayAhead = 1 };
  enum GripLocCircle : int { kCircleCenter = 0, kCircleRim = 1 };
  enum GripLocArc : int { kArcCenter = 0, kArcStart = 1, kArcEnd = 2, kArcMid = 3 };
  enum GripLocEllipse : int {
    kEllipseCenter = 0,
    kEllipseMajor = 1,
    kEllipseMinor = 2,
    kEllipseStart = 3,
    kEllipseEnd = 4
  };
  enum GripLocPoint : int { kPointPosition = 0 };
  enum GripLocText : int { kTextPosition = 0, kTextRotation = 7 };

  // Why a node was recorded.
  struct GripDragInfo {
    EntType entType = kLine;
    // One of the locations above, a spline's control point, or the index of a polyline's vertex sub-entity.
    int gripLoc = 0;
    // The curve before the drag, where the update needs it. The converter owns it.
    const KvGeEntity3d* geometry = nullptr;
    // The location of a multiline text before the drag.
    KvGePoint3d point = {};
    SdEvaOriginalData* oriData = nullptr;
    int nodeIndex = 0;
  };

  SdEvaDataConverterGripEdit() { setNeedDynamicEva(true); }

  // Starts again, with the nodes that each constrained entity's nearest grip moves. There must be an entity for each
  // id, but only those of multiline texts are read.
  void collectAllEntsInfo(const KvDbObjectIdArray& ids, const KvArray<KvDbEntity*>& entities,
                          const KvGePoint3d& gripPoint);
  // `drag` leads to the cursor: from the center for the rim of a circle and for an ellipse's axes and ends, and else
  // from the grip. A multiline text follows its entry in `entities`, the command's moved copy.
  void updateAllEntsInfo(const KvDbObjectIdArray& ids, const KvArray<KvDbEntity*>& entities, const KvGeVector3d& drag);

 protected:
  static constexpr int kNoGrip = -1;

  // Forgets the drag infos and their curves. The records stay.
  void clear();
  void collectEntInfo(KvDbObjectId id, const KvDbEntity* entity, const KvGePoint3d& gripPoint);

  // These answer the location of the grip, or kNoGrip without an entity.
  int addKvDbLine(KvDbObjectId id, const KvDbLine* line, const KvGePoint3d& gripPoint);
  int addKvDbPolyline(KvDbObjectId id, const KvDbPolyline* polyline, const KvGePoint3d& gripPoint);
  int addKvDbRay(KvDbObjectId id, const KvDbRay* ray, const KvGePoint3d& gripPoint);
  int addKvDbXline(KvDbObjectId id, const KvDbXline* line, const KvGePoint3d& gripPoint);
  int addKvDbCircle(KvDbObjectId id, const KvDbCircle* circle, const KvGePoint3d& gripPoint);
  int addKvDbArc(KvDbObjectId id, const KvDbArc* arc, const KvGePoint3d& gripPoint);
  int addKvDbEllipse(KvDbObjectId id, const KvDbEllipse* ellipse, const KvGePoint3d& gripPoint);
  int addKvDbSpline(KvDbObjectId id, const KvDbSpline* spline, const KvGePoint3d& gripPoint);
  int addKvDbPoint(KvDbObjectId id);
  int addKvDbText(KvDbObjectId id);
  int addKvDbMText(KvDbObjectId id, const KvDbEntity* entity);
  // The code of the first of the nearest positions; 0 when there is none.
  static int getGripLoc(const KvGePoint3d& point, const KvGePoint3dArray& positions, const KvArray<int>& codes);

  // Both do nothing when the record has a node of that index and kind. A polyline's parts are numbered from 1.
  void addCommonOriginalData(KvDbObjectId id, int nodeIndex, SdDraggingTransformation dragType,
                             const KvGeMatrix3d& transform, double value, const GripDragInfo& info);
  void addPolylineOriginalData(KvDbObjectId id, SdPLineNodeType type, int number, SdDraggingTransformation dragType,
                               const KvGeMatrix3d& transform, double value, const GripDragInfo& info);
  // Nodes that move by one transform.
  void addMovingNodes(KvDbObjectId id, std::initializer_list<int> nodeIndices, const GripDragInfo& info,
                      const KvGeMatrix3d& transform = {});
  void addRadiusNode(KvDbObjectId id, SdDraggingTransformation dragType, double radius, const GripDragInfo& info);

  void updateEntInfo(const KvDbObjectIdArray& ids, const KvArray<KvDbEntity*>& entities, const KvGePoint3d& gripPoint,
                     const KvGeVector3d& drag, SdEvaOriginalData* record) const;
  static void updateKvDbMText(const KvDbObjectIdArray& ids, const KvArray<KvDbEntity*>& entities,
                              const KvGePoint3d& oldLocation, SdEvaOriginalData& record);
  void updateKvDbPolyline(const KvGePoint3d& gripPoint, const KvGeVector3d& drag, SdEvaOriginalData& record) const;
  // These do nothing without their curve.
  static void updateKvDbRay(const KvGePoint3d& gripPoint, const KvGeVector3d& drag, int gripLoc, const KvGeRay3d* ray,
                            SdEvaOriginalData& record);
  static void updateKvDbXline(const KvGePoint3d& gripPoint, const KvGeVector3d& drag, int gripLoc,
                              const KvGeLine3d* line, SdEvaOriginalData& record);
  static void updateKvDbArc(const KvGePoint3d& gripPoint, const KvGeVector3d& drag, int gripLoc,
                            const KvGeCircArc3d* arc, SdEvaOriginalData& record);
  static void updateKvDbEllipse(const KvGePoint3d& gripPoint, const KvGeVector3d& drag, int gripLoc,
                                const KvGeEllipArc3d* ellipse, SdEvaOriginalData& record);
  static void updateKvDbCircle(const KvGeVector3d& drag, int gripLoc, SdEvaOriginalData& record);

  // The first for that node index; false when there is none.
  bool getDragInfo(const SdEvaOriginalData* record, int nodeIndex, GripDragInfo& info) const;

 private:
  static constexpr int kAnyNodeType = -1;

  // As recordOf, without a search through the records for each node.
  SdEvaOriginalData& indexedRecordOf(KvDbObjectId id, int type);
  void indexRecords();
  void indexRecord(int position);
  void addNode(SdEvaOriginalData& record, const SdEvaOriginalNode& node, GripDragInfo info);
  // Null when the entity's extension does not give it.
  const KvGeCurve3d* keepEdgeCurve(const KvDbEntity& entity, int edgeIndex);

  KvGePoint3d m_gripPoint;
  // Those of one record are in the order of its nodes.
  std::unordered_map<const SdEvaOriginalData*, std::vector<GripDragInfo>> m_dragInfos;
  std::vector<std::unique_ptr<KvGeCurve3d>> m_ownedCurves;
  // Where the first record of an entity, or of one kind of a polyline's nodes, stands among the records.
  std::map<std::pair<KvDbObjectId, int>, int> m_recordPositions;
  // How many of the records, from the first, the positions cover.
  int m_indexedRecords = 0;
};
