/*
 * Works out the axis of a text from its alignment, and the angle of a vector. For a single-line
 * text the axis is computed: a width from the extents, a direction from the rotation, and a start
 * from the position or the alignment point. For a multiline text it is read off the corners of the
 * bounding box. Both leave the output points alone on failure.
 */
#include "subent/text_axis.h"

#include "entities/mtext.h"
#include "entities/text.h"
#include "geometry/angle.h"

namespace {

// 0 when the extents leave none.
double widthOf(const KvDbText& text) {
  if (text.textString().isEmpty()) return 0;
  // The corners are brought into the text's own plane first, so that a tilted text is measured
  // flat.
  const KvGeMatrix3d toText = KvGeMatrix3d::worldToPlane(text.normal());
  KvGeExtents3d extents;
  for (const KvGePoint3d& corner : text.getBoundingPoints()) extents.addPoint(toText * corner);
  // Pythagoras with the text height as one side: extents of 4 by 3 with height 3 give 25 - 9 = 16,
  // so a width of 4. The difference can be zero or negative, hence the test before the root.
  const double squared = extents.diagonal().lengthSqrd() - text.height() * text.height();
  return squared > 0 ? std::sqrt(squared) : 0;
}

// How far the axis is above the base line, in text heights.
double rowHeightOf(const KvDbText& text) {
  switch (text.verticalMode()) {
    case KvDb::kTextTop: return 1;
    case KvDb::kTextVertMid: return 0.5;
    // Middle alignment is a horizontal mode, so it is looked for only when the vertical mode has
    // not settled the row. Bottom alignment never gets here, as axisStartOf handles it first.
    default: return text.horizontalMode() == KvDb::kTextMid ? 0.5 : 0;
  }
}

KvGePoint3d axisStartOf(const KvDbText& text, const KvGeVector3d& along, double width) {
  if (text.verticalMode() == KvDb::kTextBottom) {
    // The column's number is used as a count of half widths to step back from the alignment point.
    // With width 10, left steps back 0, center 5 and right 10, so the values of the enum must stay
    // 0, 1 and 2.
    const int halfWidths = SdConsFunction_textAlignmentColumn(&text);
    return text.alignmentPoint() - along * (halfWidths * width / 2);
  }
  // Normal cross direction points up within the text's plane: for +Z and a text along +X it is +Y.
  // A top-aligned text of height 2 has its axis 2 above the position.
  return text.position() + text.normal().crossProduct(along) * (rowHeightOf(text) * text.height());
}

}  // namespace

TextAlignmentColumn SdConsFunction_textAlignmentColumn(const KvDbText* text) {
  switch (text ? text->horizontalMode() : KvDb::kTextLeft) {
    case KvDb::kTextCenter:
    case KvDb::kTextMid: return kCenterColumn;
    case KvDb::kTextRight:
    case KvDb::kTextAlign:
    // Aligned and fitted texts count as right-aligned.
    case KvDb::kTextFit: return kRightColumn;
    default: return kLeftColumn;
  }
}

TextAlignmentColumn SdConsFunction_mtextAlignmentColumn(const KvDbMText* text) {
  switch (text ? text->attachment() : KvDbMText::kTopLeft) {
    case KvDbMText::kTopCenter:
    case KvDbMText::kMiddleCenter:
    case KvDbMText::kBottomCenter: return kCenterColumn;
    case KvDbMText::kTopRight:
    case KvDbMText::kMiddleRight:
    case KvDbMText::kBottomRight: return kRightColumn;
    default: return kLeftColumn;
  }
}

Kvsys::ErrorStatus SdConsFunction_getTextAxisPoints(const KvDbText* text, KvGePoint3d& start, KvGePoint3d& end) {
  const double width = text ? widthOf(*text) : 0;
  // Tested before anything is written, and it also covers a null text, whose width was set to 0.
  if (width <= 0) return Kvsys::eOperationFailed;
  // The rotation is an angle within the text's plane, so the direction is built there and then
  // turned into world coordinates.
  const KvGeVector3d along = KvGeMatrix3d::planeToWorld(text->normal()) *
                             KvGeVector3d(std::cos(text->rotation()), std::sin(text->rotation()), 0);
  const KvGePoint3d first = axisStartOf(*text, along, width);
  // The start's old z is read here before the assignment replaces it, so for a text facing +Z the
  // caller must pass in a start with a meaningful z.
  start = {first.x, first.y, text->normal().isEqualTo(KvGeVector3d::kZAxis) ? start.z : first.z};
  end = start + along * width;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus SdConsFunction_getMTextAxisPoints(const KvDbMText* text, KvGePoint3d& start, KvGePoint3d& end) {
  // The order must match that in which getBoundingPoints returns the corners, since the names
  // serve as indices into its result.
  enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kCornerCount };
  const KvGePoint3dArray corners = text ? text->getBoundingPoints() : KvGePoint3dArray();
  if (corners.length() != kCornerCount) return Kvsys::eOperationFailed;

  const KvDbMText::AttachmentPoint attachment = text->attachment();
  // The range tests need the three middle attachments to have consecutive values, and likewise the
  // three bottom ones. What falls in neither range uses the top edge.
  if (attachment >= KvDbMText::kMiddleLeft && attachment <= KvDbMText::kMiddleRight) {
    start = corners[kTopLeft].midPointTo(corners[kBottomLeft]);
    end = corners[kTopRight].midPointTo(corners[kBottomRight]);
  } else {
    const bool isBottom = attachment >= KvDbMText::kBottomLeft && attachment <= KvDbMText::kBottomRight;
    start = corners[isBottom ? kBottomLeft : kTopLeft];
    end = corners[isBottom ? kBottomRight : kTopRight];
  }
  return Kvsys::eOk;
}

double SdConsFunction_vectorAngleDegrees(const KvGeVector3d& vector) {
  // atan2 of two zeros depends on their signs and can give pi, so the zero vector is settled
  // first.
  if (vector.x == 0 && vector.y == 0) return 0;
  // atan2 gives -pi to pi. The vector (0, -1) comes out as -90 degrees and is normalized to 270.
  return KvGe::normalizedAngle(std::atan2(vector.y, vector.x)) / KvGe::kTwoPi * 360;
}
