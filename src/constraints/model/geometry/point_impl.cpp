/*
 * Keeps a constrained point in step with the entity it stands for: a point, a block reference, a
 * text, an attribute definition or an mtext. Attaching to a dependency also reads that entity.
 * Reading maps the entity's location into the work plane and hands it to setPoint, while writing
 * maps the current position back into world coordinates. Both directions must use the same
 * location of an entity, or a point just written would be read back somewhere else.
 */
#include "constraints/model/geometry/point_impl.h"

#include <algorithm>

#include "constraints/model/geometry/bound_entity.h"
#include "constraints/model/node_filing.h"
#include "database/block_table.h"
#include "database/host_services.h"
#include "dependencies/geom_dependency.h"
#include "entities/attribute.h"
#include "entities/block_reference.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "subent/pers_subent_id.h"

namespace {

// A text with default alignment is placed by its position, with another alignment by its alignment
// point. moveAnchor makes the same choice, so what is read here is what gets written there.
KvGePoint3d anchorOf(const KvDbText& text) {
  return text.isDefaultAlignment() ? text.position() : text.alignmentPoint();
}

void moveAnchor(KvDbText& text, const KvGePoint3d& anchor) {
  if (text.isDefaultAlignment()) {
    text.setPosition(anchor);
  } else {
    text.setAlignmentPoint(anchor);
    text.adjustAlignment(kvdbHostApplicationServices()->workingDatabase());
  }
}

// Once its block has references, a definition counts only while the first of them has an attribute of its tag.
Kvsys::ErrorStatus checkInUse(const KvDbAttributeDefinition& definition, bool& isInUse) {
  const auto block = open<KvDbBlockTableRecord>(definition.blockId());
  if (!block) return Kvsys::eWasErased;
  const KvDbObjectIdArray referenceIds = block->getBlockReferenceIds();
  isInUse = referenceIds.isEmpty();
  if (isInUse) return Kvsys::eOk;

  const auto reference = openTyped<KvDbBlockReference>(referenceIds.first());
  if (!reference) return Kvsys::eWasErased;
  // An attribute that does not open is passed over and does not end the search.
  isInUse = std::ranges::any_of(reference->attributeIds(), [&](KvDbObjectId id) {
    const auto attribute = open<KvDbAttribute>(id);
    return attribute && attribute->tag() == definition.tag();
  });
  return Kvsys::eOk;
}

}  // namespace

template <class Self, class Io>
void KvConstrainedPointImpl::fileFields(Self& self, Io& io) {
  // The test runs on reading as well, so the dependency id has to be in place before this is
  // called. A point without a dependency files no position.
  if (self.geomDependencyId()) filePoint(io, 10, self.m_point.current);
}

KV_DEFINE_NODE_RECORD(KvConstrainedPointImpl, KvConstrainedGeometryImpl);

Kvsys::ErrorStatus KvConstrainedPointImpl::attachToGeomDependency(KvDbObjectId dependencyId) {
  KV_RETURN_IF_FAILED(KvConstrainedGeometryImpl::attachToGeomDependency(dependencyId));
  return readAttachedEntity() ? Kvsys::eOk : Kvsys::eNullObject;
}

Kvsys::ErrorStatus KvConstrainedPointImpl::getFullSubentPaths(KvArray<KvDbFullSubentPath>& paths) const {
  // Emptied first, so that a failure leaves the caller no stale paths.
  paths.clear();
  KvDbFullSubentPath path;
  KV_RETURN_IF_FAILED(getDependencyFullSubentPath(path));
  const auto dependency = openGeomDependency(geomDependencyId());
  if (!dependency->persistentSubentId()) return Kvsys::eNoOwningAction;
  const auto* const id = KvDbAssocSimplePersSubentId::cast(dependency->persistentSubentId());
  if (!id) return Kvsys::eNotImplemented;
  // The stored identifier gives a sub-entity id only together with the entity at the end of the
  // path, which is opened for this call.
  path.setSubentId(id->subentId(openTyped<KvDbEntity>(path.leafId()).get()));
  paths.append(std::move(path));
  return Kvsys::eOk;
}

bool KvConstrainedPointImpl::isEqual(const KvConstrainedGeometryImpl* other) const {
  const auto* const same = asSameKind<KvConstrainedPointImpl>(other);
  return same && point().isEqualTo(same->point());
}

Kvsys::ErrorStatus KvConstrainedPointImpl::setPoint(const KvGePoint3d& point) {
  // This returns before beginChange, so setting an equal position does not count as a change.
  if (point.isEqualTo(m_point.current)) return Kvsys::eOk;
  beginChange();
  m_point.current = point;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedPointImpl::readEntity(const KvDbEntity& entity, KvDbObjectId,
                                                      const KvGeMatrix3d& toPlane) {
  if (const auto* const pointEntity = KvDbPoint::cast(&entity)) {
    // Where a point entity stands also counts as where it was.
    beginChange();
    m_point.backup = toPlane * pointEntity->position();
    return setPoint(m_point.backup);
  }
  if (const auto* const reference = KvDbBlockReference::cast(&entity)) {
    // Called ahead of setPoint, so a block reference counts as changed even where its position is
    // the same. The texts below go through setPoint alone and change only when they have moved.
    beginChange();
    return setPoint(toPlane * reference->position());
  }
  // Tested before the text case, which a definition in use goes on to. One that is out of use
  // keeps the stored point and still answers eOk.
  if (const auto* const definition = KvDbAttributeDefinition::cast(&entity)) {
    bool isInUse = false;
    KV_RETURN_IF_FAILED(checkInUse(*definition, isInUse));
    if (!isInUse) return Kvsys::eOk;
  }
  if (const auto* const text = KvDbText::cast(&entity)) return setPoint(toPlane * anchorOf(*text));
  if (const auto* const mtext = KvDbMText::cast(&entity)) return setPoint(toPlane * mtext->location());
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvConstrainedPointImpl::writeEntity(KvDbEntity& entity, const KvDbAssocGeomDependency*,
                                                       const KvGeMatrix3d& planeToWorld) {
  const KvGePoint3d position = planeToWorld * m_point.current;
  if (auto* const pointEntity = KvDbPoint::cast(&entity)) {
    pointEntity->setPosition(position);
  } else if (auto* const reference = KvDbBlockReference::cast(&entity)) {
    reference->setPosition(position);
  } else if (auto* const text = KvDbText::cast(&entity)) {
    moveAnchor(*text, position);
  } else if (auto* const mtext = KvDbMText::cast(&entity)) {
    mtext->setLocation(position);
  }
  return Kvsys::eOk;
}
