// Writes a DXF drawing with an entity of every kind that the host has, off the XY plane where a kind has a plane of its
// own, so that a script can check what another program finds in it.
//
//   every_entity DRAWING VERSION

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "database/block_table.h"
#include "database/style_tables.h"
#include "entities/arc.h"
#include "entities/attribute.h"
#include "entities/block_reference.h"
#include "entities/circle.h"
#include "entities/dimensions/angular_dimensions.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/dimensions/mleader.h"
#include "entities/dimensions/ordinate_dimension.h"
#include "entities/dimensions/radial_dimensions.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/ray.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/vertex_polyline.h"
#include "entities/xline.h"
#include "modeler/surfaces.h"
#include "support/drawing.h"

namespace {

const KvGeVector3d kUp = KvGeVector3d::kZAxis;

// Called once for the block and once for the model space, so the same coordinates turn up in both.
// The two vertex polylines are built apart from the rest, since their vertices go in before they
// are appended to the block.
void addCurvesAndTexts(Drawing& drawing, KvDbObjectId block) {
  drawing.addTo<KvDbPoint>(block, KvGePoint3d(1, 2, 3));
  drawing.addTo<KvDbRay>(block, KvGePoint3d(1, 2, 0), KvGeVector3d(1, 1, 0));
  drawing.addTo<KvDbXline>(block, KvGePoint3d(2, 1, 0), KvGeVector3d(1, 3, 0));
  drawing.addTo<KvDbLine>(block, KvGePoint3d(0, 0, 0), KvGePoint3d(5, 1, 0));
  drawing.addTo<KvDbCircle>(block, KvGePoint3d(4, 5, 6), kUp, 2.5);
  drawing.addTo<KvDbArc>(block, KvGePoint3d(7, 8, 9), 1.5, 0.3, 2);
  drawing.addTo<KvDbEllipse>(block, KvGePoint3d(1, 1, 1), kUp, KvGeVector3d(3, 4, 0), 0.4, 0.5, 3);
  // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots, which is the length of the
  // vector. The unequal weights 1, 0.5 and 2 make the curve rational, so a reader has weights to
  // find too.
  drawing.addTo<KvDbSpline>(
      block, KvGeNurbCurve3d(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 1}, {1, 2, 0}, {3, 0, 0}}, {1, 0.5, 2}));
  drawing.addTo<KvDbPolyline>(block, std::vector<KvDbPolyline::Vertex>{{{0, 0}, 0.5, 1, 2, 7}, {{4, 0}}, {{4, 3}}},
                              true);
  drawing.addTo<KvDbText>(block, KvGePoint3d(1, 0, 0), L"Höhe", 2, 0.7);
  // After C++ unescaping the string holds a real line feed, a single backslash before kv, braces
  // and the two characters \P, all of which have a meaning of their own in MTEXT contents.
  drawing.addTo<KvDbMText>(block, KvGePoint3d(0, 1, 0), L"two\nlines, C:\\kv {a}\\Pthree");

  const auto flat = makeObject<KvDb2dPolyline>();
  const auto spatial = makeObject<KvDb3dPolyline>();
  for (const KvGePoint3d point : {KvGePoint3d(0, 0, 0), KvGePoint3d(2, 1, 0), KvGePoint3d(1, 3, 0)}) {
    flat->appendVertex(*makeObject<KvDb2dVertex>(point, 0.25));
    // Lifts each vertex by its own x, giving (0, 0, 0), (2, 1, 2) and (1, 3, 1), so the 3D
    // polyline does not lie in the XY plane even before a transform.
    spatial->appendVertex(*makeObject<KvDb3dPolylineVertex>(point + kUp * point.x));
  }
  flat->setClosed(true);
  drawing.append(block, *flat);
  drawing.append(block, *spatial);
}

