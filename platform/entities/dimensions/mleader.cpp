#include "entities/dimensions/mleader.h"

#include "entities/entity_filing.h"

KV_DEFINE_HOST_CLASS(KvDbMLeader, rx::filed(L"ZeRiMLeader", L"MULTILEADER"));

namespace {

// DXF readers find the leader lines and the text in the first part of the record, in the layout that they know for a
// multileader. The host writes that layout from its fields and passes over it on reading; its own part follows under a
// marker of its own. Files of earlier versions have the host's part alone.
constexpr int kLayoutVersionCode = 270;
constexpr std::int64_t kLayoutVersion = 2;
constexpr const wchar_t* kOwnPartMarker = L"ZeRiMLeaderLines";

// Colours in that layout carry their method in the high byte, and are signed 32-bit groups like every group 90 to 99.
constexpr std::int64_t kColorByBlock = static_cast<std::int32_t>(0xC1000000U);
constexpr std::int64_t kLeaderIsStraight = 1;
constexpr std::int64_t kContentIsText = 2;
constexpr std::int64_t kContentIsNone = 1;
constexpr std::int64_t kLineWeightByBlock = -2;
constexpr std::int64_t kAttachAtMiddleOfText = 1;
constexpr std::int64_t kUnderlineOfNone = 9;

// Where the host has no field for one of the layout's, it writes the value of a plain leader: scales of 1, no block,
// no background, no landing and no dogleg.
class ReadersLayout {
 public:
  using Lines = std::vector<std::vector<KvGePoint3d>>;

  ReadersLayout(const Lines& lines, const KvDbMText* text, bool hasTextFrame, KvDbDxfFiler& filer)
      : m_lines(lines), m_text(text), m_hasTextFrame(hasTextFrame), m_filer(filer) {}

  void write() {
    integer(kLayoutVersionCode, kLayoutVersion);
    writeContext();
    writeProperties();
  }

 private:
  void writeContext() {
    const KvGePoint3d base = m_text ? m_text->location() : lastVertexOf(0);
    text(300, L"CONTEXT_DATA{");
    real(40, 1);
    point(10, base);
    real(41, m_text ? m_text->textHeight() : 1);
    real(140, 1);
    real(145, 0);
    for (const int code : {174, 175}) integer(code, 1);
    for (const int code : {176, 177}) integer(code, 0);
    integer(290, m_text != nullptr);
    if (m_text) writeText();
    integer(290, 0);  // no block
    point(110, base);
    vector(111, axes().first);
    vector(112, axes().second);
    integer(297, 0);
    for (std::size_t line = 0; line < m_lines.size(); ++line) writeLeader(line);
    integer(272, kUnderlineOfNone);
    integer(273, kUnderlineOfNone);
    text(301, L"}");
  }

  void writeText() {
    text(304, m_text->readableContents());
    vector(11, m_text->normal());
    point(12, m_text->location());
    vector(13, m_text->direction());
    real(42, m_text->rotation());
    real(43, m_text->width());
    real(44, m_text->height());
    real(45, 1);
    integer(170, 1);
    integer(90, kColorByBlock);
    integer(171, m_text->attachment());
    integer(172, 1);
    integer(91, kColorByBlock);
    real(141, 1.5);
    integer(92, 0);
    for (const int code : {291, 292, 293}) integer(code, 0);
    integer(173, 0);
    real(142, 0);
    real(143, 0);
    for (const int code : {294, 295, 296}) integer(code, 0);
  }

  // A leader of one line. Readers draw it through its vertices to the leader's own last point, and draw nothing from
  // there to the text when there is no dogleg. So with a text the line's last point is the text's place, and the
  // vertices are all of the host's; without one, its last vertex is that point.
  void writeLeader(std::size_t line) {
    const std::vector<KvGePoint3d>& vertices = m_lines[line];
    const std::size_t verticesOfLine = m_text ? vertices.size() : vertices.size() - 1;
    const auto index = static_cast<std::int64_t>(line);
    text(302, L"LEADER{");
    integer(290, 1);
    integer(291, 0);
    point(10, m_text ? m_text->location() : vertices.back());
    vector(11, axes().first);
    integer(90, index);
    real(40, 0);
    text(304, L"LEADER_LINE{");
    for (std::size_t vertex = 0; vertex < verticesOfLine; ++vertex) point(10, vertices[vertex]);
    integer(91, index);
    text(305, L"}");
    integer(271, 0);
    text(303, L"}");
  }

  void writeProperties() {
    integer(90, 0);
    integer(170, kLeaderIsStraight);
    integer(91, kColorByBlock);
    integer(171, kLineWeightByBlock);
    integer(290, 0);
    integer(291, 0);
    real(41, 0);
    real(42, 1);
    integer(172, m_text ? kContentIsText : kContentIsNone);
    for (const int code : {173, 95, 174}) integer(code, 1);
    integer(175, 0);
    integer(92, kColorByBlock);
    integer(292, m_hasTextFrame);
    integer(93, kColorByBlock);
    vector(10, {1, 1, 1});
    real(43, 0);
    for (const int code : {176, 293, 294, 178}) integer(code, 0);
    integer(179, kAttachAtMiddleOfText);
    integer(271, 0);
    integer(272, kUnderlineOfNone);
    integer(273, kUnderlineOfNone);
  }

