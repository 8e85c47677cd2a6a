#pragma once

#include "database/eval_variant.h"

// For people: a string as it is, a number as "%g", anything else empty.
KvString formatEvalVariant(const KvDbEvalVariant& value);

// For stored expressions: a text that evaluates to exactly this number. It is "%g" where that is enough.
KvString expressionOfNumber(double number);
// formatEvalVariant, with a number as expressionOfNumber gives it.
KvString expressionOfValue(const KvDbEvalVariant& value);
