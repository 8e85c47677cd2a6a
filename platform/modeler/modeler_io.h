#pragma once

#include "modeler/modeler_geometry.h"

// Files modeler geometry, which may be null, through a KvDbDwgFiler or a KvDbDxfFiler. The layout is the modeler's own.
struct KvDbModelerIO {
  template <class Filer>
  static Kvsys::ErrorStatus writeModelerData(Filer& filer, const KvModelerGeometry* geometry);
  // eDamagedFile, with `geometry` as it was, for data that is no geometry.
  template <class Filer>
  static Kvsys::ErrorStatus readModelerData(Filer& filer, KvModelerGeometryPtr& geometry);
};
