/*
 * A test fixture that starts with a drawing of two lines and can tie the length of either one to a
 * variable, handing back the ids a test needs to reach the variable, its dependency and the
 * constraint afterwards.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assoc/network.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "database/compound_object_id.h"
#include "dependencies/value_dependency.h"
#include "entities/line.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"
#include "support/sketch.h"
#include "variables/variable.h"

// A sketch with two lines that are not bound yet.
class TwoLines : public testing::Test, public Sketch {
 protected:
  struct Distance {
    KvDbObjectId variable;
    KvDbObjectId valueDependency;
    KvNodeId constraint = kNoNodeId;
  };

  // Between the ends of a line, by a variable without a dimension.
  Distance constrainLength(KvDbObjectId lineId, double length) {
    Distance made{addObject<KvDbAssocVariable>(), addObject<KvDbAssocValueDependency>()};
    edit<KvDbAssocNetwork>(spaceNetwork())->addAction(made.variable, /*isOwned=*/true);
    edit<KvDbAssocVariable>(made.variable)->setValue(length);
    // The constraint takes its value from the variable through this dependency and is not to write
    // one back.
    edit<KvDbAssocDependency>(made.valueDependency)->setIsWriteDependency(false);
    edit<KvDbAssocDependency>(made.valueDependency)->attachToObject(made.variable);
    // Has to come before the two find calls, which look up the line's end points among the
    // geometry of the group.
    bind(edgeOf(lineId));
    KvDistanceConstraint* constraint = nullptr;
    group()->addDistanceConstraint(find(vertexOf(lineId, kStartVertexIndex)), find(vertexOf(lineId, kEndVertexIndex)),
                                   KvDistanceConstraint::kNoDirection, made.valueDependency, kNullId, nullptr, nullptr,
                                   &constraint);
    made.constraint = constraint->nodeId();
    return made;
  }

  // Lies on the X axis and is 10 long, while b climbs by 1 over the same 10 and is about 10.05
  // long, so at the start they are neither parallel nor equal.
  KvDbObjectId a = line({0, 0, 0}, {10, 0, 0});
  KvDbObjectId b = line({0, 5, 0}, {10, 6, 0});
};
