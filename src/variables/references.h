#pragma once

// The two ways between variables: down by the names in an expression, and up by the dependencies on a variable.

#include <vector>

#include "variables/expression/parser.h"
#include "variables/variable.h"

// Lower-cased and sorted.
KvArray<KvString> namesUsedBy(const LmExpression::Parser& parser);
// A value that is no number leaves the name unbound.
void bindIfNumber(LmExpression::Parser& parser, const KvString& name, const KvDbEvalVariant& value);

// The value dependencies among the variable's persistent reactors.
std::vector<KvDbObjectId> valueDependenciesOn(const KvDbAssocVariable& variable);
// Whether a variable with one of the sorted names reads this one, directly or through others.
bool isReadByAnyOf(const KvDbAssocVariable& variable, const KvArray<KvString>& names);
