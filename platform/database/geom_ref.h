#pragma once

// References to geometry. They are values: each holds the geometry itself, the place that it comes from, or both.

#include <memory>

#include "base/smart_ptr.h"
#include "database/compound_object_id.h"
#include "database/subent_id.h"
#include "geometry/curve3d.h"

class KvDbEntity;

class KvDbGeomRef : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbGeomRef, KvRxObject);

  // It holds no geometry and names no entity.
  virtual bool isEmpty() const = 0;
  // A counted copy of the same class.
  KvSmartPtr<KvDbGeomRef> clone() const;
  // eWrongObjectType unless `other` has this very class.
  Kvsys::ErrorStatus copyFrom(const KvRxObject* other) override = 0;
};

// An entity, or a sub-entity of it.
class KvDbSubentRef : public KvDbGeomRef {
 public:
  KV_RX_CLASS(KvDbSubentRef, KvDbGeomRef);

  KvDbSubentRef() = default;
  explicit KvDbSubentRef(KvDbCompoundObjectId entity, const KvDbSubentId& subentId = kNullSubentId)
      : m_entity(std::move(entity)), m_subentId(subentId) {}

  const KvDbCompoundObjectId& entity() const { return m_entity; }
  const KvDbSubentId& subentId() const { return m_subentId; }
  void setEntity(KvDbCompoundObjectId entity) { m_entity = std::move(entity); }
  void setSubentity(const KvDbSubentId& subentId) { m_subentId = subentId; }

  bool isEmpty() const override { return m_entity.isEmpty(); }
  Kvsys::ErrorStatus copyFrom(const KvRxObject* other) override;

 private:
  KvDbCompoundObjectId m_entity;
  KvDbSubentId m_subentId;
};

class KvDbVertexRef : public KvDbSubentRef {
 public:
  KV_RX_CLASS(KvDbVertexRef, KvDbSubentRef);

  KvDbVertexRef() = default;
  explicit KvDbVertexRef(const KvGePoint3d& point) : m_point(point) {}
  // A vertex of an entity, which is then also the referenced reference.
  KvDbVertexRef(const KvDbCompoundObjectId& entity, const KvDbSubentId& subentId, const KvGePoint3d& point = {})
      : KvDbVertexRef(KvDbSubentRef(entity, subentId), point) {}
  // A point that is derived from other geometry. It keeps a copy of that reference, and has its entity and sub-entity.
  KvDbVertexRef(const KvDbGeomRef& referenced, const KvGePoint3d& point);

  // The origin when it has none.
  KvGePoint3d point() const { return m_point.value_or(KvGePoint3d::kOrigin); }
  void setPoint(const KvGePoint3d& point) { m_point = point; }
  // Null for a bare point.
  const KvDbGeomRef* referencedRef() const { return m_referenced.get(); }

  bool isEmpty() const override { return !m_point && KvDbSubentRef::isEmpty(); }
  Kvsys::ErrorStatus copyFrom(const KvRxObject* other) override;

 private:
  std::optional<KvGePoint3d> m_point;
  KvSmartPtr<KvDbGeomRef> m_referenced;  // never changed, so copies share it
};

// Each edge reference owns its curve: changing it changes no copy and no entity.
class KvDbEdgeRef : public KvDbSubentRef {
 public:
  KV_RX_CLASS(KvDbEdgeRef, KvDbSubentRef);

  KvDbEdgeRef() = default;
  // Null gives an empty reference.
  explicit KvDbEdgeRef(const KvGeCurve3d* curve) { setCurve(curve); }
  explicit KvDbEdgeRef(const KvGeCurve3d& curve) : KvDbEdgeRef(&curve) {}
  // A whole entity, with its present shape if it is a curve.
  explicit KvDbEdgeRef(const KvDbEntity& entity);
  explicit KvDbEdgeRef(KvDbCompoundObjectId entity, const KvDbSubentId& edgeSubentId = kNullSubentId,
                       const KvDbSubentId& faceSubentId = kNullSubentId, const KvGeCurve3d* curve = nullptr);
  KvDbEdgeRef(const KvDbEdgeRef& other)
      : KvDbEdgeRef(other.entity(), other.subentId(), other.m_faceSubentId, other.curve()) {}
  KvDbEdgeRef(KvDbEdgeRef&&) = default;
  KvDbEdgeRef& operator=(const KvDbEdgeRef& other) { return *this = KvDbEdgeRef(other); }
  KvDbEdgeRef& operator=(KvDbEdgeRef&&) = default;

  // Null when it has none.
  const KvGeCurve3d* curve() const { return m_curve.get(); }
  KvGeCurve3d* curve() { return m_curve.get(); }
  void setCurve(const KvGeCurve3d* curve) { m_curve = curve ? curve->copy() : nullptr; }
  // One of the faces that meet at the edge.
  const KvDbSubentId& faceSubentId() const { return m_faceSubentId; }
  void setFaceSubentity(const KvDbSubentId& faceSubentId) { m_faceSubentId = faceSubentId; }

  bool isEmpty() const override { return !m_curve && KvDbSubentRef::isEmpty(); }
  Kvsys::ErrorStatus copyFrom(const KvRxObject* other) override;

 private:
  KvDbSubentId m_faceSubentId;
  std::unique_ptr<KvGeCurve3d> m_curve;
};

class KvDbFaceRef : public KvDbSubentRef {
 public:
  KV_RX_CLASS(KvDbFaceRef, KvDbSubentRef);

  using KvDbSubentRef::KvDbSubentRef;

  Kvsys::ErrorStatus copyFrom(const KvRxObject* other) override;
};

// A row of edges.
class KvDbPathRef : public KvDbGeomRef {
 public:
  KV_RX_CLASS(KvDbPathRef, KvDbGeomRef);

  KvDbPathRef() = default;
  explicit KvDbPathRef(KvArray<KvDbEdgeRef> edgeRefs) : m_edgeRefs(std::move(edgeRefs)) {}

  const KvArray<KvDbEdgeRef>& edgeRefs() const { return m_edgeRefs; }
  void setEdgeRefs(KvArray<KvDbEdgeRef> edgeRefs) { m_edgeRefs = std::move(edgeRefs); }

  bool isEmpty() const override { return m_edgeRefs.isEmpty(); }
  Kvsys::ErrorStatus copyFrom(const KvRxObject* other) override;

 private:
  KvArray<KvDbEdgeRef> m_edgeRefs;
};
