#include "random_edits/invariants.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "assoc/network.h"
#include "constraints/group/group_impl.h"
#include "constraints/model/dimensional_constraints.h"
#include "constraints/model/geometric_constraints.h"
#include "constraints/model/geometry/point.h"
#include "database/audit_info.h"
#include "dependencies/dependency.h"
#include "dependencies/dependency_chain.h"
#include "entities/circle.h"
#include "entities/line.h"
#include "subent/subent_index.h"
#include "support/drawing.h"

namespace {

constexpr double kTolerance = 1e-6;

std::string nameOf(KvDbObjectId id) {
  if (id.isNull()) return "null";
  const auto object = open(id, kForRead, kOpenErased);
  if (!object) {
    std::ostringstream text;
    text << "the unopenable " << std::hex << std::uppercase << id.handle();
    return text.str();
  }
  return kvDbGetObjectName(*object).toUtf8() + (id.isErased() ? " (erased)" : "");
}

template <class T>
std::vector<KvDbObjectId> liveOf(const KvDbDatabase& database) {
  std::vector<KvDbObjectId> ids = database.objectIds();
  std::erase_if(ids, [](KvDbObjectId id) { return !id.isKindOf(T::desc()); });
  return ids;
}

bool contains(const KvDbObjectIdArray& ids, KvDbObjectId id) { return std::ranges::find(ids, id) != ids.end(); }

// Erased, or absent: a file holds no erased object, so what depended on one depends on nothing once it is loaded.
bool isGone(KvDbObjectId id) { return id.isErased() || !open(id, kForRead, kOpenErased); }

void checkChainOf(KvDbObjectId objectId, Faults& faults) {
  const auto object = open(objectId, kForRead, kOpenErased);
  const std::vector<KvDbObjectId> chain = dependencyChainOf(*object);
  KvDbObjectId previous;
  for (const KvDbObjectId id : chain) {
    const auto member = read<KvDbAssocDependency>(id);
    if (member->prevDependencyOnObject() != previous) {
      faults.push_back("in the chain of " + nameOf(objectId) + ", " + nameOf(id) + " points back to " +
                       nameOf(member->prevDependencyOnObject()) + ", not to " + nameOf(previous));
    }
    if (!object->hasPersistentReactor(id)) {
      faults.push_back(nameOf(id) + " is in the chain of " + nameOf(objectId) + " but is not its reactor");
    }
    previous = id;
  }
  if (!chain.empty()) {
    if (const KvDbObjectId next = read<KvDbAssocDependency>(chain.back())->nextDependencyOnObject()) {
      faults.push_back("the chain of " + nameOf(objectId) + " stops at " + nameOf(chain.back()) +
                       " but that points on to " + nameOf(next));
    }
  }
}

void checkDependency(KvDbObjectId id, std::map<KvDbObjectId, std::vector<KvDbObjectId>>& chains, Faults& faults) {
  const auto dependency = read<KvDbAssocDependency>(id);
  const KvDbObjectId actionId = dependency->owningAction();
  if (!actionId.isKindOf(KvDbAssocAction::desc()) || !actionId.isValid()) {
    faults.push_back(nameOf(id) + " belongs to no live action but to " + nameOf(actionId));
  } else {
    KvDbObjectIdArray ids;
    read<KvDbAssocAction>(actionId)->getDependencies(true, true, ids);
    if (!contains(ids, id)) faults.push_back(nameOf(actionId) + " does not list its dependency " + nameOf(id));
  }
  if (!dependency->isAttachedToObject()) return;
  const KvDbObjectId objectId = dependency->dependentOnObject();
  if (objectId.isNull()) return faults.push_back(nameOf(id) + " is attached to nothing");
  if (!open(objectId, kForRead, kOpenErased)) return;
  auto found = chains.find(objectId);
  if (found == chains.end()) {
    checkChainOf(objectId, faults);
    const auto object = open(objectId, kForRead, kOpenErased);
    found = chains.emplace(objectId, object ? dependencyChainOf(*object) : std::vector<KvDbObjectId>{}).first;
  }
  if (std::ranges::find(found->second, id) == found->second.end()) {
    faults.push_back(nameOf(id) + " of " + nameOf(actionId) + " depends on " + nameOf(objectId) +
                     " but is missing from its chain");
  }
}

void checkAction(KvDbObjectId id, Faults& faults) {
  const auto action = read<KvDbAssocAction>(id);
  KvDbObjectIdArray ids;
  action->getDependencies(true, true, ids);
  for (const KvDbObjectId dependencyId : ids) {
    if (!dependencyId.isValid() || !dependencyId.isKindOf(KvDbAssocDependency::desc())) {
      faults.push_back(nameOf(id) + " lists " + nameOf(dependencyId) + " as a dependency");
    } else if (read<KvDbAssocDependency>(dependencyId)->owningAction() != id) {
      faults.push_back(nameOf(id) + " lists " + nameOf(dependencyId) + ", which belongs to another");
    }
  }
  const KvDbObjectId networkId = action->owningNetwork();
  if (networkId.isNull()) return;
  if (!networkId.isValid()) return faults.push_back(nameOf(id) + " belongs to the erased " + nameOf(networkId));
  const KvDbObjectIdArray actions = read<KvDbAssocNetwork>(networkId)->getActions();
  if (!contains(actions, id)) faults.push_back(nameOf(networkId) + " does not list its action " + nameOf(id));
}

std::map<KvDbObjectId, KvDbAssocStatus> statusesOf(const KvDbDatabase& database) {
  std::map<KvDbObjectId, KvDbAssocStatus> statuses;
  for (const KvDbObjectId id : liveOf<KvDbAssocAction>(database)) statuses[id] = read<KvDbAssocAction>(id)->status();
  return statuses;
}

// An input that is gone explains a failure.
bool hasLostAnInput(const KvDbAssocAction& action) {
  KvDbObjectIdArray ids;
  action.getDependencies(/*readWanted=*/true, /*writeWanted=*/true, ids);
  return std::ranges::any_of(ids, [](KvDbObjectId id) {
    if (isGone(id)) return true;
    const auto dependency = read<KvDbAssocDependency>(id);
    if (dependency->status() == kErasedAssocStatus) return true;
    return dependency->isAttachedToObject() && isGone(dependency->dependentOnObject());
  });
}

// A sub-entity of a group, as its entity has it now, in the coordinates of the work plane.
struct Measured {
  KvGePoint3d point;       // a point, a center or the start of a line
  KvGeVector3d direction;  // of a line
  double radius = 0;
};

// From a whole line or circle.
double offsetFrom(const Measured& curve, const KvGePoint3d& point) {
  if (curve.radius > 0) return std::abs(point.distanceTo(curve.point) - curve.radius);
  return (point - curve.point).crossProduct(curve.direction).length() / curve.direction.length();
}

class ConstraintMeasure {
 public:
  ConstraintMeasure(const KvDbAssoc2dConstraintGroup& group, Faults& faults)
      : m_group(group),
        m_imp(impOf(group)),
        m_toPlane(KvGeMatrix3d::worldToPlane(group.getWorkPlane())),
        m_faults(faults) {}

