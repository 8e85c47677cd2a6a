#pragma once

// The two polylines whose vertices are database objects.

#include "entities/curve.h"
#include "entities/owned_entities.h"

class KvDbPolyline;

namespace KvDb {

// A control vertex shapes a smoothed polyline but does not lie on it.
enum VertexType : int { kSimpleVertex = 0, kControlVertex = 1, kFitVertex = 2 };

}  // namespace KvDb

// A vertex is transformed through its polyline. A change to a vertex is also a modification of its polyline.
class KvDbVertex : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbVertex, KvDbEntity);

  KvGePoint3d position() const { return readable(m_position); }
  void setPosition(const KvGePoint3d& position) { change(m_position, position); }
  KvDb::VertexType vertexType() const { return readable(m_type); }
  void setVertexType(KvDb::VertexType type) { change(m_type, type); }

 protected:
  explicit KvDbVertex(const KvGePoint3d& position) : m_position(position) {}

  template <class T>
  void change(T& field, const T& value) {
    const auto polyline = modifyPolyline();
    writable(field) = value;
  }
  Kvsys::ErrorStatus subErase(bool erasing) override;

  KvGePoint3d m_position;
  KvDb::VertexType m_type = KvDb::kSimpleVertex;

 private:
  KvDbObjectPtr<KvDbObject> modifyPolyline() const;
};

// Its position is in the polyline's plane, as a 2D point of KvDbPolyline is; z does not count.
class KvDb2dVertex : public KvDbVertex {
 public:
  KV_RX_CLASS(KvDb2dVertex, KvDbVertex);

  explicit KvDb2dVertex(const KvGePoint3d& position = {}, double bulge = 0) : KvDbVertex(position), m_bulge(bulge) {}

  double bulge() const { return readable(m_bulge); }
  void setBulge(double bulge) { change(m_bulge, bulge); }

  KV_FILED_FIELDS;

 private:
  double m_bulge;
};

// Its position is in world coordinates.
class KvDb3dPolylineVertex : public KvDbVertex {
 public:
  KV_RX_CLASS(KvDb3dPolylineVertex, KvDbVertex);

  explicit KvDb3dPolylineVertex(const KvGePoint3d& position = {}) : KvDbVertex(position) {}

  KV_FILED_FIELDS;
};

class KvDbVertexPolyline : public KvDbCurve {
 public:
  KV_RX_CLASS(KvDbVertexPolyline, KvDbCurve);

  bool isClosed() const override { return readable(m_isClosed); }
  void setClosed(bool isClosed) { writable(m_isClosed) = isClosed; }

  // Outside a database the vertices have no ids, and there is nothing to walk.
  KvDbObjectIterator vertexIterator() const { return KvDbObjectIterator(readable(m_vertices).ids()); }

 protected:
  explicit KvDbVertexPolyline(const KvRxClass* vertexClass) : m_vertices(*this, vertexClass) {}

  void subAddedToDatabase() override { m_vertices.addToDatabase(); }
  void forEachSubentity(const std::function<void(KvDbEntity&)>& visit) override { m_vertices.forEach(visit); }

  KvDbOwnedEntities m_vertices;
  bool m_isClosed = false;
};

class KvDb2dPolyline : public KvDbVertexPolyline {
 public:
  KV_RX_CLASS(KvDb2dPolyline, KvDbVertexPolyline);

  KvDb2dPolyline() : KvDbVertexPolyline(KvDb2dVertex::desc()) {}

  // The vertex must be in no database.
  Kvsys::ErrorStatus appendVertex(KvDb2dVertex& vertex) { return m_vertices.append(vertex); }
  // In world coordinates.
  KvGePoint3d vertexPosition(const KvDb2dVertex& vertex) const;

  KvGeVector3d normal() const { return readable(m_normal); }
  Kvsys::ErrorStatus setNormal(const KvGeVector3d& normal) { return setUnitVector(m_normal, normal); }
  double elevation() const { return readable(m_elevation); }
  void setElevation(double elevation) { writable(m_elevation) = elevation; }

  // A lightweight polyline of the same shape, in no database. Its vertices have no identifiers.
  KvDbObjectPtr<KvDbPolyline> toLightweight() const;

  // As for KvDbPolyline.
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  std::optional<KvGePlane> getPlane() const override;
  std::unique_ptr<KvGeCurve3d> getKvGeCurve() const override;

  KV_FILED_FIELDS;

 private:
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
  double m_elevation = 0;
};

class KvDb3dPolyline : public KvDbVertexPolyline {
 public:
  KV_RX_CLASS(KvDb3dPolyline, KvDbVertexPolyline);

  KvDb3dPolyline() : KvDbVertexPolyline(KvDb3dPolylineVertex::desc()) {}

  // The vertex must be in no database.
  Kvsys::ErrorStatus appendVertex(KvDb3dPolylineVertex& vertex) { return m_vertices.append(vertex); }

  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  std::optional<KvGePlane> getPlane() const override;
  std::unique_ptr<KvGeCurve3d> getKvGeCurve() const override;

  KV_FILED_FIELDS;
};
