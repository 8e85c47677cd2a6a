#pragma once

// Edits of a path array that keep its count and spacing in step with the length that the offsets leave. None of them
// marks or evaluates, and what was written before a failure stays.

#include "arrays/parameters/path_parameters.h"
#include "database/constraints_tools.h"

// Never negative. Without a curve, the items themselves make the path.
double usablePathLength(const KvDbAssocArrayPathParameters& path);
// False without a curve.
bool isPathClosed(const KvDbAssocArrayPathParameters& path);

Kvsys::ErrorStatus setPathArrayOffset(KvDbAssocArrayPathParameters& path, bool isStart, double offset);
// See ConstraintsTools::setPathArrayMethod and ConstraintsTools::updatePathArrayLayout.
Kvsys::ErrorStatus setPathMethod(KvDbAssocArrayPathParameters& path, int method, ArrayProperties& properties);
Kvsys::ErrorStatus updatePathLayout(KvDbAssocArrayPathParameters& path, int change, int value, double spacing,
                                    double length, int& outcome);
