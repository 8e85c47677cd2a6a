#pragma once

// How a surface is made from its curves. Angles are in radians.

#include "database/object_id.h"

namespace KvDb {
enum FilletTrimMode : int { kTrimNone = 0, kTrimFirst = 1, kTrimSecond = 2, kTrimBoth = 3 };
}

struct KvDbSweepOptions {
  // An extrusion leans to the left of its profile, seen from the far end: inwards for one that runs counterclockwise.
  double draftAngle = 0;
  // A swept profile starts turned about the path by alignAngle, and on the way gains twistAngle and scaleFactor.
  double alignAngle = 0;
  double twistAngle = 0;
  double scaleFactor = 1;

  bool operator==(const KvDbSweepOptions&) const = default;
};

struct KvDbRevolveOptions {
  // The ends of an open profile are joined to the axis.
  bool closeToAxis = false;

  bool operator==(const KvDbRevolveOptions&) const = default;
};

struct KvDbLoftOptions {
  // Straight from section to section, whatever the guides.
  bool ruled = false;
  // On from the last section to the first.
  bool closed = false;

  bool operator==(const KvDbLoftOptions&) const = default;
};

// This host makes no blends; these two only travel through the module.
struct KvDbBlendOptions {
  bool simplify = true;

  bool operator==(const KvDbBlendOptions&) const = default;
};

struct KvDbLoftProfile {
  KvDbObjectId entityId;
};
