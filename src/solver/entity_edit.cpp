#include "solver/entity_edit.h"

#include <algorithm>
#include <set>

#include "constraints/group/path_index.h"
#include "constraints/model/geometry/circle.h"
#include "constraints/model/geometry/ellipse.h"
#include "constraints/model/geometry/line.h"
#include "constraints/model/geometry/point.h"
#include "constraints/model/geometry/spline.h"
#include "drag/converters/edit_records.h"
#include "entities/arc.h"
#include "entities/ellipse.h"
#include "entities/line.h"
#include "entities/mtext.h"
#include "entities/point.h"
#include "entities/polyline.h"
#include "entities/spline.h"
#include "entities/text.h"
#include "entities/xline.h"
#include "geometry/arc3d.h"
#include "subent/subent_index.h"

namespace {

using Nodes = KvArray<SdEvaOriginalNode>;
using enum KvDb::ImplicitPointType;

// The fixed geometries of one entity.
class Fixed {
 public:
  explicit Fixed(std::span<const KvConstrainedGeometry* const> geometries) : m_geometries(geometries) {}

  bool isEmpty() const { return m_geometries.empty(); }
  template <class Kind>
  bool has() const {
    return std::ranges::any_of(m_geometries, [](const auto* geometry) { return Kind::cast(geometry); });
  }
  template <class Test>
  bool hasPointThat(Test test) const {
    return std::ranges::any_of(m_geometries, [&](const auto* geometry) {
      const auto* const point = KvConstrainedImplicitPoint::cast(geometry);
      return point && test(*point);
    });
  }
  bool hasPoint(std::same_as<KvDb::ImplicitPointType> auto... types) const {
    return hasPointThat([&](const auto& point) { return ((point.pointType() == types) || ...); });
  }

