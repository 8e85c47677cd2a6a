#pragma once

#include <map>

#include "drag/converters/data_converter.h"

// What the stretch command has worked out itself for one entity.
struct SdStretchSpecialEntity {
  KvDbObjectId entityId;
  // The shift of an arc's center, or the turn of a ray or a construction line.
  KvGeMatrix3d transform;
  // The arc segment of a polyline.
  int index = 0;
  // The new radius of the arc or the segment.
  double value = 0;
};

// For the stretch command. For each step of the drag: release, the setters, then setEvaOriDatas, always with the same
// entities, indices and special entities.
//
// The stretch points of a line or an arc are 0 (also 2) for the start and 1 (also 3) for the end; those of a polyline
// or a spline are its vertices or control points; 0 is the base point of a ray or a construction line. An ellipse moves
// only as a whole, with 4 points if it is closed and else 3.
class KV_EXPORT SdEvaDataConverterStretch : public SdEvaDataConverter {
 public:
  SdEvaDataConverterStretch() { setNeedDynamicEva(true); }

  virtual void setObjectIds(const KvDbObjectIdArray& entityIds) { m_objectIds = entityIds; }
  // For each entity, the stretch points that move. An entity without a list is passed over.
  virtual void setStretchPointIndexs(const KvArray<KvArray<int>>& indices) { m_stretchPointIndexs = indices; }
  virtual void setVector3d(const KvGeVector3d& offset) { m_vector = offset; }
  // Adds one.
  virtual void setSpecialEntity(KvDbObjectId entityId, const KvGeMatrix3d& transform, int index, double value);
  // Replaces the records.
  virtual void setEvaOriDatas();

  // Each appends the records of one entity. Only those for polylines and ellipses check its kind.
  virtual void getPolylinOriDatas(KvDbObjectId id, KvArray<int> indices);
  virtual void getXlinOriDatas(KvDbObjectId id, const KvArray<int>& indices);
  virtual void getRayOriDatas(KvDbObjectId id, const KvArray<int>& indices);
  virtual void getLineOriDatas(KvDbObjectId id, const KvArray<int>& indices);
  virtual void getPointOriDatas(KvDbObjectId id, const KvArray<int>& indices);
  virtual void getTextOriDatas(KvDbObjectId id, const KvArray<int>& indices);
  virtual void getMTextOriDatas(KvDbObjectId id, const KvArray<int>& indices);
  virtual void getEllipseOriDatas(KvDbObjectId id, const KvArray<int>& indices);
  virtual void getCircleOriDatas(KvDbObjectId id, const KvArray<int>& indices);
  virtual void getArcOriDatas(KvDbObjectId id, const KvArray<int>& indices);
  void getSplineOriDatas(KvDbObjectId id, const KvArray<int>& indices);

  // Forgets the entities, their indices and the special entities. The records stay.
  virtual void release();

 private:
  void recordEntity(KvDbObjectId id, const KvArray<int>& indices);
  SdEvaOriginalNode translated(int nodeIndex) const;
  SdEvaOriginalData& addTranslatedRecord(KvDbObjectId id, const KvArray<int>& nodeIndices);
  void addTurnedRecord(KvDbObjectId id);
  auto specialsOf(KvDbObjectId id) const;

  KvDbObjectIdArray m_objectIds;
  KvArray<KvArray<int>> m_stretchPointIndexs;
  KvGeVector3d m_vector;
  // Those of one entity are in the order in which they were set.
  std::multimap<KvDbObjectId, SdStretchSpecialEntity> m_specialEntities;
};
