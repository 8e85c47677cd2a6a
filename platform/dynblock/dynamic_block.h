#pragma once

// A block is dynamic when its extension dictionary holds an evaluation graph, whose nodes include its parameters.

#include "database/object_ptr.h"
#include "filing/filed_fields.h"

class KvDbBlockTableRecord;

inline constexpr const wchar_t* kEnhancedBlockKey = L"ACAD_ENHANCEDBLOCK";

class KvDbBlockParameter : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbBlockParameter, KvDbObject);

  explicit KvDbBlockParameter(KvString name = {}) : m_name(std::move(name)) {}

  // Tells the parameter from the others of its class in its block.
  const KvString& name() const;

  KV_FILED_FIELDS;

 private:
  KvString m_name;
};

// Hard-owns its nodes.
class KvDbEvalGraph : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbEvalGraph, KvDbObject);

  // Empty when the object has no graph under the key.
  static KvDbObjectPtr<KvDbEvalGraph> getGraph(const KvDbObject& holder, const KvString& key, KvDb::OpenMode mode);
  // The graph under the key, made if there is none; open for write, as `holder` must be.
  static KvDbObjectPtr<KvDbEvalGraph> createGraph(KvDbObject& holder, const KvString& key);

  // Takes a new object.
  KvDbObjectId addNode(KvDbObject& node);
  // In the order of adding.
  KvDbObjectIdArray getAllNodes() const;

  KV_FILED_FIELDS;

 private:
  KvDbObjectIdArray m_nodeIds;
};

struct KvDbDynBlockReference {
  static bool isDynamicBlock(KvDbObjectId blockId);
};
