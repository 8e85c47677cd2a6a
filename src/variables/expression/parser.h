#pragma once

#include <map>
#include <optional>

#include "base/array.h"
#include "database/eval_variant.h"
#include "variables/expression/syntax.h"

namespace LmExpression {

// Parses one expression of the language "ZeRiCalc:1.0" (docs/expressions.md), lists its names, evaluates it and
// rewrites it. Names match in any case. "pi" and "e" are bound from the start. Constants and display names must be
// given before setExpression; values may also be bound after it.
class Parser {
 public:
  Parser();

  // The variable that owns the expression. eInvalidInput for a malformed name, eDuplicateKey for a reserved or bound
  // one.
  Kvsys::ErrorStatus setName(const KvString& name);
  const KvString& name() const { return m_ownName; }

  // Both answer eDuplicateKey for the own name. A constant's uses become numbers, in the tree and in the echo.
  Kvsys::ErrorStatus setVariableValue(const KvString& name, double value);
  Kvsys::ErrorStatus defineConstant(const KvString& name, double value);
  // The name's uses become uses of `displayName`, in the tree and in the echo.
  Kvsys::ErrorStatus setDisplayName(const KvString& name, const KvString& displayName);

  // eInvalidInput, with the message and without a tree, when the text does not parse.
  Kvsys::ErrorStatus setExpression(const KvString& text, KvString* errorMessage = nullptr);
  // The parsed text with constants and display names put in; it means what the tree does.
  const KvString& echo() const { return m_echo; }
  bool isConstantExpression() const;
  // Appends the names used, in order and without "pi" and "e", unless the array holds them.
  Kvsys::ErrorStatus getVariables(KvArray<KvString>& names) const;

  // A 32-bit integer when the result is one, else a real; empty, with the message, when there is none. An unbound name
  // counts as 0, and so does an empty tree.
  KvDbEvalVariant evaluate(KvString* errorMessage = nullptr);

 private:
  struct Binding {
    std::optional<double> value;
    bool isConstant = false;
    KvString displayName;
  };

  void substituteNames(const KvString& text);
  double valueOfTree();

  KvString m_ownName;
  std::map<KvString, Binding> m_bindings;
  ExpressionTree m_tree;
  KvString m_echo;
};

}  // namespace LmExpression
