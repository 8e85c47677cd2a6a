/*
 * Gives tests a short way to call the subentity extension of an entity. Subents opens the entity
 * for write, finds the extension of its class and passes both to every call. Methods that return a
 * value expect success and record a failure if it doesn't come, while those that return a status
 * leave the judgement to the test. The free functions build id arrays to compare with, print ids
 * and match a curve by its ends.
 */
#pragma once

#include <gmock/gmock.h>

#include "database/compound_object_id.h"
#include "entities/entity.h"
#include "geometry/line3d.h"
#include "subent/pers_subent_id_pe.h"
#include "subent/subent_index.h"
#include "support/drawing.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

using SubentIds = KvArray<KvDbSubentId>;
using PersId = KvSmartPtr<KvDbAssocPersSubentId>;

// Lets failure messages show an id as its type and index.
inline std::ostream& operator<<(std::ostream& out, const KvDbSubentId& id) {
  return out << '(' << id.type() << ", " << id.index() << ')';
}

// Keeps order and duplicates, so vertices({0, 0}) is two null vertices and not one.
inline SubentIds subents(KvDb::SubentType type, std::initializer_list<int> indices) {
  SubentIds ids;
  for (const int index : indices) ids.append({type, index});
  return ids;
}
inline SubentIds vertices(std::initializer_list<int> indices) { return subents(KvDb::kVertexSubentType, indices); }
inline SubentIds edges(std::initializer_list<int> indices) { return subents(KvDb::kEdgeSubentType, indices); }

// An entity, open for write, and the extension that its class has. What answers a value expects success.
template <class Entity, class Extension = KvDbAssocPersSubentIdPE>
class Subents {
 public:
  // Throws when the entity can't be opened. The extension has to be of the type asked for, since
  // the result of the cast is dereferenced at once.
  explicit Subents(KvDbObjectId id)
      : m_entity(edit<Entity>(id)), m_extension(*typedCast<Extension>(KvDbAssocPersSubentIdPE::of(entity()))) {}

  Entity* entity() const { return m_entity.get(); }
  Entity* operator->() const { return entity(); }
  const Extension& extension() const { return m_extension; }

  // Null is a possible answer and is not reported here. Check it before calling resolve, which
  // dereferences the id.
  PersId name(const KvDbSubentId& subent) const {
    return m_extension.createNewPersSubent(entity(), nullptr, {}, subent);
  }
  Kvsys::ErrorStatus resolve(const PersId& id, SubentIds& ids) const {
    return id->getTransientSubentIds(entity(), nullptr, ids);
  }
  SubentIds resolve(const PersId& id) const {
    SubentIds ids;
    EXPECT_EQ(resolve(id, ids), Kvsys::eOk);
    return ids;
  }

  // Adds to what `ids` already holds.
  Kvsys::ErrorStatus list(KvDb::SubentType type, SubentIds& ids) const {
    return m_extension.getAllSubentities(entity(), type, ids);
  }
  SubentIds list(KvDb::SubentType type) const {
    SubentIds ids;
    EXPECT_EQ(list(type, ids), Kvsys::eOk);
    return ids;
  }
  // The start, the end and the others; empty when the extension refuses.
  SubentIds verticesOf(const KvDbSubentId& edge) const {
    // Filled with an id that is no vertex, so an end or list that the extension fails to overwrite
    // shows up in the result. A curve without ends must write index 0 itself.
    SubentIds all = {kMajorAxis, kMajorAxis};
    SubentIds others = {kMajorAxis};
    if (m_extension.getEdgeVertexSubentities(entity(), edge, all[0], all[1], others) != Kvsys::eOk) return {};
    all.appendAll(others);
    return all;
  }

  KvGePoint3d point(const KvDbSubentId& vertex) const {
    KvGePoint3d point;
    EXPECT_EQ(m_extension.getVertexSubentityGeometry(entity(), vertex, point), Kvsys::eOk);
    return point;
  }
  Kvsys::ErrorStatus pointStatus(const KvDbSubentId& vertex) const {
    KvGePoint3d point;
    return m_extension.getVertexSubentityGeometry(entity(), vertex, point);
  }
  template <class Curve = KvGeLineSeg3d>
  Curve curve(const KvDbSubentId& edge = kOnlyEdge) const {
    std::unique_ptr<KvGeCurve3d> curve;
    EXPECT_EQ(m_extension.getEdgeSubentityGeometry(entity(), edge, curve), Kvsys::eOk);
    // The failed expectation above doesn't stop the test, and there is no curve to return by
    // value, so this ends it with an exception.
    if (!curve || !curve->as<Curve>()) throw std::runtime_error("no curve of that kind");
    return *curve->as<Curve>();
  }
  Kvsys::ErrorStatus curveStatus(const KvDbSubentId& edge) const {
    std::unique_ptr<KvGeCurve3d> curve;
    const Kvsys::ErrorStatus status = m_extension.getEdgeSubentityGeometry(entity(), edge, curve);
    // A curve must come back exactly when the status is eOk.
    EXPECT_EQ(curve != nullptr, status == Kvsys::eOk);
    return status;
  }

  Kvsys::ErrorStatus move(const KvDbSubentId& vertex, const KvGePoint3d& point) const {
    return m_extension.setVertexSubentityGeometry(entity(), vertex, point);
  }
  Kvsys::ErrorStatus set(const KvDbSubentId& edge, const KvGeCurve3d& curve) const {
    return m_extension.setEdgeSubentityGeometry(entity(), edge, &curve);
  }
  Kvsys::ErrorStatus copy(const KvDbSubentId& subent, KvDbObjectId sourceId) const {
    // The source is open for read only during this call, as the temporary pointer lives to the end
    // of the statement.
    return m_extension.copySubentityGeometry(entity(), subent, read<KvDbEntity>(sourceId).get());
  }

 private:
  // Must stay declared before m_extension, whose initializer calls entity(). The entity stays open
  // as long as this object lives, so it has to go before the Drawing, which aborts on open
  // objects.
  KvDbObjectPtr<Entity> m_entity;
  const Extension& m_extension;
};

// Matches a curve by its ends.
inline auto RunsBetween(const KvGePoint3d& start, const KvGePoint3d& end) {
  // Takes the base class, so one matcher serves segments, arcs and splines alike.
  return testing::AllOf(testing::ResultOf([](const KvGeCurve3d& curve) { return curve.startPoint(); }, IsNear(start)),
                        testing::ResultOf([](const KvGeCurve3d& curve) { return curve.endPoint(); }, IsNear(end)));
}
