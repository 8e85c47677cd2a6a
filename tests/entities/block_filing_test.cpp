/*
 * Saves drawings in each file format, loads them again and compares blocks, entity properties and
 * settings with the originals. Ids differ between two databases, so counterpartOf leads from an
 * object to its loaded twin before anything is compared. The last test looks at the DXF groups of
 * a block reference directly, since other programs depend on those.
 */
#include "database/block_table.h"
#include "database/draw_order.h"
#include "database/style_tables.h"
#include "entities/block_reference.h"
#include "entities/line.h"
#include "entities/viewport.h"
#include "filing/dxf_filer.h"
#include "geometry/angle.h"
#include "support/drawing.h"
#include "support/every_file_format.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"

namespace {

using testing::ElementsAre;

TEST_P(EveryFileFormat, BlocksKeepTheirEntitiesReferencesAndNames) {
  Drawing drawing;
  // Older than its block, so it is read first.
  const KvDbObjectId early = drawing.add<KvDbBlockReference>();
  const KvDbObjectId block = drawing.block();
  edit<KvDbBlockReference>(early)->setBlockTableRecord(block);
  // Created before the other line but appended after it, so the order of creation and the order in
  // the block differ and a reader cannot take one for the other.
  const KvDbObjectId appendedLast = drawing.addObject<KvDbLine>();
  const KvDbObjectId line = drawing.addTo<KvDbLine>(block);
  drawing.append(block, *edit<KvDbLine>(appendedLast));
  // An erased reference must not turn up among the block's references after loading.
  edit(drawing.insert(block))->erase();
  const KvDbObjectId tilted =
      drawing.insert(block, KvGeMatrix3d::planeToWorld(tiltedPlane()) * KvGeScale3d(-1, 2, 3).getMatrix());
  // Reverses the drawing order against the order in the block: the entities stay line,
  // appendedLast, while drawing goes appendedLast, line.
  KvDbSortentsTable::of(*read<KvDbBlockTableRecord>(block))->moveAbove({line}, appendedLast);

  Drawing loaded = drawing.savedAndLoaded(GetParam());
  const auto twin = [&](KvDbObjectId id) { return loaded.counterpartOf(id); };
  const auto record = read<KvDbBlockTableRecord>(twin(block));
  EXPECT_THAT(record->entityIds(), ElementsAre(twin(line), twin(appendedLast)));
  EXPECT_THAT(KvDbSortentsTable::of(*record)->drawOrder(), ElementsAre(twin(appendedLast), twin(line)));
  EXPECT_THAT(record->getBlockReferenceIds(), ElementsAre(twin(early), twin(tilted)));
  EXPECT_EQ(read<KvDbBlockReference>(twin(tilted))->blockTransform(),
            read<KvDbBlockReference>(tilted)->blockTransform());
  EXPECT_EQ(KvDbSymbolUtilities::getBlockId(loaded.database(), KvDbSymbolUtilities::nameOf(block)), record.id());
  // Asking the loaded drawing for a block of a name it already has must give another name, which
  // shows that the loaded name counts as taken.
  EXPECT_NE(KvDbSymbolUtilities::nameOf(loaded.block(record->name())), record->name());
}

TEST_P(EveryFileFormat, PropertiesAndSettingsSurvive) {
  Drawing drawing;
  KvDbDatabase& database = drawing.database();
  // A dash of 0.5 and a gap of 0.25; the minus sign marks the gap and has to be kept.
  const KvDbObjectId dashed = edit<KvDbLinetypeTable>(database.linetypeTableId())
                                  ->add(*makeObject<KvDbLinetypeTableRecord>(L"Dashed", KvArray<double>{0.5, -0.25}));
  const KvDbObjectId layer = drawing.layer(L"Wände");
  edit<KvDbLayerTableRecord>(layer)->setIsLocked(true);
  // The layer refers to the linetype by id, and the checks at the end follow this link in the
  // loaded drawing.
  edit<KvDbLayerTableRecord>(layer)->setLinetypeObjectId(dashed);
  KvDbDatabaseVariables& variables = database.variables();
  // Makes paper space current, so that currentUcs() has to return the paperUcs set below after
  // loading.
  variables.currentSpace = drawing.paperSpace();
  variables.currentColor = KvCmColor::fromRGB(1, 2, 3);
  variables.paperUcs = {{1, 2, 3}, tiltedPlane().uAxis(), tiltedPlane().vAxis()};
  variables.smartCenter.crossHairGap = L"0.3x";

  // Values unlike one another and mostly unlike the usual defaults, so that a property lost or
  // swapped on the way shows up.
  KvDbEntityProperties properties = {layer,
                                     dashed,
                                     database.roots().byBlockMaterial,
                                     0.1,
                                     KvCmColor::fromRGB(255, 0, 7),
                                     KvCmTransparency::fromAlpha(128),
                                     KvDb::kLnWtByBlock,
                                     KvDb::kPlotStyleNameByBlock,
                                     KvDb::kInvisible};
  const auto viewport = edit<KvDbViewport>(drawing.addTo<KvDbViewport>(drawing.paperSpace()));
  viewport->setProperties(properties);
  viewport->setViewTarget({4, 5, 6});
  viewport->setViewDirection({1, 2, 3});
  viewport->transformBy(KvGeMatrix3d::rotation(0.1, KvGeVector3d::kZAxis, {7, 8, 0}) * KvGeMatrix3d::scaling(0.3));

  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  // The three ids still point into the old drawing. With the twins in their place the whole set
  // can be compared at once.
  for (KvDbObjectId* const id : {&properties.layerId, &properties.linetypeId, &properties.materialId}) {
    *id = loaded.counterpartOf(*id);
  }
  const auto loadedViewport = read<KvDbViewport>(loaded.counterpartOf(viewport.id()));
  EXPECT_EQ(loadedViewport->properties(), properties);
  EXPECT_EQ(loadedViewport->mswcsToPswcs(), viewport->mswcsToPswcs());
  EXPECT_EQ(loadedViewport->getGeomExtents(), viewport->getGeomExtents());
  const auto loadedLayer = read<KvDbLayerTableRecord>(properties.layerId);
  EXPECT_TRUE(loadedLayer->isLocked());
  EXPECT_THAT(read<KvDbLinetypeTableRecord>(loadedLayer->linetypeObjectId())->dashLengths(), ElementsAre(0.5, -0.25));
  EXPECT_EQ(loaded.database().currentUcs(), variables.paperUcs);
  EXPECT_EQ(loaded.database().variables().currentColor, variables.currentColor);
  EXPECT_EQ(loaded.database().variables().smartCenter, variables.smartCenter);
}

TEST(BlockReference, WritesTheCustomaryGroupsForOtherPrograms) {
  Drawing drawing;
  // With the normal turned to -Z, the plane's axes are -X and +Y by DXF's rule for arbitrary axes.
  // The point (1, 2, 3) is therefore written as (-1, 2, -3), and the quarter turn as 90 degrees.
  const auto reference = edit<KvDbBlockReference>(drawing.insert(drawing.block(L"Door"), KvGePoint3d(1, 2, 3)));
  reference->setLayer(drawing.layer(L"Walls"));
  reference->setNormal({0, 0, -1});
  reference->setRotation(KvGe::kHalfPi);

  KvDbDxfFiler filer(KvDb::kFileFiler, &drawing.database());
  reference->dxfOutFields(filer);
  // A superset will do, since the reference writes further groups that are of no concern here.
  EXPECT_THAT(
      filer.groups(),
      testing::IsSupersetOf(
          {KvDxfGroup{8, KvString(L"Walls")}, {2, KvString(L"Door")}, {10, KvGePoint3d(-1, 2, -3)}, {50, 90.0}}));
}

}  // namespace
