/*
 * Declares the implementation of a line without ends and the construction lines built on it. The
 * base class holds the line in one tracked field, and every accessor, the backup and the exchange
 * with the entity work on that field. The construction variants go through KvWithoutEntity, which
 * cuts off reading and writing, and change the field through their own placing methods.
 */
#pragma once

#include "constraints/model/geometry/curve_impl.h"
#include "constraints/model/geometry/line.h"
#include "geometry/line3d.h"

// The virtual accessors let a derived kind answer from other data; isEqual, fileFields and
// writeEntity go through pointOnLine and direction, so they follow such an override.
class KV_EXPORT KvConstrainedLineImpl : public KvConstrainedCurveImpl {
 public:
  KvConstrainedLineImpl() : KvConstrainedLineImpl(kLine) {}

  KV_FILED_FIELDS;

  Kvsys::ErrorStatus attachToGeomDependency(KvDbObjectId dependencyId) override;
  bool isEqual(const KvConstrainedGeometryImpl* other) const override;
  // A line without ends stays changed when the entity is no KvDbXline.
  Kvsys::ErrorStatus updateDatabaseEntity(KvDbEntity* entity, const KvDbAssocGeomDependency* dependency,
                                          const KvGeMatrix3d& planeToWorld) override;

  // Also decides whether updateDatabaseEntity insists on a KvDbXline.
  bool isBounded() const override { return false; }
  // A line without ends has no start, end, middle or center, so these three calls refuse. An
  // implicit point on it then reports the origin as its position, and moving that point fails
  // without altering the line.
  Kvsys::ErrorStatus implicitPointPosition(const KvConstrainedImplicitPointImpl&, KvGePoint3d&) const override {
    return Kvsys::eOperationFailed;
  }
  Kvsys::ErrorStatus setImplicitPointPosition(const KvConstrainedImplicitPointImpl&, const KvGePoint3d&) override {
    return Kvsys::eOperationFailed;
  }
  Kvsys::ErrorStatus originalImplicitPointPosition(const KvConstrainedImplicitPointImpl&, KvGePoint3d&) const override {
    return Kvsys::eOperationFailed;
  }

  virtual KvGePoint3d pointOnLine() const { return m_line.current.pointOnLine(); }
  // Of unit length, unlike the stored vector: one set as (3,4,0) reads back as (0.6,0.8,0).
  virtual KvGeVector3d direction() const { return m_line.current.direction(); }
  // A vector counts as unchanged only when it equals the unit direction.
  virtual Kvsys::ErrorStatus setPointOnLine(const KvGePoint3d& point);
  virtual Kvsys::ErrorStatus setDirection(const KvGeVector3d& vector);
  virtual Kvsys::ErrorStatus setPointOnLineAndDirection(const KvGePoint3d& point, const KvGeVector3d& vector);
  virtual KvGeLine3d line() const { return m_line.current; }
  // Equals line() until the first change is made.
  virtual KvGeLine3d originalLine() const { return original(m_line); }

 protected:
  // Lets a derived kind pass its own value, which asSameKind compares before it casts.
  explicit KvConstrainedLineImpl(Kind kind) : KvConstrainedCurveImpl(kind) {}

  // beginChange calls this on the first change only: after moves from A to B to C the backup still
  // holds A.
  void backUpGeometry() override { m_line.backUp(); }
  // A read counts as a change, whether or not anything moved.
  Kvsys::ErrorStatus readEntity(const KvDbEntity& entity, KvDbObjectId, const KvGeMatrix3d& toPlane) override;
  Kvsys::ErrorStatus writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                 const KvGeMatrix3d& planeToWorld) override;

  // In work plane coordinates; call beginChange before altering `current`, or the state before the
  // change is lost.
  KvTracked<KvGeLine3d> m_line;
};

// Shares kLine with an entity's line, so isEqual can match the two. The overrides in
// KvWithoutEntity return at once, so an update does not clear the changed flag and a read records
// no dependency.
class KV_EXPORT KvConstrainedConstructionLineImpl : public KvWithoutEntity<KvConstrainedLineImpl> {
 protected:
  KvConstrainedConstructionLineImpl() : KvWithoutEntity(kLine) {}
};

// Follows its points only when deriveFromConnectedGeometry is called; between calls it keeps the
// last place.
class KV_EXPORT KvConstrained2PointsConstructionLineImpl : public KvConstrainedConstructionLineImpl {
 public:
  KvConstrained2PointsConstructionLineImpl() = default;
  KvConstrained2PointsConstructionLineImpl(const KvGePoint3d& first, const KvGePoint3d& second) {
    setPoints(first, second);
  }

  // Moves to the first two connected points, if there are two.
  void deriveFromConnectedGeometry() override;
  // Leaves the changed flag as it is.
  Kvsys::ErrorStatus setPoints(const KvGePoint3d& first, const KvGePoint3d& second);
};

// Has no connected points to follow, so it moves only when it is placed anew.
class KV_EXPORT KvConstrainedDatumLineImpl : public KvConstrainedConstructionLineImpl {
 public:
  KvConstrainedDatumLineImpl() : KvConstrainedDatumLineImpl(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis) {}
  KvConstrainedDatumLineImpl(const KvGePoint3d& point, const KvGeVector3d& vector) {
    setPointAndDirection(point, vector);
  }

  // Places the line, and clears the changed flag.
  Kvsys::ErrorStatus setPointAndDirection(const KvGePoint3d& point, const KvGeVector3d& vector);
};
