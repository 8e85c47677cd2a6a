/*
 * Turns the names in the drawing's center settings and in an action into linetypes and layers, and
 * puts the resulting look on entities. Lines inside the block get by-block color, lineweight,
 * transparency and material, so these follow the block reference, which takes its own look from
 * the action. Looking up a linetype can add one to the drawing. The guard at the end swaps a
 * viewport value for the length of a scope.
 */
#include "annotations/center/center_drawing.h"

#include "annotations/center/center_values.h"
#include "assoc/action.h"
#include "database/database.h"
#include "database/host_services.h"
#include "database/style_tables.h"
#include "entities/block_reference.h"

namespace {

constexpr const wchar_t* kCurrentName = L".";

// Reports nothing back, so the caller has to look the name up again to learn whether it worked.
void tryToLoadLinetype(KvDbDatabase& database, const KvString& name) {
  const KvString& fileName = database.variables().smartCenter.linetypeFileName;
  const KvString path = kvdbDatabaseService().applicationServices(database).findFile(fileName);
  if (path.isEmpty()) return;
  try {
    database.loadLineTypeFile(name, path);
  } catch (...) {
    // A missing or damaged definition must not keep the annotation from being drawn.
  }
}

// The table is asked before the file, so a linetype that the drawing has is not loaded again. A
// name it lacks takes the long way: lookup, load, second lookup, then by-layer if that finds
// nothing either.
KvDbObjectId linetypeIdOf(KvDbDatabase& database, const KvString& name) {
  if (name == kCurrentName) return database.celtype();
  if (const KvDbObjectId id = KvDbSymbolUtilities::getLinetypeId(database, name)) return id;
  tryToLoadLinetype(database, name);
  const KvDbObjectId loadedId = KvDbSymbolUtilities::getLinetypeId(database, name);
  return loadedId ? loadedId : database.byLayerLinetype();
}

}  // namespace

KvDbObjectPtr<KvDbLinetypeTableRecord> findLinetypeIdByName(KvDbDatabase* database, KvString name) {
  if (!database) kvThrow(Kvsys::eNullObjectId);
  // Must come before the lookup: the setting may itself hold ".", which linetypeIdOf then resolves
  // to the current linetype.
  if (name.isEmpty()) name = database->variables().smartCenter.linetypeName;
  return openOrThrow<KvDbLinetypeTableRecord>(linetypeIdOf(*database, name));
}

KvDbObjectId layerIdFromSetting(const KvDbDatabase& database) {
  const KvString& name = database.variables().smartCenter.layerName;
  return name == kCurrentName ? database.clayer() : KvDbSymbolUtilities::getLayerId(database, name);
}

void applyByBlockProperties(KvDbEntity& entity, const KvDbAssocAction& action) {
  const KvDbDatabase* const database = action.database();
  if (!database) return;
  // Layer zero is what makes an entity in a block take the layer of its reference.
  entity.setLayer(database->layerZero());
  entity.setLinetypeScale(database->variables().smartCenter.linetypeScale);
  entity.setMaterial(kvdbDatabaseService().byBlockMaterialId(*database));
  entity.setTransparency(KvCmTransparency(KvCmTransparency::kByBlock));
  entity.setLineWeight(KvDb::kLnWtByBlock);
  entity.setColor(KvCmColor(KvCmColor::kByBlock));
  entity.setPlotStyleName(KvDb::kPlotStyleNameByBlock);
}

void applyLineProperties(KvDbBlockReference& reference, const KvDbAssocAction& action) {
  using namespace CenterValues;
  // An action without this value yields the empty text, which selects the drawing's setting. The
  // reference must already be in a database, or the lookup throws.
  reference.setLinetype(findLinetypeIdByName(reference.database(), text(action, kSubentLineType)).id());
  reference.setLinetypeScale(real(action, kSubentLinetypeScale));
  // The action holds the weight as a real, while LineWeight is built from a 16-bit integer.
  // By-layer stands in when the conversion gives none.
  const KvDbEvalVariant weight = real(action, kSubentLineWeight);
  reference.setLineWeight(KvDb::LineWeight{weight.toInt16().value_or(KvDb::kLnWtByLayer)});
}

// The old value is read in the initializer list, before the body overwrites it with 0. Only a
// reference to the viewport is kept, so the viewport must outlive this object.
ViewportOwnView::ViewportOwnView(const KvDbViewport& viewport)
    : m_viewport(viewport), m_savedValue(kvdbDatabaseService().viewportValue(viewport)) {
  kvdbDatabaseService().setViewportValue(m_viewport, 0);
}

ViewportOwnView::~ViewportOwnView() { kvdbDatabaseService().setViewportValue(m_viewport, m_savedValue); }
