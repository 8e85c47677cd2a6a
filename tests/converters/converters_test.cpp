/*
 * Exercises the converters that turn an edit of entities into records of touched nodes with their
 * new positions or radii, and then match those nodes with the geometry of a constraint group. A
 * test feeds a converter through its own entry points and compares either the text that recordsOf
 * makes of the original records or the geometry that normalizing finds. The fixture binds its
 * shared entities to the group, while an entity drawn inside a test stays unconstrained until the
 * test binds or constrains it. Later tests hand a converter to the solver's header, or take an
 * entity's geometry out of the group.
 */
#include <memory>
#include <sstream>

#include "annotations/attached/dimension_bodies.h"
#include "annotations/center/mark_body.h"
#include "constraints/group/group_impl.h"
#include "constraints/model/geometry/point.h"
#include "database/compound_object_id.h"
#include "dependencies/geom_dependency.h"
#include "drag/converters/scale_converter.h"
#include "drag/converters/single_edit_converters.h"
#include "drag/converters/static_converter.h"
#include "drag/converters/stretch_converter.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/xline.h"
#include "solver/constraint_header.h"
#include "solver/constraint_lookup.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"
#include "support/solving.h"

namespace {

using testing::ElementsAre;
using Grips = SdEvaDataConverterGripEdit;
using Vertices = std::vector<KvDbPolyline::Vertex>;

// "type[index:x,y index:kind=value]" for each record; a node that does not move is only its index.
std::string recordsOf(SdEvaDataConverter& converter) {
  // Adding 0.0 turns a negative zero into a plain one, so that the text has "0" and not "-0".
  const auto rounded = [](double value) { return std::round(value * 1e6) / 1e6 + 0.0; };
  std::ostringstream text;
  for (const SdEvaOriginalData* const record : converter.getEvaOriginalDatas()) {
    text << record->plineNodeType << '[';
    for (const SdEvaOriginalNode& node : record->nodes) {
      text << (&node == record->nodes.begin() ? "" : " ") << node.nodeIndex;
      const KvGeVector3d shift = node.transform.translation();
      // A node that carries a radius prints its number and not its transform. Of a transform, just
      // x and y of the translation show, so a pure turn about the origin reads like a node that
      // does not move.
      if (node.dragType >= kDragRadius) {
        // The letter is picked by the distance from kDragRadius, so the three drag types must
        // follow one another in the order radius, a, b.
        text << ':' << "rab"[node.dragType - kDragRadius] << '=' << rounded(node.value);
      } else if (!shift.isZeroLength()) {
        text << ':' << rounded(shift.x) << ',' << rounded(shift.y);
      }
    }
    text << ']';
  }
  return text.str();
}

class Converters : public testing::Test {
 protected:
  // Adds an entity and binds its edge, so that the group holds geometry for it. Of a polyline this
  // binds the first segment alone.
  template <class Entity, class... Arguments>
  KvDbObjectId bound(Arguments&&... arguments) {
    const KvDbObjectId id = sketch.add<Entity>(std::forward<Arguments>(arguments)...);
    sketch.bind(edgeOf(id));
    return id;
  }
  KvDbImpAssoc2dConstraintGroup* group() const { return &impOf(*sketch.group()); }
  // Lists the geometry found for the nodes, in the order of the converter's records. A node that
  // has no geometry in the group adds no entry, so the result can be shorter than the list of
  // nodes.
  std::vector<KvConstrainedGeometry*> targetsOf(KvDbObjectId id, std::initializer_list<int> nodes) const {
    SdEvaDataConverterStatic converter(kAddConstraintEditor);
    for (const int node : nodes) converter.addNode(id, node);
    return targetsOf(converter);
  }
  std::vector<KvConstrainedGeometry*> targetsOf(SdEvaDataConverter& converter) const {
    EXPECT_TRUE(converter.normalizeStaticEva(group()));
    std::vector<KvConstrainedGeometry*> targets;
    for (const SdEvaNormalizeData* const record : converter.getEvaNormalizeDatas()) targets.push_back(record->geometry);
    return targets;
  }
  KvConstrainedGeometry* vertex(KvDbObjectId id, int index) const { return sketch.find(vertexOf(id, index)); }

