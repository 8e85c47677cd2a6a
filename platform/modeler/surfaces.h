#pragma once

// The surface entities. Each holds a snapshot of the shape that it was made with, and what it was made with besides the
// curves. A creation that fails changes nothing: eInvalidInput for an entity that is no bounded curve or a value out of
// range, eDegenerateGeometry for a result without an area.

#include "modeler/modeler_entities.h"
#include "modeler/surface_options.h"

class KvDbSurface : public KvDbModelerEntity {
 public:
  KV_RX_CLASS(KvDbSurface, KvDbModelerEntity);

  enum EdgeExtensionType : int { kExtendEdge = 0, kStretchEdge = 1 };

  int uIsolineDensity() const { return readable(m_uIsolineDensity); }
  int vIsolineDensity() const { return readable(m_vIsolineDensity); }
  void setUIsolineDensity(int density) { writable(m_uIsolineDensity) = density; }
  void setVIsolineDensity(int density) { writable(m_vIsolineDensity) = density; }

  // Both make a surface outside the database. A fillet joins two flat surfaces, on the sides where the hint points lie;
  // trimming them, and projecting the hints, is not supported.
  static Kvsys::ErrorStatus createOffsetSurface(const KvDbEntity* input, double distance,
                                                KvDbObjectPtr<KvDbSurface>& result);
  static Kvsys::ErrorStatus createFilletSurface(KvDbObjectId firstId, const KvGePoint3d& firstHint,
                                                KvDbObjectId secondId, const KvGePoint3d& secondHint, double radius,
                                                KvDb::FilletTrimMode trimMode, const KvGeVector3d& projection,
                                                KvDbObjectPtr<KvDbSurface>& result);
  // Appends a new surface to the source's block, continued straight on beyond all its edges; choosing some is not
  // supported. Neither the extension type nor the associativity makes a difference to this modeler.
  static Kvsys::ErrorStatus createExtendSurface(KvDbObjectId sourceId, const KvArray<KvDbSubentId>& edges,
                                                double distance, EdgeExtensionType type, bool isAssociativityEnabled,
                                                KvDbObjectId& newSurfaceId);

  KV_FILED_FIELDS;

 private:
  static Kvsys::ErrorStatus createWithFace(KvPointGrid face, KvDbObjectPtr<KvDbSurface>& result);

  int m_uIsolineDensity = 6;
  int m_vIsolineDensity = 6;
};

class KvDbExtrudedSurface : public KvDbSurface {
 public:
  KV_RX_CLASS(KvDbExtrudedSurface, KvDbSurface);

  Kvsys::ErrorStatus createExtrudedSurface(const KvDbEntity* profile, const KvGeVector3d& direction,
                                           const KvDbSweepOptions& options);
  KvGeVector3d getSweepVec() const { return readable(m_sweepVec); }
  // Leaves the shape as it is.
  void setSweepVec(const KvGeVector3d& sweepVec) { writable(m_sweepVec) = sweepVec; }
  KvDbSweepOptions getSweepOptions() const { return readable(m_options); }

  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KV_FILED_FIELDS;

 private:
  KvGeVector3d m_sweepVec;
  KvDbSweepOptions m_options;
};

class KvDbSweptSurface : public KvDbSurface {
 public:
  KV_RX_CLASS(KvDbSweptSurface, KvDbSurface);

  Kvsys::ErrorStatus createSweptSurface(const KvDbEntity* profile, const KvDbEntity* path,
                                        const KvDbSweepOptions& options);
  KvDbSweepOptions getSweepOptions() const { return readable(m_options); }

  KV_FILED_FIELDS;

 private:
  KvDbSweepOptions m_options;
};

class KvDbRevolvedSurface : public KvDbSurface {
 public:
  KV_RX_CLASS(KvDbRevolvedSurface, KvDbSurface);

  Kvsys::ErrorStatus createRevolvedSurface(const KvDbEntity* profile, const KvGePoint3d& axisPoint,
                                           const KvGeVector3d& axis, double angle, double startAngle,
                                           const KvDbRevolveOptions& options);
  KvGePoint3d getAxisPnt() const { return readable(m_axisPoint); }
  KvGeVector3d getAxisVec() const { return readable(m_axis); }
  double getRevolveAngle() const { return readable(m_angle); }
  double getStartAngle() const { return readable(m_startAngle); }
  KvDbRevolveOptions getRevolveOptions() const { return readable(m_options); }

  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KV_FILED_FIELDS;

 private:
  KvGePoint3d m_axisPoint;
  KvGeVector3d m_axis;
  double m_angle = 0;
  double m_startAngle = 0;
  KvDbRevolveOptions m_options;
};

class KvDbLoftedSurface : public KvDbSurface {
 public:
  KV_RX_CLASS(KvDbLoftedSurface, KvDbSurface);

  // It takes two sections or more. The path, which may be null, bends the surface as one more guide.
  Kvsys::ErrorStatus createLoftedSurface(const std::vector<const KvDbEntity*>& sections,
                                         const std::vector<const KvDbEntity*>& guides, const KvDbEntity* path,
                                         const KvDbLoftOptions& options);
  KvDbLoftOptions getLoftOptions() const { return readable(m_options); }

  KV_FILED_FIELDS;

 private:
  KvDbLoftOptions m_options;
};

class KvDbPlaneSurface : public KvDbSurface {
 public:
  KV_RX_CLASS(KvDbPlaneSurface, KvDbSurface);

  Kvsys::ErrorStatus createFromRegion(const KvDbRegion& region);

  KV_FILED_FIELDS;
};
