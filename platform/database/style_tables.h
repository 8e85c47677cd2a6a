#pragma once

// Layers, linetypes, dimension styles and materials.

#include "database/appearance.h"
#include "database/symbol_table.h"

inline constexpr const wchar_t* layerZeroNameStr = L"0";
inline constexpr const wchar_t* byBlockNameStr = L"ByBlock";
inline constexpr const wchar_t* byLayerNameStr = L"ByLayer";
inline constexpr const wchar_t* continuousNameStr = L"Continuous";
inline constexpr const wchar_t* standardNameStr = L"Standard";
// The key of the material dictionary in the named-object dictionary.
inline constexpr const wchar_t* materialDictionaryStr = L"ACAD_MATERIAL";

// The lock is for commands and constraints to respect: the entities of a locked layer still open for write.
class KvDbLayerTableRecord : public KvDbSymbolTableRecord {
 public:
  KV_RX_CLASS(KvDbLayerTableRecord, KvDbSymbolTableRecord);

  explicit KvDbLayerTableRecord(KvString name = {}) : KvDbSymbolTableRecord(std::move(name)) {}

  bool isLocked() const;
  KvCmColor color() const;
  // The continuous linetype unless another was set.
  KvDbObjectId linetypeObjectId() const;
  KvDb::LineWeight lineWeight() const;
  KvCmTransparency transparency() const;

  void setIsLocked(bool isLocked);
  void setColor(const KvCmColor& color);
  void setLinetypeObjectId(KvDbObjectId linetypeId);
  void setLineWeight(KvDb::LineWeight weight);
  void setTransparency(KvCmTransparency transparency);

  KV_FILED_FIELDS;

 private:
  bool m_isLocked = false;
  KvCmColor m_color = KvCmColor::fromIndex(KvCmColor::kForegroundIndex);
  KvDbObjectId m_linetypeId;
  KvDb::LineWeight m_lineWeight = KvDb::kLnWtByLwDefault;
  KvCmTransparency m_transparency = KvCmTransparency::fromAlpha(KvCmTransparency::kOpaque);
};

class KvDbLinetypeTableRecord : public KvDbSymbolTableRecord {
 public:
  KV_RX_CLASS(KvDbLinetypeTableRecord, KvDbSymbolTableRecord);

  explicit KvDbLinetypeTableRecord(KvString name = {}, KvArray<double> dashLengths = {})
      : KvDbSymbolTableRecord(std::move(name)), m_dashLengths(std::move(dashLengths)) {}

  // The pattern that repeats, in which a gap is negative; empty for a solid line.
  const KvArray<double>& dashLengths() const;

  KV_FILED_FIELDS;

 private:
  KvArray<double> m_dashLengths;
};

class KvDbDimStyleTableRecord : public KvDbSymbolTableRecord {
 public:
  KV_RX_CLASS(KvDbDimStyleTableRecord, KvDbSymbolTableRecord);

  explicit KvDbDimStyleTableRecord(KvString name = {}) : KvDbSymbolTableRecord(std::move(name)) {}

  KV_FILED_FIELDS;
};

class KvDbLayerTable : public KvDbSymbolTable {
 public:
  KV_RX_CLASS(KvDbLayerTable, KvDbSymbolTable);
  KvRxClass* recordClass() const override { return KvDbLayerTableRecord::desc(); }
};

class KvDbLinetypeTable : public KvDbSymbolTable {
 public:
  KV_RX_CLASS(KvDbLinetypeTable, KvDbSymbolTable);
  KvRxClass* recordClass() const override { return KvDbLinetypeTableRecord::desc(); }
};

class KvDbDimStyleTable : public KvDbSymbolTable {
 public:
  KV_RX_CLASS(KvDbDimStyleTable, KvDbSymbolTable);
  KvRxClass* recordClass() const override { return KvDbDimStyleTableRecord::desc(); }
};

// Named by its key in the material dictionary. This host draws nothing, so a material has no data.
class KvDbMaterial : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbMaterial, KvDbObject);

  KV_FILED_FIELDS;
};