  // Must stay ahead of the identifiers below: members are initialized in the order of declaration,
  // and each of those calls bound(), which uses the sketch.
  SolvedSketch sketch;
  const KvDbObjectId line = bound<KvDbLine>(KvGePoint3d(1, 0, 0), KvGePoint3d(3, 0, 0));
  const KvDbObjectId circle = bound<KvDbCircle>(KvGePoint3d(1, 1, 0), KvGeVector3d::kZAxis, 2);
  const KvDbObjectId arc = bound<KvDbArc>(KvGePoint3d(1, 0, 0), 4, 0, KvGe::kPi);
  const KvDbObjectId ellipse =
      bound<KvDbEllipse>(KvGePoint3d(1, 0, 0), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
  // From (4, 0) clockwise to (0, -2).
  const KvDbObjectId flippedEllipticalArc =
      bound<KvDbEllipse>(KvGePoint3d(), -KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5, 0, KvGe::kHalfPi);
  const KvDbObjectId ray = bound<KvDbRay>(KvGePoint3d(1, 2, 0), KvGeVector3d::kXAxis);
  const KvDbObjectId xline = bound<KvDbXline>(KvGePoint3d(1, 2, 0), KvGeVector3d::kXAxis);
  const KvDbObjectId spline = bound<KvDbSpline>(*KvDbNurbsData{
      .degree = 2,
      .controlPoints = {{1, 0, 0}, {2, 2, 0}, {3, 0, 0}},
      .knots = {0, 0, 0, 1, 1, 1},
      .weights = {}}.curve());
  // Closed by a half circle about (1, 4).
  const KvDbObjectId polyline = bound<KvDbPolyline>(Vertices{{{1, 0}}, {{9, 0}}, {{1, 8}, 1}}, /*isClosed=*/true);
};

TEST_F(Converters, NodesFindTheirGeometry) {
  const auto edge = [&](KvDbObjectId id) { return sketch.find(edgeOf(id)); };
  // The line has no mid point yet, and does not get one.
  EXPECT_THAT(targetsOf(line, {2, 3, 0, 4, -1}), ElementsAre(vertex(line, kEndVertexIndex), edge(line)));
  EXPECT_THAT(targetsOf(circle, {1, 2}), ElementsAre(vertex(circle, kCenterVertexIndex)));
  // Node numbers depend on the kind of entity: the center is node 1 of a circle but node 4 of an
  // arc.
  EXPECT_THAT(targetsOf(arc, {4}), ElementsAre(vertex(arc, kCenterVertexIndex)));
  EXPECT_THAT(targetsOf(ellipse, {2, 4}), ElementsAre());
  // An axis is geometry of its own that has to be bound first. Binding the minor axis gives node 3
  // a target, while node 2 still finds none.
  KvConstrainedGeometry* const minorAxis = sketch.bind({ellipse, kMinorAxis});
  EXPECT_THAT(targetsOf(ellipse, {2, 3}), ElementsAre(minorAxis));
  EXPECT_THAT(targetsOf(flippedEllipticalArc, {5}), ElementsAre(vertex(flippedEllipticalArc, kEndVertexIndex)));
  // The spline has control points 0 to 2, so node 3 finds nothing. Negative numbers name special
  // parts: -3 the whole curve, and -1 the same vertex as the last control point.
  EXPECT_THAT(targetsOf(spline, {-3, -1, 1, 3}), ElementsAre(edge(spline), vertex(spline, 2), vertex(spline, 1)));

  const KvDbObjectId text = sketch.add<KvDbText>(KvGePoint3d(), L"note");
  KvConstrainedGeometry* const axis = sketch.bind({text, kTextAxis});
  EXPECT_THAT(targetsOf(text, {1, 0, 2}), ElementsAre(axis, sketch.find({text, kPositionVertex})));
}

TEST_F(Converters, PolylineVertexStandsForTheEndsOfBothItsSegments) {
  // Segments 1 and 3 are now bound, but 2 is not. Edges count from 1 and polyline nodes from 0, so
  // node 1 of kPLineSegment is the unbound edge 2 and yields nothing, while node 2 is the closing
  // edge. Vertex 0 starts the first segment and ends the closing one, which gives two targets;
  // vertex 7 does not exist and gives none.
  KvConstrainedGeometry* const first = sketch.find(edgeOf(polyline, 1));
  KvConstrainedGeometry* const closing = sketch.bind(edgeOf(polyline, 3));
  SdEvaDataConverterStatic converter(kAddConstraintEditor);
  converter.addPolylineNode(polyline, kPLineVertex, 0);
  converter.addPolylineNode(polyline, kPLineVertex, 7);
  converter.addPolylineNode(polyline, kPLineSegment, 1);
  converter.addPolylineNode(polyline, kPLineSegment, 2);
  converter.addPolylineNode(polyline, kPLineArcCenter, 2);
  const auto pointOf = SdConsFunction_getImplicitPointOfType;
  EXPECT_THAT(targetsOf(converter),
              ElementsAre(pointOf(first, KvDb::kStartImplicit), pointOf(closing, KvDb::kEndImplicit), closing,
                          pointOf(closing, KvDb::kCenterImplicit)));

  KvArray<int> indices;
  EXPECT_TRUE(SdEvaDataConverter::polyLineHasAssocConstraintIndex(polyline, indices));
  EXPECT_FALSE(SdEvaDataConverter::polyLineHasAssocConstraintIndex(line, indices));
  // These are edge numbers, counted from 1. The call for the line, which is no polyline, has added
  // nothing to them.
  EXPECT_THAT(indices, ElementsAre(1, 3));
}

TEST_F(Converters, UpdateBringsNewValuesButRefusesOtherNodes) {
  SdEvaDataConverterScale converter;
  converter.setKvDbObjectIds({circle});
  converter.setEvaOriDatas();
  EXPECT_FALSE(converter.normalizeStaticEva(group()));
  // Normalizing matches the records with geometry of the group. Later updates take no group and
  // only bring new values to the nodes already matched, so this has to succeed first.
  ASSERT_TRUE(converter.normalizeDynamicEva(group()));
  converter.setMatrix3d(KvGeMatrix3d::scaling(3));
  converter.setEvaOriDatas();
  EXPECT_TRUE(converter.updateDynamicEva());
  // Scaling by 3 about the origin takes the center from (1, 1) to (3, 3), a shift of (2, 2), and
  // the radius from 2 to 6.
  EXPECT_THAT(converter.getEvaNormalizeDatas().first()->transform.translation(), IsAt(2, 2, 0));
  EXPECT_EQ(converter.getEvaNormalizeDatas().last()->value, 6);

  // No entity at all, and one other than the circle: in both cases the new records no longer fit
  // the normalized ones.
  for (const KvDbObjectIdArray& others : {KvDbObjectIdArray{}, KvDbObjectIdArray{xline}}) {
    converter.setKvDbObjectIds(others);
    converter.setEvaOriDatas();
    EXPECT_FALSE(converter.updateDynamicEva());
  }
}

TEST_F(Converters, ScaleAndAlignRecordEachKind) {
  const KvDbObjectId unconstrained = sketch.line({}, {1, 1, 0});
  // Scaling by 2 about the origin shifts each point by its own coordinates, so a shift reads as
  // the point's old position: the line's end at (3, 0) gives "2:3,0". Radii double. The number
  // before a bracket is the polyline node type: 0 for vertices, 1 for segments, 3 for arc centers.
  // A null aligned text means that both converters record the same.
  const struct {
    KvDbObjectId id;
    const char* scaled;
    const char* aligned;
  } cases[] = {
      {unconstrained, "", ""},
      {line, "0[1:1,0 2:3,0 0:2,0]", "0[1:1,0 2:3,0]"},
      {circle, "0[1:1,1 0:1,1 0:r=4]", "0[1:1,1 0:r=4]"},
      {arc, "0[4:1,0 1:5,0 2:-3,0 0:r=8 0:1,0]", "0[1:5,0 2:-3,0 4:1,0 0:r=8]"},
      {ellipse, "0[1:1,0 0:1,0 0:a=8 0:b=4]", "0[1:1,0 0:a=8 0:b=4]"},
      {flippedEllipticalArc, "0[1 0 0:a=8 0:b=4 4:4,0 5:0,-2]", "0[4:4,0 5:0,-2 1 0:a=8 0:b=4]"},
      {ray, "0[0:1,2 1:1,2]", "0[0 1:1,2]"},
      {xline, "0[0:1,2]", "0[0]"},
      {spline, "0[0:1,0 1:2,2 2:3,0]", nullptr},
      {polyline, "0[0:1,0 1:9,0 2:1,8 2:1,8]1[0:5,0 1:5,4 2:r=8 2:1,4]3[2:1,4]", nullptr},
  };
  // Takes a temporary, so each recording starts with a fresh converter.
  const auto record = [](SdEvaDataConverterScale&& converter, KvDbObjectId id) {
    converter.setKvDbObjectIds({id});
    converter.setMatrix3d(KvGeMatrix3d::scaling(2));
    converter.setEvaOriDatas();
    return recordsOf(converter);
  };
  for (const auto& [id, scaled, aligned] : cases) {
    EXPECT_EQ(record(SdEvaDataConverterScale(), id), scaled);
    EXPECT_EQ(record(SdEvaDataConverterAlign(), id), aligned ? aligned : scaled);
  }
}

TEST_F(Converters, StretchRecordsEachKind) {
  // An open path whose second segment is a half circle. Stretching vertices 1 to 3 moves segments
  // 1 and 2 as wholes, since both their ends are listed, and then vertex 3 by itself. Vertices 0
  // and 4 are recorded singly, as no segment joins them.
  const KvDbObjectId path = sketch.add<KvDbPolyline>(Vertices{{{0, 0}}, {{1, 0}, 1}, {{2, 0}}, {{3, 0}}, {{4, 0}}});
  const struct {
    KvDbObjectId id;
    // One inner list of stretch points for each entity. An empty outer list leaves no record,
    // while a list whose points do not exist leaves a record without nodes.
    KvArray<KvArray<int>> indices;
    const char* records;
  } cases[] = {
      {line, {{1}}, "0[2:1,2]"},
      {line, {{0, 1}}, "0[0:1,2]"},
      {line, {{4}}, "0[]"},
      {line, {}, ""},
      {arc, {{0, 1}}, "0[1:1,2 2:1,2 0:1,2 4:7,7 0:r=5 0:7,7]"},
      {ray, {{0}}, "0[0:1,2 1:1,2]"},
      {ray, {{1}}, "0[0:7,7]"},
      {xline, {{1}}, "0[0:7,7]"},
      {ellipse, {{0, 1, 2}}, ""},
      {flippedEllipticalArc, {{0, 1, 2}}, "0[0:1,2 1:1,2 4:1,2 5:1,2]"},
      {spline, {{2, 0}}, "0[2:1,2 0:1,2]"},
      {path, {{3, 1, 2}}, "3[]1[1:r=5 1:1,2 2:1,2]0[3:1,2]"},
      {path, {{0, 4}}, "0[0:1,2 4:1,2]"},
  };
  SdEvaDataConverterStretch converter;
  for (const auto& [id, indices, records] : cases) {
    converter.release();
    converter.setObjectIds({id});
    converter.setStretchPointIndexs(indices);
    converter.setVector3d({1, 2, 0});
    // The shift (7, 7) and the radius 5 differ from the plain stretch of (1, 2), so the text shows
    // which nodes take the special values: those of the arc, the ray, the xline and the arc
    // segment of the path.
    converter.setSpecialEntity(id, KvGeMatrix3d::translation({7, 7, 0}), 1, 5);
    converter.setEvaOriDatas();
    EXPECT_EQ(recordsOf(converter), records);
  }
}

TEST_F(Converters, GripsRecordAndUpdateEachKind) {
  sketch.bind(edgeOf(polyline, 3));
  // Dragging the middle of an arc keeps its ends and runs a new circle through the three points.
  // With ends (5, 0) and (-3, 0) and the middle taken to (1, 2), the half chord is 4 and the
  // height 2, so the radius is (16 + 4) / 4 = 5 and the center drops to (1, -3). Once the middle
  // lies on the chord there is no such circle: the arc then records its old radius 4, the polyline
  // segment 0, and neither center moves.
  const struct {
    KvDbObjectId id;
    // Need not lie exactly on a grip point: (2.9, 0.1) takes the line's end. At (1.5, 0), equally
    // far from the start and the middle, the start is taken.
    KvGePoint3d grip;
    // For the radius of a circle or ellipse, the length of this vector is the new radius itself
    // and is not added to the old one: (3, 4) gives 5.
    KvGeVector3d drag;
    const char* records;
  } cases[] = {
      {line, {2.9, 0.1, 0}, {0, 1, 0}, "0[2:0,1]"},
      {line, {1.5, 0, 0}, {0, 1, 0}, "0[1:0,1]"},
      {line, {2, 0, 0}, {0, 1, 0}, "0[0:0,1 3:0,1]"},
      {circle, {1, 1, 0}, {3, 4, 0}, "0[1:3,4 0:3,4]"},
      {circle, {2, 1, 0}, {3, 4, 0}, "0[0:r=5]"},
      {arc, {1, 0, 0}, {0, 1, 0}, "0[4:0,1 0:0,1 1:0,1 2:0,1 3:0,1]"},
      {arc, {1, 4, 0}, {0, -2, 0}, "0[4:0,-3 0:0,-3 0:r=5]"},
      {arc, {1, 4, 0}, {0, -4, 0}, "0[4 0 0:r=4]"},  // no arc runs through these
      {ellipse, {-3, 0, 0}, {-6, 0, 0}, "0[0:a=6]"},
      {ellipse, {1, 2, 0}, {0, 3, 0}, "0[0:b=3]"},
      {ray, {1, 2, 0}, {0, 1, 0}, "0[1:0,1 0:0,1]"},
      {spline, {2, 1.9, 0}, {0, 1, 0}, "0[1:0,1]"},
      {polyline, {9, 0, 0}, {0, 1, 0}, "0[1:0,1]"},
      {polyline, {5, 4, 0}, {0, 1, 0}, "1[1:0,1]2[1:0,1]0[1:0,1 2:0,1]"},
      {polyline, {-3, 4, 0}, {2, 0, 0}, "1[2:3,0 2:r=5]"},
      {polyline, {-3, 4, 0}, {4, 0, 0}, "1[2 2:r=0]"},
  };
  // Shared by all cases with no release in between, so collecting has to start afresh each time.
  // Collecting chooses the nodes from the grip, and updating then gives them their values from the
  // drag.
  Grips converter;
  for (const auto& [id, grip, drag, records] : cases) {
    converter.collectAllEntsInfo({id}, {nullptr}, grip);
    converter.updateAllEntsInfo({id}, {nullptr}, drag);
    EXPECT_EQ(recordsOf(converter), records);
  }
}

TEST_F(Converters, DirectionGripsTurnTowardsTheCursor) {
  const KvGePoint3d base(1, 2, 0);
  for (const auto& [id, side] : {std::pair(ray, 1), std::pair(xline, 1), std::pair(xline, -1)}) {
    for (const KvGeVector3d& target : {KvGeVector3d(0.6, 0.8, 0), KvGeVector3d(0.6, -0.8, 0), KvGeVector3d(-1, 0, 0)}) {
      const KvGePoint3d grip = base + KvGeVector3d::kXAxis * side;
      Grips converter;
      converter.collectAllEntsInfo({id}, {nullptr}, grip);
      // The cursor is 3 units from the base, but the grip keeps its distance of 1 and takes over
      // the direction alone. With side 1 and target (0.6, 0.8), the grip at (2, 2) is dragged by
      // (0.8, 2.4) to the cursor at (2.8, 4.4) and ends at (1.6, 2.8).
      converter.updateAllEntsInfo({id}, {nullptr}, base + target * 3 - grip);
      const KvGeMatrix3d& turn = converter.getEntOriData(id)->nodes.first().transform;
      EXPECT_THAT(turn * grip, IsNear(base + target));
      // Matters most for the half turn towards (-1, 0, 0), which an axis lying in the plane would
      // reach as well, but with the normal flipped.
      EXPECT_THAT(turn.zAxis(), IsAt(0, 0, 1));
    }
  }
}

TEST_F(Converters, LengthenKnowsPolylinesByItsOwnType) {
  SdEvaDataConverterLengthenEdit converter;
  converter.collectAndUpdateInfo(polyline, Grips::kPolyline, /*atStart=*/true, {1, 0, 0});
  converter.collectAndUpdateInfo(spline, Grips::kSpline, /*atStart=*/true, {1, 0, 0});
  // The general polyline type and the spline are both passed over here, without a record.
  EXPECT_EQ(recordsOf(converter), "");
  converter.collectAndUpdateInfo(polyline, converter.kLengthenedPolyline, /*atStart=*/false, {1, 0, 0});
  converter.collectAndUpdateInfo(line, Grips::kLine, /*atStart=*/true, {2, 0, 0});
  // The line's start already has a value from the call before, and the first one stays: (2, 0),
  // not (9, 0).
  converter.collectAndUpdateInfo(line, Grips::kLine, /*atStart=*/true, {9, 0, 0});
  converter.collectAndUpdateInfo(flippedEllipticalArc, Grips::kEllipse, /*atStart=*/false, {3, 0, 0});
  EXPECT_EQ(recordsOf(converter), "0[2:1,0]0[1:2,0]0[5:3,0]");
}

TEST_F(Converters, PropertiesRecordEachKind) {
  const KvDbObjectId text = sketch.add<KvDbText>(KvGePoint3d(), L"note");
  const struct {
    KvDbObjectId id;
    // Has to fit the entity: a line passed off as a circle or a spline leaves no record.
    Grips::EntType type;
    // Which property changes, numbered separately for each type. For a polyline it is the vertex
    // index, so 3 lies past the last vertex and records nothing.
    int location;
    double first;
    const char* records;
  } cases[] = {
      {line, Grips::kLine, 1, 0, "0[2:1,2]"},
      {line, Grips::kLine, 2, 0, ""},
      {line, Grips::kCircle, 0, 0, ""},
      {line, Grips::kSpline, 0, 1, ""},
      {ray, Grips::kRay, 0, 0, "0[1:1,2 0:1,2]"},
      {ray, Grips::kRay, 1, 0, "0[0:7,7]"},
      {xline, Grips::kXline, 1, 0, "0[1:7,7]"},
      {circle, Grips::kCircle, 1, 5, "0[0:r=5]"},
      {arc, Grips::kArc, 0, 0, "0[4:1,2]"},
      {arc, Grips::kArc, 3, 5, "0[0:r=5]"},
      {ellipse, Grips::kEllipse, 1, 5, "0[0:a=5]"},
      {ellipse, Grips::kEllipse, 2, 5, "0[0:b=3]"},
      {text, Grips::kText, 7, 0, "0[0 1:7,7]"},
      {spline, Grips::kSpline, 1, 1, "0[1:1,2]"},
      {spline, Grips::kSpline, 1, 2, ""},
      {polyline, Grips::kPolyline, 2, 0, "0[2:1,2]"},
      {polyline, Grips::kPolyline, 3, 0, ""},
  };
  for (const auto& [id, type, location, first, records] : cases) {
    // Each case needs its own converter, because several cases share an entity and their changes
    // would gather in one record.
    SdEvaDataConverterPropertiesEdit converter;
    // The arguments are told apart by their values: points shift by (1, 2), the second number 3
    // shows up as the minor radius of the ellipse, and the shift (7, 7) marks the nodes that take
    // the matrix.
    converter.collectAndUpdateInfo(id, type, location, {1, 2, 0}, first, 3, KvGeMatrix3d::translation({7, 7, 0}));
    EXPECT_EQ(recordsOf(converter), records) << "type " << type << ", location " << location;
  }
}

TEST_F(Converters, ChangesOfManyEntitiesGoToTheFirstRecordOfEach) {
  SdEvaDataConverterPropertiesEdit converter;
  const auto move = [&](KvDbObjectId id, Grips::EntType type, int location, double x) {
    converter.collectAndUpdateInfo(id, type, location, {x, 0, 0}, 0, 0, KvGeMatrix3d::kIdentity);
  };
  move(line, Grips::kLine, Grips::kLineStart, 1);
  move(polyline, Grips::kPolyline, 1, 2);
  // A record that the caller adds is found as well.
  converter.getEvaOriginalDatas().append(new SdEvaOriginalData{circle});
  move(circle, Grips::kCircle, Grips::kCircleCenter, 3);
  move(line, Grips::kLine, Grips::kLineEnd, 4);
  // Dropped, because the start got its node from the first call: the record keeps 1 and not 5.
  move(line, Grips::kLine, Grips::kLineStart, 5);
  move(polyline, Grips::kPolyline, 0, 6);
  EXPECT_EQ(recordsOf(converter), "0[1:1,0 2:4,0]0[1:2,0 0:6,0]0[1:3,0]");
}

TEST_F(Converters, StaticConverterNamesTheTouchedParts) {
  // A part named twice is recorded once, and a part the entity lacks, like the center of a line,
  // is left out. For a polyline, an offset in the vertex index selects the node type: 5 is vertex
  // 4, 1'000'005 arc center 4 and 10'000'005 middle point 4. The index is not held against the
  // polyline, which has just three vertices.
  const struct {
    KvDbObjectId id;
    KvArray<KvDbSubentId> subents;
    const char* records;
  } cases[] = {
      {sketch.line({}, {1, 1, 0}), {kOnlyEdge}, ""},
      {line, {kEndVertex, kOnlyEdge, kEndVertex, kCenterVertex, kMidVertex}, "0[2 0 3]"},
      {arc, {kCenterVertex, kStartVertex}, "0[4 1]"},
      {ellipse, {kMinorAxis, kCenterVertex, kEndVertex}, "0[3 1 5]"},
      {xline, {kNullSubentId, kMajorAxis}, "0[0]"},
      {spline, {kOnlyEdge, kStartVertex, vertexSubent(1)}, "0[-3 -2]"},
      {polyline,
       {edgeSubent(2), vertexSubent(5), vertexSubent(1'000'005), vertexSubent(10'000'005)},
       "1[1]0[4]3[4]2[4]"},
  };
  SdEvaDataConverterStatic converter(kAddConstraintEditor);
  for (const auto& [id, subents, records] : cases) {
    for (const KvDbSubentId& subent : subents) converter.addSubentNode(id, subent);
    EXPECT_EQ(recordsOf(converter), records);
    converter.releaseAllOriDatas();
  }
  for (const KvDbObjectId id : {polyline, spline, circle}) converter.addEntityNodes(id, {3, 1, 0});
  // A ray has no far end and leaves no record, so the last two records are those of the arc, node
  // 2, and of the elliptical arc, node 5.
  for (const KvDbObjectId id : {arc, ray, flippedEllipticalArc}) converter.addEndNode(id, /*atStart=*/false);
  EXPECT_EQ(recordsOf(converter), "1[0 1]0[2]0[0]0[2]0[5]");
}

TEST_F(Converters, AttachingSetsTheEditCodeAndMayShiftIdentifiers) {
  EXPECT_EQ(SdEvaDataConverterFactory::createInstance(SdEditorType{5}), nullptr);
  Vertices vertices;
  // The zero splits the identifiers into two runs, 5 6 7 and 8 9, whose different lengths show how
  // far each has been shifted.
  for (const int identifier : {5, 6, 7, 0, 8, 9})
    vertices.push_back({.point = {1.0 * std::ssize(vertices), 0}, .identifier = identifier});
  const KvDbObjectId path = bound<KvDbPolyline>(vertices);

  for (const auto& [type, code] : {std::pair(3, 19), std::pair(32, 1), std::pair(20, 11)}) {
    auto* const converter =
        static_cast<SdEvaDataConverterStatic*>(SdEvaDataConverterFactory::createInstance(SdEditorType{type}));
    // An unconstrained line alone gives the header nothing to solve, so attaching has no effect
    // until a node of the bound path joins it.
    converter->addNode(sketch.line({}, {1, 1, 0}), 0);
    converter->attachToHeader();
    EXPECT_EQ(sketch.header().m_converter, nullptr);
    converter->addEndNode(path, /*atStart=*/true);
    converter->attachToHeader();
    EXPECT_EQ(sketch.header().m_converter, converter);
    EXPECT_EQ(sketch.header().m_evaMode, code);
    EXPECT_THAT(sketch.header().m_entityIds, ElementsAre(path));
    // Clears the header for the next round, which first expects to find no converter in it.
    sketch.header().uninit();
  }
  std::vector<int> identifiers;
  const auto shifted = read<KvDbPolyline>(path);
  for (const KvDbPolyline::Vertex& corner : shifted->vertices()) identifiers.push_back(corner.identifier);
  // Each run has turned by one step within itself, its first identifier going to the end, and the
  // zero has kept its place. One step is the result of all three rounds together: three steps
  // would have brought 5 6 7 back to where it began.
  EXPECT_THAT(identifiers, ElementsAre(6, 7, 5, 0, 9, 8));
}

// Other actions depend on entities too: one that reads a line through a plain dependency, and a center mark and a
// dimension through geometry dependencies. None of them constrains its entity, nor keeps the edit of a constrained one
// from being handed over.
TEST_F(Converters, OnlyWhatAGroupHoldsIsConstrained) {
  const KvDbObjectId readLine = sketch.line({0, 5, 0}, {3, 5, 0});
  addDependency(addFollowerAction(sketch.spaceNetwork()), readLine, Access::kRead);
  const KvDbObjectId markedCircle = sketch.add<KvDbCircle>(KvGePoint3d(9, 9, 0), KvGeVector3d::kZAxis, 2);
  KvDbObjectId referenceId, bodyId;
  ASSERT_EQ(KvDbCenterMarkActionBody::createInstance({markedCircle, kNullSubentId}, referenceId, bodyId), Kvsys::eOk);

  for (const KvDbObjectId other : {readLine, markedCircle}) {
    auto converter = std::unique_ptr<SdEvaDataConverterStatic>(
        static_cast<SdEvaDataConverterStatic*>(SdEvaDataConverterFactory::createInstance(kSolveAgainEditor)));
    // These two look for constrained parts first and so record nothing for either entity, although
    // an action depends on each.
    converter->addEntityNodes(other, {});
    converter->addSubentNode(other, kOnlyEdge);
    EXPECT_THAT(converter->getEvaOriginalDatas(), testing::IsEmpty());
    // Unlike the calls above, this takes the node of an unconstrained entity too. It must then not
    // spoil the handover: the header receives the converter but lists just the line.
    converter->addNode(other, SdNode::kWhole);
    converter->addNode(line, SdNode::kWhole);
    converter->attachToHeader();
    ASSERT_EQ(sketch.header().m_converter, converter.get());
    // The header now points at the converter, so the unique_ptr has to let go, or it would delete
    // the object while the header still uses it.
    converter.release();
    EXPECT_EQ(sketch.header().m_evaMode, 19);
    EXPECT_THAT(sketch.header().m_entityIds, ElementsAre(line));
    sketch.header().uninit();
  }

  // Of the polyline, only the first segment is bound.
  KvDbObjectId dimensionBodyId;
  const KvDbFullSubentPath secondSegment = edgeOf(polyline, 2);
  ASSERT_EQ(KvDbAssocAlignedDimActionBody::createInstance({secondSegment, secondSegment},
                                                          {{9, 0, 0}, {1, 8, 0}, {9, 8, 0}}, dimensionBodyId),
            Kvsys::eOk);
  KvArray<int> indices;
  EXPECT_TRUE(SdEvaDataConverter::polyLineHasAssocConstraintIndex(polyline, indices));
  // The dimension depends on segment 2, which would be listed here if any geometry dependency
  // counted as a constraint.
  EXPECT_THAT(indices, ElementsAre(1));
}

TEST(StaticConverter, OnlyAnEntityOffTheGroupsPlaneLosesItsGeometry) {
  // On a tilted plane, a check against the world's XY plane would not do. Both entities enter the
  // group through a constraint.
  SolvedSketch sketch(tiltedPlane());
  const KvGeVector3d normal = tiltedPlane().normal();
  const KvDbObjectId line = sketch.line(sketch.at(0, 0), sketch.at(1, 2));
  const KvDbObjectId ellipse = sketch.add<KvDbEllipse>(sketch.at(3, 3), normal, sketch.along(2, 0), 0.5);
  sketch.constrain(KvGeomConstraint::kFixed, {edgeOf(line)});
  sketch.constrain(KvGeomConstraint::kHorizontal, {{ellipse, kMajorAxis}});
  SdEvaDataConverterStatic converter(kSolveAgainEditor);
  EXPECT_TRUE(converter.isEntityInGroupPlane(line));
  EXPECT_TRUE(converter.isEntityInGroupPlane(ellipse));

  // The ellipse stays parallel to the plane but lies one unit above it, so comparing normals alone
  // would not notice.
  edit<KvDbEllipse>(ellipse)->setCenter(sketch.at(3, 3) + normal);
  // More than a query: on finding the ellipse off the plane, the call also takes its geometry out
  // of the group, as the next check shows. The line, still in the plane, keeps its own.
  EXPECT_FALSE(converter.isEntityInGroupPlane(ellipse));
  EXPECT_EQ(sketch.find(edgeOf(ellipse)), nullptr);
  EXPECT_NE(sketch.find(edgeOf(line)), nullptr);
}

TEST_F(Converters, RemovingGeometryPassesOverForeignAndErasedDependencies) {
  const KvDbObjectId oval = sketch.add<KvDbEllipse>(KvGePoint3d(), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5);
  // Depends on the ellipse directly, with no part in the group, and is attached before the
  // constraint adds the group's own dependencies.
  const KvDbObjectId foreignId = sketch.addObject<KvDbAssocGeomDependency>();
  ASSERT_EQ(edit<KvDbAssocGeomDependency>(foreignId)->attachToObject(KvDbCompoundObjectId(oval)), Kvsys::eOk);
  sketch.constrain(KvGeomConstraint::kHorizontal, {{oval, kMajorAxis}});

  // Names the whole entity, so both its edge and its major axis have to go, while the dependency
  // from outside the group survives.
  EXPECT_TRUE(SdEvaDataConverterStatic(kSolveAgainEditor).removeEntityGeometry(sketch.group().get(), oval));
  EXPECT_EQ(sketch.find(edgeOf(oval)), nullptr);
  EXPECT_EQ(sketch.find({oval, kMajorAxis}), nullptr);
  EXPECT_FALSE(foreignId.isErased());
}

}  // namespace
