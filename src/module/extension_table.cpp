#include "module/extension_table.h"

#include <vector>

#include "arrays/editing/constraints_tools_impl.h"
#include "base/rx_object.h"
#include "entities/block_reference.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/text.h"
#include "entities/vertex_polyline.h"
#include "entities/viewport.h"
#include "modeler/modeler_entities.h"
#include "modeler/surfaces.h"
#include "module/variable_extensions.h"
#include "subent/circular_pe.h"
#include "subent/ellipse_pe.h"
#include "subent/line_pe.h"
#include "subent/modeler_pe.h"
#include "subent/point_based_pe.h"
#include "subent/polyline_pe.h"
#include "subent/spline_pe.h"
#include "subent/text_pe.h"
#include "subent/unbounded_line_pe.h"
#include "subent/viewport_pe.h"
#include "variables/value_provider.h"
#include "variables/variable.h"

namespace {

struct Attachment {
  KvRxClassRow& servedClass;
  KvRxClassRow& key;
  KvRxObject& extension;
};

}  // namespace

// clang-format off
struct ExtensionTable::Extensions {
  // Variables
  LmDbAssocVariableValueProviderPE variableValueProvider;
  LmDbConstraintsInterfacePEImpl variableInterface;
  KvDbAssocVariableNamedObjectPE variableName;

  // Persistent sub-entity ids
  KvDbAssocLinePersSubentIdPE line;
  KvDbAssocArcPersSubentIdPE arc;
  KvDbAssocCirclePersSubentIdPE circle;
  KvDbAssocEllArcPersSubentIdPEExtension ellipse;
  KvDbAssocPointBasedPersSubentIdPE point;
  KvDbAssocRayPersSubentIdPE ray;
  KvDbAssocSplinePersSubentIdPE spline;
  KvDbAssocPolylinePersSubentIdPE polyline;
  KvDbAssoc2dPolylinePersSubentIdPE polyline2d;
  KvDbAssoc3dPolylinePersSubentIdPE polyline3d;
  KvDbAssocBlockReferncePersSubentIdPE blockReference;
  KvDbAssocViewPortPersSubentIdPE viewport;
  KvDbAssocXLinePersSubentIdPE xline;
  KvDbAssoc3dSolidPersSubentIdPE solid;
  KvDbAssocSurfacePersSubentIdPE surface;
  KvDbAssocRegionPersSubentIdPE region;
  KvDbAssocBodyPersSubentIdPE body;
  KvDbAssocTextPersSubentIdPEExtension text;
  KvDbAssocMTextPersSubentIdPEExtension mtext;

  // Array editing
  ConstraintsToolsImpl arrayEditing;

  std::vector<Attachment> attachments() {
    return {
        // Variables
        {KvDbAssocVariable::rxRow, KvDbAssocValueProviderPE::rxRow, variableValueProvider},
        {KvDbAssocVariable::rxRow, KvDbConstraintsInterfacePE::rxRow, variableInterface},
        {KvDbAssocVariable::rxRow, KvDbNamedObjectPE::rxRow, variableName},

        // Persistent sub-entity ids
        {KvDbLine::rxRow, KvDbAssocPersSubentIdPE::rxRow, line},
        {KvDbArc::rxRow, KvDbAssocPersSubentIdPE::rxRow, arc},
        {KvDbCircle::rxRow, KvDbAssocPersSubentIdPE::rxRow, circle},
        {KvDbEllipse::rxRow, KvDbAssocPersSubentIdPE::rxRow, ellipse},
        {KvDbPoint::rxRow, KvDbAssocPersSubentIdPE::rxRow, point},
        {KvDbRay::rxRow, KvDbAssocPersSubentIdPE::rxRow, ray},
        {KvDbSpline::rxRow, KvDbAssocPersSubentIdPE::rxRow, spline},
        {KvDbPolyline::rxRow, KvDbAssocPersSubentIdPE::rxRow, polyline},
        {KvDb2dPolyline::rxRow, KvDbAssocPersSubentIdPE::rxRow, polyline2d},
        {KvDb3dPolyline::rxRow, KvDbAssocPersSubentIdPE::rxRow, polyline3d},
        {KvDbBlockReference::rxRow, KvDbAssocPersSubentIdPE::rxRow, blockReference},
        {KvDbViewport::rxRow, KvDbAssocPersSubentIdPE::rxRow, viewport},
        {KvDbXline::rxRow, KvDbAssocPersSubentIdPE::rxRow, xline},
        {KvDb3dSolid::rxRow, KvDbAssocPersSubentIdPE::rxRow, solid},
        {KvDbSurface::rxRow, KvDbAssocPersSubentIdPE::rxRow, surface},
        {KvDbExtrudedSurface::rxRow, KvDbAssocPersSubentIdPE::rxRow, surface},
        {KvDbPlaneSurface::rxRow, KvDbAssocPersSubentIdPE::rxRow, surface},
        {KvDbSweptSurface::rxRow, KvDbAssocPersSubentIdPE::rxRow, surface},
        {KvDbLoftedSurface::rxRow, KvDbAssocPersSubentIdPE::rxRow, surface},
        {KvDbRevolvedSurface::rxRow, KvDbAssocPersSubentIdPE::rxRow, surface},
        {KvDbRegion::rxRow, KvDbAssocPersSubentIdPE::rxRow, region},
        {KvDbBody::rxRow, KvDbAssocPersSubentIdPE::rxRow, body},
        {KvDbText::rxRow, KvDbAssocPersSubentIdPE::rxRow, text},
        {KvDbMText::rxRow, KvDbAssocPersSubentIdPE::rxRow, mtext},

        // Array editing
        {KvDbEntity::rxRow, ConstraintsTools::rxRow, arrayEditing},
    };
  }
};
// clang-format on

ExtensionTable::ExtensionTable() : m_extensions(std::make_unique<Extensions>()) {}
ExtensionTable::~ExtensionTable() = default;

void ExtensionTable::attach() {
  for (const auto& [servedClass, key, extension] : m_extensions->attachments()) {
    servedClass.descriptor()->addX(key.descriptor(), &extension);
  }
}

void ExtensionTable::detach() {
  for (const auto& [servedClass, key, extension] : m_extensions->attachments()) {
    if (KvRxClass* const served = servedClass.descriptor()) served->delX(key.descriptor());
  }
}
