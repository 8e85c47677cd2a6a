/*
 * Exercises the parameters that an action keeps for its inputs: objects, edges, vertices, modeler
 * bodies, and compounds that own further parameters. Setting an object, edge or vertex reference
 * can create a dependency, which is listed both by the parameter and by the action found by
 * climbing the chain of owners. Tests of that behaviour run in a drawing whose action has been
 * evaluated once, so that later status changes show. The others compare parameters through
 * compareWith, or read and write DXF groups and DWG bytes and check which damaged records are
 * refused.
 */
#include <cinttypes>

#include "assoc/action.h"
#include "dependencies/dependency.h"
#include "dependencies/geom_dependency.h"
#include "dependencies/params/compound_param_impl.h"
#include "dependencies/params/edge_param_impl.h"
#include "dependencies/params/modeler_params.h"
#include "dependencies/params/object_param_impl.h"
#include "dependencies/params/vertex_param.h"
#include "dependencies/records.h"
#include "geometry/arc3d.h"
#include "geometry/composite_curve3d.h"
#include "geometry/line3d.h"
#include "geometry/nurb_curve3d.h"
#include "modeler/modeler_entities.h"
#include "modeler/modeler_io.h"
#include "subent/subent_index.h"
#include "support/every_file_format.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using CompoundParam = KvDbAssocCompoundActionParam;
using EdgeParam = KvDbAssocEdgeActionParam;
using ObjectParam = KvDbAssocObjectActionParam;
using VertexParam = KvDbAssocVertexActionParam;

const KvGeLineSeg3d kSegment({0, 0, 0}, {2, 0, 0});
// Centre (2, 1, 0) with radius 1 and a reference direction of (0, -1, 0) makes the arc start at
// (2, 0, 0). That is where the segment ends, so the two form a continuous chain.
const KvGeCircArc3d kArc({2, 1, 0}, {0, 0, 1}, {0, -1, 0}, 1, 0, 1);
// Compared letter by letter with what compareWith returns, so the spelling here has to match that
// text exactly.
const KvString kBad = L"Parameters are different! Comparizon is bad!";

// The composite takes ownership of its pieces, so it gets copies. The arguments may therefore be
// constants shared by several tests.
KvGeCompositeCurve3d chainOf(const KvGeCurve3d& first, const KvGeCurve3d& second) {
  KvGeCompositeCurve3d::Curves pieces;
  pieces.push_back(first.copy());
  pieces.push_back(second.copy());
  return KvGeCompositeCurve3d(std::move(pieces));
}

// Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. An empty array of weights makes a
// spline without weights, which the comparison tells apart from one that has them.
KvGeNurbCurve3d splineTo(const KvGePoint3d& end, KvArray<double> weights = {}) {
  return {2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 0}, {1, 1, 0}, end}, std::move(weights)};
}

KvDifferences compare(const KvDbAssocActionParam& a, const KvDbAssocActionParam& b) {
  return a.imp().compareWith(&b.imp(), KvDb::kCurrentVersion);
}

// Serves parameters and actions alike, since both offer getDependencies with the same arguments.
KvDbObjectIdArray readDependenciesOf(const auto& paramOrAction) {
  KvDbObjectIdArray ids;
  EXPECT_EQ(paramOrAction.getDependencies(true, false, ids), Kvsys::eOk);
  return ids;
}

// The start of each parameter's DXF record in the current format. The tests append the groups of
// the derived classes in the order of inheritance, each led by its marker.
Groups baseGroups(const wchar_t* name) {
  return {marker(L"ZeRiAssocActionParam"), number(90, 1), number(90, 0), {1, KvString(name)}};
}

// A null id stands for a parameter without a dependency; the group is still written.
Groups singleDependencyGroups(KvDbObjectId dependencyId = kNullId) {
  return baseGroups(L"P") + Groups{marker(L"ZeRiAssocSingleDependencyActionParam"), number(90, 0), {330, dependencyId}};
}

