/*
 * Defines the status codes in one list, from which both the enumeration and the switch in
 * statusName are generated. A new status therefore takes a single new X(name, value) entry, and
 * its name follows without further work. Values need not be consecutive, but each must be
 * different, because a repeated one would give statusName two equal case labels.
 * KV_RETURN_IF_FAILED evaluates its call once and returns the first status other than eOk, so it
 * fits only functions whose return type can take an ErrorStatus.
 */
#pragma once

namespace Kvsys {

// The result of nearly every operation. Callers and stored files rely on the values.
#define KVSYS_ERROR_STATUSES(X)         \
  X(eOk, 0)                             \
  X(eNotImplemented, 1)                 \
  X(eNotApplicable, 2)                  \
  X(eInvalidInput, 3)                   \
  X(eAmbiguousInput, 4)                 \
  X(eOutOfMemory, 6)                    \
  X(eNullObject, 15)                    \
  X(eMissingObject, 16)                 \
  X(eKeyNotFound, 22)                   \
  X(eDuplicateKey, 23)                  \
  X(eInvalidIndex, 24)                  \
  X(eAlreadyExists, 26)                 \
  X(eWrongObjectType, 34)               \
  X(eWrongDatabase, 35)                 \
  X(eNotOpenForRead, 44)                \
  X(eNotOpenForWrite, 45)               \
  X(eNotThatKindOfClass, 46)            \
  X(eUnexpectedDxfRecord, 50)           \
  X(eValueOutOfRange, 51)               \
  X(eWrongDxfGroup, 52)                 \
  X(eInvalidSubentIndex, 55)            \
  X(eEndOfData, 60)                     \
  X(eWrongItemType, 61)                 \
  X(eDamagedFile, 62)                   \
  X(eUnknownClassName, 67)              \
  X(eFileAccessFailed, 70)              \
  X(eClassNotInTable, 74)               \
  X(eWasErased, 80)                     \
  X(eNullObjectId, 124)                 \
  X(eGroupDoesNotOpen, 132)             \
  X(eNoDatabase, 137)                   \
  X(eNoModelerGeometry, 150)            \
  X(eIndexOutOfRange, 151)              \
  X(eDegenerateGeometry, 153)           \
  X(eOwnerNotDependency, 221)           \
  X(eOwningNetworkNotSet, 222)          \
  X(eNoSuchParameter, 261)              \
  X(eUnsupportedVersion, 301)           \
  X(eUnsupportedEvaluator, 310)         \
  X(eAttachmentRefused, 325)            \
  X(eUndefinedVariable, 335)            \
  X(eInvalidVariableName, 352)          \
  X(eModuleLoadFailed, 400)             \
  X(eValueNotAccessible, 431)           \
  X(eNoOwningAction, 506)               \
  X(eWrongArrayLength, 550)             \
  X(eNotInDatabase, 600)                \
  X(eUnsupportedKind, 3000)             \
  X(eOperationFailed, 3030)             \
  X(eAlreadyOwned, 20051)               \
  X(eExpressionEvaluationFailed, 20077) \
  X(eEmptyExpression, 20079)            \
  X(eCyclicVariables, 20080)            \
  X(eConstraintRejected, 20082)

// Expands X(eKeyNotFound, 22) to eKeyNotFound = 22. The order of the list has no effect on the
// values, since each is written out. With int as the fixed underlying type, a number that has no
// enumerator can still be held in an ErrorStatus, and statusName has an answer for it.
enum ErrorStatus : int {
#define KVSYS_ENUMERATOR(name, value) name = value,
  KVSYS_ERROR_STATUSES(KVSYS_ENUMERATOR)
#undef KVSYS_ENUMERATOR
};

// The enumerator's name, such as "eKeyNotFound"; "eUnknown" for any other number.
const char* statusName(ErrorStatus status);

}  // namespace Kvsys

// Leaves the calling function with the status of a call that failed.
#define KV_RETURN_IF_FAILED(call)                                                            \
  do {                                                                                       \
    if (const Kvsys::ErrorStatus failure_ = (call); failure_ != Kvsys::eOk) return failure_; \
  } while (false)
