#pragma once

// One array, edited as the host does it.

#include "arrays/array_body.h"
#include "arrays/laid_out.h"
#include "database/block_table.h"
#include "database/constraints_tools.h"
#include "entities/block_reference.h"
#include "support/follower.h"

struct EditedArray : testing::Test {
  // Makes and evaluates an array of one line.
  void create(const KvDbAssocArrayParameters& parameters, const KvGePoint3d& start, const KvGePoint3d& end) {
    ASSERT_EQ(KvDbAssocArrayActionBody::createInstance({drawing.line(start, end)}, KvDbVertexRef(start), &parameters,
                                                       id, bodyId),
              Kvsys::eOk);
    drawing.evaluate();
  }

  KvDbObjectPtr<KvDbBlockReference> entity() const { return read<KvDbBlockReference>(id); }
  KvDbObjectIdArray references() const { return read<KvDbBlockTableRecord>(entity()->blockTableRecord())->entityIds(); }
  KvDbAssocStatus status() const { return statusOf(read(bodyId)->ownerId()); }

  // Of the item's reference, in the array's block.
  KvGeMatrix3d placement(const KvDbItemLocator& locator) const {
    const KvDbAssocArrayItem* const item = read<KvDbAssocArrayActionBody>(bodyId)->getItemAt(locator);
    return read<KvDbBlockReference>(item ? item->entityProvider() : kNullId)->blockTransform();
  }

  ArrayProperties properties() const {
    ArrayProperties result;
    EXPECT_TRUE(tools.getArrayProperties(id, result));
    return result;
  }

  // A property that is selected by a mask, and a value that is new for it.
  struct Masked {
    int mask;
    int integer;
    double real;
  };

  // Writes them all, and only then reads them all, so that two bits that share a value show.
  template <class Set, class Get>
  void expectKeptApart(Set set, Get get, std::initializer_list<Masked> values) {
    for (const auto& [mask, integer, real] : values) EXPECT_TRUE((tools.*set)(id, mask, integer, real)) << mask;
    for (const Masked& value : values) {
      int integer = kUnset;
      double real = kUnset;
      EXPECT_TRUE((tools.*get)(id, value.mask, integer, real));
      EXPECT_EQ(integer, value.integer) << value.mask;
      EXPECT_NEAR(real, value.real, 1e-9) << value.mask;
    }
    EXPECT_EQ(status(), kIsUpToDateAssocStatus);
  }

  struct GripBase {
    std::unique_ptr<RectArrayGripBase> rectangular;
    std::unique_ptr<PolarArrayGripBase> polar;
    std::unique_ptr<PathArrayGripBase> path;
  };

  GripBase gripBase() const {
    RectArrayGripBase* rectangular = nullptr;
    PolarArrayGripBase* polar = nullptr;
    PathArrayGripBase* path = nullptr;
    EXPECT_TRUE(tools.getArrayGripBase(entity().get(), rectangular, polar, path));
    GripBase grips;
    grips.rectangular.reset(rectangular);
    grips.polar.reset(polar);
    grips.path.reset(path);
    return grips;
  }

  static constexpr int kUnset = -77;

  Drawing drawing;
  ConstraintsTools& tools = *extensionOf<ConstraintsTools>(makeObject<KvDbBlockReference>().get());
  KvDbObjectId id;
  KvDbObjectId bodyId;
};
