#pragma once

// How center marks and center lines look, and what their evaluations need of a viewport.

#include "database/object_ptr.h"

class KvDbAssocAction;
class KvDbBlockReference;
class KvDbEntity;
class KvDbLinetypeTableRecord;
class KvDbViewport;

// An empty name means the drawing's setting, and "." its current linetype. One that the drawing lacks is loaded from
// its linetype file; failing that, the answer is the by-layer linetype. Throws eNullObjectId without a database.
KvDbObjectPtr<KvDbLinetypeTableRecord> findLinetypeIdByName(KvDbDatabase* database, KvString name);
// Null when the setting names no layer.
KvDbObjectId layerIdFromSetting(const KvDbDatabase& database);

// Lets a line of the block look as the block reference does. The linetype is the caller's matter.
void applyByBlockProperties(KvDbEntity& entity, const KvDbAssocAction& action);
// Gives the block reference the linetype, linetype scale and lineweight that the action holds.
void applyLineProperties(KvDbBlockReference& reference, const KvDbAssocAction& action);

// While it lives, the viewport answers with its own view.
class [[nodiscard]] ViewportOwnView {
 public:
  explicit ViewportOwnView(const KvDbViewport& viewport);
  ViewportOwnView(const ViewportOwnView&) = delete;
  ViewportOwnView& operator=(const ViewportOwnView&) = delete;
  ~ViewportOwnView();

 private:
  const KvDbViewport& m_viewport;
  int m_savedValue;
};
