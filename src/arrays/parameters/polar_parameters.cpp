#include "arrays/parameters/polar_parameters.h"

#include "arrays/parameters/array_values.h"
#include "arrays/parameters/common_parameters_impl.h"

using namespace arrayValue;

KV_DEFINE_RX_CLASS(KvDbAssocArrayPolarParameters,
                   rx::filed(L"ZeRiAssocArrayPolarParameters", L"ACDBASSOCARRAYPOLARPARAMETERS",
                             {.dwg = 29, .maintenance = 6}));

namespace {

class KvDbImpAssocArrayPolarParameters final : public KvDbImpAssocArrayCommonParameters {
 public:
  KvGeMatrix3d getItemTransform(const KvDbItemLocator& locator) const override {
    const double angle = locator.item() * m_angleStep;
    const KvGeMatrix3d turn = KvGeMatrix3d::rotation(angle, getPlaneMatrix().zAxis());
    const double radius = m_radius + locator.row() * rowSpacing();
    const KvGePoint3d position = m_center + radius * (turn * m_startDirection) + liftOf(locator);
    KvGeMatrix3d transform = m_rotatesItems && !isZero(angle) ? turn : KvGeMatrix3d::kIdentity;
    return transform.setTranslation(position.asVector());
  }

 private:
  Kvsys::ErrorStatus readLayout() override {
    if (const auto origin = vertex(arrayGeometry::kOrigin)) m_center = origin->point();
    m_startDirection = getPlaneMatrix().xAxis().rotateBy(real(kStartAngle), getPlaneMatrix().zAxis());
    m_angleStep = integer(kDirection) == KvDbAssocArrayPolarParameters::kClockwise ? -itemSpacing() : itemSpacing();
    m_radius = real(kRadius);
    m_rotatesItems = integer(kAlignItems) != 0;
    return Kvsys::eOk;
  }

  KvGePoint3d m_center;
  KvGeVector3d m_startDirection;
  double m_angleStep = 0;
  double m_radius = 1;
  bool m_rotatesItems = true;
};

}  // namespace

KvDbAssocArrayPolarParameters::KvDbAssocArrayPolarParameters(double angleBetweenItems, double rowSpacing,
                                                             double levelSpacing, int itemCount, int rowCount,
                                                             int levelCount, double rowElevation)
    : KvDbAssocArrayCommonParameters(std::make_unique<KvDbImpAssocArrayPolarParameters>()) {
  imp().setValue(kFillAngle, itemCount * toRadians(angleBetweenItems));
  setAngleBetweenItems(angleBetweenItems);
  setItemCount(itemCount);
  setLevelSpacing(levelSpacing);
  setLevelCount(levelCount);
  setRowElevation(rowElevation);
  setRowSpacing(rowSpacing);
  setRowCount(rowCount);
  setStartAngle(0);
  setRadius(1);
}

int KvDbAssocArrayPolarParameters::itemCount(KvString& expression, KvString& evaluatorId) const {
  return imp().integer(kItems, expression, evaluatorId);
}

double KvDbAssocArrayPolarParameters::angleBetweenItems(KvString& expression, KvString& evaluatorId) const {
  return toDegrees(imp().real(kAngleBetweenItems, expression, evaluatorId));
}

double KvDbAssocArrayPolarParameters::fillAngle(KvString& expression, KvString& evaluatorId) const {
  return toDegrees(imp().real(kFillAngle, expression, evaluatorId));
}

double KvDbAssocArrayPolarParameters::startAngle(KvString& expression, KvString& evaluatorId) const {
  return toDegrees(imp().real(kStartAngle, expression, evaluatorId));
}

double KvDbAssocArrayPolarParameters::radius(KvString& expression, KvString& evaluatorId) const {
  return imp().real(kRadius, expression, evaluatorId);
}

KvDbAssocArrayPolarParameters::Direction KvDbAssocArrayPolarParameters::direction() const {
  return static_cast<Direction>(imp().integer(kDirection));
}

bool KvDbAssocArrayPolarParameters::rotateItems() const { return imp().integer(kAlignItems) != 0; }

Kvsys::ErrorStatus KvDbAssocArrayPolarParameters::setItemCount(int count, const KvString& expression,
                                                               const KvString& evaluatorId, KvString& errorMessage) {
  return imp().setCount(kItems, count, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayPolarParameters::setAngleBetweenItems(double degrees, const KvString& expression,
                                                                       const KvString& evaluatorId,
                                                                       KvString& errorMessage) {
  return imp().setValue(kAngleBetweenItems, toRadians(degrees), expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayPolarParameters::setFillAngle(double degrees, const KvString& expression,
                                                               const KvString& evaluatorId, KvString& errorMessage) {
  return imp().setValue(kFillAngle, toRadians(degrees), expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayPolarParameters::setStartAngle(double degrees, const KvString& expression,
                                                                const KvString& evaluatorId, KvString& errorMessage) {
  return imp().setValue(kStartAngle, toRadians(degrees), expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayPolarParameters::setRadius(double radius, const KvString& expression,
                                                            const KvString& evaluatorId, KvString& errorMessage) {
  return imp().setValue(kRadius, radius, expression, evaluatorId, errorMessage);
}

Kvsys::ErrorStatus KvDbAssocArrayPolarParameters::setDirection(Direction direction) {
  return imp().setValue(kDirection, int{direction});
}

Kvsys::ErrorStatus KvDbAssocArrayPolarParameters::setRotateItems(bool rotate) {
  return imp().setValue(kAlignItems, int{rotate});
}
