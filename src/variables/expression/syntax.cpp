/*
 * Turns the text of an expression into a flat list of nodes in postfix order, each operation after
 * its operands, so the tree needs no links or parentheses. One method per precedence level calls
 * the next tighter one, from sums through products and powers to single operands, which lead back
 * to sums for parentheses, signs and arguments. All share one tokenizer and append to one tree.
 * Any error leaves by exception, and the partial tree is lost.
 */
#include "variables/expression/syntax.h"

#include "base/scope_guard.h"
#include "variables/expression/tokenizer.h"

namespace LmExpression {

namespace {

// Bounds the recursion and so the use of the call stack. The outermost expression counts as one
// level, so 499 nested parentheses pass and the 500th raises the error.
constexpr int kDeepestNesting = 500;
constexpr std::size_t kUsualNodeCount = 12;

// Recursive descent. Each level starts before its first token and ends on the token after its last.
class Grammar {
 public:
  explicit Grammar(const KvString& text) : m_tokens(text.view()) { m_tree.reserve(kUsualNodeCount); }

  // Moves the tree out, so a Grammar serves for one parse. Checking for the end rejects leftovers
  // such as the parenthesis in "2)".
  ExpressionTree whole() && {
    expression();
    if (m_tokens.token() != Token::kEnd) raiseError(L"Unexpected end of expression");
    return std::move(m_tree);
  }

 private:
  using Level = void (Grammar::*)();
  using Operators = std::initializer_list<std::pair<Token, const Operation*>>;

  void expression() {
    // The depth is restored on leaving, so only nesting counts: (1)+(2) goes two levels deep, not
    // three.
    const KvScopedValue deeper(m_depth, m_depth + 1);
    if (m_depth > kDeepestNesting) raiseError(L"Expression is nested too deeply");
    leftAssociative(&Grammar::term, {{Token::kPlus, &kAddition}, {Token::kMinus, &kSubtraction}});
  }
  void term() {
    leftAssociative(
        &Grammar::factor,
        {{Token::kRemainder, &kRemainder}, {Token::kTimes, &kMultiplication}, {Token::kDivide, &kDivision}});
  }
  // Stored expressions rely on 2^3^2 meaning (2^3)^2.
  void factor() { leftAssociative(&Grammar::primary, {{Token::kPower, &kPower}}); }

  void leftAssociative(Level operand, Operators operators) {
    (this->*operand)();
    while (const Operation* const operation = currentAmong(operators)) {
      (this->*operand)();
      // Pushed right after the second operand, which groups to the left: 8-3-2 is stored as 8 3 -
      // 2 - and gives 3.
      m_tree.push_back({.operation = operation});
    }
  }

  const Operation* currentAmong(Operators operators) const {
    for (const auto& [token, operation] : operators) {
      if (token == m_tokens.token()) return operation;
    }
    return nullptr;
  }

  void primary() {
    // Callers leave the token before the operand current, and this steps past it.
    m_tokens.advance(Tokenizer::kOperand);
    switch (m_tokens.token()) {
      case Token::kNumber:
        m_tree.push_back({.value = m_tokens.number()});
        return m_tokens.advance(Tokenizer::kOperator);
      case Token::kOpen: expression(); return close();
      case Token::kPlus: return expression();
      case Token::kMinus:
        // Stored expressions rely on -a+b meaning -(a+b).
        expression();
        // The sign takes in the whole expression after it, even behind a tighter operator: a*-b+c
        // means a*(-(b+c)).
        return m_tree.push_back({.operation = &kNegation});
      case Token::kIdentifier: return identifier();
      default: raiseError(L"Unexpected: " + m_tokens.restOfInput());
    }
  }

  void identifier() {
    // Text and position belong to the current token, so both are taken before advancing. Only a
    // following parenthesis makes a name a function: max alone is a variable. random works with or
    // without parentheses.
    KvString name = KvString(m_tokens.tokenText()).lowerCase();
    const std::size_t position = m_tokens.tokenStart();
    m_tokens.advance(Tokenizer::kOperator);

    const bool isRandom = name.view() == kRandom.name;
    if (m_tokens.token() == Token::kOpen) {
      const Operation* const function = isRandom ? &kRandom : findFunction(name.view());
      if (!function) raiseError(L"Function not found: " + name);
      call(*function);
    } else if (isRandom) {
      m_tree.push_back({.operation = &kRandom});
    } else {
      m_tree.push_back({.name = std::move(name), .position = position});
    }
  }

  void call(const Operation& function) {
    // The opening parenthesis is still current here. With arguments, primary steps past it and
    // past each comma; without any, nothing else would.
    if (function.argumentCount == 0) m_tokens.advance(Tokenizer::kOperator);
    for (int i = 0; i < function.argumentCount; ++i) {
      // Too few arguments fail here, as in max(1), and too many fail in close.
      if (i > 0) require(Token::kComma);
      expression();
    }
    close();
    m_tree.push_back({.operation = &function});
  }

  void close() {
    require(Token::kClose);
    m_tokens.advance(Tokenizer::kOperator);
  }

  void require(Token token) const {
    if (m_tokens.token() != token) raiseError(L"Wrong sequence: " + m_tokens.restOfInput());
  }

  Tokenizer m_tokens;
  ExpressionTree m_tree;
  int m_depth = 0;
};

}  // namespace

ExpressionTree parse(const KvString& text) { return Grammar(text).whole(); }

}  // namespace LmExpression
