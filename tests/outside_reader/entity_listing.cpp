// Lists what a drawing holds, one named record or entity a line as a JSON object, so that a script can check what
// another program reads from the file against what this host has in its database. Points are in world coordinates,
// angles in radians.
//
//   entity_listing DRAWING

#include <cstdio>
#include <string>

#include "database/block_table.h"
#include "database/dictionary.h"
#include "database/style_tables.h"
#include "entities/arc.h"
#include "entities/block_reference.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/dimensions/mleader.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/vertex_polyline.h"
#include "filing/containers/messages.h"
#include "filing/drawing_file.h"
#include "filing/filed_class.h"
#include "modeler/surfaces.h"
#include "support/started_module.h"

namespace {

// One JSON object, written field by field.
class Listing {
 public:
  void field(const char* name, const std::string& text) {
    key(name);
    m_line += '"';
    for (const char character : text) {
      if (character == '"' || character == '\\') {
        m_line += '\\';
        m_line += character;
      } else if (static_cast<unsigned char>(character) < ' ') {
        // The comparison above is unsigned, or UTF-8 bytes beyond ASCII would count as negative
        // where char is signed and be escaped too. Six characters and the terminator fit in 8.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", character);
        m_line += escaped;
      } else {
        m_line += character;
      }
    }
    m_line += '"';
  }
  void field(const char* name, const KvString& text) { field(name, text.toUtf8()); }
  void field(const char* name, double number) {
    key(name);
    m_line += exact(number);
  }
  void field(const char* name, int number) {
    key(name);
    m_line += std::to_string(number);
  }
  // A C string as the value would land here, because a pointer converts to bool ahead of any
  // conversion to a class such as std::string. Pass text as std::string or KvString.
  void field(const char* name, bool flag) {
    key(name);
    m_line += flag ? "true" : "false";
  }
  void field(const char* name, const KvGePoint3d& point) {
    key(name);
    m_line += triple(point.x, point.y, point.z);
  }
  void field(const char* name, const KvGeVector3d& vector) {
    key(name);
    m_line += triple(vector.x, vector.y, vector.z);
  }
  // Puts what write returns between the commas as it is, so write must give finished JSON. No
  // items give [].
  template <class Item, class Write>
  void list(const char* name, const Item& items, Write write) {
    key(name);
    m_line += '[';
    bool isFirst = true;
    for (const auto& item : items) {
      if (!isFirst) m_line += ',';
      isFirst = false;
      m_line += write(item);
    }
    m_line += ']';
  }

  // Seventeen significant digits bring back the same double when read, at the price of 0.1 showing
  // as 0.10000000000000001. A long result such as -1.7976931348623157e+308 has 24 characters, so
  // 32 are enough.
  static std::string exact(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
  }
  static std::string triple(double x, double y, double z) {
    return '[' + exact(x) + ',' + exact(y) + ',' + exact(z) + ']';
  }
  static std::string point(const KvGePoint3d& point) { return triple(point.x, point.y, point.z); }

  // Adds the braces and empties the line, so one Listing serves for object after object. Fields
  // written since the last call belong to the same object.
  void print() {
    std::printf("{%s}\n", m_line.c_str());
    m_line.clear();
  }

 private:
  // The comma depends on the line being empty, which is why the opening brace is left to print().
  // Fields a and b with 1 and 2 give "a":1,"b":2. The name is not escaped, so it must hold no
  // quote or backslash.
  void key(const char* name) {
    if (!m_line.empty()) m_line += ',';
    m_line += '"';
    m_line += name;
    m_line += "\":";
  }

