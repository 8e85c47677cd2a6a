#pragma once

#include "solver/dcm_functions.h"

namespace solver2d {

// The entry points of the solver, marked as filled.
DcmFun functionTable();

}  // namespace solver2d