 private:
  std::span<const KvConstrainedGeometry* const> m_geometries;
};

void apply(KvDbPoint& point, const Nodes& nodes, const Fixed& fixed) {
  if (fixed.has<KvConstrainedPoint>()) return;
  for (const SdEvaOriginalNode& node : nodes) {
    if (node.nodeIndex == SdNode::kWhole) point.setPosition(node.transform * point.position());
  }
}

void apply(KvDbLine& line, const Nodes& nodes, const Fixed& fixed) {
  if (fixed.has<KvConstrainedLine>() || fixed.hasPoint(kMidImplicit)) return;
  for (const SdEvaOriginalNode& node : nodes) {
    if (node.nodeIndex == SdNode::kStart && !fixed.hasPoint(kStartImplicit)) {
      line.setStartPoint(node.transform * line.startPoint());
    } else if (node.nodeIndex == SdNode::kEnd && !fixed.hasPoint(kEndImplicit)) {
      line.setEndPoint(node.transform * line.endPoint());
    }
  }
}

void apply(KvDbRay& ray, const Nodes& nodes, const Fixed& fixed) {
  // A fixed ray keeps its base point as a fixed line keeps its ends.
  const bool keepsBase = fixed.has<KvConstrainedImplicitPoint>() || fixed.has<KvConstrainedLine>();
  for (const SdEvaOriginalNode& node : nodes) {
    if (node.nodeIndex == SdNode::kStart && !keepsBase) {
      ray.setBasePoint(node.transform * ray.basePoint());
    } else if (node.nodeIndex == SdNode::kWhole && !fixed.has<KvConstrainedLine>()) {
      ray.setUnitDir(node.transform * ray.unitDir());
    }
  }
}

void apply(KvDbXline& line, const Nodes& nodes, const Fixed& fixed) {
  if (fixed.has<KvConstrainedLine>()) return;
  for (const SdEvaOriginalNode& node : nodes) {
    if (node.nodeIndex == SdNode::kWhole) line.setBasePoint(node.transform * line.basePoint());
    line.setUnitDir(node.transform * line.unitDir());
  }
}

bool isNewRadius(const SdEvaOriginalNode& node, SdDraggingTransformation radius) {
  return node.nodeIndex == SdNode::kWhole && node.dragType == radius;
}

void apply(KvDbCircle& circle, const Nodes& nodes, const Fixed& fixed) {
  for (const SdEvaOriginalNode& node : nodes) {
    if (isNewRadius(node, kDragRadius) && !fixed.has<KvConstrainedCircle>()) circle.setRadius(node.value);
    if (node.nodeIndex == SdNode::kCenter && fixed.isEmpty()) circle.setCenter(node.transform * circle.center());
  }
}

void apply(KvDbArc& arc, const Nodes& nodes, const Fixed& fixed) {
  const bool keepsRadius =
      fixed.has<KvConstrainedCircle>() || fixed.hasPoint(kStartImplicit, kEndImplicit, kMidImplicit);
  const bool keepsCenter =
      fixed.has<KvConstrainedCircle>() || fixed.hasPoint(kEndImplicit, kMidImplicit, kCenterImplicit);
  const KvGeCircArc3d before = arc.circArc();
  for (const SdEvaOriginalNode& node : nodes) {
    if (isNewRadius(node, kDragRadius) && !keepsRadius) arc.setRadius(node.value);
    if (node.nodeIndex == SdNode::kArcCenter && !keepsCenter) arc.setCenter(node.transform * arc.center());
  }
  // The angles come last, since they are measured about the new center.
  const KvGeCircArc3d circle(arc.center(), arc.normal(), arc.radius());
  for (const SdEvaOriginalNode& node : nodes) {
    if (node.nodeIndex == SdNode::kStart && !fixed.hasPoint(kStartImplicit)) {
      arc.setStartAngle(circle.paramOf(node.transform * before.startPoint()));
    } else if (node.nodeIndex == SdNode::kEnd && !fixed.hasPoint(kEndImplicit)) {
      arc.setEndAngle(circle.paramOf(node.transform * before.endPoint()));
    }
  }
}

// The axes change roles when the minor radius is the larger.
void setRadii(KvDbEllipse& ellipse, double major, double minor) {
  if (major <= 0 || minor <= 0) return;
  const bool isExchanged = minor > major;
  const KvGeVector3d axis = (isExchanged ? ellipse.minorAxis() : ellipse.majorAxis()).normal() * std::max(major, minor);
  const double shift = isExchanged && !ellipse.isClosed() ? KvGe::kHalfPi : 0;
  ellipse.set(ellipse.center(), ellipse.normal(), axis, std::min(major, minor) / std::max(major, minor),
              ellipse.startAngle() - shift, ellipse.endAngle() - shift);
}

void apply(KvDbEllipse& ellipse, const Nodes& nodes, const Fixed& fixed) {
  const KvGeEllipArc3d before = ellipse.ellipArc();
  double major = before.majorRadius();
  double minor = before.minorRadius();
  for (const SdEvaOriginalNode& node : nodes) {
    if (node.nodeIndex == SdNode::kCenter && fixed.isEmpty()) ellipse.setCenter(node.transform * ellipse.center());
    if (node.nodeIndex == SdNode::kMajorAxis || isNewRadius(node, kDragMajorRadius)) major = node.value;
    if (node.nodeIndex == SdNode::kMinorAxis || isNewRadius(node, kDragMinorRadius)) minor = node.value;
  }
  if (!fixed.has<KvConstrainedEllipse>() && !fixed.hasPoint(kStartImplicit, kEndImplicit)) {
    setRadii(ellipse, major, minor);
  }

  KvGeEllipArc3d whole = ellipse.ellipArc();
  whole.setAngles(0, KvGe::kTwoPi);
  for (const SdEvaOriginalNode& node : nodes) {
    if (node.nodeIndex == SdNode::kEllipseStart && !fixed.hasPoint(kStartImplicit)) {
      ellipse.setStartParam(whole.paramOf(node.transform * before.startPoint()));
    } else if (node.nodeIndex == SdNode::kEllipseEnd && !fixed.hasPoint(kEndImplicit)) {
      ellipse.setEndParam(whole.paramOf(node.transform * before.endPoint()));
    }
  }
}

// The text is moved as a whole, so that its alignment point goes along.
template <class Text>
void applyToText(Text& text, KvGePoint3d (Text::*position)() const, const Nodes& nodes, const Fixed& fixed) {
  const auto moveTo = [&](const KvGePoint3d& target) {
    text.transformBy(KvGeMatrix3d::translation(target - (text.*position)()));
  };
  for (const SdEvaOriginalNode& node : nodes) {
    const KvGePoint3d before = (text.*position)();
    if (node.nodeIndex == SdNode::kTextPoint && !fixed.has<KvConstrainedPoint>()) {
      moveTo(node.transform * before);
    } else if (node.nodeIndex == SdNode::kTextAxis && !fixed.has<KvConstrainedBoundedLine>()) {
      text.transformBy(node.transform);
      moveTo(before);
    }
  }
}

void apply(KvDbText& text, const Nodes& nodes, const Fixed& fixed) {
  applyToText(text, &KvDbText::position, nodes, fixed);
}

void apply(KvDbMText& text, const Nodes& nodes, const Fixed& fixed) {
  applyToText(text, &KvDbMText::location, nodes, fixed);
}

void apply(KvDbPolyline& polyline, const Nodes& nodes, const Fixed& fixed) {
  const KvGeMatrix3d toPolyline = KvGeMatrix3d::worldToPlane(polyline.normal());
  // A vertex at which an arc starts has two nodes.
  std::set<int> moved;
  for (const SdEvaOriginalNode& node : nodes) {
    const auto isThisVertex = [&](const auto& point) {
      return firstPathOf(point).subentId() == vertexSubent(node.nodeIndex + 1);
    };
    KvGePoint3d vertex;
    if (polyline.getPointAt(node.nodeIndex, vertex) != Kvsys::eOk) continue;
    if (!moved.insert(node.nodeIndex).second || fixed.hasPointThat(isThisVertex)) continue;
    const KvGePoint3d target = toPolyline * (node.transform * vertex);
    polyline.setPointAt(node.nodeIndex, {target.x, target.y});
  }
}

void apply(KvDbSpline& spline, const Nodes& nodes, const Fixed& fixed) {
  if (fixed.has<KvConstrainedSpline>()) return;
  const KvGePoint3dArray before = spline.nurbCurve().controlPoints();
  for (const SdEvaOriginalNode& node : nodes) {
    const int index = node.nodeIndex;
    const bool isFixedEnd = (index == 0 || index == before.length() - 1) &&
                            fixed.hasPointThat([&](const auto& point) { return point.pointIndex() == index; });
    if (before.isValidIndex(index) && !isFixedEnd) spline.setControlPointAt(index, node.transform * before[index]);
  }
}

template <class... Entities>
void applyByClass(KvDbEntity& entity, const Nodes& nodes, const Fixed& fixed) {
  const auto tryAs = [&](auto* typed) {
    if (typed) apply(*typed, nodes, fixed);
  };
  (tryAs(Entities::cast(&entity)), ...);
}

}  // namespace

void applyRecordedEdit(KvDbEntity& entity, const SdEvaOriginalData& record,
                       std::span<const KvConstrainedGeometry* const> fixed) {
  applyByClass<KvDbPoint, KvDbLine, KvDbRay, KvDbXline, KvDbCircle, KvDbArc, KvDbEllipse, KvDbText, KvDbMText,
               KvDbPolyline, KvDbSpline>(entity, record.nodes, Fixed(fixed));
}
