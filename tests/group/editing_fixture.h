#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assoc/network.h"
#include "constraints/dimensions/dim_dependency_body.h"
#include "constraints/group/group_impl.h"
#include "constraints/model/constraint_impl.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "database/compound_object_id.h"
#include "entities/circle.h"
#include "entities/dimensions/linear_dimensions.h"
#include "entities/point.h"
#include "entities/spline.h"
#include "support/geometry_matchers.h"
#include "support/printers.h"
#include "support/sketch.h"
#include "variables/variable.h"

// What a dimensional constraint needs.
struct Dimensioning {
  KvDbObjectId variable, valueDependency, dimension, dimDependency;
};

// A variable of the sketch's network with the value 10, its value dependency, and an aligned dimension with its
// dimension dependency.
inline Dimensioning makeDimensioning(Sketch& sketch, const KvString& name) {
  Dimensioning made{sketch.addObject<KvDbAssocVariable>(), sketch.addObject<KvDbAssocValueDependency>(),
                    sketch.add<KvDbAlignedDimension>(), kNullId};
  edit<KvDbAssocNetwork>(sketch.spaceNetwork())->addAction(made.variable, /*isOwned=*/true);
  EXPECT_EQ(edit<KvDbAssocVariable>(made.variable)->setName(name, /*updateReferencingExpressions=*/false), Kvsys::eOk);
  edit<KvDbAssocVariable>(made.variable)->setValue(10.0);
  EXPECT_EQ(edit<KvDbAssocDependency>(made.valueDependency)->attachToObject(made.variable), Kvsys::eOk);
  KvDbObjectId body;
  EXPECT_EQ(KvDbAssocDimDependencyBody::createAndPostToDatabase(made.dimension, made.dimDependency, body), Kvsys::eOk);
  return made;
}

// A sketch for the tests that add, delete and copy constraints. Its three lines are not bound yet; a bound line takes
// five node ids, of which the second and the fourth are its ends.
class EditedSketch : public testing::Test, public Sketch {
 protected:
  using enum KvGeomConstraint::GeomConstraintType;
  using enum Kvsys::ErrorStatus;

  using Sketch::Sketch;

  static KvDbFullSubentPath startOf(KvDbObjectId id) { return vertexOf(id, kStartVertexIndex); }
  static KvDbFullSubentPath endOf(KvDbObjectId id) { return vertexOf(id, kEndVertexIndex); }
  static KvArray<KvNodeId> linksOf(const KvConstraintGroupNode* node) { return impOf(node)->connectedNodeIds(); }

  KvDbObjectId circle(double x) { return add<KvDbCircle>(KvGePoint3d(x, 0, 0), KvGeVector3d::kZAxis, 1.0); }
  KvDbObjectId point(double x) { return add<KvDbPoint>(KvGePoint3d(x, 9, 0)); }
  // Its parameter runs from 2 to 7. Bound, it takes five node ids too.
  KvDbObjectId spline(double x) {
    const KvGePoint3dArray points{{x, 0, 0}, {x + 1, 2, 0}, {x + 3, 2, 0}, {x + 4, 0, 0}};
    return add<KvDbSpline>(KvGeNurbCurve3d(3, KvGeKnotVector(KvArray<double>{2, 2, 2, 2, 7, 7, 7, 7}), points));
  }

  Dimensioning dimensioning(const KvString& name) { return makeDimensioning(*this, name); }

  KvDistanceConstraint* distanceAlong(KvDbObjectId lineId, const Dimensioning& ids,
                                      const KvGeVector3d* direction = nullptr) {
    bind(edgeOf(lineId));
    KvDistanceConstraint* made = nullptr;
    EXPECT_EQ(
        group()->addDistanceConstraint(find(startOf(lineId)), find(endOf(lineId)), KvDistanceConstraint::kNoDirection,
                                       ids.valueDependency, ids.dimDependency, direction, nullptr, &made),
        eOk);
    return made;
  }

  template <class Node = KvConstraintGroupNode>
  int count() const {
    return static_cast<int>(nodeIds<Node>().size());
  }

  const KvDbObjectId a = line({0, 0, 0}, {10, 0, 0});
  const KvDbObjectId b = line({0, 5, 0}, {10, 6, 0});
  const KvDbObjectId c = line({0, 7, 0}, {10, 8, 0});
};
