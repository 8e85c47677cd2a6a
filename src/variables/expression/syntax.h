#pragma once

#include <vector>

#include "base/string.h"
#include "variables/expression/functions.h"

namespace LmExpression {

// An operation, else a name, else a number.
struct ExpressionNode {
  const Operation* operation = nullptr;
  KvString name;  // in lower case
  double value = 0;
  std::size_t position = 0;  // of a name in the text

  bool isName() const { return !name.isEmpty(); }
};

// An expression's tree in postfix order, so that neither evaluating nor freeing it recurses. The names stand in the
// order of the text.
using ExpressionTree = std::vector<ExpressionNode>;

// Throws a KvError with the message for the user.
ExpressionTree parse(const KvString& text);

}  // namespace LmExpression