struct ActionWithParams : Drawing {
  template <class Param>
  KvDbObjectPtr<Param> param(const wchar_t* name = L"P") {
    KvDbObjectId id;
    // Parameters with the same name are told apart by index. Taking the number already present as
    // the next index lets a test ask for several called P: the first gets 0, the second 1.
    int index = read<KvDbAssocAction>(action)->paramsAtName(name).length();
    edit<KvDbAssocAction>(action)->addParam(name, Param::desc(), id, index);
    return edit<Param>(id);
  }

  template <class Param>
  KvDbObjectPtr<Param> child(const CompoundParam& parent, const wchar_t* name, int index = 0) {
    KvDbObjectId id;
    // The pair of name and index must be free in the parent, otherwise addChildParam answers
    // eAlreadyExists and this expectation fails. Pass another index to add a child under a name
    // already in use.
    EXPECT_EQ(parent.imp().addChildParam(action, parent.objectId(), name, Param::desc(), kNullId, id, index),
              Kvsys::eOk);
    return edit<Param>(id);
  }

  KvDbObjectIdArray dependencies() const { return readDependenciesOf(*read<KvDbAssocAction>(action)); }

  KvDbObjectId target = line({0, 0, 0}, {2, 0, 0});
  KvDbObjectId action = addFollowerAction(spaceNetwork());
  KvDbEdgeRef edgeRef{target, kNullSubentId, kNullSubentId, &kSegment};
};

struct Params : ActionWithParams, testing::Test {
  // Evaluates the action before the test adds its parameters, so a status other than up to date
  // comes from what the test does.
  Params() { evaluate(); }
};

TEST_F(Params, AChangeOfStatusReachesTheActionThroughAnyCompounds) {
  const auto edge = child<EdgeParam>(*child<KvDbAssocPathActionParam>(*param<CompoundParam>(), L"Path"), L"Edge");
  EXPECT_EQ(edge->parentAction(), action);
  // Without notification the edge changes alone. The next call does ask for it, but a status of no
  // difference does not replace the stronger one already held, and a change that is not taken up
  // must not reach the action either.
  edge->setStatus(kChangedTransitivelyAssocStatus, /*notifyParentAction=*/false);
  edge->setStatus(kChangedNoDifferenceAssocStatus, true);
  EXPECT_EQ(edge->status(), kChangedTransitivelyAssocStatus);
  EXPECT_EQ(statusOf(action), kIsUpToDateAssocStatus);
  edge->setStatus(kChangedDirectlyAssocStatus, true);
  EXPECT_EQ(statusOf(action), kChangedDirectlyAssocStatus);
  // The edge sits two compounds below the action, yet its dependency has to be added to the action
  // itself.
  edge->setEdgeRef(edgeRef);
  EXPECT_EQ(dependencies().length(), 1);

  // The error names the record where the chain of owners ends.
  for (const auto& [owner, record] :
       {std::pair(target, L"record LINE %" PRIX64 L" is a ZeRiLine"),
        std::pair(edge.id(), L"record ACDBASSOCEDGEACTIONPARAM %" PRIX64 L" is a ZeRiAssocEdgeActionParam")}) {
    // The line is no parameter, and in the second case the edge is its own owner. Both climbs must
    // end in an error that names the record reached, and the second must not go round forever.
    edge->setOwnerId(owner);
    EXPECT_THAT([&] { static_cast<void>(edge->parentAction()); },
                testing::ThrowsMessage<KvError_NotThatKindOfClass>(testing::StrEq(
                    (KvString::format(record, owner.handle()) + L" where a ZeRiAssocAction belongs").toUtf8())));
  }
  // A missing owner is no error, unlike an owner of the wrong kind: the result is a null id.
  edge->setOwnerId(kNullId);
  EXPECT_EQ(edge->parentAction(), kNullId);
}

