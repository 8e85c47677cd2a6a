#include "database/constraints_tools.h"

KV_DEFINE_HOST_CLASS(ConstraintsTools, rx::abstract(L"ConstraintsTools"));
