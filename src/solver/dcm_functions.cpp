/*
 * Holds the table in constant-initialized storage, so it is already there, and empty, before any
 * constructor runs.
 */
#include "solver/dcm_functions.h"

DcmFun* getDcmDimSysFunctions() {
  static constinit DcmFun functions{};
  return &functions;
}
