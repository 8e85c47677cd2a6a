// Finding, checking and changing names.

#include "assoc/network_impl.h"
#include "variables/expression/tokenizer.h"
#include "variables/named_object_index.h"
#include "variables/references.h"
#include "variables/variable_callback.h"
#include "variables/variable_impl.h"

static constexpr int kLongestName = 256;

KvDbObjectId KvDbImpAssocVariable::findObjectByName(const KvString& name, const KvRxClass* objectClass) const {
  const auto network = open<KvDbAssocNetwork>(owningNetwork());
  // A variable outside a network, or in one without actions, finds nothing. The test comes before
  // getIndex, so no index is created for an empty network.
  if (!network || impOf(*network).actionIds().isEmpty()) return kNullId;
  KvDbNamedObjectIndex* const index = KvDbNamedObjectIndex::getIndex(network.get(), objectClass, /*create=*/true);
  if (!index) kvThrow(Kvsys::eNullObject);
  return index->findByName(name);
}

KvDbObjectPtr<KvDbAssocVariable> KvDbImpAssocVariable::openVariableNamed(const KvString& name) const {
  return openTyped<KvDbAssocVariable>(findObjectByName(name, KvDbAssocVariable::desc()));
}

Kvsys::ErrorStatus KvDbImpAssocVariable::setName(KvDbAssocVariable& variable, const KvString& name,
                                                 bool updateReferencingExpressions) {
  if (name == m_name) return Kvsys::eOk;
  // An anonymous name, empty or starting with '*', skips both the search and the parser's check,
  // so several variables may share one. When readers are to be updated it is checked as well,
  // because it goes into their expressions.
  if (updateReferencingExpressions || !isAnonymousName(name)) {
    const KvDbObjectId holderId = findObjectByName(name, KvDbAssocVariable::desc());
    if (holderId && holderId != variable.objectId()) return Kvsys::eOperationFailed;
    KV_RETURN_IF_FAILED(LmExpression::Parser().setName(name));
  }
  // The name index hears of the change by this.
  variable.assertWriteEnabled();
  // Runs before the assignment, because renameInReaders takes the name to replace from m_name.
  if (updateReferencingExpressions) renameInReaders(variable, name);
  m_name = name;
  return Kvsys::eOk;
}

// Each reader's expression is parsed and echoed with the new name in place of the old one. One
// that does not parse keeps its text, and the rename goes on.
void KvDbImpAssocVariable::renameInReaders(const KvDbAssocVariable& variable, const KvString& newName) const {
  LmExpression::Parser parser;
  parser.setDisplayName(m_name, newName);
  for (const KvDbObjectId id : valueDependenciesOn(variable)) {
    const auto dependency = open<KvDbAssocDependency>(id, kForWrite);
    const auto reader = open<KvDbAssocVariable>(dependency->ownerId(), kForWrite);
    if (!reader) {
      // Such as a dimensional constraint, whose dimension shows the name.
      dependency->setStatus(kChangedDirectlyAssocStatus);
    } else if (parser.setExpression(reader->expression()) == Kvsys::eOk) {
      reader->assertWriteEnabled();
      // Assigned directly instead of through setExpression: just the spelling changes, so
      // dependencies and value are left as they are.
      impOf(*reader).m_expression = parser.echo();
    }
  }
}

// Needs a name that is not empty, since the first character is read unchecked. A failure for
// length or characters returns a status without a message; 256 characters still pass, 257 do not.
Kvsys::ErrorStatus KvDbImpAssocVariable::validateName(const KvDbAssocVariable& variable, const KvString& name,
                                                      KvString& errorMessage) const {
  if (name.length() > kLongestName) return Kvsys::eInvalidVariableName;
  if (name.equalsNoCase(L"pi") || name.equalsNoCase(L"e")) {
    errorMessage = L"Duplicate built-in constant name";
    return Kvsys::eDuplicateKey;
  }
  if (kvIsDigit(*name.begin()) || !std::ranges::all_of(name, LmExpression::isNameCharacter)) {
    return Kvsys::eInvalidVariableName;
  }
  const KvDbObjectId holderId = findObjectByName(name, KvDbAssocVariable::desc());
  if (holderId && holderId != variable.objectId()) {
    errorMessage = L"Duplicate variable name";
    return Kvsys::eDuplicateKey;
  }
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbImpAssocVariable::validateNameAndExpression(const KvDbAssocVariable& variable,
                                                                   const KvString& name, const KvString& expression,
                                                                   KvString& errorMessage) const {
  errorMessage.clear();
  if (!name.isEmpty()) KV_RETURN_IF_FAILED(validateName(variable, name, errorMessage));
  if (!expression.isEmpty()) {
    bool cycleFound = false;
    // An eOk here does not rule out a cycle through this variable, which the flag alone tells.
    KV_RETURN_IF_FAILED(checkExpression(expression, cycleFound, &errorMessage));
    if (cycleFound) return Kvsys::eCyclicVariables;
  }
  // Asked last, so the callback sees names and expressions that have passed the checks above; an
  // empty one has skipped its check.
  return KvDbAssocVariable::globalCallback()->validateNameAndExpression(&variable, name, expression, errorMessage);
}
