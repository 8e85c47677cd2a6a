/*
 * Checks that erasing an associative annotation, its action or the geometry it follows leaves no
 * object whose owner is gone. AttachedDrawing builds one annotation of the asked kind, edits what
 * it follows and evaluates, while Attached keeps the three ids that the tests erase or find again
 * in a loaded drawing. After an erasure the drawing is evaluated, then checked in memory and again
 * after a save and load in each format of kEveryFileFormat.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "annotations/attached/annotation_body_impl.h"
#include "annotations/attached/dimension_bodies.h"
#include "annotations/attached/mleader_body.h"
#include "annotations/attached/references.h"
#include "center_fixture.h"
#include "database/compound_object_id.h"
#include "dependencies/geom_dependency.h"
#include "dependencies/params/compound_param.h"
#include "entities/dimensions/ordinate_dimension.h"
#include "support/file_format.h"

namespace {

using testing::IsEmpty;

// The values index the array in nameOf, so a new kind goes in the same place in both, and also
// into the suite's list of parameters at the end.
enum class Kind { kRotated, kAligned, kOrdinate, kMultileader };
enum class Target { kAnnotation, kAction, kFollowed };

const char* nameOf(Kind kind) {
  constexpr const char* kNames[] = {"rotated", "aligned", "ordinate", "multileader"};
  return kNames[static_cast<int>(kind)];
}
const char* nameOf(Target target) {
  constexpr const char* kNames[] = {"annotation", "action", "followed"};
  return kNames[static_cast<int>(target)];
}

// An annotation that has followed one edit, so that its point references have given their children to the action.
struct Attached {
  KvDbObjectId actionId, annotationId, followedId;

  KvDbObjectId target(Target target) const {
    // The order has to match Target: kFollowed is 2 and picks followedId.
    const KvDbObjectId ids[] = {annotationId, actionId, followedId};
    return ids[static_cast<int>(target)];
  }
  // The first child of each point reference of the action.
  KvDbObjectIdArray children() const {
    KvDbObjectIdArray ids;
    // Opened with kOpenErased, so that the children can still be listed after the action and its
    // parameters have been erased.
    for (const KvDbObjectId paramId : open<KvDbAssocAction>(actionId, kForRead, kOpenErased)->ownedParams()) {
      ids.append(open<KvDbAssocCompoundActionParam>(paramId, kForRead, kOpenErased)->paramAtIndex(0));
    }
    return ids;
  }
  Attached in(const Drawing& drawing) const {
    return {drawing.counterpartOf(actionId), drawing.counterpartOf(annotationId), drawing.counterpartOf(followedId)};
  }
};

class AttachedDrawing : public CenterDrawing {
 public:
  Attached make(Kind kind) {
    const Attached made = kind == Kind::kMultileader ? multileader() : dimension(kind);
    // Both helpers evaluate once before they edit the geometry, so this is the evaluation in which
    // the annotation follows the edit.
    evaluate();
    return made;
  }

 private:
  KvDbObjectId m_line = line({0, 0, 0}, {10, 0, 0});

  Attached dimension(Kind kind) {
    const Attached made = kind == Kind::kOrdinate ? ordinate() : linear(kind);
    evaluate();
    edit<KvDbLine>(m_line)->setEndPoint({14, 0, 0});
    return made;
  }

  Attached linear(Kind kind) {
    const KvArray<KvDbFullSubentPath> edges = {whole(m_line), whole(m_line)};
    const KvGePoint3dArray points = {{0, 0, 0}, {10, 0, 0}, {0, -4, 0}};
    KvDbObjectId bodyId;
    EXPECT_EQ(kind == Kind::kRotated ? KvDbAssocRotatedDimActionBody::createInstance(edges, points, bodyId)
                                     : KvDbAssocAlignedDimActionBody::createInstance(edges, points, bodyId),
              Kvsys::eOk);
    const KvDbObjectId actionId = read(bodyId)->ownerId();
    return {actionId, getWrittenObject(actionId), m_line};
  }

  // No function makes one: its action, body, output and reference are put together here.
  Attached ordinate() {
    KvDbObjectId actionId, bodyId;
    KvDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(KvDbAssocOrdinateDimActionBody::desc(),
                                                                    spaceNetwork(), actionId, bodyId);
    const KvDbObjectId annotationId = add<KvDbOrdinateDimension>(true, KvGePoint3d(5, 0, 0), KvGePoint3d());
    const KvDbObjectId outputId = addObject<KvDbAssocDependency>();
    // This dependency writes the dimension, while the one added below reads the line; the action
    // needs both to carry a change from one to the other.
    edit<KvDbAssocDependency>(outputId)->setIsWriteDependency(true);
    edit<KvDbAssocDependency>(outputId)->attachToObject(KvDbCompoundObjectId(annotationId));
    edit<KvDbAssocAction>(actionId)->setActionBody(bodyId);
    edit<KvDbAssocAction>(actionId)->addDependency(outputId);
    KvDbObjectPtr<KvDbAssocGeomDependency> dependency;
    KvDb::SubentType type = KvDb::kNullSubentType;
    // Fills in both the dependency and the type, which the next call takes, so the two calls can't
    // change places.
    EXPECT_EQ(addGeomDependencyForReference(whole(m_line), actionId, m_line, dependency, type), Kvsys::eOk);
    KvDbObjectId previousId;
    addPointReferenceParam(actionId, m_line, *dependency, previousId, type, 0);
    return {actionId, annotationId, m_line};
  }

  Attached multileader() {
    const KvDbObjectId circleId = circle({10, 20, 0}, 2);
    const CenterMark centerMark = mark(whole(circleId));
    // The path names the block reference first and then a line inside its block, so the leader
    // hangs on the center mark and not on the circle itself.
    const KvDbFullSubentPath right({centerMark.referenceId(), centerMark.lineIds()[3]}, kNullSubentId);
    KvDbObjectId bodyId;
    EXPECT_EQ(KvDbAssocMLeaderActionBody::createInstance({right}, centerMark.bodyId, {{15.5, 20, 0}, {20, 25, 0}},
                                                         L"Hole", bodyId),
              Kvsys::eOk);
    // The mark and the leader are settled before the circle moves 20 to the right; the move then
    // reaches the leader by way of the mark.
    evaluate();
    edit<KvDbCircle>(circleId)->setCenter({30, 20, 0});
    const KvDbObjectId actionId = read(bodyId)->ownerId();
    return {actionId, getWrittenObject(actionId), centerMark.referenceId()};
  }
};

class ErasingAnAttachedAnnotation : public testing::TestWithParam<Kind> {
 protected:
  // Declared before made, whose initializer uses it: members are initialized in the order of their
  // declaration.
  AttachedDrawing drawing;
  Attached made = drawing.make(GetParam());
};

// Erased in the drawing where it was made, or in the drawing that it saved.
void expectNothingLeftWithoutOwner(Drawing& drawing, const Attached& made, Target target) {
  edit(made.in(drawing).target(target))->erase();
  drawing.evaluate();
  EXPECT_THAT(drawing.objectsWithoutOwner(), IsEmpty());
  for (const FileFormat format : kEveryFileFormat) {
    EXPECT_THAT(drawing.savedAndLoaded(format).objectsWithoutOwner(), IsEmpty()) << format.name();
  }
}

TEST_P(ErasingAnAttachedAnnotation, ItsActionOrWhatItFollowsLeavesNoObjectWithoutItsOwner) {
  // Shows first that the children exist and have gone over to the action; otherwise the erasures
  // below would prove nothing about them.
  ASSERT_THAT(made.children(), testing::Each(testing::Ne(kNullId)));
  for (const KvDbObjectId childId : made.children()) EXPECT_EQ(read(childId)->ownerId(), made.actionId);

  for (const Target target : {Target::kAnnotation, Target::kAction, Target::kFollowed}) {
    SCOPED_TRACE(std::string("erasing the ") + nameOf(target));
    for (const FileFormat format : kBothFileTypes) {
      SCOPED_TRACE(std::string("in a drawing read from ") + format.name());
      Drawing loaded = drawing.savedAndLoaded(format);
      expectNothingLeftWithoutOwner(loaded, made, target);
    }
    // A new drawing for each target, since the erasure is done in it; the fixture's own drawing is
    // only saved and stays whole for the next round.
    AttachedDrawing live;
    expectNothingLeftWithoutOwner(live, live.make(GetParam()), target);
  }
}

TEST_P(ErasingAnAttachedAnnotation, UnerasingTheActionBringsBackTheChildrenOfItsPointReferences) {
  edit(made.actionId)->erase();
  for (const KvDbObjectId childId : made.children()) EXPECT_TRUE(childId.isErased());
  // The action is erased by now, so it has to be opened with kOpenErased before erase(false) can
  // bring it back.
  open(made.actionId, kForWrite, kOpenErased)->erase(false);
  for (const KvDbObjectId childId : made.children()) {
    EXPECT_FALSE(childId.isErased());
    EXPECT_EQ(read(childId)->ownerId(), made.actionId);
  }
  EXPECT_THAT(drawing.objectsWithoutOwner(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, ErasingAnAttachedAnnotation,
                         testing::Values(Kind::kRotated, Kind::kAligned, Kind::kOrdinate, Kind::kMultileader),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

}  // namespace
