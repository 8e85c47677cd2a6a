/*
 * Places a block in space and measures what it shows, nested blocks included. The placement is
 * stored as position, normal, rotation and scale factors; matrices are composed from these on
 * demand and split back into them by `place`. Both `setBlockTransform` and `transformBy` go
 * through that split, and `transformBy` then moves the attributes too.
 */
#include "entities/block_reference.h"

#include <unordered_set>

#include "database/block_table.h"
#include "database/object_ptr.h"
#include "entities/entity_filing.h"
#include "geometry/angle.h"

KV_DEFINE_HOST_CLASS(KvDbBlockReference, rx::filed(L"ZeRiBlockReference", L"INSERT"));

KvDbBlockReference::KvDbBlockReference(const KvGePoint3d& position, KvDbObjectId blockId) : m_position(position) {
  m_block.setBlockId(blockId);
}

Kvsys::ErrorStatus KvDbBlockReference::setNormal(const KvGeVector3d& normal) {
  if (normal.isZeroLength()) return Kvsys::eInvalidInput;
  writable(m_normal) = normal.normal();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbBlockReference::setScaleFactors(const KvGeScale3d& scale) {
  if (scale.sx == 0 || scale.sy == 0 || scale.sz == 0) return Kvsys::eInvalidInput;
  writable(m_scale) = scale;
  return Kvsys::eOk;
}

KvGeMatrix3d KvDbBlockReference::placement() const {
  const KvGeMatrix3d axes =
      KvGeMatrix3d::planeToWorld(normal()) * KvGeMatrix3d::rotation(m_rotation, KvGeVector3d::kZAxis);
  return KvGeMatrix3d::translation(m_position.asVector()) * axes;
}

KvGeMatrix3d KvDbBlockReference::blockTransform() const { return placement() * m_scale.getMatrix(); }

Kvsys::ErrorStatus KvDbBlockReference::place(KvGeMatrix3d frame, const KvGeScale3d& scale) {
  if (!frame.isFinite() || !frame.isScaledOrtho()) return Kvsys::eNotApplicable;
  assertWriteEnabled();
  const KvGeScale3d stretch = KvGeScale3d::removeScale(frame);
  // A rotation cannot express a mirror, so the x axis is turned back and its factor negated. For a
  // frame with x axis (-1,0,0), y (0,1,0) and z (0,0,1) the determinant is -1: the angle is
  // measured to (1,0,0), and a factor of 2 becomes -2.
  const double handedness = frame.det() < 0 ? -1 : 1;
  m_position = frame.origin();
  m_normal = frame.zAxis();
  m_rotation = m_normal.perpVector().angleTo(frame.xAxis() * handedness, m_normal);
  m_scale = {scale.sx * stretch.sx * handedness, scale.sy * stretch.sy, scale.sz * stretch.sz};
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbBlockReference::setBlockTransform(const KvGeMatrix3d& transform) {
  return place(transform, KvGeScale3d::kIdentity);
}

Kvsys::ErrorStatus KvDbBlockReference::transformBy(const KvGeMatrix3d& matrix) {
  const auto attributes = m_attributes.openAll<KvDbAttribute>(kForWrite);
  for (const auto& attribute : attributes) {
    // All attributes are asked before anything moves, so a refusal leaves the reference and its
    // attributes as they were.
    if (!attribute->canTransformBy(matrix)) return Kvsys::eNotApplicable;
  }
  // The scale factors stay out of the matrix and are multiplied in afterwards, which keeps their
  // signs. Factors 2, 3, 1 under a uniform doubling become 4, 6, 2.
  KV_RETURN_IF_FAILED(place(matrix * placement(), scaleFactors()));
  for (const auto& attribute : attributes) attribute->transformBy(matrix);
  return Kvsys::eOk;
}

KvGeExtents3d KvDbBlockReference::extentsUnder(const KvGeMatrix3d& matrix) const {
  struct Level {
    KvDbObjectId blockId;
    KvGeMatrix3d transform;
    KvDbObjectIdArray entitiesLeft;
  };
  KvGeExtents3d extents;
  std::vector<Level> levels;
  std::unordered_set<KvDbObjectId> blocksEntered;  // a block that shows itself counts once
  const auto enter = [&](const KvDbBlockReference& reference, const KvGeMatrix3d& outer) {
    const auto block = open<KvDbBlockTableRecord>(reference.blockTableRecord());
    for (const auto& attribute : reference.m_attributes.openAll<KvDbAttribute>()) {
      // Attributes lie in the reference's space, so they take the outer matrix without the block
      // transform, and count even when the block is not entered.
      extents.addExtents(attribute->extentsUnder(outer));
    }
    if (!block || !blocksEntered.insert(block.id()).second) return;
    levels.push_back({block.id(), outer * reference.blockTransform(), block->entityIds()});
  };

  enter(*this, matrix);
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.entitiesLeft.isEmpty()) {
      // The set holds only the blocks on the current path. Once a block is left, a second
      // reference to it beside the first is measured as well.
      blocksEntered.erase(level.blockId);
      levels.pop_back();
      continue;
    }
    const auto entity = open<KvDbEntity>(level.entitiesLeft.last());
    level.entitiesLeft.removeLast();
    if (const KvDbBlockReference* const nested = cast(entity.get())) {
      // `enter` may grow the vector and so invalidate `level`, which must not be used after this
      // call. The entity was taken off the list beforehand for the same reason.
      enter(*nested, level.transform);
    } else if (entity) {
      extents.addExtents(entity->extentsUnder(level.transform));
    }
  }
  return extents;
}

template <class Self, class Io>
void KvDbBlockReference::fileFields(Self& self, Io& io) {
  KvDbObjectId blockId = self.m_block.blockId();
  io.marker(L"ZeRiBlockReference");
  // The derived groups 66, 2, 10 and 50 repeat stored values in another form and set no member
  // here. A rotation of pi/2, for instance, is 90 in group 50, while group 140 carries the
  // radians.
  fileDerivedGroup(io, 66, [&] { return std::int64_t{!self.m_attributes.ids().isEmpty()}; });
  fileDerivedGroup(io, 2, [&] { return KvDbSymbolUtilities::nameOf(blockId); });
  io.hardPointer(340, blockId);
  fileDerivedGroup(io, 10, [&] { return KvGeMatrix3d::worldToPlane(self.m_normal) * self.m_position; });
  filePoint(io, 11, self.m_position);
  fileReal(io, 41, self.m_scale.sx);
  fileReal(io, 42, self.m_scale.sy);
  fileReal(io, 43, self.m_scale.sz);
  fileDerivedGroup(io, 50, [&] { return self.m_rotation * 180 / KvGe::kPi; });
  fileReal(io, 140, self.m_rotation);
  fileUnitVector(io, 210, self.m_normal);
  io.embedded(self.m_attributes);
  if constexpr (Io::kIsReading) self.m_block.setBlockId(blockId);
}

KV_DEFINE_FILED_FIELDS(KvDbBlockReference);
