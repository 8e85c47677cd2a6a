#pragma once

// Fields that several array records have, for a RecordReader or a RecordWriter.

#include "arrays/parameters/item_locator.h"
#include "filing/checked_fields.h"

// Three groups 90.
template <class Io, class Locator>
void fileLocator(Io& io, Locator& locator) {
  io.int32(90, locator[KvDbItemLocator::kItemIndex]);
  io.int32(90, locator[KvDbItemLocator::kRowIndex]);
  io.int32(90, locator[KvDbItemLocator::kLevelIndex]);
}

// Sixteen groups 40, row by row.
template <class Io, class Matrix>
void fileMatrix(Io& io, Matrix& matrix) {
  for (auto& row : matrix.entry) {
    for (auto& entry : row) fileReal(io, 40, entry);
  }
}
