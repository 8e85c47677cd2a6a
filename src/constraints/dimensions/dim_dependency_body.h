#pragma once

#include "database/subent_geometry.h"
#include "dependencies/dependency_body.h"
#include "filing/filed_fields.h"

class KvConstrainedGeometry;
class KvExplicitConstraint;

// Ties an entity that shows a dimensional constraint to that constraint, and through it to its variable.
//
// The body's dependency is attached to the entity and owned by a constraint group. Without such a group, a constraint
// that names the dependency or a variable, whichever it needs, an operation answers eOperationFailed, null or an empty
// text. An object of another class behind a stored id throws KvError_NotThatKindOfClass.
class KV_EXPORT KvDbAssocDimDependencyBodyBase : public KvDbAssocDependencyBody {
 public:
  KV_RX_CLASS(KvDbAssocDimDependencyBodyBase, KvDbAssocDependencyBody);

  explicit KvDbAssocDimDependencyBodyBase(KvDbAssocCreateImpObject createImpObject = kAssocCreateImpObject);

  // The first such body among the entity's dependencies; eOperationFailed and null when there is none.
  static Kvsys::ErrorStatus getFromEntity(KvDbObjectId entityId, KvDbObjectId& bodyId);
  // Whether deleting a dimensional constraint erases its dimension, for the whole process. At first it does.
  static bool getEraseDimensionIfDependencyIsErased();
  // Answers the new setting.
  static bool setEraseDimensionIfDependencyIsErased(bool erasesDimension);

  // The constraint

  KvExplicitConstraint* constraint() const;
  // All three append, in the order of connection.
  Kvsys::ErrorStatus getConstrainedGeoms(KvArray<KvConstrainedGeometry*>& geometries) const;
  Kvsys::ErrorStatus getConstrainedGeoms(KvArray<KvDbFullSubentPath>& paths) const;
  // In the coordinates of the work plane, and without splines. The direction is zero but for a distance constraint.
  Kvsys::ErrorStatus getConstrainedGeoms(KvArray<KvDbSubentGeometry>& geometries, KvGeVector3d& direction) const;
  bool isConstraintActive() const;
  Kvsys::ErrorStatus deactivateConstraint();
  Kvsys::ErrorStatus reactivateConstraint();
  // A switch in either direction leaves the variable with the measured value and no expression.
  Kvsys::ErrorStatus setIsReferenceOnly(bool isReferenceOnly);

  // The variable

  KvDbObjectId variable() const;
  // The value as "%g"; 0 when it is no number.
  Kvsys::ErrorStatus getVariableNameAndExpression(KvString& name, KvString& expression, KvString& value) const;
  // An empty name keeps the present one; a refused name changes nothing. A refused expression leaves the new name.
  Kvsys::ErrorStatus setVariableNameAndExpression(const KvString& name, const KvString& expression);
  // The variable loses its expression.
  Kvsys::ErrorStatus setVariableValueToMeasuredValue();

  // The entity

  // Shows "name=expression" or, without an expression, "(name=value)".
  Kvsys::ErrorStatus setEntityNameAndExpression(const KvString& name, const KvString& expression,
                                                const KvString& value);
  // Of the variable, and then of the entity.
  Kvsys::ErrorStatus setNameAndExpression(const KvString& name, const KvString& expression);
  // "name=expression" or "name=value", whatever the format.
  KvString composeEntityText(int nameFormat = 0) const;
  Kvsys::ErrorStatus getMeasuredValue(double& value) const;

  void evaluateOverride() override;
  Kvsys::ErrorStatus updateDependentOnObjectOverride() override { return Kvsys::eOk; }
  // Never: the entity only shows the constraint.
  Kvsys::ErrorStatus isRelevantChangeOverride(bool& answer) const override;

  virtual KvString getEntityTextOverride() const = 0;
  virtual Kvsys::ErrorStatus setEntityTextOverride(const KvString& text) = 0;
  virtual double getEntityMeasurementOverride() const = 0;
  virtual bool isEntityAttachmentChangedOverride() const = 0;

  // Not supported: these give a fixed answer and change nothing.

  Kvsys::ErrorStatus updateEntityText() { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus getEntityNameAndExpression(KvString&, KvString&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus validateEntityText(const KvString&, KvString&) const { return Kvsys::eNotImplemented; }
  Kvsys::ErrorStatus entityAttachmentPointMoved(const KvArray<KvDbSubentGeometry>&, double) {
    return Kvsys::eNotImplemented;
  }
  static Kvsys::ErrorStatus getNameAndExpressionFromEntityText(const KvString&, bool, double, bool, KvString&,
                                                               KvString&) {
    return Kvsys::eNotImplemented;
  }
  int getCurrentlyUsedEntityNameFormat() const { return -1; }
  void dragStatus(KvDbAssocDragStatus) {}
  static KvString formatToCurrentPrecision(const KvString&, bool) { return {}; }

  struct NotificationIgnorer {
    static bool isIgnoringNotifications() { return false; }
  };

 protected:
  // The body cannot be erased on its own: it goes and comes back with its dependency, and goes when that is gone.
  Kvsys::ErrorStatus subErase(bool erasing) override;
};

// The body for a KvDbDimension.
class KV_EXPORT KvDbAssocDimDependencyBody : public KvDbAssocDimDependencyBodyBase {
 public:
  KV_RX_CLASS(KvDbAssocDimDependencyBody, KvDbAssocDimDependencyBodyBase);

  KvDbAssocDimDependencyBody();

  // Makes a write dependency on the dimension, with such a body. It has no owner until it is given to a constraint
  // group with a new constraint. eOperationFailed for the null id.
  static Kvsys::ErrorStatus createAndPostToDatabase(KvDbObjectId dimensionId, KvDbObjectId& dependencyId,
                                                    KvDbObjectId& bodyId);

  // Moves the dimension of a distance constraint onto the solved geometry, and shows the variable in its text.
  Kvsys::ErrorStatus updateDependentOnObjectOverride() override;

  KvString getEntityTextOverride() const override;
  Kvsys::ErrorStatus setEntityTextOverride(const KvString& text) override;
  // 0 without a dimension.
  double getEntityMeasurementOverride() const override;
  bool isEntityAttachmentChangedOverride() const override { return true; }
};

// The body for a parameter of a dynamic block. It is only filed: its entity operations throw or answer eNotImplemented.
class KV_EXPORT KvDbBlockParameterDependencyBody : public KvDbAssocDimDependencyBodyBase {
 public:
  KV_RX_CLASS(KvDbBlockParameterDependencyBody, KvDbAssocDimDependencyBodyBase);

  KvString getEntityTextOverride() const override { kvThrow(Kvsys::eNotImplemented); }
  Kvsys::ErrorStatus setEntityTextOverride(const KvString&) override { return Kvsys::eNotImplemented; }
  double getEntityMeasurementOverride() const override { kvThrow(Kvsys::eNotImplemented); }
  bool isEntityAttachmentChangedOverride() const override { kvThrow(Kvsys::eNotImplemented); }

  KV_FILED_FIELDS;
};
