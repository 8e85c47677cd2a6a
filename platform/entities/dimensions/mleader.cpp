#include "entities/dimensions/mleader.h"

#include "entities/entity_filing.h"

KV_DEFINE_HOST_CLASS(KvDbMLeader, rx::filed(L"ZeRiMLeader", L"MULTILEADER"));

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
