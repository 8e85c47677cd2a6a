// The walks from variable to variable. Each has its own stack, visits a variable once, and ends on a cycle.

#include "variables/references.h"

#include <ranges>
#include <unordered_map>
#include <unordered_set>

#include "database/host_services.h"
#include "variables/variable_impl.h"

KvArray<KvString> namesUsedBy(const LmExpression::Parser& parser) {
  KvArray<KvString> names;
  parser.getVariables(names);
  return names;
}

void bindIfNumber(LmExpression::Parser& parser, const KvString& name, const KvDbEvalVariant& value) {
  if (const auto number = value.toDouble()) parser.setVariableValue(name, *number);
}

// Opening each reactor as a value dependency is the filter: those that do not open as one are left
// out.
std::vector<KvDbObjectId> valueDependenciesOn(const KvDbAssocVariable& variable) {
  std::vector<KvDbObjectId> ids;
  for (const KvDbObjectId id : kvdbDatabaseService().persistentReactors(variable)) {
    if (open<KvDbAssocValueDependency>(id)) ids.push_back(id);
  }
  return ids;
}

// Climbs from dependencies to the variables that own them. With b = a+1 and c = b*2, asking about
// a and the name "c" first visits b, then finds c through b's own dependencies. The names must be
// sorted and lower-cased for the binary search.
bool isReadByAnyOf(const KvDbAssocVariable& variable, const KvArray<KvString>& names) {
  std::unordered_set<KvDbObjectId> visited;
  for (std::vector pending = valueDependenciesOn(variable); !pending.empty();) {
    const auto reader = open<KvDbAssocVariable>(open(pending.back())->ownerId());
    pending.pop_back();
    // Skipping a reader that was seen before is what ends the walk on a cycle.
    if (!reader || !visited.insert(reader.id()).second) continue;
    if (std::ranges::binary_search(names, reader->name().lowerCase())) return true;
    std::ranges::copy(valueDependenciesOn(*reader), std::back_inserter(pending));
  }
  return false;
}

namespace {

KvError errorWithMessage(Kvsys::ErrorStatus status, const KvString& message) { return {status, message.toUtf8()}; }

KvError parseError(Kvsys::ErrorStatus status, const KvString& expression, const KvString& reason) {
  return errorWithMessage(status, L"LmExpression::Parser::setExpression(\"" + expression + L"\") => " + reason);
}

KvError undefinedVariableError(Kvsys::ErrorStatus status, const KvString& name) {
  return errorWithMessage(status, L"Undefined variable: " + name);
}

// Turns a caught error into a status for the callers that do not throw. The message is dropped if
// there is nowhere to put it.
Kvsys::ErrorStatus report(const KvError& error, KvString* errorMessage) {
  if (errorMessage) *errorMessage = KvString::fromUtf8(error.what());
  return error.status();
}

// The way from one variable down to the one whose expression is being followed.
class Descent {
 public:
  // One variable on the way down, with its parsed expression and the names it uses. `next` marks
  // how many of those have been dealt with, so the walk can resume here once a deeper frame is
  // popped.
  struct Frame {
    KvString name;  // lower-cased
    KvDbObjectId id;
    LmExpression::Parser parser;
    KvArray<KvString> usedNames;
    int next = 0;

    // Null when all are dealt with.
    const KvString* pendingName() const { return next < usedNames.length() ? &usedNames[next] : nullptr; }
  };

  bool isEmpty() const { return m_frames.empty(); }
  Frame& top() { return m_frames.back(); }
  // Callers ask this before they push. A name may stand on the way only once, as pop would
  // otherwise strike it from m_names while another frame still has it.
  bool passesThrough(const KvString& name) const { return m_names.contains(name); }

  // An empty expression uses no names.
  Kvsys::ErrorStatus push(const KvString& name, KvDbObjectId id, const KvString& expression,
                          KvString* parseMessage = nullptr) {
    Frame frame{.name = name.lowerCase(), .id = id};
    // A parse failure returns before anything is stored, so the frames and m_names stay in step.
    if (!expression.isEmpty()) KV_RETURN_IF_FAILED(frame.parser.setExpression(expression, parseMessage));
    frame.usedNames = namesUsedBy(frame.parser);
    m_names.insert(frame.name);
    m_frames.push_back(std::move(frame));
    return Kvsys::eOk;
  }

