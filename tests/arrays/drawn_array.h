/*
 * Builds whole arrays for tests and gives short ways to look into them. create() makes an array
 * from given sources and parameters, of() draws one line for it and evaluates, and grid(), ring()
 * and along() pass of() the fixed shapes on which the tests' numbers rest. A DrawnArray holds only
 * three ids and opens the objects afresh in its methods, so it sees later changes, though changed
 * parameters show in the items only after an evaluation.
 */
#pragma once

// Whole arrays in a drawing.

#include "arrays/array_body.h"
#include "arrays/laid_out.h"
#include "arrays/parameters/path_parameters.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "assoc/action.h"
#include "database/block_table.h"
#include "database/cloning/deep_clone.h"
#include "dependencies/dependency.h"
#include "entities/block_reference.h"
#include "entities/line.h"
#include "geometry/angle.h"
#include "support/drawing.h"

using ArrayBody = KvDbAssocArrayActionBody;
using Rectangular = KvDbAssocArrayRectangularParameters;
using Polar = KvDbAssocArrayPolarParameters;
using AlongPath = KvDbAssocArrayPathParameters;

inline KvGeMatrix3d shiftBy(double x, double y, double z = 0) { return KvGeMatrix3d::translation({x, y, z}); }
// Takes (x, y) to (-y, x) about the world's origin.
inline KvGeMatrix3d quarterTurn() { return KvGeMatrix3d::rotation(KvGe::kPi / 2, KvGeVector3d::kZAxis); }

// Pointwise hands over a pair of points at a time, and also wants both lists to have the same
// length and order.
MATCHER(IsNearPair, "") { return std::get<0>(arg).isEqualTo(std::get<1>(arg), KvGeTol(1e-9, 1e-9)); }
inline auto AreAt(const std::vector<KvGePoint3d>& points) { return testing::Pointwise(IsNearPair(), points); }

class DrawnArray {
 public:
  // The body is found from the entity and the action from the body, so this relies on id, bodyId
  // and actionId being declared in that order.
  explicit DrawnArray(KvDbObjectId entityId)
      : id(entityId), bodyId(ArrayBody::getControllingActionBody(entity().get())), actionId(body()->parentAction()) {}

  // Not yet evaluated.
  static DrawnArray create(const KvDbObjectIdArray& sources, const KvSmartPtr<KvDbAssocArrayParameters>& parameters,
                           const KvGePoint3d& basePoint = {}) {
    KvDbObjectId id, bodyId;
    EXPECT_EQ(ArrayBody::createInstance(sources, KvDbVertexRef(basePoint), parameters.get(), id, bodyId), Kvsys::eOk);
    DrawnArray array(id);
    EXPECT_EQ(array.bodyId, bodyId);
    return array;
  }

  // Of one line, and evaluated.
  static DrawnArray of(Drawing& drawing, const KvGePoint3d& start, const KvGePoint3d& end,
                       const KvSmartPtr<KvDbAssocArrayParameters>& parameters) {
    const DrawnArray array = create({drawing.line(start, end)}, parameters);
    drawing.evaluate();
    return array;
  }
  // 3 columns, 3 apart, and 4 rows, 1.5 apart, of a line from the origin to (2, 1).
  static DrawnArray grid(Drawing& drawing) {
    // The spacings of 10 are replaced at creation by 1.5 times the line's size, unless the
    // defaults are skipped.
    return of(drawing, {}, {2, 1, 0}, makeCounted<Rectangular>(10, 10, 10, 3, 4, 1, 0, 90));
  }
  // 4 items around the origin, the first a line from (9, 0) to (11, 0).
  static DrawnArray ring(Drawing& drawing) {
    return of(drawing, {9, 0, 0}, {11, 0, 0}, makeCounted<Polar>(90, 1, 1, 4, 1, 1, 0));
  }
  // Items 3 apart, the first a line from (0, 1) to (2, 1).
  static DrawnArray along(Drawing& drawing, KvDbObjectId curveId) {
    return of(drawing, {0, 1, 0}, {2, 1, 0}, pathParameters(curveId));
  }
  static KvSmartPtr<AlongPath> pathParameters(KvDbObjectId curveId) {
    auto parameters = makeCounted<AlongPath>();
    parameters->setPath(KvDbEdgeRef(*read<KvDbEntity>(curveId)));
    return parameters;
  }

  // Only the entity's id is carried over; the constructor looks up the body and the action from it
  // in the loaded drawing.
  DrawnArray in(const Drawing& loaded) const { return DrawnArray(loaded.counterpartOf(id)); }
  DrawnArray copy(KvDbObjectIdArray alongWith = {}) const {
    KvDbIdMapping idMap(*id.database());
    // The array is cloned in one call with the other objects, because its copy follows a copied
    // path only when both are cloned together.
    alongWith.append(id);
    EXPECT_EQ(kvdbDeepCloneObjects(alongWith, entity()->ownerId(), idMap), Kvsys::eOk);
    return DrawnArray(idMap.cloneOf(id));
  }

  KvDbObjectPtr<KvDbBlockReference> entity() const { return edit<KvDbBlockReference>(id); }
  KvDbObjectPtr<ArrayBody> body() const { return edit<ArrayBody>(bodyId); }
  template <class Parameters>
  Parameters& as() const {
    // The reference outlives the pointer to the body used here, but not the parameters themselves,
    // so don't use it once they have been replaced.
    return *typedCast<Parameters>(body()->parameters());
  }
  KvDbAssocStatus status() const { return body()->status(); }
  void mark() const { body()->setStatus(kChangedDirectlyAssocStatus); }
  KvDbObjectIdArray dependencies() const {
    KvDbObjectIdArray ids;
    body()->getDependencies(true, true, ids);
    return ids;
  }

  KvDbObjectId sourceBlock() const { return body()->getArraySourceBTR(); }
  KvDbObjectPtr<KvDbLine> sourceLine() const { return edit<KvDbLine>(body()->getSourceEntities().first()); }
  // In the order of layout, columns outermost and then rows. A deleted item has no reference, so
  // those after it move down by one.
  KvDbObjectIdArray references() const { return read<KvDbBlockTableRecord>(entity()->blockTableRecord())->entityIds(); }
  KvDbObjectPtr<KvDbBlockReference> item(const KvDbItemLocator& locator) const {
    const KvDbAssocArrayItem* const found = body()->getItemAt(locator);
    return edit<KvDbBlockReference>(found ? found->entityProvider() : kNullId);
  }

  // In the array block.
  std::vector<KvGePoint3d> positions() const {
    std::vector<KvGePoint3d> points;
    for (const KvDbObjectId referenceId : references()) {
      points.push_back(read<KvDbBlockReference>(referenceId)->position());
    }
    return points;
  }
  // Where the user sees the start of the source line in an item.
  KvGePoint3d seenStart(const KvDbItemLocator& locator) const {
    // Read from right to left: from the source block to the array block and then to the drawing.
    // In grid(), item (1, 0, 0) takes (-1, -0.5) by (3, 0) and then by (1, 0.5) to (3, 0).
    return entity()->blockTransform() * item(locator)->blockTransform() * sourceLine()->startPoint();
  }

  KvDbObjectId id;
  KvDbObjectId bodyId;
  KvDbObjectId actionId;
};
