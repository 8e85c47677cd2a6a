#pragma once

// The shapes of surfaces. The curves are bounded and have a length.

#include "modeler/point_grid.h"
#include "modeler/surface_options.h"

namespace KvSheets {

using Curves = std::vector<const KvGeCurve3d*>;

KvPointGrid extruded(const KvGeCurve3d& profile, const KvGeVector3d& direction, const KvDbSweepOptions& options);
KvPointGrid revolved(const KvGeCurve3d& profile, const KvGePoint3d& axisPoint, const KvGeVector3d& axis, double angle,
                     double startAngle, const KvDbRevolveOptions& options);
// The profile is carried along from where it lies, as the path's start is.
KvPointGrid swept(const KvGeCurve3d& profile, const KvGeCurve3d& path, const KvDbSweepOptions& options);
// Between the sections the sheet bends as the guides do on average.
KvPointGrid lofted(Curves sections, const Curves& guides, const KvDbLoftOptions& options);
// The inside of a closed curve.
KvPointGrid filled(const KvGeCurve3d& boundary);
// The strip of a cylinder that touches two flat faces, on the sides of their crossing where the hints lie. Nothing for
// faces that are curved or parallel.
std::optional<KvPointGrid> fillet(const KvPointGrid& first, const KvGePoint3d& firstHint, const KvPointGrid& second,
                                  const KvGePoint3d& secondHint, double radius);

}  // namespace KvSheets