  void pop() {
    m_names.erase(top().name);
    m_frames.pop_back();
  }

  // Lists the whole way from the deepest frame up, including frames above the cycle itself. If r
  // uses a, a uses b and b uses a again, the names come out as "b, a, r".
  KvString cycleMessage() const {
    KvString message = L"Cycled variables: ";
    for (const Frame& frame : m_frames | std::views::reverse) {
      message += &frame == &m_frames.back() ? frame.name : L", " + frame.name;
    }
    return message;
  }

 private:
  // A push may move the frames, so references from top() or pendingName() do not outlast it.
  std::vector<Frame> m_frames;
  std::unordered_set<KvString> m_names;
};

// Computes a variable from the variables below it, whatever values they hold now. Every failure is a KvError.
class OnDemandEvaluation {
 public:
  OnDemandEvaluation(const KvDbAssocVariable& variable, KvDbObjectIdArray& ids, KvArray<KvDbEvalVariant>& values)
      : m_variable(variable), m_ids(ids), m_values(values) {}

  // Works depth first without recursion. Take a = b+1, b = c*2 and c with no expression and the
  // value 3: a and b are pushed, c is recorded at once, b finishes as 6 and a as 7. The arrays
  // then end with c, b, a.
  KvDbEvalVariant run() {
    // One index serves both arrays, so they must start out equally long.
    if (m_ids.length() != m_values.length()) kvThrow(Kvsys::eInvalidInput);
    for (int i = 0; i < m_ids.length(); ++i) {
      // Values that the caller lists are taken as they are. If the variable itself is among them,
      // nothing is computed.
      if (m_ids[i] == m_variable.objectId()) return m_values[i];
      const auto listed = openOrThrow<KvDbAssocVariable>(m_ids[i]);
      if (listed->name().isEmpty()) throw KvError(Kvsys::eInvalidInput, "Empty variable object name.");
      m_positions[listed->name().lowerCase()] = i;
    }
    for (enter(m_variable); !m_descent.isEmpty();) {
      if (const KvString* const name = m_descent.top().pendingName()) {
        resolve(*name);
      } else {
        finishTop();
      }
    }
    // The variable itself is recorded last, after everything it needs.
    return m_values.last();
  }

 private:
  void enter(const KvDbAssocVariable& variable) {
    // A variable without an expression is a leaf: its present value is recorded and no frame is
    // pushed.
    if (variable.expression().isEmpty())
      return record(variable.name().lowerCase(), variable.objectId(), variable.value());
    const Kvsys::ErrorStatus status = m_descent.push(variable.name(), variable.objectId(), variable.expression());
    if (status != Kvsys::eOk) {
      throw parseError(status, variable.expression(), KvString::fromUtf8(Kvsys::statusName(status)));
    }
  }

  // An unknown name is only entered here and stays pending. Once its value is recorded, the loop
  // comes back to the same name, finds it in m_positions, binds it and moves on.
  void resolve(const KvString& name) {
    if (const auto known = m_positions.find(name); known != m_positions.end()) {
      bindIfNumber(m_descent.top().parser, name, m_values[known->second]);
      // Advances even when the value is no number and was left unbound; evaluating the expression
      // then shows whether that matters.
      ++m_descent.top().next;
      return;
    }
    // A variable shared by two branches does not count as a cycle, since it was recorded and
    // popped after the first and is found above.
    if (m_descent.passesThrough(name)) throw errorWithMessage(Kvsys::eCyclicVariables, m_descent.cycleMessage());
    const auto input = impOf(m_variable).openVariableNamed(name);
    if (!input) throw undefinedVariableError(Kvsys::eUndefinedVariable, name);
    // The name lies in the top frame, which this call may move, so it must not be used afterwards.
    enter(*input);
  }

  void finishTop() {
    Descent::Frame& frame = m_descent.top();
    KvString message;
    const KvDbEvalVariant value = frame.parser.evaluate(&message);
    if (value.isEmpty()) throw errorWithMessage(Kvsys::eExpressionEvaluationFailed, message);
    // The frame's name and id are still needed here, so the pop has to follow.
    record(frame.name, frame.id, value);
    m_descent.pop();
  }