// Styles that differ from the defaults, so that the reader has something to find.
void giveStyles(Drawing& drawing) {
  const KvDbObjectId walls = drawing.layer(L"Walls");
  // A positive length is a dash and a negative one a gap: 1.25 drawn, 0.5 left out, repeating
  // every 1.75.
  const KvDbObjectId dashed = edit<KvDbLinetypeTable>(drawing.database().linetypeTableId())
                                  ->add(*makeObject<KvDbLinetypeTableRecord>(L"Dashed", KvArray<double>{1.25, -0.5}));
  constexpr int kGreen = 3;
  // Line weights count hundredths of a millimetre, so 50 stands for 0.50 mm.
  constexpr auto kHalfMillimetre = static_cast<KvDb::LineWeight>(50);
  const auto wallsLayer = edit<KvDbLayerTableRecord>(walls);
  wallsLayer->setColor(KvCmColor::fromIndex(kGreen));
  wallsLayer->setLinetypeObjectId(dashed);
  wallsLayer->setLineWeight(kHalfMillimetre);
  int index = 0;
  for (const KvDbObjectId id : openOrThrow<KvDbBlockTableRecord>(drawing.modelSpace())->entityIds()) {
    const auto entity = edit<KvDbEntity>(id);
    // The increment sits in this condition, so this line has to stay first: the tests below rely
    // on the index already counting from 1.
    if (++index % 2 == 0) entity->setLayer(walls);
    // The result stays within 1 to 255, clear of 0 and 256, which mean ByBlock and ByLayer. Entity
    // 3 gets colour 4.
    if (index % 3 == 0) entity->setColorIndex(index % 255 + 1);
    // Set after the index colour, so entity 12, which meets both conditions, ends up with the RGB
    // colour.
    if (index % 4 == 0) entity->setColor(KvCmColor::fromRGB(0x20, 0x40, 0x80));
    if (index % 5 == 0) entity->setLineWeight(KvDb::LineWeight{50});
    if (index % 7 == 0) entity->setTransparency(KvCmTransparency::fromAlpha(128));
    if (index % 6 == 0) entity->setLinetype(dashed);
  }
}

// The circles, the square and the path line are source geometry for the surfaces and are not
// appended themselves. What is appended here stands in the model space untilted.
void addModelerEntities(Drawing& drawing) {
  const auto box = makeObject<KvDb3dSolid>();
  box->createBox(2, 3, 4);
  drawing.append(drawing.modelSpace(), *box);

  const auto circle = makeObject<KvDbCircle>(KvGePoint3d(20, 0, 0), kUp, 2);
  const auto square =
      makeObject<KvDbPolyline>(std::vector<KvDbPolyline::Vertex>{{{30, 0}}, {{34, 0}}, {{34, 4}}, {{30, 4}}}, true);
  const auto path = makeObject<KvDbLine>(KvGePoint3d(20, 0, 0), KvGePoint3d(20, 0, 6));
  const auto higher = makeObject<KvDbCircle>(KvGePoint3d(20, 0, 6), kUp, 1);

  std::vector<KvDbObjectPtr<KvDbRegion>> regions;
  KvDbRegion::createFromCurves({square.get()}, regions);
  for (const auto& region : regions) drawing.append(drawing.modelSpace(), *region);

  const auto plane = makeObject<KvDbPlaneSurface>();
  // Needs at least one region from the square, since front() on an empty vector is undefined.
  plane->createFromRegion(*regions.front());
  drawing.append(drawing.modelSpace(), *plane);

  const auto extruded = makeObject<KvDbExtrudedSurface>();
  extruded->createExtrudedSurface(circle.get(), KvGeVector3d(0, 0, 5), {.draftAngle = 0.1});
  drawing.append(drawing.modelSpace(), *extruded);

  const auto swept = makeObject<KvDbSweptSurface>();
  swept->createSweptSurface(circle.get(), path.get(), {.twistAngle = 0.5, .scaleFactor = 0.5});
  drawing.append(drawing.modelSpace(), *swept);

  const auto revolved = makeObject<KvDbRevolvedSurface>();
  // The line stands at x = 20 and the axis at x = 25, so the profile keeps a distance of 5 and
  // does not cross the axis.
  revolved->createRevolvedSurface(path.get(), {25, 0, 0}, kUp, 3, 0.5, {.closeToAxis = true});
  drawing.append(drawing.modelSpace(), *revolved);

  const auto lofted = makeObject<KvDbLoftedSurface>();
  // The sections have radius 2 at z = 0 and radius 1 at z = 6; ruled between them, they give a
  // truncated cone.
  lofted->createLoftedSurface({circle.get(), higher.get()}, {}, nullptr, {.ruled = true});
  drawing.append(drawing.modelSpace(), *lofted);

  KvDbObjectPtr<KvDbSurface> offset;
  KvDbSurface::createOffsetSurface(plane.get(), 1, offset);
  drawing.append(drawing.modelSpace(), *offset);

  const auto body = makeObject<KvDbBody>();
  // Takes its geometry from the solid, so the box has to be created before this.
  body->setBody(box->body());
  drawing.append(drawing.modelSpace(), *body);
}

