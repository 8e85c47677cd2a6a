/*
 * Defines the sample classes that the filing tests save and load, and the helper that turns a
 * thrown KvError into its text. One template per class lists the fields for both reading and
 * writing, so the two cannot differ in order. The steps of saving and loading are noted in a log
 * shared by the sample objects.
 */
#include "filing/sample_objects.h"

#include "database/database.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"

KV_DEFINE_RX_CLASS(SampleObject, rx::filed(L"SampleObject", L"SAMPLE", {.dwg = 27, .appName = L"Tests"}));
KV_DEFINE_RX_CLASS(SampleEntity, rx::filed(L"SampleEntity", L"SAMPLEENTITY"));

void SampleObject::decomposeForSave(KvDb::FileType, KvDb::KvDbDwgVersion version) {
  log.push_back("decompose " + std::to_string(version));
}

void SampleObject::composeForLoad(KvDb::FileType, KvDb::KvDbDwgVersion version, KvDbAuditInfo*) {
  log.push_back("compose " + std::to_string(version) + (database()->state().isLoading ? " while loading" : ""));
}

template <class Self, class Io>
void SampleObject::fileFields(Self& self, Io& io) {
  log.push_back((Io::kIsReading ? "read " : "write ") + std::to_string(io.fileVersion()));
  io.marker(L"SampleObject");
  io.real(40, self.values.real);
  io.string(1, self.values.text);
  io.int64(160, self.values.integer);
  io.point(10, self.values.point);
  io.bytes(310, self.values.bytes);
  io.softPointer(331, self.friendId);
  io.hardOwner(361, self.ownedId);
  if constexpr (Io::kIsReading) {
    // Taken at this very moment, since a friend whose record comes later in the file must not look
    // erased even now.
    self.sawErasedFriend = self.friendId.isErased();
  } else if constexpr (Io::kIsDxf) {
    // These go straight to the filer, past the typed field calls, so a test can try a group with a
    // value that does not suit it.
    for (const KvDxfGroup& group : self.extraGroups) io.filer().write(group);
  }
}

KV_DEFINE_FILED_FIELDS(SampleObject);

template <class Self, class Io>
void SampleEntity::fileFields(Self& self, Io& io) {
  io.marker(L"SampleEntity");
  io.int16(71, self.number);
}

KV_DEFINE_FILED_FIELDS(SampleEntity);

SampleClasses::SampleClasses() {
  SampleObject::rxInit();
  SampleEntity::rxInit();
  // The log is static and outlives a test, so it is emptied for the next one.
  SampleObject::log.clear();
}

SampleClasses::~SampleClasses() {
  SampleEntity::rxRow.unregisterClass();
  SampleObject::rxRow.unregisterClass();
}

std::string errorOf(const std::function<void()>& action) {
  try {
    // Other types of exception pass through and fail the calling test.
    action();
  } catch (const KvError& error) {
    return error.what();
  }
  return {};
}
