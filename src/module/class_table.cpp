#include "module/class_table.h"

#include <algorithm>
#include <initializer_list>

#include "annotations/attached/dimension_bodies.h"
#include "annotations/attached/mleader_body.h"
#include "annotations/center/line_body.h"
#include "annotations/center/mark_body.h"
#include "arrays/editing/constraints_tools_impl.h"
#include "arrays/editing/grip_app_data.h"
#include "arrays/modify/modify_body.h"
#include "arrays/modify/modify_parameters.h"
#include "arrays/parameters/item.h"
#include "arrays/parameters/path_parameters.h"
#include "arrays/parameters/polar_parameters.h"
#include "arrays/parameters/rectangular_parameters.h"
#include "assoc/action.h"
#include "assoc/cloning/clone_context.h"
#include "assoc/cloning/clone_support.h"
#include "assoc/cloning/reference_edit.h"
#include "assoc/evaluation/graph.h"
#include "assoc/network.h"
#include "assoc/param_based_action_body.h"
#include "assoc/restore_entity_state_body.h"
#include "base/rx_object.h"
#include "constraints/dimensions/dim_dependency_body.h"
#include "constraints/group/dim_constraint_data.h"
#include "constraints/group/group.h"
#include "constraints/model/action_pe.h"
#include "constraints/model/dimensional_constraints.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "constraints/model/geometry/rigid_set.h"
#include "constraints/model/geometry/spline.h"
#include "constraints/model/graph.h"
#include "constraints/model/help_parameter.h"
#include "dependencies/dependency_body.h"
#include "dependencies/dependency_pe.h"
#include "dependencies/geom_dependency.h"
#include "dependencies/params/compound_param.h"
#include "dependencies/params/edge_param.h"
#include "dependencies/params/modeler_params.h"
#include "dependencies/params/object_param.h"
#include "dependencies/params/vertex_param.h"
#include "dependencies/value_dependency.h"
#include "dependencies/value_provider_pe.h"
#include "module/constraints_service.h"
#include "subent/circular_pe.h"
#include "subent/ellipse_pe.h"
#include "subent/line_pe.h"
#include "subent/modeler_pe.h"
#include "subent/pers_subent_id_pe.h"
#include "subent/point_based_pe.h"
#include "subent/polyline_pe.h"
#include "subent/spline_pe.h"
#include "subent/text_pe.h"
#include "subent/unbounded_line_pe.h"
#include "subent/viewport_pe.h"
#include "surfaces/loft_parameters.h"
#include "surfaces/surface_kinds.h"
#include "variables/named_object_index.h"
#include "variables/named_object_pe.h"
#include "variables/value_provider.h"
#include "variables/variable.h"

