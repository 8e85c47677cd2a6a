#include "constraints/group/text_alignment.h"

#include "constraints/group/path_index.h"
#include "database/object_ptr.h"
#include "entities/mtext.h"
#include "entities/text.h"

KvConstrainedGeometry* SdConsFunction_pickTextAlignmentGeometry(KvConstrainedGeometry* axis,
                                                                KvConstrainedGeometry* start,
                                                                KvConstrainedGeometry* end) {
  if (!axis || !start || !end) return nullptr;
  const auto entity = open(firstPathOf(*axis).leafId());
  if (!entity) return nullptr;

  if (const auto* const text = KvDbText::cast(entity.get())) {
    switch (text->horizontalMode()) {
      case KvDb::kTextCenter:
      case KvDb::kTextMid: return axis;
      case KvDb::kTextRight:
      case KvDb::kTextAlign:
      case KvDb::kTextFit: return end;
      default: break;
    }
  } else if (const auto* const paragraph = KvDbMText::cast(entity.get())) {
    switch (paragraph->attachment()) {
      case KvDbMText::kTopCenter:
      case KvDbMText::kMiddleCenter:
      case KvDbMText::kBottomCenter: return axis;
      case KvDbMText::kTopRight:
      case KvDbMText::kMiddleRight:
      case KvDbMText::kBottomRight: return end;
      default: break;
    }
  }
  return start;
}
