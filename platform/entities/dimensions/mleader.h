#pragma once

#include <vector>

#include "database/object_ptr.h"
#include "entities/mtext.h"

// A multiline text with leader lines. Each line starts at its arrow point and ends, after its last vertex, at the text.
class KvDbMLeader : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbMLeader, KvDbEntity);

  // A copy of the text, outside any database; empty when there is none.
  KvDbObjectPtr<KvDbMText> mtext() const;
  // Keeps a copy.
  void setMText(const KvDbMText& text) { writable(m_text) = cloneOf(text); }
  bool enableFrameText() const { return readable(m_hasTextFrame); }
  void setEnableFrameText(bool enable) { writable(m_hasTextFrame) = enable; }

  int numLeaderLines() const { return static_cast<int>(readable(m_lines).size()); }
  Kvsys::ErrorStatus addLeaderLine(const KvGePoint3d& arrowPoint, int& lineIndex);
  // These answer eInvalidIndex when there is no such line.
  Kvsys::ErrorStatus addLastVertex(int lineIndex, const KvGePoint3d& vertex);
  Kvsys::ErrorStatus getFirstVertex(int lineIndex, KvGePoint3d& vertex) const;
  Kvsys::ErrorStatus setFirstVertex(int lineIndex, const KvGePoint3d& vertex);
  Kvsys::ErrorStatus getLastVertex(int lineIndex, KvGePoint3d& vertex) const;

  // Refuses what its text refuses.
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KvGeExtents3d getGeomExtents() const override;

  KV_FILED_FIELDS;

 private:
  bool hasLine(int lineIndex) const { return lineIndex >= 0 && lineIndex < numLeaderLines(); }

  std::vector<std::vector<KvGePoint3d>> m_lines;  // none is empty
  KvDbObjectPtr<KvDbMText> m_text;
  bool m_hasTextFrame = false;
};