namespace {

// In the order of registration: every parent before its children. Each class has its values in its own source file.
// clang-format off
const std::initializer_list<KvRxClassRow*> kClasses = {
    // The interface through which another module can evaluate constraint groups
    &AssocActionPE::rxRow,

    // Persistent sub-entity ids
    &KvDbAssocPersSubentId::rxRow,
    &KvDbAssocSingleEdgePersSubentId::rxRow,
    &KvDbAssocSimplePersSubentId::rxRow,
    &KvDbAssocEdgePersSubentId::rxRow,
    &KvDbAssocIndexPersSubentId::rxRow,
    &KvDbAssocAsmBasedEntityPersSubentId::rxRow,
    &KvDbAssocExternalIndexPersSubentId::rxRow,
    &KvDbAssocObjectAndIndexPersSubentId::rxRow,

    // Dependencies on objects and geometry
    &KvDbAssocDependency::rxRow,
    &KvDbAssocGeomDependency::rxRow,

    // Graph nodes and constrained geometry
    &KvGraphNode::rxRow,
    &KvConstraintGroupNode::rxRow,
    &KvHelpParameter::rxRow,
    &KvConstrainedGeometry::rxRow,
    &KvConstrainedPoint::rxRow,
    &KvConstrainedImplicitPoint::rxRow,
    &KvConstrainedCurve::rxRow,
    &KvConstrainedCircle::rxRow,
    &KvConstrainedArc::rxRow,
    &KvConstrainedEllipse::rxRow,
    &KvConstrainedBoundedEllipse::rxRow,
    &KvConstrainedLine::rxRow,
    &KvConstrainedBoundedLine::rxRow,
    &KvConstrainedConstructionLine::rxRow,
    &KvConstrained2PointsConstructionLine::rxRow,
    &KvConstrainedDatumLine::rxRow,
    &KvConstrainedSpline::rxRow,
    &KvConstrainedRigidSet::rxRow,

    // Geometric constraints
    &KvGeomConstraint::rxRow,
    &KvPerpendicularConstraint::rxRow,
    &KvNormalConstraint::rxRow,
    &KvPointCurveConstraint::rxRow,
    &KvColinearConstraint::rxRow,
    &KvPointCoincidenceConstraint::rxRow,
    &KvConcentricConstraint::rxRow,
    &KvCenterPointConstraint::rxRow,
    &KvTangentConstraint::rxRow,
    &KvEqualRadiusConstraint::rxRow,
    &KvEqualDistanceConstraint::rxRow,
    &KvEqualLengthConstraint::rxRow,
    &KvParallelConstraint::rxRow,
    &KvHorizontalConstraint::rxRow,
    &KvVerticalConstraint::rxRow,
    &KvEqualCurvatureConstraint::rxRow,
    &KvSymmetricConstraint::rxRow,
    &KvMidPointConstraint::rxRow,
    &KvFixedConstraint::rxRow,
    &KvCompositeConstraint::rxRow,
    &KvG2SmoothConstraint::rxRow,

    // Array grips
    &KvDbArrayGripAppData::rxRow,

    // Action
    &KvDbAssocAction::rxRow,

    // Network
    &KvDbAssocNetwork::rxRow,

    // Constraint group
    &KvDbAssoc2dConstraintGroup::rxRow,

    // Variables
    &KvDbAssocValueProviderPE::rxRow,
    &KvDbAssocVariable::rxRow,
    &LmDbAssocVariableValueProviderPE::rxRow,

    // Dependencies on values
    &KvDbAssocValueDependency::rxRow,

    // The graph and dimensional constraints
    &KvGraph::rxRow,
    &KvExplicitConstraint::rxRow,
    &KvDistanceConstraint::rxRow,
    &KvAngleConstraint::rxRow,
    &Kv3PointAngleConstraint::rxRow,
    &KvRadiusDiameterConstraint::rxRow,

    // Action body
    &KvDbAssocActionBody::rxRow,

    // Dependency body
    &KvDbAssocDependencyBody::rxRow,

    // Dimension dependency bodies
    &KvDbAssocDimDependencyBodyBase::rxRow,
    &KvDbBlockParameterDependencyBody::rxRow,
    &KvDbAssocDimDependencyBody::rxRow,

    // Action parameters
    &KvDbAssocActionParam::rxRow,
    &KvDbAssocAsmBodyActionParam::rxRow,
    &KvDbAssocCompoundActionParam::rxRow,
    &KvDbAssocPathActionParam::rxRow,
    &KvDbAssocPointRefActionParam::rxRow,
    &KvDbAssocOsnapPointRefActionParam::rxRow,
    &KvDbAssocEdgeActionParam::rxRow,
    &KvDbAssocFaceActionParam::rxRow,
    &KvDbAssocTrimmingBodyActionParam::rxRow,
    &KvDbAssocObjectActionParam::rxRow,
    &KvDbAssocVertexActionParam::rxRow,

    // Param-based body
    &KvDbAssocParamBasedActionBody::rxRow,

    // Array body
    &KvDbAssocArrayActionBody::rxRow,

    // Center marks and center lines
    &KvDbSmartCenterActionBodyBase::rxRow,
    &KvDbSmartCenterActionBody::rxRow,
    &KvDbCenterMarkActionBody::rxRow,
    &KvDbCenterLineActionBody::rxRow,

    // Dimensions and multileaders
    &KvDbAssocAnnotationActionBody::rxRow,
    &KvDbAssocRotatedDimActionBody::rxRow,
    &KvDbAssocAlignedDimActionBody::rxRow,
    &KvDbAssocMLeaderActionBody::rxRow,
    &KvDbAssoc3PointAngularDimActionBody::rxRow,
    &KvDbAssocOrdinateDimActionBody::rxRow,

    // Surfaces
    &KvDbAssocSurfaceActionBody::rxRow,
    &KvDbAssocPathBasedSurfaceActionBody::rxRow,
    &KvDbAssocTrimSurfaceActionBody::rxRow,
    &KvDbAssocExtrudedSurfaceActionBody::rxRow,
    &KvDbAssocExtendSurfaceActionBody::rxRow,
    &KvDbAssocLoftedSurfaceActionBody::rxRow,
    &KvDbAssocRevolvedSurfaceActionBody::rxRow,
    &KvDbAssocSweptSurfaceActionBody::rxRow,
    &KvDbAssocPlaneSurfaceActionBody::rxRow,
    &KvDbAssocNetworkSurfaceActionBody::rxRow,
    &KvDbAssocPatchSurfaceActionBody::rxRow,
    &KvDbAssocBlendSurfaceActionBody::rxRow,
    &KvDbAssocOffsetSurfaceActionBody::rxRow,
    &KvDbAssocFilletSurfaceActionBody::rxRow,

    // Array modification, array parameters and items
    &KvDbAssocArrayModifyActionBody::rxRow,
    &KvDbAssocArrayParameters::rxRow,
    &KvDbAssocArrayCommonParameters::rxRow,
    &KvDbAssocArrayPathParameters::rxRow,
    &KvDbAssocArrayPolarParameters::rxRow,
    &KvDbAssocArrayRectangularParameters::rxRow,
    &KvDbAssocArrayModifyParameters::rxRow,
    &KvDbAssocArrayItem::rxRow,

    // Center mark and center line parameters
    &KvDbSmartCenterCommonParameters::rxRow,
    &KvDbSmartCenterMarkParameters::rxRow,
    &KvDbSmartCenterLineParameters::rxRow,

    // Loft parameters
    &KvDbAssocLoftParameters::rxRow,

    // Restoring an entity's state
    &KvDbAssocRestoreEntityStateActionBody::rxRow,

    // Evaluation requests
    &RequestedToEvaluate::rxRow,

    // The dependency extension
    &KvDbAssocDependencyPE::rxRow,

    // The constraints service
    &KvRxConstraintsSvrImpl::rxRow,

    // Persistent sub-entity extensions
    &KvDbAssocPersSubentIdPE::rxRow,
    &KvDbAssocCurvePersSubentIdPE::rxRow,
    &KvDbAssocLinePersSubentIdPE::rxRow,
    &KvDbAssocArcPersSubentIdPE::rxRow,
    &KvDbAssocCirclePersSubentIdPE::rxRow,
    &KvDbAssocEllArcPersSubentIdPE::rxRow,
    &KvDbAssocEllArcPersSubentIdPEExtension::rxRow,
    &KvDbAssocPointBasedPersSubentIdPE::rxRow,
    &KvDbAssocRayPersSubentIdPE::rxRow,
    &KvDbAssocSplinePersSubentIdPE::rxRow,
    &KvDbAssocPolylinePersSubentIdPE::rxRow,
    &KvDbAssoc2dPolylinePersSubentIdPE::rxRow,
    &KvDbAssoc3dPolylinePersSubentIdPE::rxRow,
    &KvDbAssocAsmBasedPersSubentIdPE::rxRow,
    &KvDbAssoc3dSolidPersSubentIdPE::rxRow,
    &KvDbAssocBlockReferncePersSubentIdPE::rxRow,
    &KvDbAssocViewPortPersSubentIdPE::rxRow,
    &KvDbAssocXLinePersSubentIdPE::rxRow,
    &KvDbAssocSurfacePersSubentIdPE::rxRow,
    &KvDbAssocRegionPersSubentIdPE::rxRow,
    &KvDbAssocBodyPersSubentIdPE::rxRow,
    &KvDbAssocTextPersSubentIdPE::rxRow,
    &KvDbAssocMTextPersSubentIdPE::rxRow,
    &KvDbAssocTextPersSubentIdPEExtension::rxRow,
    &KvDbAssocMTextPersSubentIdPEExtension::rxRow,

    // The name index
    &KvDbNamedObjectPE::rxRow,
    &KvDbNamedObjectIndex::rxRow,
    &KvDbNamedObjectIndexNode::rxRow,

    // Clone context
    &KvDbAssocNetCloneCtx::rxRow,

    // Snapshots of dimensional constraints
    &DimConstraintData::rxRow,
    &DistanceConstraintData::rxRow,
    &AngleConstraintData::rxRow,
    &ThreePointAngleConstraintData::rxRow,
    &RadiusDiameterConstraintData::rxRow,

    // Cloning support
    &KvDbAssocNetworkObjectModificationReactor::rxRow,
    &KvDbAssocNetCloneOverrule::rxRow,

    // Array editing
    &ConstraintsToolsImpl::rxRow,
};
// clang-format on

}  // namespace

void registerModuleClasses() {
  for (KvRxClassRow* const row : kClasses) row->registerClass();
}

void unregisterModuleClasses() {
  std::for_each(std::rbegin(kClasses), std::rend(kClasses), [](KvRxClassRow* row) { row->unregisterClass(); });
}