TEST_F(Params, AnObjectParameterMakesADependencyEachTime) {
  const auto object = param<ObjectParam>();
  // With the second argument false no dependency is made, and the parameter lists none.
  EXPECT_EQ(object->setObject(target, false, false), Kvsys::eOk);
  EXPECT_THAT(readDependenciesOf(*object), IsEmpty());

  const KvDbObjectId other = line({}, {0, 1, 0});
  object->setObject(other);
  object->setObject(target);
  // Each call makes a dependency of its own. The action keeps both, while the parameter lists only
  // the latest, so replacing the object does not take the earlier dependency out of the action.
  ASSERT_EQ(dependencies().length(), 2);
  EXPECT_THAT(readDependenciesOf(*object), ElementsAre(dependencies()[1]));
  KvDbCompoundObjectId found;
  object->imp().getObject(*object, found);
  EXPECT_EQ(found, target);
  EXPECT_EQ(object->detachDependencies(), Kvsys::eNotImplemented);
  EXPECT_EQ(groupsOf(*object),
            (singleDependencyGroups(dependencies()[1]) + Groups{marker(L"ZeRiAssocObjectActionParam"), number(90, 0)}));

  const auto compound = param<CompoundParam>();
  // A compound has children in place of an object of its own, so both calls answer eNotImplemented
  // and not with an empty result.
  EXPECT_EQ(compound->imp().getObject(*compound, found), Kvsys::eNotImplemented);
  EXPECT_EQ(compound->imp().setObject(*compound, target, true, false, 0), Kvsys::eNotImplemented);
}

TEST_F(Params, AFailedAttachmentLeavesNothingBehind) {
  const auto object = param<ObjectParam>();
  const auto edge = param<EdgeParam>();
  const auto vertex = param<VertexParam>();
  object->setObject(target);
  const KvDbObjectId gone = line({}, {0, 1, 0});
  edit(gone)->erase();
  const KvDbObjectIdArray before = dependencies();
  // All ids are recorded, because a dependency created for an attempt that then fails would stay
  // in the database even if neither the action nor the parameter listed it.
  const auto objectsBefore = database().objectIds();

  EXPECT_EQ(object->setObject(gone), Kvsys::eNotInDatabase);
  EXPECT_EQ(edge->setEdgeRef(KvDbEdgeRef(gone)), Kvsys::eNotInDatabase);
  // Model space has no end vertex, so this attempt fails at the subentity and not at the object.
  // The check of its reactors below makes sure that no link to a discarded dependency remains
  // there.
  EXPECT_EQ(vertex->setVertexRef(KvDbVertexRef(modelSpace(), kEndVertex)), Kvsys::eNullObject);
  EXPECT_EQ(dependencies(), before);
  EXPECT_EQ(readDependenciesOf(*object), before);
  EXPECT_EQ(database().objectIds(), objectsBefore);
  EXPECT_THAT(read(modelSpace())->persistentReactors(), IsEmpty());
}

TEST_F(Params, AnEdgeParameterDependsOnItsEntityUntilDetached) {
  const auto edge = param<EdgeParam>();
  EXPECT_EQ(edge->setEdgeRef(edgeRef), Kvsys::eOk);
  ASSERT_EQ(dependencies().length(), 1);
  const KvDbObjectId dependency = dependencies().first();
  EXPECT_THAT(readDependenciesOf(*edge), ElementsAre(dependency));
  EXPECT_FALSE(read<KvDbAssocDependency>(dependency)->isWriteDependency());

  const auto sharing = param<EdgeParam>();
  // Passing the id of a dependency makes the parameter use that one, not depend on it as an
  // object: the entity found through it is the line, and the action gains no second dependency.
  sharing->imp().setObject(*sharing, dependency, true, false, 0);
  KvDbCompoundObjectId entity;
  sharing->getDependentOnCompoundObject(entity);
  EXPECT_EQ(entity, target);

  EXPECT_EQ(edge->detachDependencies(), Kvsys::eOk);
  EXPECT_TRUE(dependency.isErased());
  EXPECT_THAT(dependencies(), IsEmpty());
  // Detaching erases the dependency, even though another parameter uses it too, but the edge
  // parameter keeps the curve it was given.
  EXPECT_NE(edge->imp().edgeRef().curve(), nullptr);
}

