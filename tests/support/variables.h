#pragma once

#include "support/drawing.h"
#include "variables/variable.h"

// A new variable of the network, not yet evaluated. Both throw when the name or the expression is refused.
KvDbObjectId addVariable(KvDbObjectId networkId, const KvString& name, const KvString& expression);
KvDbObjectId addVariable(KvDbObjectId networkId, const KvString& name, double value);

// With the cycle check, and with new dependencies.
Kvsys::ErrorStatus setExpression(KvDbObjectId variableId, const KvString& expression);
// Null when the network has none of that name.
KvDbObjectId variableNamed(KvDbObjectId networkId, const KvString& name);

inline KvString nameOf(KvDbObjectId variableId) { return read<KvDbAssocVariable>(variableId)->name(); }
inline KvString expressionOf(KvDbObjectId variableId) { return read<KvDbAssocVariable>(variableId)->expression(); }
inline KvDbEvalVariant valueOf(KvDbObjectId variableId) { return read<KvDbAssocVariable>(variableId)->value(); }
inline void setValue(KvDbObjectId variableId, const KvDbEvalVariant& value) {
  edit<KvDbAssocVariable>(variableId)->setValue(value);
}

// A new dependency that reads the variable, and that no action owns.
KvDbObjectId addValueDependencyOn(KvDbObjectId variableId);
