#pragma once

#include <span>

class KvConstrainedGeometry;
class KvDbEntity;
struct SdEvaOriginalData;

// Makes the changes that a record's nodes describe to a copy of its entity, except those that would move one of the
// entity's fixed geometries. Nodes that the entity does not have, and entities of other classes, are passed over.
void applyRecordedEdit(KvDbEntity& entity, const SdEvaOriginalData& record,
                       std::span<const KvConstrainedGeometry* const> fixed);
