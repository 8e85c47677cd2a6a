#pragma once

#include "solver/dcm_callbacks.h"

// Replaces the entries that the module serves; the solver's own stay in the others. The application nodes that the
// callbacks expect are the wrappers of solver_nodes.h.
void installApplicationCallbacks(DcmCallbackTable& table);
