#pragma once

// The fields that are named by their type alone, here and in the kinds, mean nothing to this module: they are kept for
// the drawings that hold them.

#include <vector>

#include "assoc/param_based_action_body_impl.h"
#include "modeler/surfaces.h"
#include "surfaces/param_names.h"
#include "surfaces/surface_values.h"

class KV_EXPORT KvDbImpAssocSurfaceActionBody : public KvDbImpAssocParamBasedActionBody {
 public:
  virtual void evaluateOverride(KvDbObjectId /*actionId*/) {}

  // The dependency on the output surface. Most kinds do nothing without it, and only a file can give it to them.
  KvDbObjectId surfaceObjectDepId() const { return m_surfaceObjectDepId; }

  KV_FILED_FIELDS;
  // A body of another kind gives the single text difference::kObjects.
  KvDifferences compareWith(const KvDbImpAssocActionBody* other, KvDb::KvDbDwgVersion version) const final;

 protected:
  // An action and the surface that it makes, both open for write.
  template <class Surface>
  struct Output {
    explicit operator bool() const { return bool(surface); }

    KvDbObjectPtr<KvDbAssocAction> action;
    KvDbObjectPtr<Surface> surface;
  };

  // Empty when there is nothing to rebuild. An output that is gone, or no entity, marks the action as erased or failed.
  template <class Surface>
  Output<Surface> openOutput(KvDbObjectId actionId) const {
    auto action = open<KvDbAssocAction>(actionId, kForWrite);
    if (!action) return {};
    return {action, checkAccompanying(actionId, *action).template as<Surface>()};
  }
  // The same for a kind that needs surfaceObjectDepId.
  template <class Surface>
  Output<Surface> openNamedOutput(KvDbObjectId actionId) const {
    return hasOutputDependency() ? openOutput<Surface>(actionId) : Output<Surface>();
  }
  bool hasOutputDependency() const;

  // For each of the action's dependencies that opens, in order, its object: open for read, or empty.
  static std::vector<KvDbObjectPtr<KvDbObject>> dependentOnObjectsOf(const KvDbAssocAction& action);
  // Puts a new surface in the place of the old one, with the old one's properties, isoline densities and edge tags.
  static void replaceSurface(KvDbSurface& old, KvDbSurface& rebuilt);

  // `other` is of this very kind.
  virtual void compareOwnFields(KvDifferences& differences, const KvDbImpAssocSurfaceActionBody& other) const;

  KvDbObjectId m_surfaceObjectDepId;

 private:
  std::int32_t m_surfaceInt1 = 0;
  std::int32_t m_surfaceInt2 = 0;
  bool m_surfaceFlag1 = false;
  bool m_surfaceFlag2 = false;
  std::int16_t m_surfaceShort = 0;
};

class KV_EXPORT KvDbImpAssocPathBasedSurfaceActionBody : public KvDbImpAssocSurfaceActionBody {
 public:
  // Gives the action a path parameter, or finds the one of that name and index. With a curve, the path's edge gets the
  // curve's geometry and the dependency. Null when the id is no action.
  static KvDbObjectId createKvDdAssocPathActionParam(KvDbObjectId actionId, KvDbObjectId curveId,
                                                     KvDbObjectId dependencyId, const KvString& name, int index);

  KV_FILED_FIELDS;

 protected:
  struct NewSurfaceAction {
    KvDbObjectId surfaceId;
    KvDbObjectId actionId;
  };

  // An empty lofted surface, and an action with a body of the class, in the space that holds an entity.
  static Kvsys::ErrorStatus createSurfaceAndAction(KvDbObjectId entityId, const KvRxClass* bodyClass,
                                                   NewSurfaceAction& made, KvDbObjectId& bodyId);
  // The entity behind the first edge of a path parameter, through the edge's first read dependency or, when asked, its
  // first of any kind. Empty when there is none; throws when something on the way is of the wrong class.
  static KvDbObjectPtr<KvDbEntity> entityOfPath(KvDbObjectId pathParamId, bool alsoThroughWriteDependency);

  void compareOwnFields(KvDifferences& differences, const KvDbImpAssocSurfaceActionBody& other) const override;

 private:
  std::int32_t m_pathBasedInt = 0;
};
