#pragma once

#include "constraints/model/node.h"

class KvCompositeConstraint;
class KvConstrainedGeometry;
class KvGeomConstraintImpl;
class KvHelpParameter;

// A relation between one, two or three constrained geometries. The node only records it; a solver makes it hold.
class KV_EXPORT KvGeomConstraint : public KvConstraintGroupNode {
 public:
  KV_RX_CLASS(KvGeomConstraint, KvConstraintGroupNode);
  using Imp = KvGeomConstraintImpl;

  // What a group can be asked to add. Each ties two geometries unless it says otherwise.
  enum GeomConstraintType : int {
    kHorizontal = 0,  // a line, or two points
    kVertical = 1,    // a line, or two points
    kParallel = 2,
    kPerpendicular = 3,
    kNormal = 4,
    kColinear = 5,
    kCoincident = 6,  // two points, or a point and a curve
    kConcentric = 7,
    kTangent = 8,
    kEqualRadius = 9,
    kEqualLength = 10,
    kSymmetric = 11,  // three geometries
    kG2Smooth = 12,
    kFixed = 13,  // one geometry
  };

  // Both append in the order of connection, and answer eNotInDatabase when the group does not open.
  virtual Kvsys::ErrorStatus getConnectedGeometries(KvArray<KvConstrainedGeometry*>& geometries) const;
  virtual Kvsys::ErrorStatus getConnectedHelpParameters(KvArray<KvHelpParameter*>& parameters) const;
  // The parameter at which the constraint acts on the geometry with that node id; null when there is none.
  virtual KvHelpParameter* getConnectedHelpParameterFor(const KvConstrainedGeometry* geometry) const;
  KvCompositeConstraint* getOwningCompositeConstraint() const;

  bool isActive() const;
  Kvsys::ErrorStatus deactivate();
  Kvsys::ErrorStatus reactivate();
  // An implied constraint came about through another operation, and was not asked for.
  bool isImplied() const;
  void setIsImplied(bool isImplied);
  // Implied, or owned by a composite constraint. Such a constraint cannot be deleted on its own.
  bool isInternal() const;
  // Nothing disables a constraint.
  bool isEnabled() const;

 protected:
  KvGeomConstraint() = default;
};
