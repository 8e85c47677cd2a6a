/*
 * Chooses among three given geometries by the justification of the text entity that the axis
 * belongs to.
 */
#include "constraints/group/text_alignment.h"

#include "constraints/group/path_index.h"
#include "database/object_ptr.h"
#include "entities/mtext.h"
#include "entities/text.h"
#include "subent/text_axis.h"

// Only the axis is traced to its entity, through its first path. The start and end are returned
// unexamined, so the caller must pass three geometries of the same text.
KvConstrainedGeometry* SdConsFunction_pickTextAlignmentGeometry(KvConstrainedGeometry* axis,
                                                                KvConstrainedGeometry* start,
                                                                KvConstrainedGeometry* end) {
  if (!axis || !start || !end) return nullptr;
  const auto entity = open(firstPathOf(*axis).leafId());
  if (!entity) return nullptr;

  const KvDbText* const text = KvDbText::cast(entity.get());
  const KvDbMText* const paragraph = KvDbMText::cast(entity.get());
  const TextAlignmentColumn column = text        ? SdConsFunction_textAlignmentColumn(text)
                                     : paragraph ? SdConsFunction_mtextAlignmentColumn(paragraph)
                                                 : kLeftColumn;
  // An entity that is neither kind of text counts as left-aligned and gives the start, as does a
  // column not named here.
  switch (column) {
    case kCenterColumn: return axis;
    case kRightColumn: return end;
    default: return start;
  }
}
