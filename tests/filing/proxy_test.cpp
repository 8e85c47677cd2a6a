/*
 * Checks that objects survive in a drawing while their classes are not registered. A helper writes
 * a file with the sample classes and lets them go, so that loading the bytes gives proxies. One
 * test saves the proxies unchanged or is refused, the other edits, copies and erases them and then
 * registers the classes again to get the real objects back.
 */
#include "filing/proxy.h"

#include <gmock/gmock.h>

#include "filing/sample_objects.h"
#include "support/drawing.h"
#include "support/every_file_format.h"
#include "support/printers.h"

namespace {

// The text has a letter outside ASCII, a caret and a line break, which a text format has to carry
// through the proxy without loss.
const SampleValues kValues{0.1, L"Höhe^\n", -5, {1, 2, 3}, {1, 2}};

// A file with objects whose classes are gone once it is written.
struct FileWithUnknownClasses {
  explicit FileWithUnknownClasses(FileFormat format) {
    // Declared before the drawing and so destroyed after it: the classes are unregistered when the
    // constructor ends, once no object of theirs is left.
    const SampleClasses classes;
    Drawing drawing;
    const KvDbObjectId objectId = drawing.addObject<SampleObject>(kValues);
    const KvDbObjectId entityId = drawing.add<SampleEntity>();
    edit<SampleEntity>(entityId)->number = 7;
    edit<SampleObject>(objectId)->friendId = entityId;
    const KvDbObjectId ownedId = drawing.database().addKvDbObject(*makeObject<SampleObject>(), objectId);
    edit<SampleObject>(objectId)->ownedId = ownedId;
    // The ids belong to a drawing that ends with this constructor. The handles are kept instead,
    // and idOfHandle finds the same objects in the loaded drawing.
    std::tie(object, entity, owned) = std::tuple(objectId.handle(), entityId.handle(), ownedId.handle());
    bytes = drawing.savedBytes(format);
  }

  KvDbHandle object, entity, owned;
  std::string bytes;
};

TEST_P(EveryFileFormat, UnknownClassesAreSavedAgainUnchangedOrNotAtAll) {
  const FileWithUnknownClasses file(GetParam());
  const Drawing drawing = Drawing::loadedFrom(file.bytes, GetParam().type);
  const KvDbDatabase& database = drawing.database();
  EXPECT_EQ(read<KvDbProxyObject>(database.idOfHandle(file.object))->proxyData().originalClass().appName, L"Tests");
  EXPECT_EQ(read<KvDbProxyEntity>(database.idOfHandle(file.entity))->blockId(), drawing.modelSpace());
  EXPECT_EQ(drawing.savedBytes(GetParam()), file.bytes);

  const FileFormat otherType{GetParam().isDxf() ? KvDb::kDwgFile : KvDb::kDxfFile, GetParam().version};
  // One format changes the file type and keeps the version, the other keeps the type and changes
  // the version. Either change alone must be refused.
  for (const FileFormat other : {otherType, FileFormat{GetParam().type, KvDb::kVersion32}}) {
    EXPECT_THAT(errorOf([&] { drawing.savedBytes(other); }),
                testing::EndsWith("can be saved only as " + GetParam().name() + ", not as " + other.name()));
  }
}

TEST(Proxy, CanBeCopiedAndErasedAndComesBackWithItsClass) {
  for (const FileFormat format : kBothFileTypes) {
    const FileWithUnknownClasses file(format);
    const Drawing drawing = Drawing::loadedFrom(file.bytes, format.type);
    KvDbDatabase& database = drawing.database();
    const KvDbObjectId copy = database.addKvDbObject(*read(database.idOfHandle(file.object))->clone());
    edit<KvDbEntity>(database.idOfHandle(file.entity))->setColorIndex(3);
    edit(database.idOfHandle(file.object))->erase();
    // The owned object hangs on the erased one through its hard owner field, and it must go with
    // its owner although both are proxies.
    EXPECT_TRUE(database.idOfHandle(file.owned).isErased());

    const std::string bytes = drawing.savedBytes(format);
    // Registered only after the save, so the proxies are written without their classes, while the
    // load that follows finds them.
    const SampleClasses classes;
    const Drawing loaded = Drawing::loadedFrom(bytes, format.type);
    const auto object = read<SampleObject>(loaded.counterpartOf(copy));
    EXPECT_EQ(object->values, kValues);
    // The copy was made from a proxy, yet its reference still leads to the entity, with both the
    // number from the first file and the colour set on the proxy.
    EXPECT_EQ(read<SampleEntity>(object->friendId)->number, 7);
    EXPECT_EQ(read<SampleEntity>(object->friendId)->colorIndex(), 3);
  }
}

}  // namespace