TEST_F(Params, AVertexParameterDependsOnlyOnASubentity) {
  const auto vertex = param<VertexParam>();
  // A bare point belongs to no entity, so there is nothing to depend on. The record then carries a
  // null dependency id and the point itself.
  EXPECT_EQ(vertex->setVertexRef(KvDbVertexRef(KvGePoint3d(1, 2, 3))), Kvsys::eOk);
  EXPECT_THAT(dependencies(), IsEmpty());
  EXPECT_EQ(groupsOf(*vertex),
            (singleDependencyGroups() +
             Groups{marker(L"ZeRiAssocVertexActionParam"), number(90, 0), {10, KvGePoint3d(1, 2, 3)}}));

  EXPECT_EQ(vertex->setVertexRef(KvDbVertexRef(target, kEndVertex, {2, 0, 0})), Kvsys::eOk);
  KvGePoint3dArray points;
  read<KvDbAssocGeomDependency>(readDependenciesOf(*vertex).first())->getVertexSubentityGeometry(points);
  EXPECT_THAT(points, ElementsAre(IsAt(2, 0, 0)));

  KvDbVertexRef filed;
  // The record holds the point but not the vertex's entity or subentity, so a copy made by filing
  // knows the position and reports an empty entity.
  cloneOf(*vertex)->getVertexRef(filed);
  EXPECT_THAT(filed.point(), IsAt(2, 0, 0));
  EXPECT_TRUE(filed.entity().isEmpty());
}

TEST_F(Params, EdgeComparison) {
  const auto differences = [](const KvGeCurve3d& first, const KvGeCurve3d& second) {
    const auto a = makeObject<EdgeParam>();
    const auto b = makeObject<EdgeParam>();
    a->setEdgeSubentityGeometry(&first);
    b->setEdgeSubentityGeometry(&second);
    return compare(*a, *b);
  };
  KvGeCircArc3d wider = kArc;
  wider.setRadius(1 + 1e-13);
  const KvGeEllipArc3d ellipse({}, {1, 0, 0}, {0, 1, 0}, 4, 2);
  // Segments are compared with a tolerance, so an offset of 1e-13 passes. The arc's radius is not:
  // the same 1e-13 is reported in the next line.
  EXPECT_THAT(differences(kSegment, KvGeLineSeg3d({0, 0, 0}, {2, 1e-13, 0})), IsEmpty());
  EXPECT_THAT(differences(kArc, wider), ElementsAre(L"notError"));
  EXPECT_THAT(differences(kArc, kSegment), ElementsAre(kBad));
  // Centre and major radius agree. The major axis, the minor axis and the minor radius, 2 against
  // 3, differ, which makes three entries.
  EXPECT_THAT(differences(ellipse, KvGeEllipArc3d({}, {0, 1, 0}, {1, 0, 0}, 4, 3)), testing::SizeIs(3));
  EXPECT_THAT(differences(KvGeLine3d({}, {1, 0, 0}), KvGeLine3d({0, 1, 0}, {2, 0, 0})), ElementsAre(L"notError"));
  EXPECT_THAT(differences(splineTo({2, 0, 0}), splineTo({3, 0, 0})), ElementsAre(L"notError"));
  // Two splines without weights that differ in a control point give notError, but once only one of
  // them has weights they count as different in kind and give kBad.
  EXPECT_THAT(differences(splineTo({2, 0, 0}), splineTo({3, 0, 0}, {1, 2, 1})), ElementsAre(kBad));
  // Both pairs of pieces differ and two entries result. Neither is kBad, although the first pair
  // is a segment against an ellipse, which on their own would differ in kind.
  EXPECT_THAT(differences(chainOf(kSegment, kArc), chainOf(ellipse, wider)), ElementsAre(L"notError", L"notError"));
  EXPECT_EQ(statusThrownBy([&] { differences(KvGeRay3d(), KvGeRay3d()); }), Kvsys::eNotImplemented);

  const auto edge = param<EdgeParam>(L"A");
  const auto other = param<EdgeParam>(L"B");
  edge->setEdgeRef(edgeRef);
  // Sets the object without a curve, so the comparison below meets a curve on one side only, along
  // with two different names.
  other->imp().setObjectOnly(*other, target, true, false);
  EXPECT_THAT(compare(*edge, *other), ElementsAre(L"nOrder", L"Objects are different", L"notError"));
}

