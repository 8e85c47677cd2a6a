#pragma once

// A drawing that holds a little of each feature, wired together: variables whose expressions feed a constrained line,
// a constraint group on a turned and shifted plane with lines, circles and a polyline, a second group on the world's
// XY plane with polylines open and closed and a polar array of a constrained line, a block with a group of its own on
// an upright plane, a rectangular and a path array, a loft and a center mark on a constrained circle. Evaluated once it
// is built.

#include "support/sketch.h"

// The plane of the group: turned about two axes, away from the origin.
const KvGePlane& mixedWorkPlane();

// Adds all that to an empty sketch on mixedWorkPlane(), and answers the block.
KvDbObjectId buildMixedDrawing(Sketch& sketch);
