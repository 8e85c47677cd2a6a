/*
 * Builds a drawing with many kinds of entity, nested blocks, dictionaries and reactors, and checks
 * that it survives saving and loading. Equality is tested twice: by a description taken from the
 * open objects, which does not depend on filing, and by the saved bytes. Further tests read DXF
 * text with renamed brackets, and look at the output through a small parser that knows nothing but
 * pairs of code and value.
 */
#include <sstream>

#include <gmock/gmock.h>

#include "database/dictionary.h"
#include "database/symbol_table.h"
#include "entities/arc.h"
#include "entities/attribute.h"
#include "entities/block_reference.h"
#include "entities/circle.h"
#include "entities/ellipse.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/ray.h"
#include "entities/spline.h"
#include "entities/vertex_polyline.h"
#include "entities/viewport.h"
#include "entities/xline.h"
#include "support/drawing.h"
#include "support/every_file_format.h"
#include "support/printers.h"

namespace {

using testing::ElementsAre;

void addEveryKindOfEntity(Drawing& drawing, KvDbObjectId block) {
  const KvGeVector3d up = KvGeVector3d::kZAxis;
  drawing.addTo<KvDbPoint>(block, KvGePoint3d(1, 2, 3));
  drawing.addTo<KvDbRay>(block, KvGePoint3d(1, 2, 0), KvGeVector3d(1, 1, 0));
  drawing.addTo<KvDbXline>(block, KvGePoint3d(2, 1, 0), KvGeVector3d(1, 3, 0));
  drawing.addTo<KvDbCircle>(block, KvGePoint3d(4, 5, 6), up, 2.5);
  drawing.addTo<KvDbArc>(block, KvGePoint3d(7, 8, 9), 1.5, 0.3, 2);
  drawing.addTo<KvDbEllipse>(block, KvGePoint3d(1, 1, 1), up, KvGeVector3d(3, 4, 0), 0.4, 0.5, 3);
  // The six knots fit the curve: three control points plus degree 2 plus 1. The unequal weights
  // make it rational, so the weights have to be filed too.
  drawing.addTo<KvDbSpline>(
      block, KvGeNurbCurve3d(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 1}, {1, 2, 0}, {3, 0, 0}}, {1, 0.5, 2}));
  drawing.addTo<KvDbPolyline>(block, std::vector<KvDbPolyline::Vertex>{{{0, 0}, 0.5, 1, 2, 7}, {{4, 0}}, {{4, 3}}},
                              true);
  drawing.addTo<KvDbText>(block, KvGePoint3d(1, 0, 0), L"Höhe", 2, 0.7);
  drawing.addTo<KvDbMText>(block, KvGePoint3d(0, 1, 0), L"two\nlines");
  drawing.addTo<KvDbAttributeDefinition>(block, KvGePoint3d(2, 2, 0), L"?", L"MARK", L"Which mark");

  const auto flat = makeObject<KvDb2dPolyline>();
  const auto spatial = makeObject<KvDb3dPolyline>();
  for (const KvGePoint3d point : {KvGePoint3d(0, 0, 0), KvGePoint3d(2, 1, 0)}) {
    flat->appendVertex(*makeObject<KvDb2dVertex>(point, 0.25));
    // Raises each point by its own x, so (2, 1, 0) becomes (2, 1, 2) and the spatial polyline
    // really leaves the plane of the flat one.
    spatial->appendVertex(*makeObject<KvDb3dPolylineVertex>(point + up * point.x));
  }
  drawing.append(block, *flat);
  drawing.append(block, *spatial);
}

