#pragma once

#include "database/subent_id.h"
#include "drag/converters/data_converter.h"

class KvDbAssoc2dConstraintGroup;
enum SdEvaMode : std::int32_t;

// For the commands after which a group is only solved again: it names the parts that the command touched. Add them,
// call attachToHeader and have the group evaluated. A node that is there already is not added again.
//
// The module does not export it. A client has one made by SdEvaDataConverterFactory, casts the pointer with
// static_cast and calls only the virtual operations below, which need no symbol of the module.
class SdEvaDataConverterStatic : public SdEvaDataConverter {
 public:
  explicit SdEvaDataConverterStatic(SdEditorType type);

  // This, addEndNode and addEntityNodes do nothing for an entity without constraints.
  virtual void addSubentNode(KvDbObjectId entityId, const KvDbSubentId& subent);
  // False without a group. An entity that has left its group's plane loses its constraints.
  virtual bool isEntityInGroupPlane(KvDbObjectId entityId);
  // Deletes what the group, which is open for write, has bound to the entity. False when nothing depends on the entity.
  virtual bool removeEntityGeometry(KvDbAssoc2dConstraintGroup* group, KvDbObjectId entityId);
  // Of a line, an arc or an ellipse; of a polyline, the segment at that end.
  virtual void addEndNode(KvDbObjectId entityId, bool atStart);
  // The whole entity; of a spline, the control point that was picked.
  virtual void addEntityNodes(KvDbObjectId entityId, const KvGePoint3d& pickPoint);
  virtual void releaseAllOriDatas();
  // Gives the converter, its edit code and the constrained entities to the header of the first one's group, which then
  // owns it. With no such entity or no header it stays the caller's. A converter that the header had is not deleted.
  virtual void attachToHeader();

  virtual void addLineNode(KvDbObjectId entityId, int nodeIndex) { addNode(entityId, nodeIndex); }
  virtual void addPolylineNode(KvDbObjectId entityId, SdPLineNodeType type, int nodeIndex);
  virtual void addNodeA(KvDbObjectId entityId, int nodeIndex) { addNode(entityId, nodeIndex); }
  virtual void addXlineNode(KvDbObjectId entityId) { addNode(entityId, SdNode::kWhole); }
  virtual void addNodeB(KvDbObjectId entityId, int nodeIndex) { addNode(entityId, nodeIndex); }
  virtual void addArcNode(KvDbObjectId entityId, int nodeIndex) { addNode(entityId, nodeIndex); }
  virtual void addNodeC(KvDbObjectId entityId, int nodeIndex) { addNode(entityId, nodeIndex); }
  virtual void addEllipseNode(KvDbObjectId entityId, int nodeIndex) { addNode(entityId, nodeIndex); }
  virtual void addPointNode(KvDbObjectId entityId) { addNode(entityId, SdNode::kWhole); }
  virtual void addNodeD(KvDbObjectId entityId, int nodeIndex) { addNode(entityId, nodeIndex); }
  virtual void addNodeE(KvDbObjectId entityId, int nodeIndex) { addNode(entityId, nodeIndex); }
  // The nearest control point of an open spline.
  virtual void addSplineNodeNearPoint(KvDbObjectId entityId, const KvGePoint3d& point);
  virtual void addNode(KvDbObjectId entityId, int nodeIndex);

 private:
  SdEvaMode m_staticEvaMode;
};
