#pragma once

#include "arrays/parameters/common_parameters.h"
#include "arrays/parameters/parameters_impl.h"
#include "geometry/matrix3d.h"

// Keeps the item list as a full grid of items × rows × levels. A kind of array adds its own values and the formula
// that places one item.
class KvDbImpAssocArrayCommonParameters : public KvDbImpAssocArrayParameters {
 public:
  // The size of a grid, whose items are listed with the level varying fastest, then the row.
  struct Counts {
    int items = 0;
    int rows = 0;
    int levels = 0;

    std::int64_t total() const { return std::int64_t{items} * rows * levels; }
    // Nothing for a locator outside the grid.
    std::optional<std::int64_t> positionOf(const KvDbItemLocator& locator) const;
    KvDbItemLocator locatorAt(int position) const {
      return {position / levels / rows, position / levels % rows, position % levels};
    }
    // These counts, with those of `other` in place where they are valid.
    Counts updatedBy(const Counts& other) const;
  };

  // Undo and cloning also take the counts along, since no updateCachedCounts follows them.
  Kvsys::ErrorStatus dwgInFields(KvDbDwgFiler& filer) override;
  Kvsys::ErrorStatus dwgOutFields(KvDbDwgFiler& filer) const override;

  void updateCachedCounts() override;
  // eInvalidInput, and nothing is laid out, when the counts ask for too many items.
  Kvsys::ErrorStatus getItems(KvArray<KvDbAssocArrayItem*>& items) override;
  // Whether the counts that the next getItems would lay out make more items than an array may have.
  bool asksForTooManyItems() const;
  Kvsys::ErrorStatus getItemAt(const KvDbItemLocator& locator, KvSmartPtr<KvDbAssocArrayItem>& item) const override;
  KvDbItemLocator getCanonicalForm(const KvDbItemLocator& locator) const;
  std::optional<KvGeMatrix3d> getUpcomingItemTransform(const KvDbItemLocator& locator) override;

  // Stores a valid count; eInvalidInput for any other.
  Kvsys::ErrorStatus setCount(const KvDbNamedValue& which, int count, const KvString& expression = {},
                              const KvString& evaluatorId = {}, KvString& errorMessage = dummyString());
  Kvsys::ErrorStatus getBasePlane(KvDbVertexRef& origin, KvGeVector3d& normal) const;
  Kvsys::ErrorStatus setBasePlane(const KvDbVertexRef& origin, const KvGeVector3d& normal);

 protected:
  // Reads the kind's own values for getItemTransform. The shared ones below have been read.
  virtual Kvsys::ErrorStatus readLayout() = 0;

  const Counts& cachedCounts() const { return m_counts; }
  double itemSpacing() const { return m_itemSpacing; }
  double rowSpacing() const { return m_rowSpacing; }
  // The axes of the base plane, at the world's origin.
  const KvGeMatrix3d& getPlaneMatrix() const { return m_planeMatrix; }
  // From the base plane up to an item.
  KvGeVector3d liftOf(const KvDbItemLocator& locator) const {
    return (locator.level() * m_levelSpacing + locator.row() * m_rowElevation) * m_planeMatrix.zAxis();
  }

 private:
  // Those of the value parameters; 0 for one that is no valid count.
  Counts countValues() const;
  void readSharedLayout();
  void updateCoordinateSystem();
  bool isGridOf(const Counts& counts) const;
  void resizeTo(const Counts& counts);

  double m_itemSpacing = 0;
  double m_rowSpacing = 0;
  double m_levelSpacing = 0;
  Counts m_counts;  // of the item list, not of the value parameters
  double m_rowElevation = 0;
  KvGeMatrix3d m_planeMatrix;
};