  std::string m_line;
};

void listCommon(const KvDbEntity& entity, Listing& out) {
  out.field("handle", filing::hexOf(entity.objectId().handle()));
  out.field("kind", KvDbFiledClass::dxfNameOf(*entity.isA()));
  out.field("layer", entity.layer());
  out.field("colorIndex", entity.color().colorIndex());
  // -1 marks a colour set by another method than kByColor; the field is written either way.
  out.field("rgb", entity.color().colorMethod() == KvCmColor::kByColor ? entity.color().rgb() : -1);
  out.field("linetype", entity.linetype());
  out.field("lineweight", static_cast<int>(entity.lineWeight()));
}

void listCurve(const KvDbCurve& curve, Listing& out) {
  if (const auto start = curve.getStartPoint()) out.field("start", *start);
  if (const auto end = curve.getEndPoint()) out.field("end", *end);
}

void listPolyline(const KvDbPolyline& polyline, Listing& out) {
  std::vector<KvGePoint3d> points;
  std::vector<double> bulges, startWidths, endWidths;
  // The four lists run in parallel: entry i of each belongs to vertex i.
  for (int index = 0; index < polyline.numVerts(); ++index) {
    KvGePoint3d point;
    double bulge = 0, startWidth = 0, endWidth = 0;
    polyline.getPointAt(index, point);
    polyline.getBulgeAt(index, bulge);
    polyline.getWidthsAt(index, startWidth, endWidth);
    points.push_back(point);
    bulges.push_back(bulge);
    startWidths.push_back(startWidth);
    endWidths.push_back(endWidth);
  }
  out.list("points", points, Listing::point);
  out.list("bulges", bulges, Listing::exact);
  out.list("startWidths", startWidths, Listing::exact);
  out.list("endWidths", endWidths, Listing::exact);
  out.field("closed", polyline.isClosed());
  out.field("normal", polyline.normal());
}

// The two callables cover what differs between the vertex classes: where a position comes from and
// whether there is a bulge.
template <class Vertex>
void listVertices(const KvDbVertexPolyline& polyline, Listing& out, auto positionOf, auto bulgeOf) {
  std::vector<KvGePoint3d> points;
  std::vector<double> bulges;
  for (KvDbObjectIterator vertices = polyline.vertexIterator(); !vertices.done(); vertices.step()) {
    const auto vertex = open<Vertex>(vertices.objectId());
    // A vertex that does not open as the Vertex type is passed over before either list grows, so
    // points and bulges keep equal lengths.
    if (!vertex) continue;
    points.push_back(positionOf(*vertex));
    bulges.push_back(bulgeOf(*vertex));
  }
  out.list("points", points, Listing::point);
  out.list("bulges", bulges, Listing::exact);
  out.field("closed", polyline.isClosed());
}

void listSpline(const KvDbSpline& spline, Listing& out) {
  const KvDbNurbsData data = spline.getNurbsData();
  out.field("degree", data.degree);
  out.field("rational", data.isRational);
  out.field("periodic", data.isPeriodic);
  out.list("controlPoints", data.controlPoints, Listing::point);
  out.list("knots", data.knots, Listing::exact);
  // Only a rational spline gets this field, so a reader has to look at rational before asking for
  // weights.
  if (data.isRational) out.list("weights", data.weights, Listing::exact);
}

void listLeader(const KvDbMLeader& leader, Listing& out) {
  std::vector<KvGePoint3d> arrows, lastVertices;
  for (int line = 0; line < leader.numLeaderLines(); ++line) {
    // emplace_back returns the new element, which the leader then fills in place. Each line adds
    // one entry to both lists, so index i means line i in either.
    leader.getFirstVertex(line, arrows.emplace_back());
    leader.getLastVertex(line, lastVertices.emplace_back());
  }
  out.list("arrows", arrows, Listing::point);
  out.list("lastVertices", lastVertices, Listing::point);
  // Without a text the leader is listed with neither string nor position.
  if (const auto text = leader.mtext()) {
    out.field("string", text->contents());
    out.field("position", text->location());
  }
}

void listDimension(const KvDbDimension& dimension, Listing& out) {
  out.field("block", dimension.geometryBlockName());
  out.field("measurement", dimension.measurement());
  if (const auto* rotated = KvDbRotatedDimension::cast(&dimension)) out.field("rotation", rotated->rotation());
}

void listSweepOptions(const KvDbSweepOptions& options, Listing& out) {
  out.field("draftAngle", options.draftAngle);
  out.field("twistAngle", options.twistAngle);
  out.field("scaleFactor", options.scaleFactor);
  out.field("alignAngle", options.alignAngle);
}

// What surfaces were made with, which readers find in the layouts that they know.
void listSurface(const KvDbSurface& surface, Listing& out) {
  // The first cast that succeeds decides. A surface of none of these four kinds is listed with the
  // common fields alone.
  if (const auto* lofted = KvDbLoftedSurface::cast(&surface)) {
    out.field("ruled", lofted->getLoftOptions().ruled);
    out.field("closed", lofted->getLoftOptions().closed);
  } else if (const auto* extruded = KvDbExtrudedSurface::cast(&surface)) {
    out.field("sweepVector", extruded->getSweepVec());
    listSweepOptions(extruded->getSweepOptions(), out);
  } else if (const auto* swept = KvDbSweptSurface::cast(&surface)) {
    listSweepOptions(swept->getSweepOptions(), out);
  } else if (const auto* revolved = KvDbRevolvedSurface::cast(&surface)) {
    out.field("axisPoint", revolved->getAxisPnt());
    out.field("axis", revolved->getAxisVec());
    out.field("angle", revolved->getRevolveAngle());
    out.field("startAngle", revolved->getStartAngle());
    out.field("closeToAxis", revolved->getRevolveOptions().closeToAxis);
  }
}

// Writes the common fields, then those of the first class the entity can be cast to. A cast also
// succeeds for derived classes, as listDimension relies on, so a branch for a derived class has to
// stand before that of its base. An entity that matches no branch still gets its common fields.
void listEntity(const KvDbEntity& entity, Listing& out) {
  listCommon(entity, out);
  if (const auto* line = KvDbLine::cast(&entity)) {
    out.field("start", line->startPoint());
    out.field("end", line->endPoint());
  } else if (const auto* circle = KvDbCircle::cast(&entity)) {
    out.field("center", circle->center());
    out.field("radius", circle->radius());
    out.field("normal", circle->normal());
  } else if (const auto* arc = KvDbArc::cast(&entity)) {
    out.field("center", arc->center());
    out.field("radius", arc->radius());
    out.field("normal", arc->normal());
    listCurve(*arc, out);
  } else if (const auto* ellipse = KvDbEllipse::cast(&entity)) {
    out.field("center", ellipse->center());
    out.field("majorAxis", ellipse->majorAxis());
    out.field("ratio", ellipse->radiusRatio());
    out.field("startParam", ellipse->startAngle());
    out.field("endParam", ellipse->endAngle());
    out.field("normal", ellipse->normal());
  } else if (const auto* point = KvDbPoint::cast(&entity)) {
    out.field("position", point->position());
  } else if (const auto* spline = KvDbSpline::cast(&entity)) {
    listSpline(*spline, out);
  } else if (const auto* polyline = KvDbPolyline::cast(&entity)) {
    listPolyline(*polyline, out);
  } else if (const auto* polyline2d = KvDb2dPolyline::cast(&entity)) {
    // The position is asked of the polyline, not of the vertex as for the 3D kind below, so the
    // lambda captures polyline2d.
    listVertices<KvDb2dVertex>(
        *polyline2d, out, [&](const KvDb2dVertex& vertex) { return polyline2d->vertexPosition(vertex); },
        [](const KvDb2dVertex& vertex) { return vertex.bulge(); });
  } else if (const auto* polyline3d = KvDb3dPolyline::cast(&entity)) {
    // No bulge is read from these vertices; 0 for each keeps the fields of both polyline kinds
    // alike.
    listVertices<KvDb3dPolylineVertex>(
        *polyline3d, out, [](const KvDb3dPolylineVertex& vertex) { return vertex.position(); },
        [](const KvDb3dPolylineVertex&) { return 0.0; });
  } else if (const auto* reference = KvDbBlockReference::cast(&entity)) {
    // This is also the name field of the block's record and the owner field of its entities, so a
    // script can follow the reference to its contents.
    out.field("block", openOrThrow<KvDbBlockTableRecord>(reference->blockTableRecord())->name());
    out.field("position", reference->position());
    const KvGeScale3d scale = reference->scaleFactors();
    out.field("scale", KvGeVector3d(scale.sx, scale.sy, scale.sz));
    out.field("rotation", reference->rotation());
    out.field("normal", reference->normal());
  } else if (const auto* text = KvDbText::cast(&entity)) {
    out.field("string", text->textString());
    out.field("position", text->position());
    out.field("height", text->height());
    out.field("rotation", text->rotation());
    out.field("normal", text->normal());
  } else if (const auto* leader = KvDbMLeader::cast(&entity)) {
    listLeader(*leader, out);
  } else if (const auto* dimension = KvDbDimension::cast(&entity)) {
    listDimension(*dimension, out);
  } else if (const auto* surface = KvDbSurface::cast(&entity)) {
    listSurface(*surface, out);
  } else if (const auto* mtext = KvDbMText::cast(&entity)) {
    out.field("string", mtext->contents());
    out.field("position", mtext->location());
    out.field("height", mtext->textHeight());
    out.field("normal", mtext->normal());
  }
}

// The records of the tables and the materials, by which other programs know the names that entities use.
void listNamedRecords(const KvDbDatabase& database, Listing& out) {
  // The lines written here begin with record, those of entities with owner, which tells the two
  // apart.
  for (const KvDbObjectId tableId :
       {database.linetypeTableId(), database.layerTableId(), database.dimStyleTableId(), database.blockTableId()}) {
    for (const KvDbObjectId id : openOrThrow<KvDbSymbolTable>(tableId)->recordIds()) {
      const auto record = openOrThrow<KvDbSymbolTableRecord>(id);
      out.field("record", KvDbFiledClass::dxfNameOf(*record->isA()));
      out.field("handle", filing::hexOf(id.handle()));
      out.field("name", record->name());
      // as gives nothing for a record of another class, so the extra fields appear only on
      // linetypes and layers.
      if (const auto linetype = record.as<KvDbLinetypeTableRecord>()) {
        out.list("dashes", linetype->dashLengths(), Listing::exact);
      }
      if (const auto layer = record.as<KvDbLayerTableRecord>()) {
        out.field("colorIndex", layer->color().colorIndex());
        out.field("linetype", openOrThrow<KvDbSymbolTableRecord>(layer->linetypeObjectId())->name());
        out.field("lineweight", static_cast<int>(layer->lineWeight()));
      }
      out.print();
    }
  }
  // Materials lie in a dictionary, not in a symbol table, so the name is the key of the entry, and
  // the object is opened only for its class.
  for (const auto& [name, id] : openOrThrow<KvDbDictionary>(database.roots().materialDictionary)->entries()) {
    out.field("record", KvDbFiledClass::dxfNameOf(*openOrThrow(id)->isA()));
    out.field("handle", filing::hexOf(id.handle()));
    out.field("name", name);
    out.print();
  }
}

void listDrawing(const KvDbDatabase& database) {
  Listing out;
  listNamedRecords(database, out);
  // Goes through the whole block table, so entities inside block definitions are listed as well,
  // with their block as owner.
  for (const KvDbObjectId blockId : openOrThrow<KvDbSymbolTable>(database.blockTableId())->recordIds()) {
    const auto block = openOrThrow<KvDbBlockTableRecord>(blockId);
    for (const KvDbObjectId id : block->entityIds()) {
      // An entity that cannot be opened is left out here, whereas a block record that cannot be
      // opened ends the listing with an exception.
      const auto entity = open<KvDbEntity>(id);
      // A proxy keeps what it does not know; its kind is not the host's to say.
      if (!entity || !KvDbFiledClass::hasRecords(entity->isA())) continue;
      // Written only once the entity is sure to be listed: a field put down before the continue
      // would stay in the line and end up in the next entity's object.
      out.field("owner", block->name());
      listEntity(*entity, out);
      out.print();
    }
  }
}

}  // namespace

// Exit status 2 means a wrong call, 1 a KvError and 0 a complete listing. Lines printed before an
// error stay on the standard output, so a script has to look at the status.
int main(int argumentCount, char** arguments) {
  if (argumentCount != 2) {
    std::fputs("usage: entity_listing DRAWING\n", stderr);
    return 2;
  }
  try {
    startedModule();
    const auto type = kvdbFileTypeOf(arguments[1]);
    if (!type) throw KvError(Kvsys::eInvalidInput, "the drawing's name ends in neither .dxf nor .dwg");
    // The load result is a temporary that lives until the end of this full expression, so what it
    // owns stays alive throughout listDrawing.
    listDrawing(*kvdbLoadFromFile(arguments[1], *type).database);
    return 0;
  } catch (const KvError& error) {
    std::fprintf(stderr, "entity_listing: %s\n", error.what());
    return 1;
  }
}
