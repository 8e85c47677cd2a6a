#pragma once

#include "database/compound_object_id.h"
#include "database/subent_id.h"
#include "export.h"
#include "geometry/vector3d.h"

class ENTITY;

// One input of a trim. Trimming is not supported, so it keeps nothing: the setters do nothing and the answers are
// fixed.
class KV_EXPORT KvDbSurfaceTrimInfo {
 public:
  enum TrimRelation : std::int32_t { kOutsideTool = 0, kInsideTool = 1 };

  virtual ~KvDbSurfaceTrimInfo() = default;

  void setTrimInfo(const KvDbCompoundObjectId& /*toolBodyId*/, const KvGeVector3d& /*projVector*/, TrimRelation) {}
  void setTrimInfo(ENTITY* /*toolBody*/, const KvGeVector3d& /*projVector*/, TrimRelation) {}
  void setTrimInfo(const KvDbCompoundObjectId& /*toolBodyId*/, TrimRelation, const KvDbSubentId& /*faceSubentId*/) {}
  void setTrimInfo(ENTITY* /*toolBody*/, TrimRelation, const KvDbSubentId& /*faceSubentId*/) {}
  void setToolBody(ENTITY*) {}
  void setToolBodyId(const KvDbCompoundObjectId&) {}
  void setRelation(TrimRelation) {}
  void setProjVector(const KvGeVector3d&) {}

  bool isCurve() const { return false; }
  ENTITY* toolBody() const { return nullptr; }
  KvDbCompoundObjectId toolBodyId() const { return {}; }
  TrimRelation relation() const { return kOutsideTool; }
  KvGeVector3d projVector() const { return {}; }
  KvDbSubentId faceSubentId() const { return {}; }
};
