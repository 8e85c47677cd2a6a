#pragma once

#include <vector>

#include "filing/dxf_filer.h"

// An object's data as the groups of its DXF record; empty when the id does not open.
std::vector<KvDxfGroup> kvdbEntGet(KvDbObjectId id);
