/*
 * Steps through the faces, edges or vertices of modeler geometry by position alone. setBrep asks
 * the derived class's countIn for the count once and returns to position 0; done and next then
 * work on those two numbers without touching the geometry. A traverser that was not set yet has a
 * count of 0 and is done at once.
 */
#pragma once

// Walking the boundary representation of modeler geometry.

#include "modeler/modeler_geometry.h"

class KvBrBrep {
 public:
  explicit KvBrBrep(KvModelerGeometryPtr geometry) : m_geometry(std::move(geometry)) {}

  // Null for an empty representation.
  const KvModelerGeometry* geometry() const { return m_geometry.get(); }

 private:
  KvModelerGeometryPtr m_geometry;
};

// for (traverser.setBrep(brep); !traverser.done(); traverser.next()) ...
class KvBrTraverser {
 public:
  virtual ~KvBrTraverser() = default;

  void setBrep(const KvBrBrep& brep) {
    // An empty representation counts as 0, so the loop ends before its first pass.
    m_count = brep.geometry() ? countIn(*brep.geometry()) : 0;
    m_position = 0;
  }
  bool done() const { return m_position >= m_count; }
  void next() { ++m_position; }

 private:
  virtual std::size_t countIn(const KvModelerGeometry& geometry) const = 0;

  std::size_t m_count = 0;
  std::size_t m_position = 0;
};

class KvBrBrepFaceTraverser final : public KvBrTraverser {
  std::size_t countIn(const KvModelerGeometry& geometry) const override { return geometry.faces().size(); }
};

class KvBrBrepEdgeTraverser final : public KvBrTraverser {
  std::size_t countIn(const KvModelerGeometry& geometry) const override { return geometry.edgeCount(); }
};

class KvBrBrepVertexTraverser final : public KvBrTraverser {
  std::size_t countIn(const KvModelerGeometry& geometry) const override { return geometry.vertices().size(); }
};
