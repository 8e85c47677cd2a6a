#pragma once

#include <gmock/gmock.h>

#include "assoc/network.h"
#include "support/follower.h"
#include "support/printers.h"
#include "support/variables.h"

// The network of the model space, without variables.
struct Network : Drawing {
  KvDbObjectId add(const KvString& name, const KvString& expression) { return addVariable(network, name, expression); }
  KvDbObjectId add(const KvString& name, double value) { return addVariable(network, name, value); }
  KvDbObjectId named(const KvString& name) const { return variableNamed(network, name); }

  KvDbObjectId network = spaceNetwork();
};

// a = 2, b = a+1 and c = b*2, evaluated.
struct ThreeVariables : Network {
  ThreeVariables() { evaluate(); }

  KvDbObjectId a = add(L"a", 2);
  KvDbObjectId b = add(L"b", L"a+1");
  KvDbObjectId c = add(L"c", L"b*2");
  KvString message = L"left over";
};

inline KvDbObjectPtr<KvDbAssocVariable> variable(KvDbObjectId id) { return edit<KvDbAssocVariable>(id); }

inline KvDbObjectIdArray dependenciesOf(KvDbObjectId actionId) {
  KvDbObjectIdArray ids;
  read<KvDbAssocAction>(actionId)->getDependencies(/*readWanted=*/true, /*writeWanted=*/true, ids);
  return ids;
}

inline KvDbObjectIdArray inputsOf(KvDbObjectId actionId) {
  KvDbObjectIdArray ids;
  read<KvDbAssocAction>(actionId)->getDependentObjects(/*readWanted=*/true, /*writeWanted=*/false, ids);
  return ids;
}

// Stores a text that setExpression would refuse, as a file may.
inline void forceExpression(KvDbObjectId variableId, const KvString& expression) {
  const_cast<KvString&>(variable(variableId)->expression()) = expression;
}
