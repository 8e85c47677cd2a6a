#pragma once

namespace KvValue {

// What a number measures.
enum UnitType : int { kUnitless = 0, kDistance = 1, kAngle = 2 };

}  // namespace KvValue
