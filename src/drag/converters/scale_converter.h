#pragma once

#include "drag/converters/data_converter.h"

// For a command that transforms whole entities by one matrix. Give it the ids and the matrix, then call setEvaOriDatas;
// again for each step of a drag. It records how far each point moves and what each radius becomes, and only reads the
// drawing.
class KV_EXPORT SdEvaDataConverterScale : public SdEvaDataConverter {
 public:
  SdEvaDataConverterScale() { setNeedDynamicEva(true); }

  virtual void setKvDbObjectIds(const KvDbObjectIdArray& entityIds) { m_objectIds = entityIds; }
  // Forgets the ids. The records stay.
  virtual void release() { m_objectIds.clear(); }
  virtual void setMatrix3d(const KvGeMatrix3d& matrix) { m_matrix = matrix; }

  // Each appends the records of one entity, if that is of its kind.
  virtual void getPolylinOriDatas(KvDbObjectId id);
  virtual void getXlinOriDatas(KvDbObjectId id);
  virtual void getRayOriDatas(KvDbObjectId id);
  virtual void getLineOriDatas(KvDbObjectId id);
  virtual void getEllipseOriDatas(KvDbObjectId id);
  virtual void getCircleOriDatas(KvDbObjectId id);
  virtual void getArcOriDatas(KvDbObjectId id);
  virtual void getTextOriDatas(KvDbObjectId id);
  virtual void getMTextOriDatas(KvDbObjectId id);
  virtual void getSplineOriDatas(KvDbObjectId id);
  virtual void setPointOriDatas(KvDbObjectId id);

  // Replaces the records by those of the entities that are constrained.
  virtual void setEvaOriDatas();

 protected:
  // The node of a point that the matrix moves.
  SdEvaOriginalNode moved(int nodeIndex, const KvGePoint3d& point) const;

  KvDbObjectIdArray m_objectIds;
  KvGeMatrix3d m_matrix;
};

// The same for a matrix that also turns. A bounded curve then follows from its points and radii, so it gets no
// translation of its own, and an unbounded line gets the whole matrix.
class KV_EXPORT SdEvaDataConverterAlign : public SdEvaDataConverterScale {
 public:
  void getXlinOriDatas(KvDbObjectId id) override;
  void getRayOriDatas(KvDbObjectId id) override;
  void getLineOriDatas(KvDbObjectId id) override;
  void getEllipseOriDatas(KvDbObjectId id) override;
  void getCircleOriDatas(KvDbObjectId id) override;
  void getArcOriDatas(KvDbObjectId id) override;

  KvGeMatrix3d getMatrix3d() const { return m_matrix; }
};
