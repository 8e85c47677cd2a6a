/*
 * Writes modeler geometry as nested lists of points plus a list of tags, and rebuilds it on
 * reading. fileGeometry describes the layout once for both directions, with FiledGeometry as the
 * plain data between filer and geometry. Edges and vertices are not filed, because the
 * KvModelerGeometry constructor derives them from the faces.
 */
#include "modeler/modeler_io.h"

#include <algorithm>

#include "filing/record_reader.h"
#include "filing/record_writer.h"

namespace {

// Joining the faces takes a time that grows with the square of their number.
constexpr std::size_t kMostFaces = 1000;

struct FiledGeometry {
  std::vector<std::vector<KvPointRow>> faces;
  // Pairs in a vector can be filled while reading, unlike the entries of a map, whose keys are
  // constant.
  std::vector<std::pair<int, int>> tags;
};

template <class Io>
void fileGeometry(Io& io, FiledGeometry& geometry) {
  io.list(90, geometry.faces, [&](auto& rows) {
    io.list(91, rows, [&](auto& row) { io.list(92, row, [&](auto& point) { io.point(10, point); }); });
  });
  io.list(93, geometry.tags, [&](auto& tag) {
    io.int32(94, tag.first);
    io.int32(95, tag.second);
  });
}

}  // namespace

template <class Filer>
Kvsys::ErrorStatus KvDbModelerIO::writeModelerData(Filer& filer, const KvModelerGeometry* geometry) {
  FiledGeometry filed;
  // Null is written as empty lists, which reading turns back into null.
  if (geometry) {
    for (const KvPointGrid& face : geometry->faces()) filed.faces.push_back(face.rows());
    filed.tags.assign(geometry->tags().begin(), geometry->tags().end());
  }
  RecordWriter out(filer);
  fileGeometry(out, filed);
  return out.status();
}

template <class Filer>
Kvsys::ErrorStatus KvDbModelerIO::readModelerData(Filer& filer, KvModelerGeometryPtr& geometry) {
  FiledGeometry filed;
  RecordReader in(filer, Kvsys::eDamagedFile);
  fileGeometry(in, filed);
  std::vector<KvPointGrid> faces(filed.faces.begin(), filed.faces.end());
  // Checked before the geometry is built, since its constructor takes the first and last rows of
  // every face and compares edges with each other.
  const bool isSound = faces.size() <= kMostFaces && std::ranges::all_of(faces, &KvPointGrid::isWellFormed);
  if (!in.require(isSound, Kvsys::eDamagedFile)) return in.status();

  geometry = faces.empty() ? nullptr : makeCounted<KvModelerGeometry>(std::move(faces));
  // If a tag occurs twice, the map keeps its first entry.
  if (geometry) geometry->setTags({filed.tags.begin(), filed.tags.end()});
  return Kvsys::eOk;
}

// The template bodies are visible only here, so a further filer type needs its own instantiations.
template Kvsys::ErrorStatus KvDbModelerIO::writeModelerData(KvDbDwgFiler&, const KvModelerGeometry*);
template Kvsys::ErrorStatus KvDbModelerIO::writeModelerData(KvDbDxfFiler&, const KvModelerGeometry*);
template Kvsys::ErrorStatus KvDbModelerIO::readModelerData(KvDbDwgFiler&, KvModelerGeometryPtr&);
template Kvsys::ErrorStatus KvDbModelerIO::readModelerData(KvDbDxfFiler&, KvModelerGeometryPtr&);
