#pragma once

#include "base/string.h"
#include "entities/entity.h"

class KvDbPlaneImage;

// A measurement between definition points, with a text. All points are in world coordinates; each setter stores exactly
// what it gets and moves no other point. This host draws no dimensions, so one has no block of lines and arrows.
class KvDbDimension : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbDimension, KvDbEntity);

  // Worked out from the points as they are now, in the dimension's plane. An angle is in radians.
  virtual double measurement() const = 0;

  // The text as it was set. When it is empty, the measurement is shown.
  KvString dimensionText() const { return readable(m_text); }
  void setDimensionText(const KvString& text) { writable(m_text) = text; }
  double textHeight() const { return readable(m_textHeight); }
  Kvsys::ErrorStatus setTextHeight(double height) { return setPositiveSize(m_textHeight, height); }

  // The default position follows the definition points; setting a position ends that.
  KvGePoint3d textPosition() const { return isUsingDefaultTextPosition() ? defaultTextPosition() : m_textPosition; }
  void setTextPosition(const KvGePoint3d& position);
  bool isUsingDefaultTextPosition() const { return !readable(m_hasOwnTextPosition); }
  void useDefaultTextPosition() { writable(m_hasOwnTextPosition) = false; }

  KvGeVector3d normal() const { return readable(m_normal); }
  Kvsys::ErrorStatus setNormal(const KvGeVector3d& normal) { return setUnitVector(m_normal, normal); }
  KvDbObjectId dimensionStyle() const { return readable(m_styleId); }
  void setDimensionStyle(KvDbObjectId styleId) { writable(m_styleId) = styleId; }

  // The block of lines and arrows that DXF readers require of a dimension. This host draws none, so a DXF file gives
  // each dimension an empty block of this name, which stands for no object and is passed over on reading.
  KvString geometryBlockName() const;

  // Whether the dimension shows a dimensional constraint.
  bool isConstraintObject() const { return readable(m_isConstraintObject); }
  void setConstraintObject(bool isConstraintObject) { writable(m_isConstraintObject) = isConstraintObject; }

  void setDatabaseDefaults(const KvDbDatabase* source = nullptr) override;
  // Refuses a transform that changes angles within the plane. The text keeps its height.
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  // Around the definition points and the text's position.
  KvGeExtents3d getGeomExtents() const override;
  // Through the first definition point; its first axis is `normal().perpVector()`.
  std::optional<KvGePlane> getPlane() const override;

  KV_FILED_FIELDS;

 protected:
  // A file's numbers for the kinds.
  enum class Kind : int {
    kRotated = 0,
    kAligned = 1,
    kTwoLineAngular = 2,
    kDiametric = 3,
    kRadial = 4,
    kThreePointAngular = 5,
    kOrdinate = 6,
  };

  KvDbDimension(Kind kind, KvGePoint3dArray definitionPoints) : m_points(std::move(definitionPoints)), m_kind(kind) {}

  KvGePoint3d point(int index) const { return readable(m_points)[index]; }
  void setPoint(int index, const KvGePoint3d& point) { writable(m_points)[index] = point; }
  // From one point to another, without the part along the normal.
  KvGeVector3d inPlane(const KvGePoint3d& from, const KvGePoint3d& to) const {
    return (to - from).orthoProject(normal());
  }

  virtual KvGePoint3d defaultTextPosition() const = 0;
  // Carries the angles of a subclass over into the transformed plane.
  virtual void transformAngles(const KvDbPlaneImage&) {}
  // What a subclass adds to the kind in a DXF file.
  virtual int kindFlags() const { return 0; }

  // The first is filed here and the others by the subclass.
  KvGePoint3dArray m_points;

 private:
  Kind m_kind;
  KvString m_text;
  double m_textHeight = 1;
  KvGePoint3d m_textPosition;
  bool m_hasOwnTextPosition = false;
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
  KvDbObjectId m_styleId;
  bool m_isConstraintObject = false;
};
