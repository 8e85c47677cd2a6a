// How a cloned variable gets a free name, and what becomes of the names in its expression.

#include "assoc/cloning/clone_context.h"
#include "assoc/network_impl.h"
#include "database/host_services.h"
#include "variables/references.h"
#include "variables/variable_impl.h"

namespace {

// Counts on from the number at the end of the name: d1 becomes d2, and w becomes w1.
KvString freeNameAfter(const KvString& name, const VariableNameRegistry& registry) {
  constexpr std::size_t kLongestNumber = 7;
  // Among so many names the low numbers are likely to be taken, and trying them all would be slow.
  constexpr int kManyNames = 100;

  std::wstring base = name.str();
  const std::size_t numberStart = base.find_last_not_of(L"0123456789") + 1;
  int number = registry.newNameCount() >= kManyNames ? registry.newNameCount() : 0;
  if (numberStart < base.size() && base.size() - numberStart <= kLongestNumber) {
    if (number == 0) number = std::stoi(base.substr(numberStart));
    base.resize(numberStart);
  }
  for (;;) {
    KvString candidate = base + std::to_wstring(++number);
    if (!registry.findByNewName(candidate) && !registry.findByOldName(candidate)) return candidate;
  }
}

// An entry stands for a cloned variable once that has been placed.
bool isCloned(const VariableNameEntry* entry) { return entry && entry->nameChanged; }

// Null outside a clone, and for a variable without a network.
VariableNameRegistry* registryOf(const KvDbAssocVariable& clone) {
  const auto network = openTyped<KvDbAssocNetwork>(clone.owningNetwork());
  const auto context = findNetCloneCtx(clone.database());
  return network && context ? &context->nameRegistryForNetwork(*network) : nullptr;
}

// None when the expression does not parse.
KvArray<KvString> namesInExpressionOf(const KvDbAssocVariable& variable) {
  LmExpression::Parser parser;
  parser.setExpression(variable.expression());
  return namesUsedBy(parser);
}

KvDbObjectId variableSeenFrom(const KvDbAssocVariable& variable, const KvString& name) {
  return impOf(variable).findObjectByName(name, KvDbAssocVariable::desc());
}

// Makes the dependencies anew, on the variables of the clone's own network.
void rebind(KvDbAssocVariable& clone, const KvString& expression, const KvString& evaluatorId = {}) {
  impOf(clone).setExpression(clone, expression, evaluatorId, /*checkForCycles=*/true, /*updateDependencies=*/true);
}

void keepOrFreeze(const KvDbAssocVariable& source, KvDbAssocVariable& clone) {
  const bool meansTheSame = std::ranges::all_of(namesInExpressionOf(clone), [&](const KvString& name) {
    const KvDbObjectId hereId = variableSeenFrom(clone, name);
    const KvDbObjectId thereId = variableSeenFrom(source, name);
    return hereId && (thereId.isNull() || thereId == hereId);
  });
  if (meansTheSame) {
    rebind(clone, clone.expression());
  } else {
    impOf(clone).freeze(clone);
  }
}

void freezeUncloned(const KvDbAssocVariable& source, KvDbAssocVariable& clone) {
  const VariableNameRegistry* const registry = registryOf(clone);
  if (!registry) return;
  LmExpression::Parser parser;
  for (const KvString& name : namesInExpressionOf(clone)) {
    if (isCloned(registry->findByNewName(name))) continue;
    const auto input = impOf(source).openVariableNamed(name);
    if (!input) return impOf(clone).freeze(clone);
    if (const auto number = input->value().toDouble()) parser.defineConstant(name, *number);
  }
  parser.setExpression(clone.expression());
  if (parser.isConstantExpression()) return impOf(clone).freeze(clone);
  rebind(clone, parser.echo(), clone.evaluatorId());
}

// Which variable of the destination may stand in for one that a clone reads.
enum class Reuse { kAnyOfThatName, kOnlyTheSame };

// Copies the variables that a clone reads, directly or not, into its network.
class ReferenceCloner {
 public:
  ReferenceCloner(KvDbIdMapping& idMap, Reuse reuse) : m_idMap(idMap), m_reuse(reuse) {}

  void run(const KvDbAssocVariable& source, const KvDbAssocVariable& clone) {
    for (enter(source, clone); !m_frames.empty();) {
      Frame& frame = m_frames.back();
      const auto current = openOrThrow<KvDbAssocVariable>(frame.cloneId, kForWrite);
      if (frame.next < frame.names.length()) {
        provide(frame, *current, frame.names[frame.next++]);
        continue;
      }
      frame.renamer.setExpression(current->expression());
      rebind(*current, frame.renamer.echo());
      m_frames.pop_back();
    }
  }

 private:
  // It keeps nothing open: every search by name reads all variables again that are being modified.
  struct Frame {
    KvDbObjectId sourceId;
    KvDbObjectId cloneId;
    KvArray<KvString> names;
    int next = 0;
    // Learns the names that the inputs have in the destination.
    LmExpression::Parser renamer;
  };

  void enter(const KvDbAssocVariable& source, const KvDbAssocVariable& clone) {
    KvArray<KvString> names = namesInExpressionOf(clone);
    if (names.isEmpty() || !openTyped<KvDbAssocNetwork>(clone.owningNetwork())) return;
    m_frames.push_back({source.objectId(), clone.objectId(), std::move(names)});
  }

