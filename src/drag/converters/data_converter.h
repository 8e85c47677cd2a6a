#pragma once

#include "drag/converters/edit_records.h"
#include "export.h"

class KvDbImpAssoc2dConstraintGroup;

// Carries an edit from a command of the host to the solver model of a constraint group. The command fills the records
// through a subclass and gives the converter to the group's AssocConstraintHeader, which then owns it. The model has
// the records normalized: mapped onto the group's geometry. A converter owns its records, so it cannot be copied.
class KV_EXPORT SdEvaDataConverter {
 public:
  SdEvaDataConverter() = default;
  SdEvaDataConverter(const SdEvaDataConverter&) = delete;
  SdEvaDataConverter& operator=(const SdEvaDataConverter&) = delete;
  virtual ~SdEvaDataConverter();

  // Each is false, and does nothing, unless its flag is set. A node gives one normalized record for each piece of the
  // group's geometry that it names, which may be none. False also when an entity does not open: what came before stays.
  virtual bool normalizeStaticEva(KvDbImpAssoc2dConstraintGroup* group);
  virtual bool normalizeDynamicEva(KvDbImpAssoc2dConstraintGroup* group);
  // Brings the nodes' present transforms and values into the normalized records. False, with nothing changed, when the
  // nodes are no longer those that were normalized.
  virtual bool updateDynamicEva();
  // Not supported by any converter.
  virtual bool normalizeNotEva() { return false; }
  virtual bool deleteConstraint() { return false; }
  virtual bool copyConstraint() { return false; }

  // The converter deletes whatever these point to.
  KvArray<SdEvaOriginalData*>& getEvaOriginalDatas() { return m_evaOriginalDatas; }
  KvArray<SdEvaNormalizeData*>& getEvaNormalizeDatas() { return m_evaNormalizeDatas; }

  bool needStaticEva() const { return m_needStaticEva; }
  bool needDynamicEva() const { return m_needDynamicEva; }
  bool needNotEva() const { return m_needNotEva; }
  void setNeedStaticEva(bool need) { m_needStaticEva = need; }
  void setNeedDynamicEva(bool need) { m_needDynamicEva = need; }
  void setNeedNotEva(bool need) { m_needNotEva = need; }

  // The first such record, or null.
  SdEvaOriginalData* getEntOriData(KvDbObjectId entityId) const;
  SdEvaOriginalData* getEntOriDataForPolyline(KvDbObjectId entityId, SdPLineNodeType type) const;

  static bool hasNodeIndex(const KvArray<SdEvaOriginalNode>& nodes, int index);
  // The position of the first such node, or -1.
  static int hasNodeIndexAndDragt(const KvArray<SdEvaOriginalNode>& nodes, int index,
                                  SdDraggingTransformation dragType);
  // Delete the records and empty the array.
  static void releaseOriDatas(KvArray<SdEvaOriginalData*>& records);
  static void releaseNorDatas(KvArray<SdEvaNormalizeData*>& records);

  // Whether a constraint group holds the entity, or any of them, through a geometry dependency.
  static bool hasAssocConstraint(KvDbObjectId entityId);
  static bool hasAssocConstraint(const KvDbObjectIdArray& entityIds);
  // Appends the index of each vertex and edge of a polyline that a constraint group holds. False for another object.
  static bool polyLineHasAssocConstraintIndex(KvDbObjectId entityId, KvArray<int>& indices);

 protected:
  SdEvaOriginalData& addRecord(SdEvaOriginalData record);
  // The entity's first record, which is made if there is none.
  SdEvaOriginalData& recordOf(KvDbObjectId entityId);
  SdEvaOriginalData& recordOf(KvDbObjectId polylineId, SdPLineNodeType type);

  KvArray<SdEvaOriginalData*> m_evaOriginalDatas;

 private:
  bool normalizeEvaInfo(KvDbImpAssoc2dConstraintGroup* group);

  KvArray<SdEvaNormalizeData*> m_evaNormalizeDatas;
  bool m_needStaticEva = false;
  bool m_needDynamicEva = false;
  bool m_needNotEva = false;
  // One for each normalized record of a dynamic edit.
  KvArray<SdEvaIndexMap> m_indexMaps;
};

// The commands of the host that have a converter.
enum SdEditorType : std::int32_t {
  kStretchEditor = 2,
  kScaleEditor = 4,
  kAlignEditor = 19,
  kLengthenEditor = 21,
  kPropertiesEditor = 31,
  kGripEditor = 33,

  // After these the group is only solved again. They have a SdEvaDataConverterStatic, and are named for its edit code.
  kSolveAgainEditor = 3,
  kSolveRenumberedEditor = 20,
  kAddConstraintEditor = 32,
};

class KV_EXPORT SdEvaDataConverterFactory {
 public:
  // A new converter, the caller's until a header takes it. Null for any other command.
  static SdEvaDataConverter* createInstance(SdEditorType type);
};
