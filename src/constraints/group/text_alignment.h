#pragma once

class KvConstrainedGeometry;

// Where a text's anchor lies on its axis: on the axis as a whole when the text is centred, at the end when it is
// aligned to the right or spans two points, and else at the start. Null when an argument is, or the axis has no entity.
KvConstrainedGeometry* SdConsFunction_pickTextAlignmentGeometry(KvConstrainedGeometry* axis,
                                                                KvConstrainedGeometry* start,
                                                                KvConstrainedGeometry* end);
