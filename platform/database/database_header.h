#pragma once

#include "base/string.h"
#include "database/appearance.h"
#include "database/object_id.h"
#include "geometry/point3d.h"

class KvDbDwgFiler;
class KvDbDxfFiler;

// The objects that every database has.
struct KvDbDatabaseRoots {
  KvDbObjectId namedObjectsDictionary;
  KvDbObjectId blockTable;
  KvDbObjectId layerTable;
  KvDbObjectId linetypeTable;
  KvDbObjectId dimStyleTable;
  KvDbObjectId materialDictionary;
  KvDbObjectId modelSpace;
  KvDbObjectId paperSpace;
  KvDbObjectId layerZero;
  KvDbObjectId byBlockLinetype;
  KvDbObjectId byLayerLinetype;
  KvDbObjectId continuousLinetype;
  KvDbObjectId standardDimStyle;
  KvDbObjectId byBlockMaterial;
};

// A user coordinate system. Its axes are perpendicular unit vectors.
struct KvDbUcs {
  KvGePoint3d origin;
  KvGeVector3d xAxis = KvGeVector3d::kXAxis;
  KvGeVector3d yAxis = KvGeVector3d::kYAxis;

  KvGeVector3d normal() const { return xAxis.crossProduct(yAxis); }
  bool operator==(const KvDbUcs&) const = default;
};

// What new center marks and center lines start with. The name "." stands for the current layer or linetype.
struct KvDbSmartCenterSettings {
  KvString crossHairLength = L"0.1x";
  KvString crossHairGap = L"0.05x";
  double overshoot = 0.12;
  bool hasExtensionLines = true;
  KvString layerName = L".";
  KvString linetypeName = L"CENTER2";
  KvString linetypeFileName;
  double linetypeScale = 1;

  bool operator==(const KvDbSmartCenterSettings&) const = default;
};

// The settings of a drawing. Changing one notifies nobody.
struct KvDbDatabaseVariables {
  KvDbObjectId currentSpace;
  KvDbObjectId currentLayer;
  KvDbObjectId currentLinetype;
  KvDbObjectId currentDimStyle;
  KvCmColor currentColor;
  double currentLinetypeScale = 1;
  KvDb::LineWeight currentLineWeight = KvDb::kLnWtByLayer;
  KvDbUcs modelUcs;
  KvDbUcs paperUcs;
  KvDbSmartCenterSettings smartCenter;
};

// All that a file holds of a database besides its objects.
struct KvDbDatabaseHeader {
  KvDbDatabaseRoots roots;
  KvDbDatabaseVariables variables;

  // In DXF, each value is one group that follows a group 9 with its name.
  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer);
  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const;
  Kvsys::ErrorStatus dxfInFields(KvDbDxfFiler& filer);
  Kvsys::ErrorStatus dxfOutFields(KvDbDxfFiler& filer) const;
};
