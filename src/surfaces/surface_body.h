#pragma once

#include "assoc/param_based_action_body.h"
#include "database/geom_ref.h"

class KvDbEntity;
class KvDbGripData;

namespace KvDb {
enum GripStat : int;
}

// The body of an action that makes a surface. Evaluation rebuilds the surface from its inputs, from the action's value
// parameters and from what the old surface was made with; the new one keeps the old one's id and properties.
//
// The other operations are not supported: each gives a fixed answer and changes nothing.
class KV_EXPORT KvDbAssocSurfaceActionBody : public KvDbAssocParamBasedActionBody {
 public:
  KV_RX_CLASS(KvDbAssocSurfaceActionBody, KvDbAssocParamBasedActionBody);

  void evaluateOverride() override;

  virtual bool isSemiAssociativitySatisfiedOverride() const { return false; }
  virtual Kvsys::ErrorStatus getGripPoints(KvArray<KvDbGripData*>&, double, int, const KvGeVector3d&, int) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus getGripPoints(KvArray<KvGePoint3d>&, KvArray<int>&, KvArray<int>&) const {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus moveGripPoints(const KvArray<void*>&, const KvGeVector3d&, int) {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus moveGripPoints(const KvArray<int>&, const KvGeVector3d&) { return Kvsys::eNotImplemented; }
  virtual Kvsys::ErrorStatus moveStretchPoints(const KvArray<int>&, const KvGeVector3d&) {
    return Kvsys::eNotImplemented;
  }
  virtual Kvsys::ErrorStatus getGripEntityUCS(const void*, KvGeVector3d&, KvGePoint3d&, KvGeVector3d&) const {
    return Kvsys::eNotImplemented;
  }
  virtual void gripStatus(KvDb::GripStat) {}
  virtual void list() const {}

  KvDbObjectId resultingSurfaceDep(bool, bool) { return kNullId; }
  KvDbObjectId resultingSurface() const { return kNullId; }
  bool isSemiAssociative() const { return false; }
  Kvsys::ErrorStatus setResultingSurface(KvDbObjectId, bool) { return Kvsys::eNotImplemented; }
  static Kvsys::ErrorStatus findActionsThatAffectedTopologicalSubentity(const KvDbEntity*, const KvDbSubentId&,
                                                                        KvDbObjectIdArray&) {
    return Kvsys::eNotImplemented;
  }
  static Kvsys::ErrorStatus getTopologicalSubentitiesForActionsOnEntity(const KvDbEntity*, bool, KvDbObjectIdArray&,
                                                                        KvArray<KvArray<KvDbSubentId>>&) {
    return Kvsys::eNotImplemented;
  }
  static Kvsys::ErrorStatus getSurfacesDirectlyDependentOnObject(const KvDbObject*, KvDbObjectIdArray&) {
    return Kvsys::eNotImplemented;
  }

 protected:
  // The implementation that it makes is that of an offset body.
  explicit KvDbAssocSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);
};

// The body of a surface that is made from curves. None of these operations is supported.
class KV_EXPORT KvDbAssocPathBasedSurfaceActionBody : public KvDbAssocSurfaceActionBody {
 public:
  KV_RX_CLASS(KvDbAssocPathBasedSurfaceActionBody, KvDbAssocSurfaceActionBody);

  Kvsys::ErrorStatus removeAllPathParams() { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getInputPathParams(KvDbObjectIdArray&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getInputPaths(KvArray<KvArray<KvArray<KvDbEdgeRef>>>&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setInputPaths(const KvArray<KvArray<KvDbEdgeRef>>&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setInputPaths(const KvArray<KvDbPathRef>&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus updateInputPath(int, const KvDbPathRef&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus removeAllVertexParams() { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getInputVertexParams(KvDbObjectIdArray&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setInputPoints(const KvArray<KvDbVertexRef>&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getInputPoints(KvArray<KvDbVertexRef>&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus makeInputPathsDrawOnTopOfResultingSurface() { return Kvsys::eNotImplemented; }

 protected:
  // Whatever the argument, it has an offset body's implementation until a derived class installs its own.
  explicit KvDbAssocPathBasedSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);
};
