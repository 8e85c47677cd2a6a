/*
 * Checks references to geometry that must outlive the objects they came from: ids that lead
 * through containers to an entity, and edge, path and vertex references. The compound id tests
 * cover the empty id, the transform along the path and a round trip through both filers. The other
 * tests clone or assign a reference and then look at the copy, which must share no curve with its
 * source and still know its entity.
 */
#include "database/geom_ref.h"

#include "entities/line.h"
#include "entities/viewport.h"
#include "filing/dwg_filer.h"
#include "filing/dxf_filer.h"
#include "geometry/angle.h"
#include "support/drawing.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

namespace {

using testing::ElementsAre;

// Without a leaf the given path is ignored. The same array then serves as output, and since it
// held model space, finding it empty proves that it was cleared.
TEST(CompoundObjectId, AnEmptyOneHasAnEmptyFullPath) {
  Drawing drawing;
  KvDbObjectIdArray path = {drawing.modelSpace()};
  const KvDbCompoundObjectId empty(kNullId, path);
  EXPECT_EQ(empty.getFullPath(path), Kvsys::eOk);
  EXPECT_TRUE(path.isEmpty() && empty.isEmpty() && empty.path().isEmpty());
  EXPECT_FALSE(empty.isSimpleObjectId() || empty.topId() || empty.leafId());
}

TEST(CompoundObjectId, TransformGoesThroughViewportsAndBlockReferences) {
  Drawing drawing;
  const KvDbObjectId inner = drawing.block();
  const KvDbObjectId outer = drawing.block();
  const KvDbObjectId line = drawing.addTo<KvDbLine>(inner);
  const KvDbObjectId nested = drawing.insert(inner, KvGePoint3d(1, 0, 0), outer);
  const KvDbObjectId top = drawing.insert(outer, KvGeMatrix3d::rotation(KvGe::kHalfPi, KvGeVector3d::kZAxis));
  const KvDbObjectId viewport = drawing.addTo<KvDbViewport>(drawing.paperSpace());
  edit<KvDbViewport>(viewport)->setCenterPoint({100, 0, 0});
  edit<KvDbViewport>(viewport)->setCustomScale(2);

  // The path runs from the outermost container to the innermost.
  const KvDbCompoundObjectId id(line, {viewport, top, nested});
  EXPECT_EQ(id.topId(), viewport);
  EXPECT_THAT(id.path(), ElementsAre(viewport, top, nested));
  KvGeMatrix3d transform;
  ASSERT_EQ(id.getTransform(transform), Kvsys::eOk);
  // The innermost step applies first: (2,0,0) moves by 1 to (3,0,0), turns a quarter to (0,3,0),
  // doubles to (0,6,0) and lands around the viewport's centre at (100,6,0).
  EXPECT_THAT(transform * KvGePoint3d(2, 0, 0), IsAt(100, 6, 0));

  ASSERT_EQ(KvDbCompoundObjectId(top).getTransform(transform), Kvsys::eOk);
  // Only the path counts. The leaf is itself a rotated block reference, yet its own transform is
  // left out.
  EXPECT_EQ(transform, KvGeMatrix3d::kIdentity);
  // A line cannot contain anything, so it is refused as a step of the path.
  EXPECT_EQ(KvDbCompoundObjectId(line, {line}).getTransform(transform), Kvsys::eWrongObjectType);
  edit(top)->erase();
  EXPECT_EQ(id.getTransform(transform), Kvsys::eWasErased);
}

TEST(CompoundObjectId, FilesInBothFormats) {
  Drawing drawing;
  const KvDbObjectId line = drawing.add<KvDbLine>();
  const KvDbObjectId reference = drawing.insert(drawing.block());
  // An empty id, a leaf alone and a leaf with a path.
  for (const KvDbCompoundObjectId& id : {KvDbCompoundObjectId(), {line}, {line, {reference}}}) {
    KvDbDwgFiler dwg(KvDb::kFileFiler, &drawing.database());
    KvDbDxfFiler dxf(KvDb::kFileFiler, &drawing.database());
    id.dwgOutFields(dwg);
    id.dxfOutFields(dxf);
    EXPECT_EQ(dxf.groups().front().code, 290);

    // Both start out filled, so that reading the empty id has to clear them.
    KvDbCompoundObjectId fromDwg(reference);
    KvDbCompoundObjectId fromDxf(reference);
    EXPECT_EQ(fromDwg.dwgInFields(dwg), Kvsys::eOk);
    EXPECT_EQ(fromDxf.dxfInFields(dxf), Kvsys::eOk);
    EXPECT_EQ(fromDwg, id);
    EXPECT_EQ(fromDxf, id);
    // The first read used up the groups, so another one finds none that fits.
    EXPECT_EQ(fromDxf.dxfInFields(dxf), Kvsys::eWrongDxfGroup);
  }
}

TEST(GeomRef, EveryCopyOfAnEdgeOwnsItsCurve) {
  Drawing drawing;
  const KvDbObjectId line = drawing.line({1, 0, 0}, {2, 0, 0});
  KvDbEdgeRef edge(*read<KvDbLine>(line));
  edge.setFaceSubentity({KvDb::kFaceSubentType, 4});
  KvDbEdgeRef assigned;
  EXPECT_TRUE(assigned.isEmpty());
  assigned = edge;
  const auto cloned = edge.clone();
  const auto path = KvDbPathRef({edge}).clone();

  // The line runs from x = 1 to x = 2. A copy that shared the curve would now start at 2.
  edge.curve()->reverseParam();
  for (const KvDbEdgeRef* const copy : std::initializer_list<const KvDbEdgeRef*>{
           &assigned, KvDbEdgeRef::cast(cloned.get()), &KvDbPathRef::cast(path.get())->edgeRefs()[0]}) {
    EXPECT_THAT(copy->curve()->startPoint(), IsAt(1, 0, 0));
    EXPECT_EQ(copy->entity().leafId(), line);
    EXPECT_EQ(copy->faceSubentId().index(), 4);
  }
  // A path reference is not an edge reference, so it cannot be copied into one.
  EXPECT_EQ(edge.copyFrom(path.get()), Kvsys::eWrongObjectType);
}

TEST(GeomRef, AVertexKeepsTheReferenceThatItComesFrom) {
  Drawing drawing;
  const KvDbObjectId line = drawing.add<KvDbLine>();
  const KvDbSubentId end(KvDb::kVertexSubentType, 2);
  // Only the clone is looked at, so the reference inside it has to be copied along with the point.
  const auto cloned = KvDbVertexRef(line, end, {1, 2, 3}).clone();

  const KvDbVertexRef& vertex = *KvDbVertexRef::cast(cloned.get());
  EXPECT_THAT(vertex.point(), IsAt(1, 2, 3));
  EXPECT_EQ(vertex.entity().leafId(), line);
  EXPECT_EQ(KvDbSubentRef::cast(vertex.referencedRef())->subentId(), end);

  const KvDbVertexRef bare(KvGePoint3d::kOrigin);
  EXPECT_EQ(bare.referencedRef(), nullptr);
  // A point alone is enough to make it count as filled, even at the origin.
  EXPECT_FALSE(bare.isEmpty());
}

}  // namespace