  void check(const KvGeomConstraint& constraint) {
    m_ok = true;
    KvArray<KvConstrainedGeometry*> geometries;
    constraint.getConnectedGeometries(geometries);
    std::vector<Measured> shapes;
    for (const KvConstrainedGeometry* geometry : geometries) {
      if (auto shape = measure(*geometry)) shapes.push_back(*shape);
    }
    // A dimensional constraint shows a value and drives nothing, so nothing holds it.
    if (!m_ok || KvExplicitConstraint::cast(&constraint)) return;
    const std::string what = std::string(constraint.isA()->name().toUtf8()) + " " +
                             std::to_string(constraint.nodeId()) + " of " + nameOf(m_group.objectId());
    const auto expect = [&](std::size_t count, double error) {
      if (shapes.size() < count) return m_faults.push_back(what + " has too few geometries to measure");
      if (!(error < kTolerance)) {
        std::ostringstream text;
        text << what << " is off by " << error;
        m_faults.push_back(text.str());
      }
    };
    const auto at = [&](std::size_t index) -> const Measured& {
      static const Measured none;
      return index < shapes.size() ? shapes[index] : none;
    };
    const auto sine = [](const KvGeVector3d& u, const KvGeVector3d& v) {
      return u.crossProduct(v).length() / (u.length() * v.length());
    };
    const auto cosine = [](const KvGeVector3d& u, const KvGeVector3d& v) {
      return std::abs(u.dotProduct(v)) / (u.length() * v.length());
    };
    if (KvHorizontalConstraint::cast(&constraint)) {
      expect(1, std::abs(at(0).direction.y) / at(0).direction.length());
    } else if (KvVerticalConstraint::cast(&constraint)) {
      expect(1, std::abs(at(0).direction.x) / at(0).direction.length());
    } else if (KvParallelConstraint::cast(&constraint)) {
      expect(2, sine(at(0).direction, at(1).direction));
    } else if (KvPerpendicularConstraint::cast(&constraint)) {
      expect(2, cosine(at(0).direction, at(1).direction));
    } else if (KvPointCoincidenceConstraint::cast(&constraint) || KvConcentricConstraint::cast(&constraint)) {
      expect(2, at(0).point.distanceTo(at(1).point));
    } else if (KvEqualRadiusConstraint::cast(&constraint)) {
      expect(2, std::abs(at(0).radius - at(1).radius));
    } else if (KvPointCurveConstraint::cast(&constraint)) {
      const bool curveFirst = at(0).radius > 0 || !at(0).direction.isZeroLength();
      expect(2, offsetFrom(at(curveFirst ? 0 : 1), at(curveFirst ? 1 : 0).point));
    } else {
      m_faults.push_back(what + " is of a kind that this check cannot measure");
    }
  }

