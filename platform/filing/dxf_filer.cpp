/*
 * Reads and converts group values, and moves through a record by one index, m_position, which
 * names the next group to take. The group taken last is therefore at m_position - 1, and giving it
 * back is a decrement. Writing appends without moving the index.
 */
#include "filing/dxf_filer.h"

#include <cmath>

namespace {

template <class T>
T heldOrDefault(const KvDxfGroup& group) {
  const T* const held = std::get_if<T>(&group.value);
  return held ? *held : T();
}

}  // namespace

std::int64_t KvDxfGroup::asInteger() const {
  const double* const real = std::get_if<double>(&value);
  // The cast truncates, so 2.9 gives 2 and -2.9 gives -2. A real of magnitude 2^63 or more, or a
  // NaN, fails the comparison and ends as 0, because converting it would be undefined.
  return real && std::abs(*real) < 0x1p63 ? static_cast<std::int64_t>(*real) : heldOrDefault<std::int64_t>(*this);
}

double KvDxfGroup::asDouble() const {
  const std::int64_t* const integer = std::get_if<std::int64_t>(&value);
  return integer ? static_cast<double>(*integer) : heldOrDefault<double>(*this);
}

KvString KvDxfGroup::asString() const { return heldOrDefault<KvString>(*this); }
KvGePoint3d KvDxfGroup::asPoint() const {
  const KvGePoint2d* const planar = std::get_if<KvGePoint2d>(&value);
  return planar ? KvGePoint3d(planar->x, planar->y, 0) : heldOrDefault<KvGePoint3d>(*this);
}

KvGePoint2d KvDxfGroup::asPoint2d() const {
  const KvGePoint3d point = asPoint();
  return {point.x, point.y};
}

KvDbObjectId KvDxfGroup::asObjectId() const { return heldOrDefault<KvDbObjectId>(*this); }
KvBytes KvDxfGroup::asBytes() const { return heldOrDefault<KvBytes>(*this); }

void KvDbDxfFiler::write(KvDxfGroup group) { m_groups.push_back(std::move(group)); }

int KvDbDxfFiler::nextGroup() {
  if (atEnd()) kvThrow(Kvsys::eEndOfData);
  return m_groups[m_position++].code;
}

const KvDxfGroup& KvDbDxfFiler::currentGroup() const {
  // Nothing has been taken yet, or all of it was given back; m_position - 1 would wrap around.
  if (m_position == 0) kvThrow(Kvsys::eInvalidIndex);
  return m_groups[m_position - 1];
}

void KvDbDxfFiler::pushBackGroup() {
  if (m_position > 0) --m_position;
}

bool KvDbDxfFiler::atSubclassMarker(const KvString& name) {
  const KvDxfGroup* const next = peekGroup();
  // On a mismatch the position stays, so the caller can try another marker or read the group as a
  // field.
  if (!next || next->code != kSubclassMarkerCode || next->asString() != name) return false;
  ++m_position;
  return true;
}

void KvDbDxfFiler::setGroups(std::vector<KvDxfGroup> groups) {
  m_groups = std::move(groups);
  rewind();
}
