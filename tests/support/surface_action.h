#pragma once

// Surface actions put together by hand, as a drawing from a file would hold them.

#include <initializer_list>
#include <utility>

#include "filing/dxf_filer.h"
#include "support/drawing.h"

using SurfaceValues = std::initializer_list<std::pair<const wchar_t*, double>>;

// A changed action in the model space's network, with a body of the class that knows its output, a write dependency on
// the output and then a read dependency on each input.
KvDbObjectId addSurfaceAction(Drawing& drawing, const KvRxClass* bodyClass, KvDbObjectId outputId,
                              const KvDbObjectIdArray& inputIds, SurfaceValues values = {});

// The groups of a body's record after the host's part, and reading such groups into a body. Most of its fields have no
// setter.
std::vector<KvDxfGroup> bodyGroupsOf(const KvDbObject& body, KvDb::KvDbDwgVersion version = KvDb::kCurrentVersion);
Kvsys::ErrorStatus readBodyGroups(KvDbObject& body, std::vector<KvDxfGroup> groups);
