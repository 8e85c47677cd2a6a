#pragma once

class KvDbAssoc2dConstraintGroup;

// Folds a cloned group into another on the same plane, and erases it. Both are open for write. The target takes over
// the dependencies and makes the geometry and the constraints anew by its own rules; what it refuses is dropped.
void rebuildClonedConstraintGroup(KvDbAssoc2dConstraintGroup& clone, KvDbAssoc2dConstraintGroup& target);
