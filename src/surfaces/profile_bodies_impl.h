#pragma once

// The kinds that make a surface from the curves that their action depends on. Only the plane body brings its action up
// to date; the others stay changed, and so are rebuilt by every evaluation.

#include "assoc/record_filing.h"
#include "surfaces/surface_body_impl.h"

// The profile is the entity of the last dependency that is not on the output.
class KV_EXPORT KvDbImpAssocExtrudedSurfaceActionBody : public KvDbImpAssocPathBasedSurfaceActionBody {
 public:
  KV_SURFACE_VALUE(double, getExtrusionHeight, setExtrusionHeight, SurfaceParamNames::kExtrusionHeight);
  KV_SURFACE_VALUE(double, getExtrusionTaperAngle, setExtrusionTaperAngle, SurfaceParamNames::kExtrusionTaperAngle);

  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 protected:
  // The kinds derived from this one all have its DWG record. In DXF each has a section of its own in place of this
  // one's.
  template <class Self, class Io, class Field>
  static void fileDerivedKind(Self& self, Io& io, const wchar_t* marker, Field& ownInt) {
    if constexpr (Io::kIsDxf) {
      filePartOf<KvDbImpAssocPathBasedSurfaceActionBody>(self, io);
      io.marker(marker);
      io.int32(90, ownInt);
    } else {
      filePartOf<KvDbImpAssocExtrudedSurfaceActionBody>(self, io);
    }
  }

 private:
  std::int32_t m_extrudedInt = 0;
};

// The boundary is all the curves, provided that the last dependency is on one.
class KV_EXPORT KvDbImpAssocPlaneSurfaceActionBody : public KvDbImpAssocExtrudedSurfaceActionBody {
 public:
  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 private:
  std::int32_t m_planeInt = 0;
};

// The profile is the first curve, and the path the second.
class KV_EXPORT KvDbImpAssocSweptSurfaceActionBody : public KvDbImpAssocExtrudedSurfaceActionBody {
 public:
  KV_SURFACE_VALUE(double, alignAngle, setAlignAngle, SurfaceParamNames::kRotationAngle);
  KV_SURFACE_VALUE(double, twistAngle, setTwistAngle, SurfaceParamNames::kTwistAngle);
  KV_SURFACE_VALUE(double, scaleFactor, setScaleFactor, SurfaceParamNames::kScaleFactor);

  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 private:
  std::int32_t m_sweptInt = 0;
};

// The profile is the curve of the last dependency.
class KV_EXPORT KvDbImpAssocRevolvedSurfaceActionBody : public KvDbImpAssocPathBasedSurfaceActionBody {
 public:
  KV_SURFACE_VALUE(double, revolveAngle, setRevolveAngle, SurfaceParamNames::kRevolveAngle);

  void evaluateOverride(KvDbObjectId actionId) override;
  KV_FILED_FIELDS;

 private:
  std::int32_t m_revolvedInt = 0;
  bool m_revolvedFlag = false;
};
