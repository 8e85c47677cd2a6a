/*
 * Gives the value kinds of group codes and the predicates that sort them into text, integers,
 * reals and ids. Some predicates compare ranges of enumerators, so the numbering is part of their
 * logic. kUnknown, kPoint and kBinaryChunk satisfy none of them.
 */
#pragma once

// What kind of value a DXF group code carries.
struct KvDxfCode {
  // Modules rely on the values.
  enum Type : int {
    kUnknown = 0,
    kName = 1,
    kString = 2,
    kBool = 3,
    kInteger8 = 4,
    kInteger16 = 5,
    kInteger32 = 6,
    kDouble = 7,
    kAngle = 8,
    kPoint = 9,
    kBinaryChunk = 10,
    kLayerName = 11,
    kHandle = 12,
    kObjectId = 13,
    kSoftPointerId = 14,
    kHardPointerId = 15,
    kSoftOwnerId = 16,
    kHardOwnerId = 17,
    kInteger64 = 18,
  };

  static Type _getType(int code);

  static constexpr bool isText(Type type) {
    return type == kName || type == kString || type == kLayerName || type == kHandle;
  }
  // kInteger64 is 18, outside the run from 3 to 6, and needs its own test.
  static constexpr bool isInteger(Type type) { return (type >= kBool && type <= kInteger32) || type == kInteger64; }
  static constexpr bool isReal(Type type) { return type == kDouble || type == kAngle; }
  // Holds for 13 to 17. A kHandle is 12 and counts as text, not as an id.
  static constexpr bool isObjectId(Type type) { return type >= kObjectId && type <= kHardOwnerId; }
};
