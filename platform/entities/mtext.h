#pragma once

#include "base/string.h"
#include "entities/entity.h"

// Multiline text. "\P" or a line feed ends a paragraph, and paragraphs wrap between words. Characters are squares of
// `textHeight()`, as those of KvDbText are.
class KvDbMText : public KvDbEntity {
 public:
  KV_RX_CLASS(KvDbMText, KvDbEntity);

  // The point of the text's box that lies at the location.
  enum AttachmentPoint : int {
    kTopLeft = 1,
    kTopCenter = 2,
    kTopRight = 3,
    kMiddleLeft = 4,
    kMiddleCenter = 5,
    kMiddleRight = 6,
    kBottomLeft = 7,
    kBottomCenter = 8,
    kBottomRight = 9,
  };
  // From one base line to the next, in text heights.
  static constexpr double kLinePitch = 5.0 / 3;

  KvDbMText() = default;
  KvDbMText(const KvGePoint3d& location, KvString contents) : m_contents(std::move(contents)), m_location(location) {}

  KvString contents() const { return readable(m_contents); }
  // The contents as DXF readers take them: a paragraph break for each line feed, and the characters that start their
  // other codes escaped.
  KvString readableContents() const;
  void setContents(const KvString& contents) { writable(m_contents) = contents; }
  KvGePoint3d location() const { return readable(m_location); }
  void setLocation(const KvGePoint3d& location) { writable(m_location) = location; }
  AttachmentPoint attachment() const { return readable(m_attachment); }
  void setAttachment(AttachmentPoint attachment) { writable(m_attachment) = attachment; }

  KvGeVector3d normal() const { return readable(m_normal); }
  // Keeps the rotation.
  Kvsys::ErrorStatus setNormal(const KvGeVector3d& normal);
  // The unit vector along the lines. The setter projects it into the plane.
  KvGeVector3d direction() const { return readable(m_direction); }
  Kvsys::ErrorStatus setDirection(const KvGeVector3d& direction);
  // The direction's angle from `normal().perpVector()`, in [0, 2π).
  double rotation() const;
  void setRotation(double angle);

  double textHeight() const { return readable(m_textHeight); }
  Kvsys::ErrorStatus setTextHeight(double height) { return setPositiveSize(m_textHeight, height); }
  // The frame that the author drew. Lines wrap at its width, unless that is 0.
  double width() const { return readable(m_width); }
  Kvsys::ErrorStatus setWidth(double width) { return setSize(m_width, width); }
  double height() const { return readable(m_height); }
  Kvsys::ErrorStatus setHeight(double height) { return setSize(m_height, height); }

  // The box around the characters: top left, top right, bottom left, bottom right.
  KvGePoint3dArray getBoundingPoints() const;

  // Refuses a transform that would slant or stretch the characters.
  Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix) override;
  KvGeExtents3d getGeomExtents() const override;
  std::optional<KvGePlane> getPlane() const override;
  KvGePoint3dArray getGripPoints() const override { return {location()}; }

  KV_FILED_FIELDS;

 private:
  KvString m_contents;
  KvGePoint3d m_location;
  KvGeVector3d m_normal = KvGeVector3d::kZAxis;
  KvGeVector3d m_direction = KvGeVector3d::kXAxis;
  double m_textHeight = 1;
  double m_width = 0;
  double m_height = 0;
  AttachmentPoint m_attachment = kTopLeft;
};