 private:
  std::optional<Measured> measure(const KvConstrainedGeometry& geometry) {
    if (const auto* point = KvConstrainedImplicitPoint::cast(&geometry)) {
      const auto* curve = KvConstrainedGeometry::cast(m_imp.getGroupNodePtr(point->constrainedCurveId()));
      const KvDbObjectPtr<KvDbEntity> entity = entityOf(curve ? *curve : geometry);
      if (!entity) return std::nullopt;
      if (const auto* line = KvDbLine::cast(entity.get())) {
        switch (point->pointType()) {
          case KvDb::kStartImplicit: return Measured{m_toPlane * line->startPoint()};
          case KvDb::kEndImplicit: return Measured{m_toPlane * line->endPoint()};
          case KvDb::kMidImplicit:
            return Measured{m_toPlane * (line->startPoint() + (line->endPoint() - line->startPoint()) / 2)};
          default: break;
        }
      } else if (const auto* circle = KvDbCircle::cast(entity.get())) {
        if (point->pointType() == KvDb::kCenterImplicit) return Measured{m_toPlane * circle->center()};
      }
      return unmeasured(geometry, *entity);
    }
    const KvDbObjectPtr<KvDbEntity> entity = entityOf(geometry);
    if (!entity) return std::nullopt;
    if (const auto* line = KvDbLine::cast(entity.get())) {
      return Measured{m_toPlane * line->startPoint(), m_toPlane * (line->endPoint() - line->startPoint())};
    }
    if (const auto* circle = KvDbCircle::cast(entity.get())) {
      return Measured{m_toPlane * circle->center(), {}, circle->radius()};
    }
    return unmeasured(geometry, *entity);
  }

  // Null for a datum, which has no entity; a fault for a missing one.
  KvDbObjectPtr<KvDbEntity> entityOf(const KvConstrainedGeometry& geometry) {
    KvArray<KvDbFullSubentPath> paths;
    geometry.getFullSubentPaths(paths);
    if (paths.isEmpty()) return nullptr;
    const KvDbObjectId id = paths.first().leafId();
    auto entity = open<KvDbEntity>(id);
    if (!entity) {
      m_ok = false;
      m_faults.push_back("geometry " + std::to_string(geometry.nodeId()) + " of " + nameOf(m_group.objectId()) +
                         " stands for " + nameOf(id) + ", which does not open");
    }
    return entity;
  }

  std::optional<Measured> unmeasured(const KvConstrainedGeometry& geometry, const KvDbEntity& entity) {
    m_ok = false;
    m_faults.push_back("geometry " + std::to_string(geometry.nodeId()) + " on " + nameOf(entity.objectId()) +
                       " is of a kind that this check cannot measure");
    return std::nullopt;
  }

  const KvDbAssoc2dConstraintGroup& m_group;
  const KvDbImpAssoc2dConstraintGroup& m_imp;
  KvGeMatrix3d m_toPlane;
  Faults& m_faults;
  bool m_ok = true;
};

}  // namespace

Faults brokenChains(const KvDbDatabase& database) {
  Faults faults;
  std::map<KvDbObjectId, std::vector<KvDbObjectId>> chains;
  for (const KvDbObjectId id : liveOf<KvDbAssocDependency>(database)) checkDependency(id, chains, faults);
  for (const KvDbObjectId id : liveOf<KvDbAssocAction>(database)) checkAction(id, faults);
  return faults;
}

Faults auditFindings(KvDbDatabase& database) {
  Faults faults;
  const auto before = statusesOf(database);
  KvDbAuditInfo report(KvDbAuditInfo::kReportOnly);
  database.audit(report);
  if (report.numErrors() > 0 || report.numFixes() > 0) {
    faults.push_back("the audit found " + std::to_string(report.numErrors()) + " and repaired " +
                     std::to_string(report.numFixes()));
    for (const KvString& line : report.report()) faults.push_back("  " + line.toUtf8());
  }
  if (statusesOf(database) != before) faults.push_back("the audit changed the status of an action");
  return faults;
}

Faults unsettledActions(const KvDbDatabase& database) {
  Faults faults;
  for (const KvDbObjectId id : liveOf<KvDbAssocAction>(database)) {
    const auto action = read<KvDbAssocAction>(id);
    const KvDbAssocStatus status = action->status();
    if (status == kIsUpToDateAssocStatus) continue;
    if (status == kFailedToEvaluateAssocStatus && hasLostAnInput(*action)) continue;
    faults.push_back(nameOf(id) + " is left with status " + std::to_string(status));
  }
  return faults;
}

Faults constraintsNotHeld(const KvDbDatabase& database) {
  Faults faults;
  for (const KvDbObjectId id : liveOf<KvDbAssoc2dConstraintGroup>(database)) {
    const auto group = read<KvDbAssoc2dConstraintGroup>(id);
    if (group->status() != kIsUpToDateAssocStatus) continue;
    KvArray<KvGeomConstraint*> constraints;
    impOf(*group).getConstraints(constraints);
    ConstraintMeasure measure(*group, faults);
    for (const KvGeomConstraint* constraint : constraints) {
      if (constraint->isActive() && constraint->isEnabled()) measure.check(*constraint);
    }
  }
  return faults;
}
