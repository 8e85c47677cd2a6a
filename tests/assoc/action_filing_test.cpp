// The records of actions, bodies and value parameters.

#include <cinttypes>

#include "assoc/action_fixture.h"
#include "assoc/filer_values.h"
#include "assoc/param_based_action_body_impl.h"
#include "assoc/restore_entity_state_body.h"
#include "filing/drawing_file.h"
#include "filing/record_writer.h"
#include "support/every_file_format.h"
#include "support/small_stack.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Groups = std::vector<KvDxfGroup>;

// Checks the records of actions, bodies and value parameters, as lists of DXF groups and as DWG
// bytes, and then whole drawings that are saved and loaded. The fixture builds the expected record
// from stretches; its tests compare these with what an object writes, or change one field and
// expect the reading to fail. From version 30 the parameters stand in the action's record, while
// in version 29 they stand in its body's, so saving and loading move them between the two. The
// drawing tests follow that move through damaged lists, bodies without room for parameters and
// deep ownership.
KvDxfGroup number(std::int64_t value) { return {90, value}; }
KvDxfGroup marker(const wchar_t* name) { return {100, KvString(name)}; }

// Takes the head by value, so a sum never changes the named stretches it is built from.
Groups operator+(Groups head, const Groups& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Gives the action an owned dependency, one it merely refers to, a parameter and the value
// parameter Len; head(), dependencies() and params() spell out exactly this state.
class ActionRecords : public ActionFixture {
 protected:
  KvDbDwgFiler dwgFiler(int version, int maintenance = 0) {
    return KvDbDwgFiler(KvDb::kFileFiler, &database(), KvDb::KvDbDwgVersion{version}, maintenance);
  }
  KvDbDxfFiler dxfFiler(int version) {
    return KvDbDxfFiler(KvDb::kFileFiler, &database(), KvDb::KvDbDwgVersion{version});
  }

  // `record` is a database object or anything else with the four record operations.
  template <class T>
  Groups dxfOf(const T& record, int version = 33) {
    KvDbDxfFiler filer = dxfFiler(version);
    EXPECT_EQ(record.dxfOutFields(filer), Kvsys::eOk);
    return filer.groups();
  }
  template <class T>
  Kvsys::ErrorStatus readDxf(T&& record, const Groups& groups, int version = 33) {
    // Returns the status instead of expecting success, because many tests want the reading to be
    // refused.
    KvDbDxfFiler filer = dxfFiler(version);
    filer.setGroups(groups);
    return record.dxfInFields(filer);
  }
  // Hands `write` a writer that has written the host's part of an object without owner.
  template <class Write>
  KvDbDwgFiler dwgRecord(int version, int maintenance, Write write) {
    KvDbDwgFiler filer = dwgFiler(version, maintenance);
    // The writer works on the filer itself, so the returned filer can go straight to
    // dwgInFields(), and its bytes can be compared with a copy.
    DwgRecordWriter out(filer);
    out.softPointer(kNullId);
    out.int32(0);
    out.hardOwner(kNullId);
    out.int32(0);
    write(out);
    return filer;
  }
  // The same with an action's fields up to its count of dependencies.
  template <class Write>
  KvDbDwgFiler actionRecord(int version, int maintenance, int recordVersion, Write write) {
    return dwgRecord(version, maintenance, [&](DwgRecordWriter& out) {
      // The version of the record is separate from that of the file, so the two can be made to
      // disagree. The fields 7 and 8 are told apart when they are read back as the action's index
      // and its highest dependency index.
      out.int16(recordVersion);
      out.int32(kFailedToEvaluateAssocStatus);
      out.softPointer(networkId);
      out.hardOwner(bodyId);
      out.int32(7);
      out.int32(8);
      write(out);
    });
  }

  // The record of an action with two dependencies, a parameter and a value parameter, in three stretches.
  Groups head(int version) const {
    // Eight groups, so the count of dependencies that follows is group 8 counted from zero.
    // DamageIsRefused relies on these positions.
    return {{330, networkId}, marker(L"ZeRiAssocAction"),
            number(version),  number(1),
            {330, networkId}, {360, bodyId},
            number(1),        number(1)};
  }
  // The group code tells ownership: 360 for the dependency the action owns, 330 for the one it
  // refers to.
  Groups dependencies() const { return {number(2), {360, ownedId}, {330, referredId}}; }
  // A version and a count stand before the parameters, and again before the value parameters: 0
  // and 1 both times.
  Groups params() const { return Groups{number(0), number(1), {360, paramId}, number(0), number(1)} + valueParam(); }
  Groups valueParam() const {
    // After the version come the name, the unit type and the number of values. Then follows a pair
    // for each value, the value and its input variable, here null, and at the end the dependency
    // on the controlled object.
    return Groups{number(0), {1, KvString(L"Len")}, number(1), number(1)} + kValue +
           Groups{{330, kNullId}, {330, ownedId}};
  }

  void SetUp() override {
    // Runs after the members below are initialised, so ownedId already exists when it becomes the
    // controlled object.
    setParamValue(actionId, L"Len", 2.5);
    action()->setValueParamUnitType(L"Len", KvValue::kDistance);
    action()->setValueParamControlledObjectDep(L"Len", ownedId);
  }

  const KvDbObjectId bodyId = action()->actionBody();
  const KvDbObjectId ownedId = depend(actionId, kReads, addLine());
  const KvDbObjectId referredId = depend(actionId, kWrites, addLine(), /*isOwned=*/false);
  const KvDbObjectId paramId = addParam(actionId, L"Edge");
  // Taken from the variant's own output, so the expected records do not have to know how a value
  // is written.
  const Groups kValue = dxfOf(KvDbEvalVariant(2.5));
  const Groups kBodyHead = {{330, actionId}, marker(L"ZeRiAssocActionBody")};
};

TEST_F(ActionRecords, DxfKeepsTheParametersInTheActionOrInTheBody) {
  // In version 30 the action writes record version 2 with its parameters, and the body writes
  // nothing beyond its own version.
  EXPECT_EQ(dxfOf(*action(), 30), head(2) + dependencies() + params());
  EXPECT_EQ(dxfOf(*body(), 30), kBodyHead + Groups{number(2)});

  // This must come before writing for version 29: it hands the parameters to the body, which then
  // writes them in the same form, while the action's record ends after its dependencies.
  action()->decomposeForSave(KvDb::kDxfFile, KvDb::kVersion29);
  EXPECT_EQ(dxfOf(*action(), 29), head(1) + dependencies());
  EXPECT_EQ(dxfOf(*body(), 29),
            kBodyHead + (Groups{number(1), marker(L"ZeRiAssocParamBasedActionBody"), number(0)}) + params());
}

TEST_P(EveryFileFormat, AnActionKeepsItsParametersAndFollowsItsInput) {
  ActionDrawing drawing;
  const KvDbObjectId inputId = drawing.addLine();
  drawing.depend(drawing.actionId, ActionDrawing::kReads, inputId);
  const KvDbObjectId paramId = drawing.addParam(drawing.actionId, L"Edge");
  setParamValue(drawing.actionId, L"Len", 2.5);
  // The action must be saved as up to date, or the change of its status after loading would prove
  // nothing.
  drawing.action()->setStatus(kIsUpToDateAssocStatus);

  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  const KvDbObjectId loadedId = loaded.counterpartOf(drawing.actionId);
  EXPECT_THAT(paramValues(loadedId, L"Len"), ElementsAre(2.5));
  EXPECT_EQ(read<KvDbAssocAction>(loadedId)->paramAtName(L"Edge"), loaded.counterpartOf(paramId));
  // The result is a list of differences, so an empty one means that the loaded action matches the
  // saved one.
  EXPECT_THAT(impOf(*read<KvDbAssocAction>(loadedId)).compareWith(drawing.imp(), GetParam().version), IsEmpty());
  modifyObject(loaded.counterpartOf(inputId));
  EXPECT_EQ(statusOfObject(loadedId), kChangedTransitivelyAssocStatus);
}

TEST_F(ActionRecords, DwgIsReadAndWrittenFieldForField) {
  const auto writeRest = [&](DwgRecordWriter& out) {
    // Each line holds one entry. A dependency is a flag and then an id, whose kind follows the
    // flag: a hard owner if owned, a soft pointer if not.
    out.int32(2);
    out.boolean(true), out.hardOwner(ownedId);
    out.boolean(false), out.softPointer(referredId);
    out.int16(0), out.int32(1), out.hardOwner(paramId);
    out.int16(0), out.int32(1);
    // A value parameter with two values of different types, one with an input variable and one
    // without; the unit type 2 is read back as an angle.
    out.int32(0), out.string(L"Turn"), out.int32(2), out.int32(2);
    out.embedded(KvDbEvalVariant(0.5)), out.softPointer(ownedId);
    out.embedded(KvDbEvalVariant(L"x")), out.softPointer(kNullId);
    out.softPointer(referredId);
  };
  KvDbDwgFiler source = actionRecord(30, 0, 2, writeRest);
  ASSERT_EQ(action()->dwgInFields(source), Kvsys::eOk);
  EXPECT_EQ(imp().status(), kFailedToEvaluateAssocStatus);
  EXPECT_EQ(imp().actionIndex(), 7);
  EXPECT_EQ(imp().getMaximumAssocDepIndex(), 8);
  EXPECT_EQ(imp().valueParamUnitType(L"Turn"), KvValue::kAngle);
  EXPECT_EQ(imp().valueParam(L"Turn")->controlledObjectDepId(), referredId);

  // Written again for the same version, the action must give the same bytes, so no field may be
  // dropped or normalised on the way.
  KvDbDwgFiler copy = dwgFiler(30);
  action()->dwgOutFields(copy);
  EXPECT_EQ(copy.bytes(), source.bytes());
}

TEST_F(ActionRecords, OneOldReleaseHardOwnsEveryDependency) {
  // The flag says "not owned", but the id is written as a hard owner. Version 27 takes this with
  // maintenance number 25 and refuses the same fields with 24.
  const auto referredButHard = [&](DwgRecordWriter& out) { out.int32(1), out.boolean(false), out.hardOwner(ownedId); };
  KvDbDwgFiler other = actionRecord(27, 24, 1, referredButHard);
  EXPECT_EQ(action()->dwgInFields(other), Kvsys::eUnsupportedVersion);

  KvDbDwgFiler source = actionRecord(27, 25, 1, referredButHard);
  ASSERT_EQ(action()->dwgInFields(source), Kvsys::eOk);
  EXPECT_THAT(imp().dependencyIds(), ElementsAre(ownedId));
  // Ownership comes from the flag and not from the kind of the id, and writing the action must
  // bring back the same odd pair.
  EXPECT_FALSE(imp().dependencies().isOwnedAt(0));
  KvDbDwgFiler copy = dwgFiler(27, 25);
  action()->dwgOutFields(copy);
  EXPECT_EQ(copy.bytes(), source.bytes());
}

TEST_F(ActionRecords, VersionZeroPassesOnlyInDxf) {
  EXPECT_EQ(readDxf(*action(), head(0) + dependencies()), Kvsys::eOk);
  // What was read as version 0 is written as version 2, with four zeros added: version and count
  // of the parameters, then version and count of the value parameters, both lists being empty.
  EXPECT_EQ(dxfOf(*action()), head(2) + dependencies() + Groups(4, number(0)));
  // DWG refuses 0, which DXF has just accepted, and 3, which lies above the highest version
  // written here.
  for (const int version : {0, 3}) {
    KvDbDwgFiler source = actionRecord(33, 0, version, [](auto& out) { out.int32(0); });
    EXPECT_EQ(action()->dwgInFields(source), Kvsys::eUnsupportedVersion);
  }
}

TEST_F(ActionRecords, DamageIsRefused) {
  // Positions in the table count from zero in this record: head() fills 0 to 7, dependencies() 8
  // to 10 and params() the rest. For example, 12 is the parameter count and 19 the number of
  // values of Len.
  const Groups whole = head(2) + dependencies() + params();
  // Far more entries than the record holds, so the count cannot be believed before the data is
  // there.
  const KvDxfGroup kHuge = number(0x7fffffff);
  const struct {
    const char* what;
    int position;
    KvDxfGroup group;
  } kCases[] = {{"marker", 1, marker(L"ZeRiAssocNetwork")},
                {"version", 2, number(3)},
                {"negative dependency count", 8, number(-1)},
                {"huge dependency count", 8, kHuge},
                {"kind of dependency", 10, {340, referredId}},
                {"version of the parameters", 11, number(1)},
                {"huge parameter count", 12, kHuge},
                {"version of the value parameters", 14, number(1)},
                {"huge value parameter count", 15, kHuge},
                {"version of a value parameter", 16, number(1)},
                {"negative value count", 19, number(-1)},
                {"huge value count", 19, kHuge},
                {"value", 20, marker(L"")}};
  // The undamaged record has to pass first; otherwise the refusals below could have another cause.
  ASSERT_EQ(readDxf(*action(), whole), Kvsys::eOk);
  for (const auto& [what, position, group] : kCases) {
    // A fresh copy for each case, so that one damaged group is the sole reason for the refusal.
    Groups damaged = whole;
    damaged[position] = group;
    EXPECT_EQ(readDxf(*action(), damaged), Kvsys::eUnsupportedVersion) << what;
  }
  // In DWG the count is the last field written, so nothing follows it to be read.
  for (const int count : {-1, 0x7fffffff}) {
    KvDbDwgFiler source = actionRecord(29, 0, 1, [&](auto& out) { out.int32(count); });
    EXPECT_EQ(action()->dwgInFields(source), Kvsys::eUnsupportedVersion);
  }
}

TEST_F(ActionRecords, AValueParameterComesBackFromDwgUnlessItsVersionIsUnknown) {
  KvDbImpValueParam written;
  written.setName(L"Gap");
  written.setUnitType(KvValue::kAngle);
  // A number with an input variable and a text without one, so both kinds of value and both kinds
  // of id make the trip.
  written.params() = {{0.5, ownedId}, {KvString(L"x"), kNullId}};
  written.setControlledObjectDepId(referredId);
  KvDbDwgFiler filer = dwgFiler(30);
  ASSERT_EQ(written.dwgOutFields(filer), Kvsys::eOk);

  KvDbImpValueParam read;
  ASSERT_EQ(read.dwgInFields(filer), Kvsys::eOk);
  EXPECT_EQ(read.name(), L"Gap");
  EXPECT_EQ(read.unitType(), KvValue::kAngle);
  EXPECT_EQ(read.controlledObjectDepId(), referredId);
  ASSERT_EQ(read.params().length(), 2);
  EXPECT_EQ(read.params()[0].value, KvDbEvalVariant(0.5));
  EXPECT_EQ(read.params()[0].inputVariableId, ownedId);
  EXPECT_EQ(read.params()[1].value, KvDbEvalVariant(KvString(L"x")));
  EXPECT_EQ(read.params()[1].inputVariableId, kNullId);
  EXPECT_THAT(read.compareWith(written, KvDb::kCurrentVersion), IsEmpty());

  KvDbDwgFiler newer = dwgFiler(30);
  DwgRecordWriter out(newer);
  // Complete apart from its version, 1 in place of 0: it has a name, a unit type, no values and no
  // controlled object. The version alone must cause the refusal.
  out.int32(1), out.string(L"Gap"), out.int32(0), out.int32(0), out.softPointer(kNullId);
  EXPECT_EQ(KvDbImpValueParam().dwgInFields(newer), Kvsys::eUnsupportedVersion);
}

TEST_F(ActionRecords, ANetworkLeavesItsDependenciesOut) {
  depend(networkId, kReads, addLine());
  const Groups groups = dxfOf(*read(networkId));
  // The count of dependencies stands seven groups after the marker, as in head(), where the marker
  // is group 1 and the count follows as group 8. It is 0 although the network has just been given
  // a dependency.
  EXPECT_EQ(std::ranges::find(groups, marker(L"ZeRiAssocAction"))[7], number(0));
}

TEST_F(ActionRecords, LoadingAnOldRecordTakesTheParametersFromTheBodyOnce) {
  // Brings the objects into the state an old file leaves them in: the body holds the parameters
  // and owns the true one, and the action's record, read next, names none.
  action()->decomposeForSave(KvDb::kDxfFile, KvDb::kVersion29);
  edit(paramId)->setOwnerId(bodyId);
  readDxf(*action(), head(1) + dependencies(), 29);
  ASSERT_EQ(action()->paramCount(), 0);

  // Moves the parameters back to the action and makes it the owner again, so the record matches
  // the one for current versions.
  action()->composeForLoad(KvDb::kDxfFile, KvDb::kVersion29, nullptr);
  EXPECT_EQ(dxfOf(*action()), head(2) + dependencies() + params());
  EXPECT_EQ(read(paramId)->ownerId(), actionId);

  // A second call must find nothing left in the body. If the body still kept its copy, the removed
  // parameter would return.
  action()->removeValueParam(L"Len");
  action()->composeForLoad(KvDb::kDxfFile, KvDb::kVersion29, nullptr);
  EXPECT_EQ(imp().valueParam(L"Len"), nullptr);
}

// Gives the text of the KvError that loading throws, or an empty string if the drawing loads.
// Other exceptions pass through and fail the test.
std::string loadFailure(const std::string& bytes, KvDb::FileType type) {
  try {
    kvdbLoadFromBytes(bytes, type);
  } catch (const KvError& error) {
    return error.what();
  }
  return "";
}

// An old file whose body lists, beside a true parameter, the action itself or an object above it. Taken over, these
// would make the action its own owner, and loading would go round it without end.
TEST(DamagedOldFile, AnActionThatWouldOwnItselfIsRefusedInOneLineThatNamesIt) {
  enum Listed { kItself, kItsNetwork, kTheDictionaryOfItsNetwork };
  for (const FileFormat format : {dwgFormat(29), dxfFormat(29)}) {
    for (const Listed listed : {kItself, kItsNetwork, kTheDictionaryOfItsNetwork}) {
      SCOPED_TRACE(format.name() + ", case " + std::to_string(listed));
      ActionDrawing drawing;
      drawing.addParam(drawing.actionId, L"Edge");
      // The three cases climb one step at a time: the action, the network that owns it, and the
      // dictionary that owns the network.
      const KvDbObjectId listedId = listed == kItself       ? drawing.actionId
                                    : listed == kItsNetwork ? drawing.networkId
                                                            : read(drawing.networkId)->ownerId();
      int index = 0;
      // addParam() takes any of these ids here, so the damage can be made with the ordinary
      // interface and then saved.
      ASSERT_EQ(drawing.action()->addParam(listedId, index), Kvsys::eOk);

      const std::string failure = loadFailure(drawing.savedBytes(format), format.type);
      // The message is expected to give the handle in upper-case hexadecimal, which is how PRIX64
      // prints it.
      const std::string action = KvString::format(L"action %" PRIX64, drawing.actionId.handle()).toUtf8();
      EXPECT_THAT(failure,
                  testing::HasSubstr(action + ": its parameters include the action itself or an object above it"));
      EXPECT_EQ(failure.find('\n'), std::string::npos);
    }
  }
}

// Two actions of an old file that list each other among the parameters: each stays where its file puts it, and the
// true parameter of the first goes over from its body to it.
TEST(DamagedOldFile, AnotherActionAmongTheParametersKeepsItsOwner) {
  for (const FileFormat format : {dwgFormat(29), dxfFormat(29)}) {
    SCOPED_TRACE(format.name());
    ActionDrawing drawing;
    const KvDbObjectId paramId = drawing.addParam(drawing.actionId, L"Edge");
    // Puts the true parameter under the body, as in an old file, so its move to the action can be
    // seen after loading.
    edit(paramId)->setOwnerId(drawing.action()->actionBody());
    const KvDbObjectId otherId = drawing.addAction();
    int index = 0;
    ASSERT_EQ(drawing.action()->addParam(otherId, index), Kvsys::eOk);
    // With each action listed by the other, taking over everything listed would make each the
    // owner of the other.
    ASSERT_EQ(edit<KvDbAssocAction>(otherId)->addParam(drawing.actionId, index), Kvsys::eOk);

    const Drawing loaded = Drawing::loadedFrom(drawing.savedBytes(format), format.type);
    const KvDbObjectId actionId = loaded.counterpartOf(drawing.actionId);
    const KvDbObjectId networkId = loaded.counterpartOf(drawing.networkId);
    EXPECT_EQ(read(actionId)->ownerId(), networkId);
    EXPECT_EQ(read(loaded.counterpartOf(otherId))->ownerId(), networkId);
    EXPECT_EQ(read(loaded.counterpartOf(paramId))->ownerId(), actionId);
    // The other action stays in the list, in its place after the true parameter, even though this
    // action does not become its owner.
    EXPECT_THAT(read<KvDbAssocAction>(actionId)->ownedParams(),
                ElementsAre(loaded.counterpartOf(paramId), loaded.counterpartOf(otherId)));
  }
}

// Files of these versions keep the parameters of an action in its body, and only bodies of some kinds have a place
// for them there.
TEST(OldFile, AnActionWhoseParametersWouldBeLostIsRefusedInOneLineThatNamesIt) {
  ActionDrawing drawing;
  setParamValue(drawing.actionId, L"Width", 2.5);
  // This kind of body has no place for parameters in the old versions; the first action has an
  // ordinary body and must not stand in the way of saving.
  const KvDbObjectId restoring = drawing.addAction(KvDbAssocRestoreEntityStateActionBody::desc());
  // The saved bytes are not needed, just the text of the error, or an empty string if saving
  // succeeds.
  const auto failureOf = [&](FileFormat format) -> std::string {
    try {
      const std::string bytes = drawing.savedBytes(format);
    } catch (const KvError& error) {
      return error.what();
    }
    return {};
  };
  const std::string record = KvString::format(L"record ACDBASSOCACTION %" PRIX64 ": ", restoring.handle()).toUtf8();
  for (const FileFormat format : {dwgFormat(27), dxfFormat(27), dwgFormat(29), dxfFormat(29)}) {
    SCOPED_TRACE(format.name());
    // Without parameters the same action and body can be saved, so the kind of body alone is no
    // reason to refuse.
    EXPECT_EQ(failureOf(format), "") << "it has nothing to lose";
    setParamValue(restoring, L"Width", 12.5);
    EXPECT_EQ(failureOf(format), record + "its body cannot keep its parameters in a file of version " +
                                     std::to_string(format.version) +
                                     ", so it can be saved only in version 30 or later");
    // Takes the parameter away again, so the next format also starts with nothing to lose.
    ASSERT_EQ(edit<KvDbAssocAction>(restoring)->removeValueParam(L"Width"), Kvsys::eOk);
  }
  drawing.addParam(restoring, L"Edge");
  // With the body erased, a different message is expected: the action has no body at all, rather
  // than one that cannot keep parameters.
  edit(read<KvDbAssocAction>(restoring)->actionBody())->erase();
  EXPECT_EQ(failureOf(dxfFormat(29)), record +
                                          "it has no body to keep its parameters in a file of version 29, so it "
                                          "can be saved only in version 30 or later");
  // Version 30 keeps the parameters in the action's own record, so the missing body no longer
  // matters.
  EXPECT_EQ(failureOf(dxfFormat(30)), "");
}

// An old file whose body keeps a parameter that has no owner: the action takes it, as it takes those of its body.
TEST(OldFile, AParameterWithoutAnOwnerGoesToTheAction) {
  for (const FileFormat format : {dwgFormat(29), dxfFormat(29)}) {
    SCOPED_TRACE(format.name());
    ActionDrawing drawing;
    const KvDbObjectId paramId = drawing.addParam(drawing.actionId, L"Edge");
    // The parameter stays in the action's list and loses just its owner, so the loader has to find
    // the new one through the list.
    edit(paramId)->setOwnerId(kNullId);

    const Drawing loaded = Drawing::loadedFrom(drawing.savedBytes(format), format.type);
    EXPECT_EQ(read(loaded.counterpartOf(paramId))->ownerId(), loaded.counterpartOf(drawing.actionId));
  }
}

// An old file whose body lists, beside a true parameter, a table of the drawing, which nothing owns. Taken over, the
// table would go with the action, and the drawing would then save a file that does not load.
TEST(DamagedOldFile, ATableAmongTheParametersStaysWithTheDrawing) {
  for (const FileFormat format : {dwgFormat(29), dxfFormat(29)}) {
    SCOPED_TRACE(format.name());
    ActionDrawing drawing;
    drawing.addParam(drawing.actionId, L"Edge");
    int index = 0;
    ASSERT_EQ(drawing.action()->addParam(drawing.database().roots().layerTable, index), Kvsys::eOk);

    Drawing loaded = Drawing::loadedFrom(drawing.savedBytes(format), format.type);
    EXPECT_EQ(read(loaded.database().roots().layerTable)->ownerId(), kNullId);
    // Erasing the action would take along whatever it owns. The save and load that follow would
    // fail if the table had gone with it.
    edit(loaded.counterpartOf(drawing.actionId))->erase();
    EXPECT_NO_THROW(loaded.savedAndLoaded(format));
  }
}

// A newer file may make each action own the next among its parameters, ten thousand deep: it loads whole, whatever
// stack the loading has.
TEST(NestedActions, AChainOfActionsOwningOneAnotherAsParametersLoadsWhole) {
  constexpr int kDepth = 10000;
  ActionDrawing drawing;
  std::vector<KvDbObjectId> chain = {drawing.actionId};
  for (int i = 0; i < kDepth; ++i) {
    const KvDbObjectId next = drawing.addAction();
    int index = 0;
    ASSERT_EQ(edit<KvDbAssocAction>(chain.back())->addParam(next, index), Kvsys::eOk);
    // Listing the next action as a parameter does not settle who owns it here, so the owner is set
    // as well; the chain hangs together by both.
    edit(next)->setOwnerId(chain.back());
    chain.push_back(next);
  }
  for (const FileFormat format : kBothFileTypes) {
    SCOPED_TRACE(format.name());
    const std::string bytes = drawing.savedBytes(format);
    // The bytes are made outside, so loading and the checks are what has to manage with the small
    // stack. A loader that called itself once for each of the ten thousand levels would run out of
    // it.
    onSmallStack([&] {
      try {
        const Drawing loaded = Drawing::loadedFrom(bytes, format.type);
        // Samples the first, the middle and the last link: 1, 5000 and 10000. The chain has one
        // entry more than kDepth, because it begins with the drawing's own action.
        for (const int i : {1, kDepth / 2, kDepth}) {
          EXPECT_EQ(read(loaded.counterpartOf(chain[i]))->ownerId(), loaded.counterpartOf(chain[i - 1]));
          EXPECT_THAT(read<KvDbAssocAction>(loaded.counterpartOf(chain[i - 1]))->ownedParams(),
                      ElementsAre(loaded.counterpartOf(chain[i])));
        }
      } catch (const KvError& error) {
        ADD_FAILURE() << error.what();
      }
    });
  }
}

TEST_F(ActionRecords, TheLegacyPartHasEitherValueParametersOrADependency) {
  // The zeros are the part's own first field, the version and count of the parameters, and the
  // version of the value parameters. The next group is therefore the count of value parameters,
  // which decides the form: 0 is followed by a dependency, 1 by a value parameter.
  const Groups start = {marker(L"ZeRiAssocParamBasedActionBody"), number(0), number(0), number(0), number(0)};
  KvDbImpAssocParamBasedActionBody part(/*hasLegacyDependency=*/true);
  const Groups withDependency = start + Groups{number(0), number(4), {330, ownedId}};
  const Groups withValues = start + Groups{number(1)} + valueParam();
  for (const Groups& groups : {withDependency, withValues}) {
    EXPECT_EQ(readDxf(part, groups, 29), Kvsys::eOk);
    EXPECT_EQ(dxfOf(part, 29), groups);
  }
  // The dependency is still the one from the first record, since the second carried value
  // parameters and none of its own.
  EXPECT_EQ(part.assocDependencyID(), ownedId);
  EXPECT_THAT(dxfOf(part, 30), IsEmpty());

  // The part has no fields from version 30 on, so an empty record is right there, and reading it
  // clears the value parameters left from the loop.
  EXPECT_EQ(readDxf(part, {}, 30), Kvsys::eOk);
  EXPECT_TRUE(part.legacyParams().valueParams.isEmpty());
  // A count of 0 promises a dependency to this part, so a record that ends here is incomplete.
  EXPECT_EQ(readDxf(part, start + Groups{number(0)}, 29), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(readDxf(part, start + Groups{number(-1)}, 29), Kvsys::eUnsupportedVersion);
}

TEST_F(ActionRecords, ALegacyValuePassesOnlyInDwgAndDoesNotSpoilADxfFile) {
  KvDbImpAssocParamBasedActionBody part;
  KvDbDwgFiler source = dwgFiler(29);
  // The second field is 5 where 0 is usual. DWG accepts it and must write it back unchanged.
  for (const int field : {0, 5, 0, 0, 0}) source.write<std::int32_t>(field);
  EXPECT_EQ(part.dwgInFields(source), Kvsys::eOk);
  KvDbDwgFiler copy = dwgFiler(29);
  part.dwgOutFields(copy);
  EXPECT_EQ(copy.bytes(), source.bytes());

  // The part still holds the 5, but its DXF output has to be readable, so the value may not appear
  // there. Put into the same field by hand, at group 2, it is refused.
  Groups groups = dxfOf(part, 29);
  EXPECT_EQ(readDxf(part, groups, 29), Kvsys::eOk);
  groups[2] = number(5);
  EXPECT_EQ(readDxf(part, groups, 29), Kvsys::eUnsupportedVersion);
}

TEST_F(ActionRecords, ABodysVersionMustGoWithTheFiles) {
  KvDbImpAssocActionBody old;
  const Groups groups = {marker(L"ZeRiAssocActionBody"), number(1)};
  // Body version 1 belongs to files before version 30, so the same groups are refused in a file of
  // version 30 and accepted in one of 29.
  EXPECT_EQ(readDxf(old, groups, 30), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(readDxf(old, groups, 29), Kvsys::eOk);

  const KvDbImpAssocActionBody fresh;
  // A body read from the old version differs from a fresh one in its parameters, though the record
  // held none. With no counterpart to compare there is no difference to list.
  EXPECT_THAT(old.compareWith(&fresh, KvDb::kVersion29), ElementsAre(difference::kParameters));
  EXPECT_THAT(old.compareWith(nullptr, KvDb::kVersion29), IsEmpty());
}

TEST_F(ActionRecords, ARestoredStateIsKeptAsItCame) {
  const auto restoring = makeObject<KvDbAssocRestoreEntityStateActionBody>();
  // The first field is body version 1, so the same fields are too old for a file of version 30 and
  // right for 29.
  const auto writeFields = [&](auto& out) { out.int32(1), out.int32(-42), out.softPointer(paramId); };
  KvDbDwgFiler tooNew = dwgRecord(30, 0, writeFields);
  EXPECT_EQ(restoring->dwgInFields(tooNew), Kvsys::eUnsupportedVersion);
  KvDbDwgFiler source = dwgRecord(29, 0, writeFields);
  EXPECT_EQ(restoring->dwgInFields(source), Kvsys::eOk);

  // The clone writes body version 2 for the current file, although 1 was read; the number -42 and
  // the pointer come through unchanged.
  Groups groups = {{330, kNullId}, marker(L"ZeRiAssocActionBody"),
                   number(2),      marker(L"ZeRiAssocRestoreEntityStateActionBody"),
                   number(-42),    {330, paramId}};
  EXPECT_EQ(dxfOf(*cloneOf(*restoring)), groups);
  // Without its last pointer the record is cut short and must be refused.
  groups.pop_back();
  EXPECT_EQ(readDxf(*restoring, groups), Kvsys::eUnsupportedVersion);
}

TEST_F(ActionRecords, SingleValuesComeInTheTypeThatIsAsked) {
  KvDbDxfFiler dxf = dxfFiler(33);
  dxf.setGroups({number(-2), {290, std::int64_t{1}}, {280, std::int64_t{3}}, {40, 2.5}});
  // A group has to be fetched before its value can be read. It can then be read several times: -2
  // comes back as itself in 32 and 16 bits, and as 0xfffffffe when read without a sign.
  dxf.nextGroup();
  EXPECT_EQ(dxfReadInt32(dxf), -2);
  EXPECT_EQ(readDxfInt16(dxf), -2);
  EXPECT_EQ(readDxfUInt32(dxf), 0xfffffffeU);
  dxf.nextGroup();
  EXPECT_TRUE(dxfReadBool(dxf));
  dxf.nextGroup();
  EXPECT_EQ(dxfReadInt8(dxf), 3);
  dxf.nextGroup();
  EXPECT_EQ(readDxfDouble(dxf), 2.5);

  KvDbDwgFiler dwg = dwgFiler(33);
  dwg.write<KvString>(L"");
  dwg.write<KvString>(L"Len");
  EXPECT_EQ(dwgReadString(dwg), L"");
  EXPECT_EQ(dwgReadString(dwg), L"Len");
  // Two strings were written, so a third reading meets the end of the data and must throw rather
  // than return an empty string.
  EXPECT_EQ(statusThrownBy([&] { dwgReadString(dwg); }), Kvsys::eEndOfData);
}

}  // namespace
