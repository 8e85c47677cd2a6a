/*
 * Stores a record as consecutive tagged items in one string and reads them back by type. All
 * parsing goes through payloadOf, which checks that a whole item is present before anyone looks at
 * its payload. Sequential reading uses it through take, which alone moves the position past an
 * item; the functions that visit or change ids walk the string from its start and leave the
 * position alone. Ids pass through encode and decode, whose meaning depends on whether the filer
 * is a file filer.
 */
#include "filing/dwg_filer.h"

#include <bit>
#include <cstring>

#include "database/database.h"

// Numbers are copied byte for byte by append and load, with no swapping, so a big-endian build
// would write files that others misread.
static_assert(std::endian::native == std::endian::little, "files hold numbers as this machine does");

namespace {

// An item is its tag and then its payload; a text or a row of bytes has its 32-bit length in between.
enum Tag : std::uint8_t {
  // These values are stored in files, so reordering them would make older files unreadable.
  // Counting from 1 leaves 0 free to mean that there is no item.
  kBool = 1,
  kUInt8,
  kInt16,
  kInt32,
  kInt64,
  kDouble,
  kPoint,
  kVector,
  kText,
  kBytes,
  kFirstId,  // one for each KvDb::ReferenceType
  kLastId = kFirstId + int{KvDb::kHardOwnerRef},
};

template <class T>
constexpr Tag tagOf() {
  if (std::same_as<T, bool>) return kBool;
  if (std::same_as<T, std::uint8_t>) return kUInt8;
  if (std::same_as<T, std::int16_t>) return kInt16;
  if (std::same_as<T, std::int32_t>) return kInt32;
  if (std::same_as<T, std::int64_t>) return kInt64;
  if (std::same_as<T, double>) return kDouble;
  if (std::same_as<T, KvGePoint3d>) return kPoint;
  if (std::same_as<T, KvGeVector3d>) return kVector;
  // Any type not named above would land on kBytes; the instantiations further down let only
  // KvBytes get that far.
  return std::same_as<T, KvString> ? kText : kBytes;
}

template <class T>
T load(std::string_view bytes) {
  // Items follow each other without padding, so a payload may be unaligned and has to be copied
  // rather than cast. The caller makes sure that it is long enough.
  T value;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

template <class T>
void append(std::string& bytes, const T& value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendCounted(std::string& bytes, std::string_view payload) {
  append(bytes, static_cast<std::uint32_t>(payload.size()));
  bytes += payload;
}

// The payload of the item at the front of `bytes`; nothing when no whole item is there.
std::optional<std::string_view> payloadOf(std::string_view bytes) {
  // The size of the fixed part, by tag: a text and a row of bytes have their length there.
  static constexpr std::size_t kLengthSize = sizeof(std::uint32_t);
  static constexpr std::size_t kIdSize = sizeof(std::uint64_t);
  static constexpr std::size_t kSizeOfTag[] = {
      0,
      sizeof(bool),
      sizeof(std::uint8_t),
      sizeof(std::int16_t),
      sizeof(std::int32_t),
      sizeof(std::int64_t),
      sizeof(double),
      sizeof(KvGePoint3d),
      sizeof(KvGeVector3d),
      kLengthSize,
      kLengthSize,
      kIdSize,
      kIdSize,
      kIdSize,
      kIdSize,
  };
  // Stops the build when a tag or a reference type is added without its size in the table.
  static_assert(std::size(kSizeOfTag) == kLastId + 1);
  const auto tag = static_cast<std::uint8_t>(bytes.empty() ? 0 : bytes.front());
  // The tag takes one byte itself, hence `<=`: an int32 item needs 5 bytes, so 4 are too few.
  if (tag < kBool || tag > kLastId || bytes.size() <= kSizeOfTag[tag]) return std::nullopt;
  const std::string_view fixedPart = bytes.substr(1, kSizeOfTag[tag]);
  if (tag != kText && tag != kBytes) return fixedPart;

  const std::string_view rest = bytes.substr(1 + fixedPart.size());
  const auto length = load<std::uint32_t>(fixedPart);
  // The stored length is compared with what remains, so a length that is too large gives nothing
  // instead of a view past the end. The text "AB" is tag 9, the length bytes 2 0 0 0 and two
  // characters: the payload starts at offset 5 and ends at 7.
  return length <= rest.size() ? std::optional(rest.substr(0, length)) : std::nullopt;
}

template <class Visit>
void forEachIdPayload(std::string_view bytes, Visit visit) {
  while (const auto payload = payloadOf(bytes)) {
    if (const int tag = static_cast<unsigned char>(bytes.front()); tag >= kFirstId)
      visit(*payload, static_cast<KvDb::ReferenceType>(tag - kFirstId));
    // The end of the payload is also the start of the next item. The walk stops at the end of the
    // data or at the first item that is not whole.
    bytes.remove_prefix(payload->end() - bytes.begin());
  }
}

}  // namespace

template <class T>
void KvDbDwgFiler::write(const std::type_identity_t<T>& value) {
  append(m_bytes, tagOf<T>());
  if constexpr (std::same_as<T, KvString>) {
    appendCounted(m_bytes, value.toUtf8());
  } else if constexpr (std::same_as<T, KvBytes>) {
    appendCounted(m_bytes, {reinterpret_cast<const char*>(value.data()), value.size()});
  } else {
    append(m_bytes, value);
  }
}

template <class T>
std::optional<T> KvDbDwgFiler::read() {
  const auto payload = take(tagOf<T>());
  if (!payload) return std::nullopt;
  if constexpr (std::same_as<T, KvString>) {
    return KvString::fromUtf8(*payload);
  } else if constexpr (std::same_as<T, KvBytes>) {
    return KvBytes(payload->begin(), payload->end());
  } else if constexpr (std::same_as<T, bool>) {
    // Tested as a byte, because copying a value other than 0 or 1 into a bool would be undefined.
    return payload->front() != 0;
  } else {
    return load<T>(*payload);
  }
}

// The templates are defined in this file only, so an item type can be used elsewhere only if it is
// listed here.
#define KV_ITEM_TYPE(T)                           \
  template void KvDbDwgFiler::write<T>(const T&); \
  template std::optional<T> KvDbDwgFiler::read<T>()
KV_ITEM_TYPE(bool);
KV_ITEM_TYPE(std::uint8_t);
KV_ITEM_TYPE(std::int16_t);
KV_ITEM_TYPE(std::int32_t);
KV_ITEM_TYPE(std::int64_t);
KV_ITEM_TYPE(double);
KV_ITEM_TYPE(KvString);
KV_ITEM_TYPE(KvGePoint3d);
KV_ITEM_TYPE(KvGeVector3d);
KV_ITEM_TYPE(KvBytes);

std::optional<std::string_view> KvDbDwgFiler::take(std::uint8_t tag) {
  const std::string_view rest = std::string_view(m_bytes).substr(m_position);
  // The tag is compared first, so an item of another type stays where it is and the caller can try
  // again with a different type.
  const auto payload = rest.starts_with(static_cast<char>(tag)) ? payloadOf(rest) : std::nullopt;
  if (payload) m_position += payload->end() - rest.begin();
  return payload;
}

void KvDbDwgFiler::writeBlock(std::string_view block) {
  append(m_bytes, kBytes);
  appendCounted(m_bytes, block);
}

std::optional<std::string_view> KvDbDwgFiler::readBlock() { return take(kBytes); }

std::uint64_t KvDbDwgFiler::encode(KvDbObjectId id) const {
  // Within the process the address of the stub identifies the object, whichever drawing it is in.
  // Such bytes mean nothing in a file or in another process.
  if (!isFileFiler()) return reinterpret_cast<std::uintptr_t>(id.stub());
  // The handle of an object in another drawing would name a stranger here.
  return id.database() == database() ? id.handle() : 0;
}

KvDbObjectId KvDbDwgFiler::decode(std::string_view payload) const {
  const auto value = load<std::uint64_t>(payload);
  if (!isFileFiler()) return KvDbObjectId(reinterpret_cast<KvDbStub*>(value));
  // Without a database a handle cannot be looked up, so each id reads as null.
  return database() ? database()->idOfFiledHandle(value) : kNullId;
}

void KvDbDwgFiler::writeId(KvDb::ReferenceType type, KvDbObjectId id) {
  // The sum is an int; without the cast append would write four bytes for the tag instead of one.
  append(m_bytes, static_cast<std::uint8_t>(kFirstId + int{type}));
  append(m_bytes, encode(id));
}

std::optional<KvDbObjectId> KvDbDwgFiler::readId(KvDb::ReferenceType type) {
  const auto payload = take(kFirstId + int{type});
  return payload ? std::optional(decode(*payload)) : std::nullopt;
}

void KvDbDwgFiler::setBytes(std::string_view bytes) {
  m_bytes = bytes;
  // A position left from longer data could lie past the end of the new data, where substr throws.
  rewind();
}

std::string_view KvDbDwgFiler::takeRest() {
  // The exchange gives the old position to substr and moves to the end in one step: at position 4
  // of 10 bytes, the view covers the last 6 and atEnd() becomes true.
  return std::string_view(m_bytes).substr(std::exchange(m_position, m_bytes.size()));
}

std::string KvDbDwgFiler::releaseBytes() {
  rewind();
  return std::exchange(m_bytes, {});
}

void KvDbDwgFiler::forEachId(const std::function<void(KvDbObjectId, KvDb::ReferenceType)>& visit) const {
  forEachIdPayload(m_bytes, [&](std::string_view payload, KvDb::ReferenceType type) { visit(decode(payload), type); });
}

// The ids are overwritten while the walk still holds views into m_bytes. This works because an id
// keeps its eight bytes and the string never changes size, so the callback must not write to this
// filer.
void KvDbDwgFiler::replaceIds(const std::function<KvDbObjectId(KvDbObjectId, KvDb::ReferenceType)>& replacement) {
  forEachIdPayload(m_bytes, [&](std::string_view payload, KvDb::ReferenceType type) {
    overwriteId(payload, replacement(decode(payload), type));
  });
}

void KvDbDwgFiler::overwriteIds(const std::function<KvDbObjectId()>& nextId) {
  // nextId is called once for each id, in stored order, so its nth answer replaces the nth id.
  forEachIdPayload(m_bytes, [&](std::string_view payload, KvDb::ReferenceType) { overwriteId(payload, nextId()); });
}

void KvDbDwgFiler::overwriteId(std::string_view payload, KvDbObjectId id) {
  const std::uint64_t value = encode(id);
  // The payload is a read-only view into m_bytes; its offset from the start gives the writable
  // place.
  std::memcpy(&m_bytes[payload.data() - m_bytes.data()], &value, sizeof value);
}
