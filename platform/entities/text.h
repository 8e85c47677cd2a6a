#pragma once

#include "base/string.h"
#include "entities/entity.h"

namespace KvDb {

enum TextHorzMode : int {
  kTextLeft = 0,
  kTextCenter = 1,
  kTextRight = 2,
  kTextAlign = 3,  // from the position to the alignment point, at the height that this takes
  kTextMid = 4,    // centred both ways
  kTextFit = 5,    // from the position to the alignment point, at the width factor that this takes
};

enum TextVertMode : int { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

}  // namespace KvDb

// One line of text. This host has no fonts: every character is a box `height()` high and `height() * widthFactor()`
// wide that stands on the base line.
//
// The position is always the left end of the base line. The setters store what they get; `adjustAlignment` then brings
// the position in line with the alignment point.
class KvDbText : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbText, KvDbEntity);

  KvDbText() = default;
  // Throws eInvalidInput for a height that is not positive.
  KvDbText(const KvGePoint3d& position, KvString text, double height = 1, double rotation = 0);

  KvString textString() const { return readable(m_text); }
  void setTextString(const KvString& text) { writable(m_text) = text; }
  KvGePoint3d position() const { return readable(m_position); }
  void setPosition(const KvGePoint3d& position) { writable(m_position) = position; }
  KvGeVector3d normal() const { return readable(m_normal); }
  Kvsys::ErrorStatus setNormal(const KvGeVector3d& normal) { return setUnitVector(m_normal, normal); }
  // From `normal().perpVector()`, in [0, 2π).
  double rotation() const { return readable(m_rotation); }
  void setRotation(double angle);
  double height() const { return readable(m_height); }
  Kvsys::ErrorStatus setHeight(double height) { return setPositiveSize(m_height, height); }
  double widthFactor() const { return readable(m_widthFactor); }
  Kvsys::ErrorStatus setWidthFactor(double factor) { return setPositiveSize(m_widthFactor, factor); }

  KvDb::TextHorzMode horizontalMode() const { return readable(m_horizontalMode); }
  void setHorizontalMode(KvDb::TextHorzMode mode) { writable(m_horizontalMode) = mode; }
  KvDb::TextVertMode verticalMode() const { return readable(m_verticalMode); }
  void setVerticalMode(KvDb::TextVertMode mode) { writable(m_verticalMode) = mode; }
  // Left and on the base line; the alignment point then means nothing.
  bool isDefaultAlignment() const { return horizontalMode() == KvDb::kTextLeft && m_verticalMode == KvDb::kTextBase; }
  KvGePoint3d alignmentPoint() const { return readable(m_alignmentPoint); }
  void setAlignmentPoint(const KvGePoint3d& point) { writable(m_alignmentPoint) = point; }
  // Moves the position; an aligned or fitted text keeps it, and is turned and sized instead. The database is where a
  // host with fonts would find them.
  Kvsys::ErrorStatus adjustAlignment(const KvDbDatabase* database = nullptr);

  // Top left, top right, bottom left, bottom right.
  KvGePoint3dArray getBoundingPoints() const;

  // False for a transform that would slant the text. A mirror within the plane flips the normal.
  bool canTransformBy(const KvGeMatrix3d& matrix) const;
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KvGeExtents3d getGeomExtents() const override;
  std::optional<KvGePlane> getPlane() const override;
  KvGePoint3dArray getGripPoints() const override { return {position()}; }

  KV_FILED_FIELDS;

 private:
  double width() const { return m_text.length() * m_height * m_widthFactor; }
  // The unit vectors along the base line and up the characters.
  std::pair<KvGeVector3d, KvGeVector3d> axes() const;
  Kvsys::ErrorStatus spanToAlignmentPoint();

  KvString m_text;
  KvGePoint3d m_position;
  KvGePoint3d m_alignmentPoint;
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
  double m_rotation = 0;
  double m_height = 1;
  double m_widthFactor = 1;
  KvDb::TextHorzMode m_horizontalMode = KvDb::kTextLeft;
  KvDb::TextVertMode m_verticalMode = KvDb::kTextBase;
};
