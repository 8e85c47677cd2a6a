/*
 * Declares the public face of each surface body: a runtime class, a constructor, and operations
 * that answer without looking at the action. The work is done by the implementation object that
 * the constructor installs. The base class's evaluateOverride hands it the id of the owning
 * action, and it finds the values, the inputs and the output from there. A getter's result here
 * therefore says nothing about the surface that an evaluation will make.
 */
#pragma once

// The kinds of surface body. They arrive with a drawing, or are put together through their runtime classes, and work
// when their actions are evaluated; their values are the value parameters of those actions (surfaces/param_names.h).
//
// The operations declared here are not supported: each gives a fixed answer and changes nothing. A pair of strings is
// an expression and its evaluator id.

#include "modeler/surfaces.h"
#include "surfaces/surface_body.h"
#include "surfaces/trim_info.h"

// Extrudes a profile by a height, with a taper.
class KV_EXPORT KvDbAssocExtrudedSurfaceActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  // The second class must be the direct base, as the constructor in surface_kinds.cpp initialises
  // its base through RxParent.
  KV_RX_CLASS(KvDbAssocExtrudedSurfaceActionBody, KvDbAssocPathBasedSurfaceActionBody);

  // kAssocDoNotCreateImpObject does not leave this body without an implementation: the path based
  // parent installs an offset one whatever it is told, and that stays until another is set.
  explicit KvDbAssocExtrudedSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // The strings come back as they were passed, and 0 does not mean a flat extrusion. The height
  // that the action holds is reached through getExtrusionHeight on the implementation.
  double height(KvString&, KvString&) const { return 0; }
  Kvsys::ErrorStatus setHeight(double, const KvString& = {}, const KvString& = {}) { return Kvsys::eNotImplemented; }
  double taperAngle(KvString&, KvString&) const { return 0; }
  // The angle is dropped, so the next evaluation does not see it. To change the action's value,
  // use setExtrusionTaperAngle on the implementation.
  Kvsys::ErrorStatus setTaperAngle(double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  // The id passed for the result is not written, so the status must be checked before the id is
  // used.
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvDbPathRef&, const KvGeVector3d&,
                                           const KvDbSweepOptions&, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Fills a flat loop of curves.
class KV_EXPORT KvDbAssocPlaneSurfaceActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  // The implementation of this kind derives from the extruded one, but the public class does not:
  // a plane body is no KvDbAssocExtrudedSurfaceActionBody.
  KV_RX_CLASS(KvDbAssocPlaneSurfaceActionBody, KvDbAssocPathBasedSurfaceActionBody);

  explicit KvDbAssocPlaneSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvDbPathRef&, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Sweeps a profile along a path.
class KV_EXPORT KvDbAssocSweptSurfaceActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  // As with the plane kind, only the implementation derives from the extruded one, so height and
  // taper angle are not offered here.
  KV_RX_CLASS(KvDbAssocSweptSurfaceActionBody, KvDbAssocPathBasedSurfaceActionBody);

  explicit KvDbAssocSweptSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // -1 could pass for a real angle, so it cannot serve as a test for a missing one. The action
  // holds this value under kRotationAngle, not under a name of its own, and the implementation's
  // alignAngle reads it.
  double alignAngle(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setAlignAngle(double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  double twistAngle(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setTwistAngle(double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  double scaleFactor(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setScaleFactor(double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvDbPathRef&, const KvDbPathRef&,
                                           const KvDbSweepOptions&, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Revolves a profile about an axis.
class KV_EXPORT KvDbAssocRevolvedSurfaceActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  KV_RX_CLASS(KvDbAssocRevolvedSurfaceActionBody, KvDbAssocPathBasedSurfaceActionBody);

  explicit KvDbAssocRevolvedSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // The answer does not follow setRevolveAngle on the implementation: after a call with 2.0 there,
  // this still gives -1.
  double revolveAngle(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setRevolveAngle(double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvDbPathRef&, const KvDbPathRef&, double, double,
                                           const KvDbRevolveOptions&, bool, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Lofts through cross sections. KvDbImpAssocLoftedSurfaceActionBody::createInstance makes one.
class KV_EXPORT KvDbAssocLoftedSurfaceActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  KV_RX_CLASS(KvDbAssocLoftedSurfaceActionBody, KvDbAssocPathBasedSurfaceActionBody);

  // The values run from 0 to 3 in this order. The network kind uses the same enum, so a change
  // here reaches both.
  enum ProfileType : int { kStartCrossSection, kEndCrossSection, kStartGuide, kEndGuide };

  explicit KvDbAssocLoftedSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // The int and the strings are not written; give them values before the call if they are read
  // whatever the status.
  Kvsys::ErrorStatus getContinuity(ProfileType, int&, KvString&, KvString&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setContinuity(ProfileType, int, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  Kvsys::ErrorStatus getBulge(ProfileType, double&, KvString&, KvString&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setBulge(ProfileType, double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  // This does not forward to the implementation's createInstance, though the names match; a caller
  // must go there directly.
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvArray<KvDbGeomRef*>&, const KvArray<KvDbPathRef>&,
                                           const KvDbPathRef&, const KvDbLoftOptions&, const KvArray<int>&,
                                           const KvArray<double>&, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// A loft under another name.
class KV_EXPORT KvDbAssocNetworkSurfaceActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  // This class is not derived from the loft's, so code that looks for
  // KvDbAssocLoftedSurfaceActionBody does not find a network body.
  KV_RX_CLASS(KvDbAssocNetworkSurfaceActionBody, KvDbAssocPathBasedSurfaceActionBody);

  using ProfileType = KvDbAssocLoftedSurfaceActionBody::ProfileType;

  explicit KvDbAssocNetworkSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // ProfileType is the loft's own enum, not a copy, so its constants pass to both kinds without a
  // cast.
  Kvsys::ErrorStatus getContinuity(ProfileType, int&, KvString&, KvString&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setContinuity(ProfileType, int, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  Kvsys::ErrorStatus getBulge(ProfileType, double&, KvString&, KvString&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setBulge(ProfileType, double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvArray<KvDbPathRef>&, const KvArray<KvDbPathRef>&,
                                           const KvArray<int>&, const KvArray<double>&, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Keeps a surface at a distance from another.
class KV_EXPORT KvDbAssocOffsetSurfaceActionBody : public KvDbAssocSurfaceActionBody {
 public:
  // The parent is the plain surface body, so there are no path operations here, in step with the
  // implementation and its record.
  KV_RX_CLASS(KvDbAssocOffsetSurfaceActionBody, KvDbAssocSurfaceActionBody);

  // Here kAssocDoNotCreateImpObject is obeyed all the way up: the body has no implementation, and
  // evaluateOverride does nothing until one is set.
  explicit KvDbAssocOffsetSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  double distance(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setDistance(double, const KvString& = {}, const KvString& = {}) { return Kvsys::eNotImplemented; }
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, KvDbObjectId, double, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Keeps a surface that continues another.
class KV_EXPORT KvDbAssocExtendSurfaceActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  // Path based although its input is a surface. This is in line with the implementation, whose
  // record holds the path based part before its own.
  KV_RX_CLASS(KvDbAssocExtendSurfaceActionBody, KvDbAssocPathBasedSurfaceActionBody);

  explicit KvDbAssocExtendSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  double distance(KvString&, KvString&) const { return 0; }
  Kvsys::ErrorStatus setDistance(double, const KvString& = {}, const KvString& = {}) { return Kvsys::eNotImplemented; }
  // The extension type is ignored with the rest; evaluation uses kExtendEdge in every case.
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvArray<KvDbEdgeRef>&, double,
                                           KvDbSurface::EdgeExtensionType, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Rounds the corner between two surfaces.
class KV_EXPORT KvDbAssocFilletSurfaceActionBody : public KvDbAssocSurfaceActionBody {
 public:
  KV_RX_CLASS(KvDbAssocFilletSurfaceActionBody, KvDbAssocSurfaceActionBody);

  explicit KvDbAssocFilletSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // 0 does not mean a sharp corner; evaluation reads the radius from the action.
  double radius(KvString&, KvString&) const { return 0; }
  Kvsys::ErrorStatus setRadius(double, const KvString& = {}, const KvString& = {}) { return Kvsys::eNotImplemented; }
  // This agrees with evaluation, which passes kTrimNone whatever mode the record holds.
  KvDb::FilletTrimMode trimMode() const { return KvDb::kTrimNone; }
  Kvsys::ErrorStatus setTrimMode(KvDb::FilletTrimMode) { return Kvsys::eNotImplemented; }
  // The pointer is not used, so what it points at stays as it was. The hint points that evaluation
  // works with come from the filed record, and are placed in the XY plane.
  Kvsys::ErrorStatus getHintPoints(KvGePoint3d*) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setHintPoints(const KvGePoint3d*, const KvGeVector3d&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getFilletHandleData(KvGePoint3d&, KvGeVector3d&, KvGePoint3d&, KvGeVector3d&) const {
    return Kvsys::eNotImplemented;
  }
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, KvDbObjectId, const KvGePoint3d&, KvDbObjectId,
                                           const KvGePoint3d&, double, KvDb::FilletTrimMode, const KvGeVector3d&, bool,
                                           KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Keeps its data and rebuilds nothing.
class KV_EXPORT KvDbAssocPatchSurfaceActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  KV_RX_CLASS(KvDbAssocPatchSurfaceActionBody, KvDbAssocPathBasedSurfaceActionBody);

  explicit KvDbAssocPatchSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // Unlike the loft's getContinuity, this gives no status, so nothing in the call shows that the
  // -1 is a fixed answer.
  int continuity(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setContinuity(int, const KvString& = {}, const KvString& = {}) { return Kvsys::eNotImplemented; }
  double bulge(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setBulge(double, const KvString& = {}, const KvString& = {}) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setConstraintPoints(const KvArray<KvDbVertexRef>&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setConstraintCurves(const KvArray<KvDbEdgeRef>&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getContinuityGripPoint(KvGePoint3d&) const { return Kvsys::eNotImplemented; }
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvDbPathRef&, const KvArray<KvDbEdgeRef>&,
                                           const KvArray<KvDbVertexRef>&, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
  // The int and the double separate this from the overload above; both give the same answer.
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvDbPathRef&, const KvArray<KvDbEdgeRef>&,
                                           const KvArray<KvDbVertexRef>&, int, double, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Keeps its data and rebuilds nothing.
class KV_EXPORT KvDbAssocBlendSurfaceActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  KV_RX_CLASS(KvDbAssocBlendSurfaceActionBody, KvDbAssocPathBasedSurfaceActionBody);

  explicit KvDbAssocBlendSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // All four blend getters that return a number give -1, and each leaves both strings alone.
  short startEdgeContinuity(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setStartEdgeContinuity(short, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  short endEdgeContinuity(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setEndEdgeContinuity(short, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  double startEdgeBulge(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setStartEdgeBulge(double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  double endEdgeBulge(KvString&, KvString&) const { return -1; }
  Kvsys::ErrorStatus setEndEdgeBulge(double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  // The options object keeps its contents, so what the caller had put in it can be mistaken for
  // the body's own options.
  Kvsys::ErrorStatus getBlendOptions(KvDbBlendOptions&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setBlendOptions(const KvDbBlendOptions&) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getContinuityGripPoints(KvGePoint3d&, KvGePoint3d&) const { return Kvsys::eNotImplemented; }
  // Neither pointer is set. Start them at null, or code that goes on past the status will use a
  // stray address.
  Kvsys::ErrorStatus getProfiles(KvDbLoftProfile*&, KvDbLoftProfile*&) const { return Kvsys::eNotImplemented; }
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvDbLoftProfile*, const KvDbLoftProfile*,
                                           const KvDbBlendOptions&, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Keeps its data and rebuilds nothing.
class KV_EXPORT KvDbAssocTrimSurfaceActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  KV_RX_CLASS(KvDbAssocTrimSurfaceActionBody, KvDbAssocPathBasedSurfaceActionBody);

  explicit KvDbAssocTrimSurfaceActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  Kvsys::ErrorStatus setTrimInfo(const KvArray<KvDbSurfaceTrimInfo>&, bool) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus makeTrimPermanent() { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus untrim() { return Kvsys::eNotImplemented; }
  // A fixed 1, not a measured area, so it must not be summed or compared.
  double getTrimmedArea() const { return 1; }
  // The array of ids is neither cleared nor added to, so ids from an earlier call stay in it.
  static Kvsys::ErrorStatus createInstance(KvDbObjectId, const KvArray<KvDbSurfaceTrimInfo>&, bool, bool,
                                           KvDbObjectIdArray&) {
    return Kvsys::eNotImplemented;
  }
};

// Files as an offset body and does nothing. It loads only after a client has called its rxInit.
class KV_EXPORT KvDbAssocEdgeChamferActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  KV_RX_CLASS(KvDbAssocEdgeChamferActionBody, KvDbAssocPathBasedSurfaceActionBody);

  // The implementation that this installs is of the same class as the one that the parent has
  // already made by then.
  explicit KvDbAssocEdgeChamferActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // The override is needed although it is empty: the inherited one would run the offset
  // implementation, which could replace the output with an offset of another surface that the
  // action depends on.
  void evaluateOverride() override {}

  double baseDistance(KvString&, KvString&) const { return 0; }
  Kvsys::ErrorStatus setBaseDistance(double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  double otherDistance(KvString&, KvString&) const { return 0; }
  Kvsys::ErrorStatus setOtherDistance(double, const KvString& = {}, const KvString& = {}) {
    return Kvsys::eNotImplemented;
  }
  Kvsys::ErrorStatus setInput(const KvArray<KvDbFullSubentPath>&, const KvDbSubentId&) {
    return Kvsys::eNotImplemented;
  }
  static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>&, const KvDbSubentId&, double, double,
                                           bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};

// Likewise.
class KV_EXPORT KvDbAssocEdgeFilletActionBody : public KvDbAssocPathBasedSurfaceActionBody {
 public:
  // Unrelated to KvDbAssocFilletSurfaceActionBody, which rounds the corner between two surfaces:
  // this kind has a different parent and a different implementation.
  KV_RX_CLASS(KvDbAssocEdgeFilletActionBody, KvDbAssocPathBasedSurfaceActionBody);

  explicit KvDbAssocEdgeFilletActionBody(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // As for the chamfer, without this override the offset implementation would be let loose on the
  // output.
  void evaluateOverride() override {}

  // The offset implementation behind this body has a distance but no radius, so there is no value
  // to pass on.
  double radius(KvString&, KvString&) const { return 0; }
  Kvsys::ErrorStatus setRadius(double, const KvString& = {}, const KvString& = {}) { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus setInputEdges(const KvArray<KvDbFullSubentPath>&) { return Kvsys::eNotImplemented; }
  static Kvsys::ErrorStatus createInstance(const KvArray<KvDbFullSubentPath>&, double, bool, KvDbObjectId&) {
    return Kvsys::eNotImplemented;
  }
};