TEST_F(Params, ComparingWithAnotherKind) {
  const auto compound = param<CompoundParam>();
  const auto object = param<ObjectParam>();
  EXPECT_THAT(compare(*object, *compound), ElementsAre(L"objectError"));
  EXPECT_THAT(compare(*compound, *object), ElementsAre(L"objectError"));
  EXPECT_THAT(compare(*param<EdgeParam>(), *object), ElementsAre(L"objectError"));
  // A path compared with a plain compound gives no entries at all, even though the names Q and P
  // differ. An empty result therefore does not prove that two parameters are equal.
  EXPECT_THAT(compare(*param<KvDbAssocPathActionParam>(L"Q"), *compound), IsEmpty());
  EXPECT_THAT(object->imp().compareWith(target, KvDb::kCurrentVersion), ElementsAre(L"objectError"));
}

TEST_F(Params, CompoundComparison) {
  const auto a = param<KvDbAssocPathActionParam>(L"A");
  const auto b = param<KvDbAssocPathActionParam>(L"B");
  // Both entries come from the names: once b is renamed to A, neither appears again.
  EXPECT_THAT(compare(*a, *b), ElementsAre(L"nOrder", L"nOrder"));
  b->setName(L"A");
  KvDbObjectId id;
  a->imp().addChildParam(action, a.id(), L"C", EdgeParam::desc(), target, id, 0);
  // Now a has a child and b has none. After b gets a child called C as well, objectError
  // disappears and only the other entry stays, though the two children are of different classes.
  EXPECT_THAT(compare(*a, *b), ElementsAre(L"Objects are different", L"objectError"));
  (void)child<VertexParam>(*b, L"C");
  EXPECT_THAT(compare(*a, *b), ElementsAre(L"Objects are different"));
  EXPECT_THAT(compare(*param<CompoundParam>(), *param<KvDbAssocOsnapPointRefActionParam>()),
              ElementsAre(L"Objects are different"));
}

TEST_F(Params, ACompoundFindsAndRemovesItsChildren) {
  const auto compound = param<CompoundParam>();
  const KvDbObjectId first = child<EdgeParam>(*compound, L"A").id();
  const KvDbObjectId second = child<EdgeParam>(*compound, L"B").id();
  // Shares its name with the first child but has index 1. Its place in the compound is third, so
  // paramAtName and paramAtIndex use different numbers for it.
  const KvDbObjectId third = child<EdgeParam>(*compound, L"A", 1).id();
  EXPECT_THAT(compound->paramsAtName(L"A"), ElementsAre(first, third));
  EXPECT_EQ(compound->paramAtName(L"A", 1), third);
  EXPECT_THAT((std::array{compound->paramAtName(L"A", 2), compound->paramAtIndex(3), compound->paramAtIndex(-1)}),
              testing::Each(kNullId));

  KvDbObjectId id;
  auto& imp = compound->imp();
  // The refusal still fills in the id of the child that holds this name and index, so a caller can
  // go on with the existing one.
  EXPECT_EQ(imp.addChildParam(action, compound.id(), L"A", EdgeParam::desc(), kNullId, id, 0), Kvsys::eAlreadyExists);
  EXPECT_EQ(id, first);
  EXPECT_EQ(imp.addChildParam(action, compound.id(), L"C", KvDbAssocAction::desc(), kNullId, id, 0),
            Kvsys::eOperationFailed);
  int index = -1;
  // The child is already there, so it is not added again, and index receives its present position,
  // 1, since A came first.
  compound->addParam(second, index);
  EXPECT_EQ(index, 1);

  EXPECT_EQ(compound->removeParam(second, /*alsoEraseIt=*/false), Kvsys::eOk);
  EXPECT_EQ(compound->removeParam(second, true), Kvsys::eInvalidInput);
  edit(first)->erase();
  // With an erased child in the list the public method throws, whereas the one on the
  // implementation passes over it and returns the rest.
  EXPECT_THROW(compound->paramsAtName(L"A"), KvError);
  EXPECT_THAT(imp.paramsAtName(L"A"), ElementsAre(third));
  // Has to cope with the erased child that is still in the list. The second parameter was taken
  // out earlier without being erased, so it survives.
  compound->removeAllParams(/*alsoEraseThem=*/true);
  EXPECT_EQ(compound->paramCount(), 0);
  EXPECT_TRUE(third.isErased());
  EXPECT_FALSE(second.isErased());
}

