#pragma once

// Where the sources of an array lie in their block, and where that block lies in an item.

#include <memory>

#include "geometry/extents.h"
#include "geometry/matrix3d.h"

class KvDbAssocArrayParameters;
class KvDbAssocArrayPathParameters;
class KvDbAssocArrayPolarParameters;
class KvGeCurve3d;
struct KvDbUcs;

// The world's origin for a parameter that is missing.
KvGePoint3d pointOf(const KvDbAssocArrayParameters& parameters, const wchar_t* vertexName);
// The world's origin for empty extents.
KvGePoint3d centerOf(const KvGeExtents3d& extents);
KvGeMatrix3d translationToOrigin(const KvGePoint3d& point);

// Applied to the source block before an item's transform: the shift to the origin of the base plane, unless the layout
// has it in the items' transforms already.
KvGeMatrix3d originShiftOf(const KvDbAssocArrayParameters& parameters);

// The axes of the UCS, at the world's origin.
KvGeMatrix3d axesOf(const KvDbUcs& ucs);
// A copy of the path that runs the way that the items do; null when there is no curve.
std::unique_ptr<KvGeCurve3d> directedPathOf(const KvDbAssocArrayPathParameters& parameters);
// Takes the start of the path to the origin, the plane of `axes` to the XY plane, and the start tangent to the x axis.
KvGeMatrix3d alignmentWithPath(const KvGeCurve3d& path, const KvGeMatrix3d& axes);

// Sets the radius and the start angle, and lifts the base plane along its normal where the offset leaves it, so that
// the first item lies at this offset from the centre.
void aimFirstItem(KvDbAssocArrayPolarParameters& parameters, const KvGeVector3d& offset, const KvGeVector3d& normal);
