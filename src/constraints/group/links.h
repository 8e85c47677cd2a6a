#pragma once

// Links between nodes that are in a group already. A link stands in the lists of both its nodes, and their order is
// part of a constraint's meaning.

#include "constraints/model/constraint.h"

// Appends each node to the other's list.
void connectNodes(KvConstraintGroupNode& first, KvConstraintGroupNode& second);
void connectConstraint(KvConstrainedGeometry& first, KvConstrainedGeometry& second, KvGeomConstraint& constraint);
// Each parameter, which may be null, is linked to its geometry and to the constraint.
void connectConstraintWithHelpParameters(KvConstrainedGeometry& first, KvConstrainedGeometry& second,
                                         KvGeomConstraint& constraint, KvHelpParameter* onFirst,
                                         KvHelpParameter* onSecond);

// The first that is of exactly this class, not of a subclass; null when there is none.
KvGeomConstraint* findConstraintOfClass(const KvArray<KvGeomConstraint*>& candidates, const KvRxClass* rxClass);
// The same among the constraints that are linked to both geometries.
KvGeomConstraint* findCommonConstraint(const KvConstrainedGeometry& first, const KvConstrainedGeometry& second,
                                       const KvRxClass* rxClass);
// The same among those of one geometry.
KvGeomConstraint* findConnectedConstraint(const KvConstrainedGeometry& geometry, const KvRxClass* rxClass);
