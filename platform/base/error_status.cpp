/*
 * Names each status through a switch generated from the list in KVSYS_ERROR_STATUSES.
 */
#include "base/error_status.h"

const char* Kvsys::statusName(ErrorStatus status) {
  switch (status) {
#define KVSYS_NAME(name, value) \
  case name: return #name;
    KVSYS_ERROR_STATUSES(KVSYS_NAME)
#undef KVSYS_NAME
  }
  return "eUnknown";
}
