/*
 * Declares two parallel chains of classes, one for each kind of text, over a shared base that
 * handles ids. In each chain the first class knows where the text is and how to move it, and the
 * second adds the axis on top. A change to one chain usually needs its twin in the other, because
 * they share no code below the common base except the templates in the source file.
 */
#pragma once

// The extensions of text and multiline text. The two whose names end in "Extension" add the axis (subent/text_axis.h);
// setting it only turns the text.

#include "subent/point_based_pe.h"

// What the two kinds of text share.
class KV_EXPORT AnyTextPE : public KvDbAssocPointBasedPersSubentIdPE {
 public:
  // Also for an axis of any index.
  KvSmartPtr<KvDbAssocPersSubentId> createNewPersSubent(KvDbEntity* entity, KvDbDatabase* database,
                                                        const KvDbCompoundObjectId& compoundId,
                                                        const KvDbSubentId& subentId) const override;
  // Unlike a point, gives what a simple id holds.
  Kvsys::ErrorStatus getTransientSubentIds(const KvDbEntity* entity, KvDbDatabase* database,
                                           const KvDbAssocPersSubentId* id,
                                           KvArray<KvDbSubentId>& subentIds) const override;

 protected:
  bool ignoresTypeClass() const override { return false; }
};

// Supplies the position only. An axis id can be made through this class, but listing, reading and
// setting the axis are added by the class derived from it.
class KV_EXPORT KvDbAssocTextPersSubentIdPE : public AnyTextPE {
 public:
  // The parent named here is the point-based class and not AnyTextPE, which declares no runtime
  // class of its own. A runtime class added to AnyTextPE would have to be named here and in the
  // multiline class.
  KV_RX_CLASS(KvDbAssocTextPersSubentIdPE, KvDbAssocPointBasedPersSubentIdPE);

 protected:
  // Must be empty for any entity that is not a KvDbText, because the shared base uses it as a test
  // of the class.
  std::optional<KvGePoint3d> positionOf(const KvDbEntity* entity) const override;
  void moveTo(KvDbEntity& entity, const KvGePoint3d& position) const override;
};

// Differs from the single-line class only in the entity it casts to and in using its location as
// the position.
class KV_EXPORT KvDbAssocMTextPersSubentIdPE : public AnyTextPE {
 public:
  KV_RX_CLASS(KvDbAssocMTextPersSubentIdPE, KvDbAssocPointBasedPersSubentIdPE);

 protected:
  std::optional<KvGePoint3d> positionOf(const KvDbEntity* entity) const override;
  void moveTo(KvDbEntity& entity, const KvGePoint3d& position) const override;
};

class KV_EXPORT KvDbAssocTextPersSubentIdPEExtension : public KvDbAssocTextPersSubentIdPE {
 public:
  // The parent given here is what RxParent stands for below. The using declaration is needed
  // because an override hides the inherited overloads of the same name.
  KV_RX_CLASS(KvDbAssocTextPersSubentIdPEExtension, KvDbAssocTextPersSubentIdPE);

  using RxParent::getAllSubentities;
  Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                       KvArray<KvDbSubentId>& subentIds) const override;
  Kvsys::ErrorStatus getEdgeSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& edge,
                                              std::unique_ptr<KvGeCurve3d>& curve) const override;
  // Takes a line segment and no other curve, and uses neither its place nor its length.
  Kvsys::ErrorStatus setEdgeSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& edge,
                                              const KvGeCurve3d* curve) const override;
};

class KV_EXPORT KvDbAssocMTextPersSubentIdPEExtension : public KvDbAssocMTextPersSubentIdPE {
 public:
  // Must name the multiline class: calls through RxParent pass on every type but the axis, and
  // would otherwise reach the wrong kind of text.
  KV_RX_CLASS(KvDbAssocMTextPersSubentIdPEExtension, KvDbAssocMTextPersSubentIdPE);

  using RxParent::getAllSubentities;
  Kvsys::ErrorStatus getAllSubentities(const KvDbEntity* entity, KvDb::SubentType type,
                                       KvArray<KvDbSubentId>& subentIds) const override;
  Kvsys::ErrorStatus getEdgeSubentityGeometry(const KvDbEntity* entity, const KvDbSubentId& edge,
                                              std::unique_ptr<KvGeCurve3d>& curve) const override;
  Kvsys::ErrorStatus setEdgeSubentityGeometry(KvDbEntity* entity, const KvDbSubentId& edge,
                                              const KvGeCurve3d* curve) const override;
};
