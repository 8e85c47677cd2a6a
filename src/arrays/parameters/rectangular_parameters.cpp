#include "arrays/parameters/rectangular_parameters.h"

#include "arrays/parameters/array_values.h"
#include "arrays/parameters/common_parameters_impl.h"
#include "geometry/line3d.h"

using namespace arrayValue;

KV_DEFINE_RX_CLASS(KvDbAssocArrayRectangularParameters,
                   rx::filed(L"ZeRiAssocArrayRectangularParameters", L"ACDBASSOCARRAYRECTANGULARPARAMETERS",
                             {.dwg = 29, .maintenance = 6}));

namespace {

KvGeVector3d axisDirectionOf(const KvDbImpAssocArrayParameters& parameters) {
  const KvDbEdgeRef profile = parameters.edge(arrayGeometry::kRowProfile);
  const KvGeLinearEnt3d* const line = profile.curve() ? profile.curve()->as<KvGeLinearEnt3d>() : nullptr;
  return line ? line->direction() : KvGeVector3d::kXAxis;
}

class KvDbImpAssocArrayRectangularParameters final : public KvDbImpAssocArrayCommonParameters {
 public:
  KvGeMatrix3d getItemTransform(const KvDbItemLocator& locator) const override {
    return KvGeMatrix3d::translation(locator.item() * m_columnStep + locator.row() * m_rowStep + liftOf(locator));
  }

 private:
  Kvsys::ErrorStatus readLayout() override {
    KvGeCoordSystem plane = getPlaneMatrix().getCoordSystem();
    // Stored arrays rely on the sense of this angle being judged from the world's z axis, not from the plane's.
    const double turn = plane.xAxis.angleTo(axisDirectionOf(*this), KvGeVector3d::kZAxis);
    const double skew = real(kAxesAngle) - KvGe::kHalfPi;
    m_columnStep = itemSpacing() * plane.xAxis.rotateBy(turn, plane.zAxis);
    m_rowStep = rowSpacing() * plane.yAxis.rotateBy(turn + skew, plane.zAxis);
    return Kvsys::eOk;
  }

  KvGeVector3d m_columnStep;
  KvGeVector3d m_rowStep;
};

}  // namespace

KvDbAssocArrayRectangularParameters::KvDbAssocArrayRectangularParameters(double columnSpacing, double rowSpacing,
                                                                         double levelSpacing, int columnCount,
                                                                         int rowCount, int levelCount,
                                                                         double rowElevation, double axesAngle)
    : KvDbAssocArrayCommonParameters(std::make_unique<KvDbImpAssocArrayRectangularParameters>()) {
  imp().setValue(kAlignItems, 0);
  setAxesAngle(axesAngle);
  setColumnSpacing(columnSpacing);
  setColumnCount(columnCount);
  setLevelSpacing(levelSpacing);
  setLevelCount(levelCount);
  setRowElevation(rowElevation);
  setRowSpacing(rowSpacing);
  setRowCount(rowCount);
}

int KvDbAssocArrayRectangularParameters::columnCount(KvString& expression, KvString& evaluatorId) const {
  return imp().integer(kItems, expression, evaluatorId);
}

double KvDbAssocArrayRectangularParameters::columnSpacing(KvString& expression, KvString& evaluatorId) const {
  return imp().real(kItemSpacing, expression, evaluatorId);
}

double KvDbAssocArrayRectangularParameters::axesAngle(KvString& expression, KvString& evaluatorId) const {
  return toDegrees(imp().real(kAxesAngle, expression, evaluatorId));
}

KvGeVector3d KvDbAssocArrayRectangularParameters::axisDirection(KvGeVector3d*) const { return axisDirectionOf(imp()); }

Kvsys::ErrorStatus KvDbAssocArrayRectangularParameters::setColumnCount(int count, const KvString& expression,
                                                                       const KvString& evaluatorId,
                                                                       KvString& errorMessage) {
  return imp().setCount(kItems, count, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayRectangularParameters::setColumnSpacing(double spacing, const KvString& expression,
                                                                         const KvString& evaluatorId,
                                                                         KvString& errorMessage) {
  return imp().setValue(kItemSpacing, spacing, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayRectangularParameters::setAxesAngle(double degrees, const KvString& expression,
                                                                     const KvString& evaluatorId,
                                                                     KvString& errorMessage) {
  return imp().setValue(kAxesAngle, toRadians(degrees), expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayRectangularParameters::setAxisDirection(const KvGeVector3d& direction) {
  return imp().setGeometry(arrayGeometry::kRowProfile, KvDbEdgeRef(KvGeLine3d(KvGePoint3d::kOrigin, direction)));
}
