#pragma once

#include "database/block_use.h"
#include "entities/attribute.h"
#include "entities/owned_entities.h"
#include "geometry/scale3d.h"

// Shows a block: scaled along its axes, turned about its z axis, laid into the plane of the normal, and moved so that
// its origin is at the position.
class KvDbBlockReference : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbBlockReference, KvDbEntity);

  KvDbBlockReference() = default;
  KvDbBlockReference(const KvGePoint3d& position, KvDbObjectId blockId);

  KvDbObjectId blockTableRecord() const { return readable(m_block).blockId(); }
  void setBlockTableRecord(KvDbObjectId blockId) { writable(m_block).setBlockId(blockId); }

  KvGePoint3d position() const { return readable(m_position); }
  // From the normal's `perpVector`.
  double rotation() const { return readable(m_rotation); }
  KvGeVector3d normal() const { return readable(m_normal); }
  KvGeScale3d scaleFactors() const { return readable(m_scale); }
  // Each of the four keeps the other three. A zero normal or factor gives eInvalidInput.
  void setPosition(const KvGePoint3d& position) { writable(m_position) = position; }
  void setRotation(double angle) { writable(m_rotation) = angle; }
  Kvsys::ErrorStatus setNormal(const KvGeVector3d& normal);
  Kvsys::ErrorStatus setScaleFactors(const KvGeScale3d& scale);

  // From the block's coordinates to the reference's.
  KvGeMatrix3d blockTransform() const;
  // A mirror becomes a negative x factor. eNotApplicable when the axes are not perpendicular.
  Kvsys::ErrorStatus setBlockTransform(const KvGeMatrix3d& transform);

  // The attribute must be in no database. Attributes follow `transformBy`, but not the setters above.
  Kvsys::ErrorStatus appendAttribute(KvDbAttribute& attribute) { return m_attributes.append(attribute); }
  KvDbObjectIdArray attributeIds() const { return readable(m_attributes).ids(); }
  KvDbObjectIterator attributeIterator() const { return KvDbObjectIterator(attributeIds()); }

  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KvGeExtents3d getGeomExtents() const override { return extentsUnder(KvGeMatrix3d::kIdentity); }
  KvGeExtents3d extentsUnder(const KvGeMatrix3d& matrix) const override;
  std::optional<KvGePlane> getPlane() const override { return KvGePlane(position(), normal()); }
  KvGePoint3dArray getGripPoints() const override { return {position()}; }
  std::optional<KvGeMatrix3d> compoundObjectTransform() const override { return blockTransform(); }

  KV_FILED_FIELDS;

 protected:
  void subAddedToDatabase() override { m_attributes.addToDatabase(); }
  void forEachSubentity(const std::function<void(KvDbEntity&)>& visit) override { m_attributes.forEach(visit); }

 private:
  // The block transform without the scale factors.
  KvGeMatrix3d placement() const;
  // Takes the transform `frame * scale`.
  Kvsys::ErrorStatus place(KvGeMatrix3d frame, const KvGeScale3d& scale);

  KvDbBlockUse m_block{*this};
  KvGePoint3d m_position;
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
  KvGeScale3d m_scale;
  double m_rotation = 0;
  KvDbOwnedEntities m_attributes{*this, KvDbAttribute::desc()};
};