  void provide(Frame& frame, const KvDbAssocVariable& clone, const KvString& name) {
    const auto input = impOf(*openOrThrow<KvDbAssocVariable>(frame.sourceId)).openVariableNamed(name);
    const VariableNameRegistry* const registry = registryOf(clone);
    if (!input || !registry) return;

    if (const VariableNameEntry* const entry = registry->findByOldName(name); isCloned(entry)) {
      if (entry->newName != entry->oldName) frame.renamer.setDisplayName(name, entry->newName);
      return;
    }
    if (const VariableNameEntry* const entry = registry->findByNewName(name)) {
      if (isCloned(entry) || mayStandIn(variableSeenFrom(clone, name), *input)) return;
    }
    const auto copy = copyInto(*openOrThrow(clone.owningNetwork(), kForWrite), *input);
    if (!copy->name().equalsNoCase(name)) frame.renamer.setDisplayName(name, copy->name());
    enter(*input, *copy);
  }

  bool mayStandIn(KvDbObjectId presentId, const KvDbAssocVariable& input) const {
    return presentId && (m_reuse == Reuse::kAnyOfThatName || presentId == input.objectId());
  }

  // The host has translated its own clones by now, and knows nothing of this one.
  KvArray<KvDbEvalVariant> translated(KvArray<KvDbEvalVariant> xData) const {
    if (m_idMap.isWithinOneDatabase()) return xData;
    for (KvDbEvalVariant& value : xData) {
      if (const auto id = value.toObjectId()) value = {m_idMap.valueOf(*id), value.restype()};
    }
    return xData;
  }

  KvDbObjectPtr<KvDbAssocVariable> copyInto(KvDbObject& network, const KvDbAssocVariable& original) {
    auto copy = createObject<KvDbAssocVariable>(original.isA());
    if (!copy) throw KvError_WithId(Kvsys::eNotApplicable, original.objectId());
    impOf(*copy).copyDefinitionFrom(impOf(original));
    copy->setXData(translated(original.xData()));
    KvDbIdPair pair{original.objectId(), kvdbDatabaseService().addObject(*network.database(), *copy)};
    copy->appendToOwner(pair, network, m_idMap);
    return copy;
  }

  KvDbIdMapping& m_idMap;
  Reuse m_reuse;
  std::vector<Frame> m_frames;
};

// The host's copy modes, by what they mostly ask for. The context of a clone may overrule the mode.
enum class CopyMode : std::int16_t { kPlain = 0, kFreeze = 1, kKeep = 2, kBringMissing = 3, kBringAll = 4 };

enum class Treatment { kNone, kKeepOrFreeze, kFreezeUncloned, kCloneReusingNames, kCloneReusingTheSame };

Treatment treatmentFor(KvDb::DeepCloneContext context, CopyMode mode) {
  if (context == KvDb::kExplodeContext) return Treatment::kCloneReusingTheSame;
  const bool isCopy = context == KvDb::kCopyContext;
  const bool makesBlock = context == KvDb::kBlockContext || context == KvDb::kWblockContext;
  switch (mode) {
    case CopyMode::kPlain: return isCopy ? Treatment::kKeepOrFreeze : Treatment::kNone;
    case CopyMode::kFreeze: return isCopy ? Treatment::kKeepOrFreeze : Treatment::kFreezeUncloned;
    case CopyMode::kKeep: return makesBlock ? Treatment::kCloneReusingTheSame : Treatment::kKeepOrFreeze;
    case CopyMode::kBringMissing: return makesBlock ? Treatment::kCloneReusingTheSame : Treatment::kCloneReusingNames;
    case CopyMode::kBringAll: return Treatment::kCloneReusingTheSame;
  }
  return Treatment::kNone;
}

}  // namespace

void KvDbImpAssocVariable::appendToOwner(KvDbObject& clone, KvDbIdPair& pair, KvDbObject& owner, KvDbIdMapping& idMap) {
  const auto network = isAnonymousVariable() ? nullptr : networkToHoldClones(owner);
  if (!network) return KvDbImpAssocAction::appendToOwner(clone, pair, owner, idMap);
  const auto context = findNetCloneCtx(&idMap.destDb());
  if (!context) kvThrow(Kvsys::eUndefinedVariable);
  VariableNameRegistry& registry = context->nameRegistryForNetwork(*network);

  const KvString oldName = m_name;
  const VariableNameEntry* const earlierClone = registry.findByOldName(oldName);
  if (const KvString& wanted = isCloned(earlierClone) ? earlierClone->newName : oldName;
      registry.findByNewName(wanted)) {
    const auto status = setName(static_cast<KvDbAssocVariable&>(clone), freeNameAfter(wanted, registry),
                                /*updateReferencingExpressions=*/true);
    if (status != Kvsys::eOk) return;
  }
  KvDbImpAssocAction::appendToOwner(clone, pair, *network, idMap);
  if (pair.isOwnerXlated) registry.addName(oldName, m_name);
}

Kvsys::ErrorStatus KvDbImpAssocVariable::postProcessAfterDeepClone(KvDbAssocAction& variable, KvDbIdMapping& idMap) {
  const auto& source = static_cast<KvDbAssocVariable&>(variable);
  const auto clone = openTyped<KvDbAssocVariable>(idMap.valueOf(source.objectId()), kForWrite);
  // In the clone of a whole network every name finds its variable again.
  if (!clone || idMap.cloneOf(owningNetwork())) return Kvsys::eOk;

  switch (treatmentFor(idMap.deepCloneContext(), CopyMode(kvdbDatabaseService().copyMode(idMap.origDb())))) {
    case Treatment::kNone: break;
    case Treatment::kKeepOrFreeze: keepOrFreeze(source, *clone); break;
    case Treatment::kFreezeUncloned: freezeUncloned(source, *clone); break;
    case Treatment::kCloneReusingNames: ReferenceCloner(idMap, Reuse::kAnyOfThatName).run(source, *clone); break;
    case Treatment::kCloneReusingTheSame: ReferenceCloner(idMap, Reuse::kOnlyTheSame).run(source, *clone); break;
  }
  return Kvsys::eOk;
}
