#pragma once

#include <optional>

#include "database/appearance.h"
#include "database/object.h"
#include "filing/filed_fields.h"
#include "geometry/extents.h"
#include "geometry/plane.h"

struct KvDbEntityProperties {
  KvDbObjectId layerId;
  KvDbObjectId linetypeId;
  // Null for the layer's material.
  KvDbObjectId materialId;
  double linetypeScale = 1;
  KvCmColor color;
  KvCmTransparency transparency;
  KvDb::LineWeight lineWeight = KvDb::kLnWtByLayer;
  KvDb::PlotStyleNameType plotStyleName = KvDb::kPlotStyleNameByLayer;
  KvDb::Visibility visibility = KvDb::kVisible;

  bool operator==(const KvDbEntityProperties&) const = default;
};

// An object that has a shape and lies in a block. All its points are in the coordinates of that block.
//
// A property that is set on an entity is set on its sub-entities too. An entity that has no layer or linetype when it
// is appended to a block gets the current ones.
class KvDbEntity : public KvDbObject {
 public:
  KV_RX_CLASS(KvDbEntity, KvDbObject);

  // The block that holds the entity, or the entity's owner when it is a sub-entity; null when there is none.
  KvDbObjectId blockId() const;

  const KvDbEntityProperties& properties() const { return readable(m_properties); }
  KvDbObjectId layerId() const { return properties().layerId; }
  KvDbObjectId linetypeId() const { return properties().linetypeId; }
  KvDbObjectId materialId() const { return properties().materialId; }
  double linetypeScale() const { return properties().linetypeScale; }
  KvCmColor color() const { return properties().color; }
  int colorIndex() const { return color().colorIndex(); }
  KvCmTransparency transparency() const { return properties().transparency; }
  KvDb::LineWeight lineWeight() const { return properties().lineWeight; }
  KvDb::PlotStyleNameType plotStyleName() const { return properties().plotStyleName; }
  KvDb::Visibility visibility() const { return properties().visibility; }
  // The names; "0" and "ByLayer" for an entity that has none.
  KvString layer() const;
  KvString linetype() const;

  void setLayer(KvDbObjectId layerId);
  void setLinetype(KvDbObjectId linetypeId);
  void setMaterial(KvDbObjectId materialId);
  void setLinetypeScale(double scale);
  void setColor(const KvCmColor& color);
  void setColorIndex(int index) { setColor(KvCmColor::fromIndex(index)); }
  void setTransparency(KvCmTransparency transparency);
  void setLineWeight(KvDb::LineWeight weight);
  void setPlotStyleName(KvDb::PlotStyleNameType type);
  void setVisibility(KvDb::Visibility visibility);
  void setProperties(const KvDbEntityProperties& properties);
  void setPropertiesFrom(const KvDbEntity& source) { setProperties(source.properties()); }
  // The current properties of `source`, else of the entity's own database, else of the working one. Without any of
  // them it does nothing.
  virtual void setDatabaseDefaults(const KvDbDatabase* source = nullptr);

  // eNotApplicable, and no change, when the result would be no entity of this class: a circle that is stretched.
  virtual Kvsys::ErrorStatus transformBy(const KvGeMatrix3d& matrix);
  // Empty for an entity without a shape.
  virtual KvGeExtents3d getGeomExtents() const { return {}; }
  // The extents that the entity would have after a transform. By default, the box around its transformed box.
  virtual KvGeExtents3d extentsUnder(const KvGeMatrix3d& matrix) const;
  // A plane that holds the entity; nothing when it is not flat.
  virtual std::optional<KvGePlane> getPlane() const { return std::nullopt; }
  virtual KvGePoint3dArray getGripPoints() const { return {}; }
  // For an entity that shows others, the transform from their coordinates to its own.
  virtual std::optional<KvGeMatrix3d> compoundObjectTransform() const { return std::nullopt; }

  KV_FILED_FIELDS;

 protected:
  KvDbEntity() = default;

  // A field for a getter and for a setter: each asserts its access.
  template <class T>
  const T& readable(const T& field) const {
    assertReadEnabled();
    return field;
  }
  template <class T>
  T& writable(T& field) {
    assertWriteEnabled();
    return field;
  }

  // These answer eInvalidInput, and change nothing, for a vector without length, a negative size and what is not
  // finite.
  Kvsys::ErrorStatus setUnitVector(KvGeVector3d& field, const KvGeVector3d& direction);
  Kvsys::ErrorStatus setSize(double& field, double size);
  Kvsys::ErrorStatus setPositiveSize(double& field, double size);

  // Visits the entities that this one owns, such as vertices and attributes, each open for write.
  virtual void forEachSubentity(const std::function<void(KvDbEntity&)>& /*visit*/) {}

 private:
  template <class T>
  void setProperty(T KvDbEntityProperties::*property, const T& value);

  KvDbEntityProperties m_properties;
};
