/*
 * Serves edge and vertex requests on an entity that is one curve. Each public operation casts the
 * entity, tests the index or the curve it was given, and only then calls a protected hook that a
 * subclass fills in. The hooks therefore get an entity of the right class and need not repeat
 * those tests. On a refused request the output argument keeps the value it had. vertexPoint is the
 * key hook: it both reads a vertex and decides whether an index names one, so moving a vertex and
 * making its persistent id depend on it.
 */
#pragma once

#include <optional>

#include "geometry/curve3d.h"
#include "subent/pers_subent_id_pe.h"
#include "subent/subent_index.h"

// The extension of an Entity whose shape is one Curve. It makes all the checks, and leaves the geometry to its
// subclass. The geometry operations go by the index of a sub-entity and ignore its type.
template <class Entity, class Curve>
class KV_EXPORT SingleCurvePE : public KvDbAssocCurvePersSubentIdPE {
 public:
  // An entity of another class gives null, as does a sub-entity that persistentIdOf refuses. The
  // database and the compound id play no part in the result.
  KvSmartPtr<KvDbAssocPersSubentId> createNewPersSubent(KvDbEntity* entity, KvDbDatabase*, const KvDbCompoundObjectId&,
                                                        const KvDbSubentId& subentId) const override {
    const Entity* const served = Entity::cast(entity);
    return served ? persistentIdOf(*served, subentId) : nullptr;
  }

  using KvDbAssocCurvePersSubentIdPE::getAllSubentities;
  // Ids are added to what the array already holds; nothing is cleared. For an open spline with 3
  // control points, a vertex request adds 5 ids: the start, the end and 0 to 2.
  Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                       KvArray<KvDbSubentId>& subentIds) const override {
    const Entity* const served = Entity::cast(entity);
    if (!served) return Kvsys::eOperationFailed;
    switch (type) {
      // A curve has no faces, so this is a valid request with an empty answer. Other types, an
      // axis for example, fail instead.
      case KvDb::kFaceSubentType: break;
      case KvDb::kEdgeSubentType: subentIds.append(kOnlyEdge); break;
      case KvDb::kVertexSubentType: subentIds.appendAll(verticesOf(*served)); break;
      default: return Kvsys::eOperationFailed;
    }
    return Kvsys::eOk;
  }

  Kvsys::ErrorStatus getVertexSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& vertex,
                                                KvGePoint3d& point) const override {
    const Entity* const served = Entity::cast(entity);
    const std::optional<KvGePoint3d> found = served ? vertexPoint(*served, vertex.index()) : std::nullopt;
    if (!found) return Kvsys::eOperationFailed;
    point = *found;
    return Kvsys::eOk;
  }

  Kvsys::ErrorStatus getEdgeSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& edge,
                                              std::unique_ptr<KvGeCurve3d>& curve) const override {
    const Entity* const served = Entity::cast(entity);
    return served && isEdge(edge) ? readCurve(*served, curve) : Kvsys::eOperationFailed;
  }

  Kvsys::ErrorStatus setVertexSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& vertex,
                                                const KvGePoint3d& point) const override {
    Entity* const served = Entity::cast(entity);
    // Reading the point first is how the index gets checked: moveVertex may be called only with an
    // index that vertexPoint accepts. The point that was read is thrown away.
    if (!served || !vertexPoint(*served, vertex.index())) return Kvsys::eOperationFailed;
    return moveVertex(*served, vertex.index(), point);
  }

  Kvsys::ErrorStatus setEdgeSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& edge,
                                              const KvGeCurve3d* curve) const override {
    Entity* const served = Entity::cast(entity);
    // Null when no curve was given or when its geometry is not a Curve. A ray, for instance, takes
    // a KvGeRay3d and refuses a line segment.
    const Curve* const accepted = curve ? curve->as<Curve>() : nullptr;
    return served && accepted && isEdge(edge) ? writeCurve(*served, *accepted) : Kvsys::eOperationFailed;
  }

  // Gives the target's edge or vertex the geometry of the source's.
  virtual Kvsys::ErrorStatus copySubentityGeometry(KvDbEntity* target, const KvDbSubentId& subentId,
                                                   const KvDbEntity* source) const {
    return isEdge(subentId) ? copyEdge(target, subentId, source) : copyVertex(target, subentId, source);
  }

 protected:
  // Looks at the index alone, so a vertex id with index 1 passes as the edge too. A subclass whose
  // vertices can have that index must tell them apart wherever it matters, and one that wants the
  // type checked overrides this.
  virtual bool isEdge(const KvDbSubentId& subentId) const { return subentId.index() == kOnlyEdgeIndex; }
  virtual KvSmartPtr<KvDbAssocPersSubentId> persistentIdOf(const Entity& entity, const KvDbSubentId& subentId) const {
    // This compares type and index, unlike isEdge. The id made here is given no index, as there is
    // only one edge to find again.
    if (subentId == kOnlyEdge) return makeCounted<KvDbAssocSingleEdgePersSubentId>();
    // A vertex gets an id only if it exists on the entity now. A subclass whose vertices must not
    // get one overrides this method.
    if (subentId.type() != KvDb::kVertexSubentType || !vertexPoint(entity, subentId.index())) return nullptr;
    return makeCounted<KvDbAssocSimplePersSubentId>(subentId);
  }

  // Every id listed should have an index that vertexPoint accepts, or callers are offered vertices
  // they can neither read nor move.
  virtual KvArray<KvDbSubentId> verticesOf(const Entity& entity) const = 0;
  // Nothing when the index names no vertex.
  virtual std::optional<KvGePoint3d> vertexPoint(const Entity& entity, std::int64_t index) const = 0;
  // Only for an index that names one.
  virtual Kvsys::ErrorStatus moveVertex(Entity& entity, std::int64_t index, const KvGePoint3d& point) const = 0;
  // Reached from setEdgeSubentityGeometry, which hands its status on unchanged, so a failure of
  // the entity's own setter must be returned here.
  virtual Kvsys::ErrorStatus writeCurve(Entity& entity, const Curve& curve) const = 0;
  // Override this when the entity's own curve is not the form wanted, as the spline does to give
  // NURBS data. An override must also leave the caller's curve alone when it fails.
  virtual Kvsys::ErrorStatus readCurve(const Entity& entity, std::unique_ptr<KvGeCurve3d>& curve) const {
    std::unique_ptr<KvGeCurve3d> shape = entity.getKvGeCurve();
    if (!shape) return Kvsys::eOperationFailed;
    curve = std::move(shape);
    return Kvsys::eOk;
  }
};

// What a subclass of SingleCurvePE<Entity, Curve> must supply.
#define KV_SINGLE_CURVE_GEOMETRY(Entity, Curve)                                                               \
  KvArray<KvDbSubentId> verticesOf(const Entity& entity) const override;                                      \
  std::optional<KvGePoint3d> vertexPoint(const Entity& entity, std::int64_t index) const override;            \
  Kvsys::ErrorStatus moveVertex(Entity& entity, std::int64_t index, const KvGePoint3d& point) const override; \
  Kvsys::ErrorStatus writeCurve(Entity& entity, const Curve& curve) const override
