/*
 * Gives a dependency its lasting name for an edge and makes the same tag known to the modeler.
 * nameEdge runs first, because the registration needs the number it hands back.
 */
#include "annotations/edge_naming.h"

#include <utility>

#include "dependencies/geom_dependency_impl.h"
#include "entities/entity.h"
#include "subent/modeler_pe.h"

Kvsys::ErrorStatus nameEdge(KvDbAssocGeomDependency& dependency, KvDbEntity& entity, const KvDbSubentId& edge,
                            const KvDbAssocAction& action, int& number) {
  if (edge.isNull()) return dependency.imp().createSingleEdgePersSubentId(entity.objectId());
  // Checked before the cast, so that a large index is refused instead of wrapping into the number
  // of another edge; `number` is then left untouched.
  if (!std::in_range<int>(edge.index())) return Kvsys::eInvalidInput;
  number = static_cast<int>(edge.index());
  return dependency.imp().createNewEdgePersSubentId(entity, action, number);
}

Kvsys::ErrorStatus registerEdgeWithModeler(KvDbEntity* entity, const KvDbSubentId& edge, int tag,
                                           const KvDbAssocActionBody* body) {
  const auto* const modeler = KvDbAssocAsmBasedPersSubentIdPE::cast(KvDbAssocPersSubentIdPE::of(entity));
  if (!modeler || edge.isNull()) return Kvsys::eOk;
  const Kvsys::ErrorStatus status = modeler->registerSubentityWithModeler(entity, edge, tag, body);
  return status == Kvsys::eAlreadyExists ? Kvsys::eOk : status;
}