Drawing wholeDrawing() {
  Drawing drawing;
  const KvDbObjectId inner = drawing.block();
  const KvDbObjectId outer = drawing.block(L"Gehäuse");
  addEveryKindOfEntity(drawing, inner);
  addEveryKindOfEntity(drawing, drawing.modelSpace());
  // Puts one block inside another, and the outer one is then inserted into model space, so
  // references are filed at two levels.
  drawing.insert(inner, {1, 2, 3}, outer);
  const KvDbObjectId reference = drawing.insert(outer, {5, 0, 0});
  edit<KvDbBlockReference>(reference)->appendAttribute(
      *makeObject<KvDbAttribute>(KvGePoint3d(2, 2, 0), L"A1", L"MARK"));
  edit<KvDbViewport>(drawing.addTo<KvDbViewport>(drawing.paperSpace()))->setTwistAngle(0.4);

  const auto line = edit<KvDbEntity>(drawing.line({0, 0, 0}, {1, 1, 0}));
  line->setLayer(drawing.layer(L"Walls"));
  line->setColorIndex(3);
  const KvDbObjectId notes =
      edit<KvDbDictionary>(line->createExtensionDictionary())->setAt(L"Notes", *makeObject<KvDbDictionary>());
  // The line gets one reactor in the named objects dictionary and another in its own extension
  // dictionary, so the references lead both out of the object and into what it owns.
  line->addPersistentReactor(edit<KvDbDictionary>(drawing.database().namedObjectsDictionaryId())
                                 ->setAt(L"Watcher", *makeObject<KvDbDictionary>()));
  line->addPersistentReactor(notes);
  // An erased entity must leave no trace that makes the loaded drawing differ.
  edit(drawing.line({0, 0, 0}, {9, 9, 9}))->erase();

  // Off the XY plane, where the customary groups no longer give the values back.
  const KvGeMatrix3d tilt =
      KvGeMatrix3d::translation({0.1, 0.2, 0.3}) * KvGeMatrix3d::rotation(1, KvGeVector3d(1, 2, 3).normal());
  for (const KvDbObjectId id : drawing.database().objectIds()) {
    const auto entity = open<KvDbEntity>(id, kForWrite);
    // Objects that are no entities open as null here. The entities in the blocks have other owners
    // and stay as they were, so the same kinds are filed both tilted and untilted.
    if (entity && entity->ownerId() == drawing.modelSpace()) entity->transformBy(tilt);
  }
  return drawing;
}

// What can be seen of the objects without filing them.
std::vector<std::string> describe(const Drawing& drawing) {
  // Gives one line of text per object, in the order of the ids. The handles are part of it, so a
  // loaded drawing must keep them to match.
  std::vector<std::string> lines;
  for (const KvDbObjectId id : drawing.database().objectIds()) {
    const auto object = read(id);
    std::ostringstream line;
    // Hexadecimal output gives each double exactly. With the usual six digits, 0.1 + 0.2 and 0.3
    // would both read 0.3 and hide a difference. The setting stays on the stream, so it holds for
    // the points below.
    line << std::hexfloat << id.handle() << ' ' << object->isA()->name().toUtf8() << " in "
         << object->ownerId().handle() << " with " << object->extensionDictionary().handle();
    for (const KvDbObjectId reactor : object->persistentReactors()) line << " tells " << reactor.handle();
    if (const auto dictionary = object.as<KvDbDictionary>()) {
      for (const auto& [key, entryId] : dictionary->entries()) line << ' ' << key.toUtf8() << '=' << entryId.handle();
    }
    if (const auto record = object.as<KvDbSymbolTableRecord>()) line << ' ' << record->name().toUtf8();
    if (const auto entity = object.as<KvDbEntity>()) {
      line << " on " << entity->layer().toUtf8() << " colour " << entity->colorIndex();
      // Grip points and extents stand in for the geometry, so the description needs no code for
      // each kind of entity.
      KvGePoint3dArray points = entity->getGripPoints();
      points.append(entity->getGeomExtents().minPoint());
      points.append(entity->getGeomExtents().maxPoint());
      for (const KvGePoint3d& point : points) line << " (" << point.x << ' ' << point.y << ' ' << point.z << ')';
    }
    lines.push_back(line.str());
  }
  return lines;
}

TEST_P(EveryFileFormat, AWholeDrawingIsEqualAfterLoadingAndSavesToTheSameBytes) {
  const Drawing drawing = wholeDrawing();
  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  EXPECT_EQ(describe(loaded), describe(drawing));
  // The two added formats show that loading from one file type loses nothing that the other would
  // write.
  for (const FileFormat format : {GetParam(), dwgFormat(), dxfFormat()}) {
    // EXPECT_TRUE keeps two whole files out of the message when they differ.
    EXPECT_TRUE(loaded.savedBytes(format) == drawing.savedBytes(format)) << format;
  }
}