void addAnnotations(Drawing& drawing) {
  drawing.add<KvDbRotatedDimension>(0.3, KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0), KvGePoint3d(0, 5, 0));
  drawing.add<KvDbAlignedDimension>(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 5, 0), KvGePoint3d(0, 8, 0));
  drawing.add<KvDb2LineAngularDimension>(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0), KvGePoint3d(0, 0, 0),
                                         KvGePoint3d(5, 5, 0), KvGePoint3d(4, 1, 0));
  drawing.add<KvDb3PointAngularDimension>(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0), KvGePoint3d(0, 10, 0),
                                          KvGePoint3d(5, 5, 0));
  drawing.add<KvDbRadialDimension>(KvGePoint3d(20, 0, 0), KvGePoint3d(22, 0, 0));
  drawing.add<KvDbDiametricDimension>(KvGePoint3d(18, 0, 0), KvGePoint3d(22, 0, 0));
  drawing.add<KvDbOrdinateDimension>(true, KvGePoint3d(3, 4, 0), KvGePoint3d(3, 9, 0));

  const auto leader = makeObject<KvDbMLeader>();
  int line = 0;
  leader->addLeaderLine(KvGePoint3d(1, 1, 0), line);
  // Continues the leader line that the call above started, found by its index.
  leader->addLastVertex(line, KvGePoint3d(4, 3, 0));
  const auto note = makeObject<KvDbMText>(KvGePoint3d(5, 3, 0), L"a {note}\non two lines");
  leader->setMText(*note);
  leader->setEnableFrameText(true);
  drawing.append(drawing.modelSpace(), *leader);
}

Drawing everyEntity() {
  Drawing drawing;
  const KvDbObjectId inner = drawing.block(L"Inner");
  addCurvesAndTexts(drawing, inner);
  addCurvesAndTexts(drawing, drawing.modelSpace());
  drawing.addTo<KvDbAttributeDefinition>(inner, KvGePoint3d(2, 2, 0), L"?", L"MARK", L"Which mark");
  // The rightmost matrix acts first: scale by 2, then turn, then move. The block's origin
  // therefore lands exactly on (5, 0, 0); with the move applied first, the 5 would be doubled and
  // turned as well.
  const KvDbObjectId reference = drawing.insert(
      inner, KvGeMatrix3d::translation({5, 0, 0}) * KvGeMatrix3d::rotation(0.4, kUp) * KvGeMatrix3d::scaling(2));
  edit<KvDbBlockReference>(reference)->appendAttribute(
      *makeObject<KvDbAttribute>(KvGePoint3d(2, 2, 0), L"A1", L"MARK"));

  // Off the XY plane, where the groups in an entity's own plane differ from its world coordinates.
  const KvGeMatrix3d tilt =
      KvGeMatrix3d::translation({0.1, 0.2, 0.3}) * KvGeMatrix3d::rotation(1, KvGeVector3d(1, 2, 3).normal());
  // Reaches what the model space holds at this point, the block reference included. The contents
  // of the inner block keep their own coordinates.
  for (const KvDbObjectId id : openOrThrow<KvDbBlockTableRecord>(drawing.modelSpace())->entityIds()) {
    edit<KvDbEntity>(id)->transformBy(tilt);
  }
  // Added after the tilt, so the modeler entities and the annotations keep the coordinates they
  // are created with.
  addModelerEntities(drawing);
  addAnnotations(drawing);
  // Has to come last, because it styles the entities that it finds in the model space.
  giveStyles(drawing);
  return drawing;
}

}  // namespace

// Returns 2 for a wrong number of arguments, 1 for a KvError, whose text goes to stderr, and 0
// otherwise.
int main(int argumentCount, char** arguments) {
  if (argumentCount != 3) {
    std::fputs("usage: every_entity DRAWING VERSION\n", stderr);
    return 2;
  }
  try {
    const Drawing drawing = everyEntity();
    // The version is given as the number of the enumerator, not as a release name; atoi turns text
    // that is no number into 0.
    const FileFormat format = dxfFormat(static_cast<KvDb::KvDbDwgVersion>(std::atoi(arguments[2])));
    // Binary mode keeps the bytes as they were produced, with no translation of line ends.
    std::ofstream(arguments[1], std::ios::binary) << drawing.savedBytes(format);
    return 0;
  } catch (const KvError& error) {
    std::fprintf(stderr, "every_entity: %s\n", error.what());
    return 1;
  }
}
