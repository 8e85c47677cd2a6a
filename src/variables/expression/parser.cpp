/*
 * Keeps a table of bound names and the tree of one expression, and derives from them a value, a
 * list of names and a rewritten text. setExpression parses the text and then replaces names in
 * tree and text together, with the bindings known at that moment. Evaluation runs over the tree
 * with a stack and looks up the names that are still in it. Errors travel as KvError exceptions up
 * to setExpression and evaluate, which turn them into a status or an empty value.
 */
#include "variables/expression/parser.h"

#include <algorithm>
#include <numbers>
#include <set>

#include "variables/expression/tokenizer.h"
#include "variables/expression/value_text.h"

namespace LmExpression {

namespace {

constexpr const wchar_t* kPiName = L"pi";
constexpr const wchar_t* kEName = L"e";
// Each number that is tried without parentheses costs a parse.
constexpr int kMostNumbersTriedSingly = 100;

// Position and length refer to the original text, not to the result.
struct Replacement {
  std::size_t position;
  std::size_t length;
  KvString text;
  bool isInParentheses;
};

// Copies the stretches between replacements, so these must be in ascending order and must not
// overlap. With a replaced by 2 in parentheses, a+b becomes (2)+b.
KvString replaced(const KvString& text, const std::vector<Replacement>& replacements) {
  std::wstring result;
  std::size_t copied = 0;
  for (const Replacement& replacement : replacements) {
    result += text.view().substr(copied, replacement.position - copied);
    result += replacement.isInParentheses ? L'(' + replacement.text.str() + L')' : replacement.text.str();
    copied = replacement.position + replacement.length;
  }
  return result.append(text.view().substr(copied));
}

// Positions are left out of the comparison, since they shift with the length of the replaced text.
// A text that does not parse is like no other.
bool parseAlike(const KvString& a, const KvString& b) {
  try {
    return std::ranges::equal(parse(a), parse(b), [](const ExpressionNode& x, const ExpressionNode& y) {
      return x.operation == y.operation && x.name == y.name && x.value == y.value;
    });
  } catch (const KvError&) {
    return false;
  }
}

// A bare number may join a sign before it or digits round it: with a = 2, -a+c is not -2+c, nor 5-a/4 5-2/4. So numbers
// come in parentheses, and lose them wherever that changes nothing.
KvString withFewestParentheses(const KvString& text, std::vector<Replacement> replacements) {
  const KvString safe = replaced(text, replacements);
  std::vector<Replacement> bare = replacements;
  for (Replacement& replacement : bare) replacement.isInParentheses = false;
  // Dropping all parentheses at once is tried first. When only display names were put in, both
  // texts are equal and nothing is parsed.
  if (KvString plain = replaced(text, bare); plain == safe || parseAlike(plain, safe)) return plain;

  int tried = 0;
  for (Replacement& replacement : replacements) {
    // Numbers past the limit simply keep their parentheses.
    if (!replacement.isInParentheses || ++tried > kMostNumbersTriedSingly) continue;
    replacement.isInParentheses = false;
    // The trial text includes the decisions made so far, so the text stays equivalent to the safe
    // one after each step.
    replacement.isInParentheses = !parseAlike(replaced(text, replacements), safe);
  }
  return replaced(text, replacements);
}

void report(const KvError& error, KvString* errorMessage) {
  if (errorMessage) *errorMessage = KvString::fromUtf8(error.what());
}

}  // namespace

Parser::Parser() {
  setVariableValue(kPiName, std::numbers::pi);
  setVariableValue(kEName, std::numbers::e);
}

Kvsys::ErrorStatus Parser::setName(const KvString& name) {
  KvString lowered = name.lowerCase();
  if (lowered.isEmpty() || kvIsDigit(*lowered.begin()) || !std::ranges::all_of(lowered, isNameCharacter)) {
    return Kvsys::eInvalidInput;
  }
  const auto binding = m_bindings.find(lowered);
  // A name that has only a display name is still free. "pi" and "e" got values in the constructor
  // and are refused here; random has no binding and needs its own check.
  const bool isBound = binding != m_bindings.end() && binding->second.value;
  if (isBound || lowered.view() == kRandom.name) return Kvsys::eDuplicateKey;
  m_ownName = std::move(lowered);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus Parser::setVariableValue(const KvString& name, double value) {
  KvString lowered = name.lowerCase();
  if (lowered == m_ownName) return Kvsys::eDuplicateKey;
  Binding& binding = m_bindings[std::move(lowered)];
  binding.value = value;
  // Setting a value drops the display name, so setDisplayName has to come after it.
  binding.displayName.clear();
  return Kvsys::eOk;
}

Kvsys::ErrorStatus Parser::defineConstant(const KvString& name, double value) {
  // Returning early for the own name keeps the rule that a constant has a value, which
  // substituteNames dereferences unchecked.
  KV_RETURN_IF_FAILED(setVariableValue(name, value));
  m_bindings[name.lowerCase()].isConstant = true;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus Parser::setDisplayName(const KvString& name, const KvString& displayName) {
  m_bindings[name.lowerCase()].displayName = displayName;
  return Kvsys::eOk;
}

Kvsys::ErrorStatus Parser::setExpression(const KvString& text, KvString* errorMessage) {
  // Cleared first, so that a failed parse leaves no tree or echo of the previous expression.
  m_tree.clear();
  m_echo.clear();
  try {
    m_tree = parse(text);
  } catch (const KvError& error) {
    report(error, errorMessage);
    return Kvsys::eInvalidInput;
  }
  substituteNames(text);
  return Kvsys::eOk;
}

void Parser::substituteNames(const KvString& text) {
  std::vector<Replacement> replacements;
  // Operands stand in the tree in the order of the text, which gives the ascending positions that
  // replaced needs.
  for (ExpressionNode& node : m_tree) {
    const auto found = node.isName() ? m_bindings.find(node.name) : m_bindings.end();
    if (found == m_bindings.end()) continue;
    const Binding& binding = found->second;
    const std::size_t length = node.name.length();
    if (binding.isConstant) {
      replacements.push_back({node.position, length, expressionOfNumber(*binding.value), /*isInParentheses=*/true});
      // The node becomes a plain number, so getVariables and isConstantExpression no longer see a
      // name.
      node = {.value = *binding.value};
    } else if (!binding.displayName.isEmpty() && binding.displayName != node.name) {
      replacements.push_back({node.position, length, binding.displayName, /*isInParentheses=*/false});
      node.name = binding.displayName;
    }
  }
  m_echo = replacements.empty() ? text : withFewestParentheses(text, std::move(replacements));
}

// "pi" and "e" count as names here unless defined as constants, so 2*pi is not constant. random is
// an operation without operands and has to be excluded by its address.
bool Parser::isConstantExpression() const {
  return std::ranges::none_of(m_tree, [](const auto& node) { return node.isName() || node.operation == &kRandom; });
}

Kvsys::ErrorStatus Parser::getVariables(KvArray<KvString>& names) const {
  // The set sorts and drops repeats: b+a*b adds a, then b.
  std::set<KvString> used;
  for (const ExpressionNode& node : m_tree) {
    if (node.isName() && node.name.view() != kPiName && node.name.view() != kEName) used.insert(node.name);
  }
  for (const KvString& present : names) used.erase(present);
  for (const KvString& name : used) names.append(name);
  return Kvsys::eOk;
}

// Operands come before their operation: 2-3*4 is stored as 2 3 4 * -, so 3*4 leaves 12 and 2-12
// gives -10.
double Parser::valueOfTree() {
  std::vector<double> stack;
  stack.reserve(m_tree.size());
  for (const ExpressionNode& node : m_tree) {
    if (node.operation) {
      double arguments[2] = {};
      // The last argument is on top of the stack, so the array is filled from the back; otherwise
      // 2-3 would become 3-2.
      for (int i = node.operation->argumentCount - 1; i >= 0; --i, stack.pop_back()) arguments[i] = stack.back();
      stack.push_back(node.operation->apply(arguments[0], arguments[1]));
    } else if (node.isName()) {
      std::optional<double>& value = m_bindings[node.name].value;
      // An unbound name is bound to 0 for good, so setName refuses it after an evaluation.
      stack.push_back(value ? *value : value.emplace(0));
    } else {
      stack.push_back(node.value);
    }
  }
  return stack.empty() ? 0 : stack.back();
}

KvDbEvalVariant Parser::evaluate(KvString* errorMessage) {
  try {
    const KvDbEvalVariant real = valueOfTree();
    const auto integer = real.toInt32();
    // 6/2 comes back as the integer 3, while 7/2 differs from any integer and stays the real 3.5.
    return integer && *integer == real.toDouble() ? KvDbEvalVariant(*integer) : real;
  } catch (const KvError& error) {
    report(error, errorMessage);
    return {};
  }
}

}  // namespace LmExpression