TEST_F(Params, TheBaseRecordGrowsAfterVersion29) {
  const auto base = param<KvDbAssocActionParam>();
  // The older format has the version 0 and the name. The newer one raises the version to 1 and
  // puts one more number in front of the name.
  EXPECT_EQ(groupsOf(*base, KvDb::kVersion29),
            (Groups{marker(L"ZeRiAssocActionParam"), number(90, 0), {1, KvString(L"P")}}));
  EXPECT_EQ(groupsOf(*base, KvDb::kVersion30), baseGroups(L"P"));

  const auto withSpareSeven = [](auto& out) {
    out.int16(1);
    // The extra number is read from DWG whatever its value, and the name after it still arrives.
    // In DXF the same 7 makes the record unsupported.
    out.int32(7);
    out.string(L"Q");
  };
  EXPECT_EQ(readDwg(*base, withSpareSeven), Kvsys::eOk);
  EXPECT_EQ(base->name(), L"Q");
  Groups groups = baseGroups(L"P");
  groups[2] = number(90, 7);
  EXPECT_EQ(readGroups(*base, groups), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(readDwg(*base, [](auto& out) { out.int16(-1); }), Kvsys::eUnsupportedVersion);
}

TEST_F(Params, DamagedEdgeRecords) {
  const auto edge = makeObject<EdgeParam>();
  const Groups head =
      singleDependencyGroups() + Groups{marker(L"ZeRiAssocEdgeActionParam"), number(90, 0), {330, target}};
  // The record stops before the flag that tells whether a curve follows. With the flag set, the
  // next number selects the kind of curve: 20 is answered with eNotImplemented and 23 with
  // eUnsupportedVersion.
  EXPECT_EQ(readGroups(*edge, head), Kvsys::eUnsupportedVersion);
  EXPECT_EQ(readGroups(*edge, head + Groups{number(290, 1), number(90, 20)}), Kvsys::eNotImplemented);
  EXPECT_EQ(readGroups(*edge, head + Groups{number(290, 1), number(90, 23)}), Kvsys::eUnsupportedVersion);

  const KvGeRay3d ray;
  edge->setEdgeSubentityGeometry(&ray);
  // A ray can be held but not written. Reading a record without a curve must drop it, otherwise
  // writing the groups again would throw here too.
  EXPECT_EQ(statusThrownBy([&] { bytesOf(*edge); }), Kvsys::eNotImplemented);
  EXPECT_EQ(readGroups(*edge, head + Groups{number(290, 0)}), Kvsys::eOk);
  EXPECT_EQ(groupsOf(*edge), head + Groups{number(290, 0)});
}

TEST_F(Params, AChildCountIsNotTrusted) {
  const auto compound = makeObject<CompoundParam>();
  const Groups head = baseGroups(L"P") + Groups{marker(L"ZeRiAssocCompoundActionParam"), number(90, 0), number(90, 0)};
  // One child id follows in each case. The valid count comes first on purpose: the check after the
  // loop then shows that the two refused records left the child that was read before them in
  // place.
  for (const int count : {1, -1, 2'000'000'000}) {
    EXPECT_EQ(readGroups(*compound, head + Groups{number(90, count), {360, target}}),
              count == 1 ? Kvsys::eOk : Kvsys::eUnsupportedVersion);
  }
  EXPECT_THAT(compound->ownedParams(), ElementsAre(target));
}

// Reads the groups, passes the parameter through a DWG record, and expects the same groups back.
template <class Param>
KvDbObjectPtr<Param> expectKept(const Groups& groups) {
  const auto param = makeObject<Param>();
  EXPECT_EQ(readGroups(*param, groups), Kvsys::eOk);
  EXPECT_EQ(groupsOf(*param->clone()), groups);
  // The last group is required too: a record that ends one group early must be refused and not
  // filled up with a default.
  EXPECT_EQ(readGroups(*makeObject<Param>(), {groups.begin(), groups.end() - 1}), Kvsys::eUnsupportedVersion);
  return param;
}

TEST_F(Params, CompoundRecords) {
  const Groups compound = baseGroups(L"P") + Groups{marker(L"ZeRiAssocCompoundActionParam"),
                                                    number(90, 0),
                                                    number(90, 65535),
                                                    number(90, 2),
                                                    {360, target},
                                                    {360, action}};
  (void)expectKept<KvDbAssocPointRefActionParam>(compound);
  (void)expectKept<KvDbAssocPathActionParam>(compound + Groups{marker(L"ZeRiAssocPathActionParam"), number(90, -4)});

  // The negative number checks the width in DWG, where this value takes a single byte: -2 is
  // stored as 254 and must come back as -2.
  const Groups snap{marker(L"ACDBASSOCOSNAPPOINTREFACTIONPARAM"), number(90, 6), number(90, -2), {40, 0.25}};
  (void)expectKept<KvDbAssocOsnapPointRefActionParam>(compound + Groups{number(90, 3), number(90, 0), {330, target}} +
                                                      snap);
  // The count of 1 brings three more groups than the count of 0 above: another two pointers in all
  // and a number between them. The same id occurs twice so that it is not mistaken for a duplicate
  // and dropped.
  const auto linked = expectKept<KvDbAssocOsnapPointRefActionParam>(
      compound + Groups{number(90, 3), number(90, 1), {330, target}, {330, action}, number(90, 5), {330, target}} +
      snap);
  EXPECT_EQ(bytesOf(*linked), dwgRecord([&](auto& out) {
                                // The default name P matches the one in the groups, so the base
                                // part of both records has the same bytes.
                                out.embedded(*param<KvDbAssocActionParam>());
                                out.int16(0);
                                // DXF shows this value as 65535, DWG stores it in 16 bits. The
                                // bits are the same, all ones, which read as a signed number give
                                // -1.
                                out.int16(-1);
                                out.list(KvDbObjectIdArray{target, action}, [&](auto id) { out.hardOwner(id); });
                                out.int16(3);
                                out.int32(1);
                                out.softPointer(target);
                                out.softPointer(action);
                                out.int32(5);
                                out.softPointer(target);
                                out.int16(6);
                                out.uint8(254);
                                out.real(0.25);
                              }).bytes());
}

TEST_F(Params, ModelerParametersKeepTheirDataAndTheirName) {
  const auto box = makeObject<KvDb3dSolid>();
  box->createBox(1, 2, 3);
  // The body's groups come from the modeler's own writer and are placed in the middle of the
  // expected records. The test thus does not depend on how the modeler lays out its data.
  KvDbDxfFiler body(KvDb::kFileFiler);
  KvDbModelerIO::writeModelerData(body, box->body().get());

  const Groups head = singleDependencyGroups(target) + Groups{marker(L"ZeRiAssocAsmBodyActionParam"), number(90, 4)};
  const Groups face = head + Groups{number(290, 1)} + body.groups() +
                      Groups{marker(L"ZeRiAssocFaceActionParam"), number(90, 5), number(90, -6)};
  const Groups trimming = face + Groups{marker(L"ZeRiAssocTrimmingBodyActionParam"), number(90, 65535), number(280, 1)};
  // The flag 0 means that no body follows, and the record ends right there.
  EXPECT_EQ(expectKept<KvDbAssocAsmBodyActionParam>(head + Groups{number(290, 0)})->name(), L"P");
  EXPECT_EQ(expectKept<KvDbAssocFaceActionParam>(face)->name(), L"P");
  EXPECT_EQ(expectKept<KvDbAssocTrimmingBodyActionParam>(trimming)->name(), L"P");

  Groups unmarked = face;
  // The last three groups are the marker of the face class and its two numbers, so this removes
  // the marker alone. The numbers that follow must not be taken for the face's data without it.
  unmarked.erase(unmarked.end() - 3);
  EXPECT_EQ(readGroups(*makeObject<KvDbAssocFaceActionParam>(), unmarked), Kvsys::eUnsupportedVersion);
  // The modeler's own verdict on a body that is no body.
  EXPECT_EQ(readGroups(*makeObject<KvDbAssocAsmBodyActionParam>(), head + Groups{number(290, 1), number(90, -1)}),
            Kvsys::eDamagedFile);
}

// In DXF nearly all these values share group 90, so the groups cannot show how wide each is in
// DWG. The byte comparison can.
TEST_F(Params, ATrimmingBodyFilesEachValueInItsOwnWidth) {
  const auto trimming = makeObject<KvDbAssocTrimmingBodyActionParam>();
  ASSERT_EQ(
      readGroups(*trimming, singleDependencyGroups(target) +
                                Groups{marker(L"ZeRiAssocAsmBodyActionParam"), number(90, -4), number(290, 0),
                                       marker(L"ZeRiAssocFaceActionParam"), number(90, 5), number(90, 6),
                                       marker(L"ZeRiAssocTrimmingBodyActionParam"), number(90, 65535), number(280, 1)}),
      Kvsys::eOk);
  EXPECT_EQ(bytesOf(*trimming), dwgRecord([&](auto& out) {
                                  out.embedded(*param<KvDbAssocActionParam>());
                                  out.int16(0);
                                  out.softPointer(target);
                                  out.int32(-4);
                                  out.boolean(false);
                                  out.int32(5);
                                  out.int32(6);
                                  // Here 65535 takes 32 bits and stays positive, unlike the 65535
                                  // of a compound's record, which is stored as a 16-bit -1.
                                  out.int32(65535);
                                  out.uint8(1);
                                }).bytes());
}

TEST_P(EveryFileFormat, AnEdgeKeepsItsCurveAndItsDependency) {
  // One curve of each kind that a record can hold here, the chain included. The values are uneven
  // enough that a swapped axis or lost weight would move the point compared at the end.
  const std::unique_ptr<KvGeCurve3d> curves[] = {kSegment.copy(),
                                                 kArc.copy(),
                                                 KvGeLine3d({1, 2, 3}, {0, 1, 1}).copy(),
                                                 KvGeEllipArc3d({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4, 2, 1, 2).copy(),
                                                 splineTo({2, 0, 1}, {1, 2, 1}).copy(),
                                                 chainOf(kSegment, kArc).copy()};
  ActionWithParams drawing;
  const KvDbObjectId path = drawing.param<KvDbAssocPathActionParam>().id();
  for (const auto& curve : curves) {
    drawing.edgeRef.setCurve(curve.get());
    // The index -1 lets the compound choose the next free one, so six children can share the name
    // Edge. They are found again after loading by indices 0 to 5, in the order in which they were
    // added.
    drawing.child<EdgeParam>(*edit<CompoundParam>(path), L"Edge", -1)->setEdgeRef(drawing.edgeRef);
  }
  drawing.evaluate();

  const Drawing loaded = drawing.savedAndLoaded(GetParam());
  const auto loadedPath = read<CompoundParam>(loaded.counterpartOf(path));
  for (int i = 0; const auto& curve : curves) {
    const auto edge = read<EdgeParam>(loadedPath->paramAtName(L"Edge", i++));
    // The kind is checked before the point, since two curves of different kinds may pass through
    // the same point.
    ASSERT_EQ(edge->imp().edgeRef().curve()->type(), curve->type());
    EXPECT_THAT(edge->imp().edgeRef().curve()->evalPoint(0.5), IsNear(curve->evalPoint(0.5)));
    EXPECT_EQ(edge->imp().dependentOnObjectId(), loaded.counterpartOf(drawing.target));
  }
}

TEST_F(Params, LoadingLeavesTheEdgeOfAnOrdinaryActionUpToDate) {
  // The reference is set after the fixture's evaluation, and nothing is evaluated before saving.
  // The dependency must nevertheless be up to date once the drawing is loaded.
  param<EdgeParam>()->setEdgeRef(edgeRef);
  const Drawing loaded = savedAndLoaded(dwgFormat());
  EXPECT_EQ(statusOf(loaded.counterpartOf(dependencies().first())), kIsUpToDateAssocStatus);
}

}  // namespace