  // Appends to the caller's arrays, so what was recorded before a later failure remains in them.
  void record(const KvString& name, KvDbObjectId id, const KvDbEvalVariant& value) {
    m_positions[name] = m_ids.append(id);
    m_values.append(value);
  }

  const KvDbAssocVariable& m_variable;
  KvDbObjectIdArray& m_ids;
  KvArray<KvDbEvalVariant>& m_values;
  std::unordered_map<KvString, int> m_positions;
  Descent m_descent;
};

// The first name that is met a second time on one way down, which `descent` then holds. Every failure is a KvError.
std::optional<KvString> findCycleBelow(const KvDbImpAssocVariable& variable, const KvString& expression,
                                       Descent& descent) {
  const auto enter = [&](const KvString& name, const KvString& text) {
    KvString reason;
    const Kvsys::ErrorStatus status = descent.push(name, kNullId, text, &reason);
    if (status != Kvsys::eOk) throw parseError(status, expression, reason);
  };

  // Holds names that were followed before, on this way or on one already left. With a = b+c, where
  // b and c both use d, the second d is skipped and no cycle is reported.
  std::unordered_set<KvString> visited;
  for (enter(variable.name(), expression); !descent.isEmpty();) {
    if (!descent.top().pendingName()) {
      descent.pop();
      continue;
    }
    // A copy, because enter pushes a frame and may move the one that holds the name.
    KvString name = *descent.top().pendingName();
    ++descent.top().next;
    // Must come before the check of visited names, which also holds names on the present way and
    // would hide the cycle.
    if (descent.passesThrough(name)) return name;
    if (!visited.insert(name).second) continue;
    const auto input = variable.openVariableNamed(name);
    if (!input) throw undefinedVariableError(Kvsys::eKeyNotFound, name);
    enter(name, input->expression());
  }
  return std::nullopt;
}

}  // namespace

Kvsys::ErrorStatus KvDbImpAssocVariable::evaluateExpression(const KvDbAssocVariable& variable,
                                                            KvDbObjectIdArray& evaluatedIds,
                                                            KvArray<KvDbEvalVariant>& evaluatedValues,
                                                            KvDbEvalVariant& result, KvString* errorMessage) const {
  if (errorMessage) errorMessage->clear();
  try {
    KvDbEvalVariant value = OnDemandEvaluation(variable, evaluatedIds, evaluatedValues).run();
    // An evaluated expression that gives nothing has already thrown, but a listed value or that of
    // a variable without an expression may still be empty.
    if (value.isEmpty()) kvThrow(Kvsys::eExpressionEvaluationFailed);
    // The caller's result is touched only on success.
    result = std::move(value);
    return Kvsys::eOk;
  } catch (const KvError& error) {
    return report(error, errorMessage);
  }
}

// Tries the given expression as if it were this variable's own, without storing it. The two early
// returns leave cycleFound as the caller passed it.
Kvsys::ErrorStatus KvDbImpAssocVariable::checkExpression(const KvString& expression, bool& cycleFound,
                                                         KvString* errorMessage) const {
  if (expression.isEmpty()) return Kvsys::eEmptyExpression;
  if (!open(owningNetwork())) return report({Kvsys::eOwningNetworkNotSet, "Owning network is not set."}, errorMessage);
  if (errorMessage) errorMessage->clear();
  cycleFound = false;
  try {
    Descent descent;
    const auto repeatedName = findCycleBelow(*this, expression, descent);
    if (!repeatedName) return Kvsys::eOk;
    cycleFound = true;
    if (errorMessage) *errorMessage = descent.cycleMessage();
    // A cycle back to this variable is told through cycleFound alone, with eOk. For a, checking
    // "b+1" while b = a*2 gives that; if b and c use each other instead, the repeated name is b
    // and the status is eCyclicVariables.
    return repeatedName->equalsNoCase(m_name) ? Kvsys::eOk : Kvsys::eCyclicVariables;
  } catch (const KvError& error) {
    return report(error, errorMessage);
  }
}