  KvGePoint3d lastVertexOf(std::size_t line) const {
    return line < m_lines.size() ? m_lines[line].back() : KvGePoint3d::kOrigin;
  }
  std::pair<KvGeVector3d, KvGeVector3d> axes() const {
    const KvGeVector3d normal = m_text ? m_text->normal() : KvGeVector3d::kZAxis;
    const KvGeVector3d along = normal.perpVector();
    return {along, normal.crossProduct(along)};
  }

  void integer(int code, std::int64_t value) { m_filer.write({code, value}); }
  void real(int code, double value) { m_filer.write({code, value}); }
  void text(int code, const KvString& value) { m_filer.write({code, value}); }
  void point(int code, const KvGePoint3d& value) { m_filer.write({code, value}); }
  void vector(int code, const KvGeVector3d& value) { m_filer.write({code, KvGePoint3d(value.x, value.y, value.z)}); }

  const Lines& m_lines;
  const KvDbMText* m_text;
  bool m_hasTextFrame;
  KvDbDxfFiler& m_filer;
};

// Writes the readers' layout, or passes over it; answers whether the record has it.
template <class Lines, class Io>
bool fileReadersLayout(Lines& lines, const KvDbMText* text, bool hasTextFrame, Io& io) {
  if constexpr (Io::kIsDxf && Io::kIsReading) {
    if (!io.isAt(kLayoutVersionCode)) return false;
    KvDbDxfFiler& filer = io.filer();
    while (const KvDxfGroup* const next = filer.peekGroup()) {
      if (next->code == KvDbDxfFiler::kSubclassMarkerCode && next->asString() == kOwnPartMarker) break;
      filer.nextGroup();
    }
    return true;
  } else if constexpr (Io::kIsDxf) {
    if (io.ok()) ReadersLayout(lines, text, hasTextFrame, io.filer()).write();
    return true;
  } else {
    return false;
  }
}

}  // namespace

KvDbObjectPtr<KvDbMText> KvDbMLeader::mtext() const { return readable(m_text) ? cloneOf(*m_text) : nullptr; }

Kvsys::ErrorStatus KvDbMLeader::addLeaderLine(const KvGePoint3d& arrowPoint, int& lineIndex) {
  writable(m_lines).push_back({arrowPoint});
  lineIndex = numLeaderLines() - 1;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbMLeader::addLastVertex(int lineIndex, const KvGePoint3d& vertex) {
  if (!hasLine(lineIndex)) return Kvsys::eInvalidIndex;
  writable(m_lines)[lineIndex].push_back(vertex);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbMLeader::getFirstVertex(int lineIndex, KvGePoint3d& vertex) const {
  if (!hasLine(lineIndex)) return Kvsys::eInvalidIndex;
  vertex = m_lines[lineIndex].front();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbMLeader::setFirstVertex(int lineIndex, const KvGePoint3d& vertex) {
  if (!hasLine(lineIndex)) return Kvsys::eInvalidIndex;
  writable(m_lines)[lineIndex].front() = vertex;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbMLeader::getLastVertex(int lineIndex, KvGePoint3d& vertex) const {
  if (!hasLine(lineIndex)) return Kvsys::eInvalidIndex;
  vertex = m_lines[lineIndex].back();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbMLeader::transformBy(const KvGeMatrix3d& matrix) {
  if (writable(m_text)) KV_RETURN_IF_FAILED(m_text->transformBy(matrix));
  for (auto& line : m_lines) {
    for (KvGePoint3d& vertex : line) vertex.transformBy(matrix);
  }
  return Kvsys::eOk;
}

KvGeExtents3d KvDbMLeader::getGeomExtents() const {
  KvGeExtents3d extents = readable(m_text) ? m_text->getGeomExtents() : KvGeExtents3d();
  for (const auto& line : m_lines) {
    for (const KvGePoint3d& vertex : line) extents.addPoint(vertex);
  }
  return extents;
}

template <class Self, class Io>
void KvDbMLeader::fileFields(Self& self, Io& io) {
  bool hasText = bool(self.m_text);
  io.marker(L"ZeRiMLeader");
  if (fileReadersLayout(self.m_lines, self.m_text.get(), self.m_hasTextFrame, io)) io.marker(kOwnPartMarker);
  io.list(90, self.m_lines, [&](auto& line) {
    io.list(91, line, [&](auto& vertex) { filePoint(io, 10, vertex); });
    requireValid(io, !line.empty());
  });
  io.boolean(292, self.m_hasTextFrame);
  io.boolean(290, hasText);
  if constexpr (Io::kIsReading) self.m_text = hasText ? makeObject<KvDbMText>() : nullptr;
  if (hasText) io.embedded(*self.m_text);
}

KV_DEFINE_FILED_FIELDS(KvDbMLeader);