// Files of earlier versions name the brackets of an object's extension dictionary and reactors otherwise.
TEST(Dxf, TheBracketsOfAnEarlierFileStillReadAndSaveAsNow) {
  const Drawing drawing = wholeDrawing();
  const std::string now = drawing.savedBytes(dxfFormat());
  std::string earlier = now;
  for (const auto& [name, earlierName] :
       {std::pair<std::string, std::string>("{ACAD_XDICTIONARY", "{XDICTIONARY"), {"{ACAD_REACTORS", "{REACTORS"}}) {
    int renamed = 0;
    // The line breaks on both sides limit the match to a whole value line. Replacing from place +
    // 1 leaves the first break alone, and the search can go on from the same place because the new
    // name no longer matches.
    for (std::size_t place = 0; (place = earlier.find("\n" + name + "\n", place)) != std::string::npos; ++renamed)
      earlier.replace(place + 1, name.size(), earlierName);
    // Without a single match the test would load the unchanged text and prove nothing.
    EXPECT_GT(renamed, 0) << name;
  }
  const Drawing loaded = Drawing::loadedFrom(earlier, KvDb::kDxfFile);
  EXPECT_EQ(describe(loaded), describe(drawing));
  EXPECT_TRUE(loaded.savedBytes(dxfFormat()) == now);
}

// A record as a program sees it that knows only group codes: the first value of each.
using PlainRecord = std::map<int, std::string>;

std::vector<PlainRecord> plainRecordsOf(const std::string& text, const std::string& section) {
  std::vector<PlainRecord> records;
  // Group codes are padded to three columns, hence the blanks before the 2. A section that is
  // missing makes substr throw std::out_of_range.
  std::istringstream lines(text.substr(text.find("  2\n" + section + "\n")));
  // Reads two lines at a time, a code and its value, until the section or the text ends.
  for (std::string code, value; std::getline(lines, code) && std::getline(lines, value) && value != "ENDSEC";) {
    // A group 0 begins a record. The pair that names the section comes before the first one and is
    // dropped, as there is no record yet to hold it.
    if (std::stoi(code) == 0) records.emplace_back();
    // A map does not overwrite on emplace, so when a code repeats within a record, its first value
    // stays.
    if (!records.empty()) records.back().emplace(std::stoi(code), value);
  }
  return records;
}

// Such as "LINE 10=1 20=2", with those of the codes that the record has.
std::vector<std::string> outline(const std::vector<PlainRecord>& records, const std::vector<int>& codes) {
  std::vector<std::string> lines;
  for (const PlainRecord& record : records) {
    // Each record was begun by its group 0, so at(0) finds the name of its type.
    std::string& line = lines.emplace_back(record.at(0));
    for (const int code : codes)
      line += record.contains(code) ? " " + std::to_string(code) + "=" + record.at(code) : "";
  }
  return lines;
}

TEST(Dxf, AnotherProgramFindsTheEntitiesInTheirUsualPlaces) {
  Drawing drawing;
  const KvDbObjectId block = drawing.block(L"Bolt");
  drawing.addTo<KvDbCircle>(block, KvGePoint3d(1, 2, 0), KvGeVector3d::kZAxis, 3);
  const KvDbObjectId reference = drawing.insert(block, {4, 5, 0});
  drawing.line({6, 7, 0}, {8, 9, 0});
  drawing.add<KvDbArc>(KvGePoint3d(1, 1, 0), 2, KvGe::kPi / 2, KvGe::kPi);
  edit<KvDbBlockReference>(reference)->appendAttribute(*makeObject<KvDbAttribute>(KvGePoint3d(), L"A1", L"MARK"));
  const std::string text = drawing.savedBytes(dxfFormat());

  EXPECT_THAT(outline(plainRecordsOf(text, "BLOCKS"), {2, 40}),
              ElementsAre("BLOCK 2=*Model_Space", "ENDBLK", "BLOCK 2=*Paper_Space", "ENDBLK", "BLOCK 2=Bolt",
                          "CIRCLE 40=3", "ENDBLK"));
  const auto entities = plainRecordsOf(text, "ENTITIES");
  EXPECT_THAT(outline(entities, {2, 66, 10, 20, 51}),
              ElementsAre("INSERT 2=Bolt 66=1 10=4 20=5", "ATTRIB 2=MARK 10=0 20=0", "SEQEND", "LINE 10=6 20=7",
                          "ARC 10=1 20=1 51=180"));
  // Index 3 is the line, after INSERT, ATTRIB and SEQEND.
  EXPECT_EQ(outline(entities, {8, 11, 21})[3], "LINE 8=0 11=8 21=9");
  EXPECT_THAT(outline(plainRecordsOf(text, "TABLES"), {2}),
              testing::IsSupersetOf({"TABLE 2=LAYER", "LAYER 2=0", "BLOCK_RECORD 2=Bolt", "ENDTAB"}));
}

}  // namespace
