/*
 * Lets a text be addressed by its position and, in the extended classes, by its axis. Each kind of
 * text supplies only how to read and set its position; the rest of the point handling is
 * inherited. The axis goes through two templates shared by both kinds: one builds a line segment
 * from the axis points, the other turns a segment back into a rotation. Reading and setting are
 * not mirror images, since setting uses just the direction of the segment.
 */
#include "subent/text_pe.h"

#include "entities/mtext.h"
#include "entities/text.h"
#include "geometry/angle.h"
#include "geometry/line3d.h"
#include "subent/subent_index.h"
#include "subent/text_axis.h"

KV_DEFINE_RX_CLASS(KvDbAssocTextPersSubentIdPE, rx::abstract(L"ZeRiAssocTextPersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssocMTextPersSubentIdPE, rx::abstract(L"ZeRiAssocMTextPersSubentIdPE"));
KV_DEFINE_RX_CLASS(KvDbAssocTextPersSubentIdPEExtension, rx::abstract(L"ZeRiAssocTextPersSubentIdPEExtension"));
KV_DEFINE_RX_CLASS(KvDbAssocMTextPersSubentIdPEExtension, rx::abstract(L"ZeRiAssocMTextPersSubentIdPEExtension"));

namespace {

// Callers pass the result of a cast, so null here means the entity is not the kind of text they
// serve. The axis is added to what the list already holds.
Kvsys::ErrorStatus listAxis(const KvDbEntity* text, KvArray<KvDbSubentId>& subentIds) {
  if (!text) return Kvsys::eOperationFailed;
  subentIds.append(kTextAxis);
  return Kvsys::eOk;
}

// Text is deduced from the function passed as getAxisPoints, so that argument alone decides which
// class the entity is cast to.
template <class Text>
Kvsys::ErrorStatus readAxis(const KvDbEntity* entity, const KvDbSubentId& edge, std::unique_ptr<KvGeCurve3d>& curve,
                            Kvsys::ErrorStatus getAxisPoints(const Text*, KvGePoint3d&, KvGePoint3d&)) {
  // Two different refusals: an id that is no axis gives eNotImplemented, while an axis other than
  // the text's own, or a text without a usable axis, gives eOperationFailed.
  if (edge.type() != KvDb::kAxisSubentType) return Kvsys::eNotImplemented;
  // For a single-line text facing +Z, the z of this fresh point becomes the z of the whole axis;
  // the text's own elevation does not enter.
  KvGePoint3d start;
  KvGePoint3d end;
  if (edge != kTextAxis || getAxisPoints(Text::cast(entity), start, end) != Kvsys::eOk) return Kvsys::eOperationFailed;
  curve = std::make_unique<KvGeLineSeg3d>(start, end);
  return Kvsys::eOk;
}

template <class Text>
Kvsys::ErrorStatus turnToAxis(Text* text, const KvDbSubentId& edge, const KvGeCurve3d* curve) {
  // The type is tested before the text and the curve, so a wrong type gives eNotImplemented even
  // when those are null.
  if (edge.type() != KvDb::kAxisSubentType) return Kvsys::eNotImplemented;
  const KvGeLineSeg3d* const axis = curve ? curve->as<KvGeLineSeg3d>() : nullptr;
  if (!text || !axis || edge != kTextAxis) return Kvsys::eOperationFailed;
  // Rotation is measured in the text's plane, so the world direction is brought there first. The
  // vector runs from the segment's start to its end; swapping the ends turns the text by 180
  // degrees.
  const KvGeVector3d direction = KvGeMatrix3d::worldToPlane(text->normal()) * axis->vector();
  // The helper answers in degrees and setRotation takes radians. For a text facing +Z, a segment
  // along +Y gives 90, and 90 / 360 * 2 pi is pi / 2. A segment of zero length sets the rotation
  // to 0.
  text->setRotation(SdConsFunction_vectorAngleDegrees(direction) / 360 * KvGe::kTwoPi);
  return Kvsys::eOk;
}

}  // namespace

KvSmartPtr<KvDbAssocPersSubentId> AnyTextPE::createNewPersSubent(KvDbEntity* entity, KvDbDatabase* database,
                                                                 const KvDbCompoundObjectId& compoundId,
                                                                 const KvDbSubentId& subentId) const {
  // positionOf serves as the test of the entity's class here: it has a value only for the kind of
  // text that the subclass serves. The index is not compared with kTextAxis, so an id can be made
  // for an axis that readAxis later refuses.
  if (subentId.type() == KvDb::kAxisSubentType && positionOf(entity)) {
    return makeCounted<KvDbAssocSimplePersSubentId>(subentId);
  }
  // Everything else, including an axis request on an entity of another class, is left to the
  // handling of points.
  return KvDbAssocPointBasedPersSubentIdPE::createNewPersSubent(entity, database, compoundId, subentId);
}

Kvsys::ErrorStatus AnyTextPE::getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                                    const KvDbAssocPersSubentId* id,
                                                    KvArray<KvDbSubentId>& subentIds) const {
  // Names the class above the point-based one on purpose, to step over that one's override. A
  // plain call to the direct parent would bring the behavior of a point back.
  return KvDbAssocPersSubentIdPE::getTransientSubentIds(entity, database, id, subentIds);
}

std::optional<KvGePoint3d> KvDbAssocTextPersSubentIdPE::positionOf(const KvDbEntity* entity) const {
  if (const KvDbText* const text = KvDbText::cast(entity)) return text->position();
  return std::nullopt;
}

// The cast is not checked, so the entity must be a KvDbText. An entity for which positionOf gave a
// value meets this.
void KvDbAssocTextPersSubentIdPE::moveTo(KvDbEntity& entity, const KvGePoint3d& position) const {
  static_cast<KvDbText&>(entity).setPosition(position);
}

std::optional<KvGePoint3d> KvDbAssocMTextPersSubentIdPE::positionOf(const KvDbEntity* entity) const {
  if (const KvDbMText* const text = KvDbMText::cast(entity)) return text->location();
  return std::nullopt;
}

// As with the single-line text, the entity must already be known to be a KvDbMText.
void KvDbAssocMTextPersSubentIdPE::moveTo(KvDbEntity& entity, const KvGePoint3d& position) const {
  static_cast<KvDbMText&>(entity).setLocation(position);
}

Kvsys::ErrorStatus KvDbAssocTextPersSubentIdPEExtension::getAllSubentities(const KvDbEntity* entity,
                                                                           KvDb::SubentType type,
                                                                           KvArray<KvDbSubentId>& subentIds) const {
  // The axis is answered here and not passed on, so the parent sees only the types it had before
  // the axis was added.
  if (type == KvDb::kAxisSubentType) return listAxis(KvDbText::cast(entity), subentIds);
  return RxParent::getAllSubentities(entity, type, subentIds);
}

Kvsys::ErrorStatus KvDbAssocTextPersSubentIdPEExtension::getEdgeSubentityGeometry(
    const KvDbEntity* entity, const KvDbSubentId& edge, std::unique_ptr<KvGeCurve3d>& curve) const {
  // The parent is not consulted for other edges: a text has none, and readAxis reports
  // eNotImplemented for them.
  return readAxis(entity, edge, curve, SdConsFunction_getTextAxisPoints);
}

Kvsys::ErrorStatus KvDbAssocTextPersSubentIdPEExtension::setEdgeSubentityGeometry(KvDbEntity* entity,
                                                                                  const KvDbSubentId& edge,
                                                                                  const KvGeCurve3d* curve) const {
  // The cast gives null for an entity that is not a single-line text, which turnToAxis reports as
  // eOperationFailed.
  return turnToAxis(KvDbText::cast(entity), edge, curve);
}

Kvsys::ErrorStatus KvDbAssocMTextPersSubentIdPEExtension::getAllSubentities(const KvDbEntity* entity,
                                                                            KvDb::SubentType type,
                                                                            KvArray<KvDbSubentId>& subentIds) const {
  if (type == KvDb::kAxisSubentType) return listAxis(KvDbMText::cast(entity), subentIds);
  return RxParent::getAllSubentities(entity, type, subentIds);
}

Kvsys::ErrorStatus KvDbAssocMTextPersSubentIdPEExtension::getEdgeSubentityGeometry(
    const KvDbEntity* entity, const KvDbSubentId& edge, std::unique_ptr<KvGeCurve3d>& curve) const {
  // Passing the multiline function is what makes readAxis cast to KvDbMText. Its axis comes from
  // the corners of the box, so it keeps the z of those corners.
  return readAxis(entity, edge, curve, SdConsFunction_getMTextAxisPoints);
}

Kvsys::ErrorStatus KvDbAssocMTextPersSubentIdPEExtension::setEdgeSubentityGeometry(KvDbEntity* entity,
                                                                                   const KvDbSubentId& edge,
                                                                                   const KvGeCurve3d* curve) const {
  return turnToAxis(KvDbMText::cast(entity), edge, curve);
}
