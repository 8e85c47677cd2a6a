#pragma once

// The axis of a text runs along its box from left to right, through the row that the text is aligned by.

#include "base/error_status.h"

class KvDbMText;
class KvDbText;
class KvGePoint3d;
class KvGeVector3d;

// The place along the axis that a text is aligned by.
enum TextAlignmentColumn : int { kLeftColumn = 0, kCenterColumn = 1, kRightColumn = 2 };

// Left for no text.
TextAlignmentColumn SdConsFunction_textAlignmentColumn(const KvDbText* text);
TextAlignmentColumn SdConsFunction_mtextAlignmentColumn(const KvDbMText* text);

// For a text that faces +Z, both points get the z that `start` had; any other has them in its own plane. The length is
// taken from the diagonal of the text's extents in that plane, so a text that is not along an axis gets a longer one.
// eOperationFailed for no text or one without width.
Kvsys::ErrorStatus SdConsFunction_getTextAxisPoints(const KvDbText* text, KvGePoint3d& start, KvGePoint3d& end);
// eOperationFailed for no text or one without a box.
Kvsys::ErrorStatus SdConsFunction_getMTextAxisPoints(const KvDbMText* text, KvGePoint3d& start, KvGePoint3d& end);

// The direction of the vector's x and y in [0, 360); 0 when both are zero.
double SdConsFunction_vectorAngleDegrees(const KvGeVector3d& vector);
