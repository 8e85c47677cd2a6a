#pragma once

// The simplest associative drawing: actions that keep one line following another.

#include <functional>

#include "assoc/param_based_action_body.h"
#include "geometry/vector3d.h"
#include "support/drawing.h"

// Sets the lines that its action writes to the first line that it reads, moved by kOffset.
class FollowerBody : public KvDbAssocParamBasedActionBody {
 public:
  KV_RX_CLASS(FollowerBody, KvDbAssocParamBasedActionBody);

  static inline const KvGeVector3d kOffset{0, 10, 0};

  void evaluateOverride() override;
  Kvsys::ErrorStatus getDependentActionsToEvaluateOverride(KvDbActionsToEvaluateCallback& callback) override;
  // The action goes along with the first line that it reads.
  Kvsys::ErrorStatus addMoreObjectsToDeepCloneOverride(KvDbIdMapping& idMap, KvDbObjectIdArray& objectIds) override;
  // Moves the lines and makes the action up to date. With its input gone, the action asks to be erased.
  void follow();

  // What a test has the body do in place of `follow`, and when it is asked for dependent actions. Neither is filed.
  std::function<void(FollowerBody&)> onEvaluate;
  std::function<void(KvDbActionsToEvaluateCallback&)> onCollect;
};

enum class Access { kRead, kWrite, kReadWrite };

// A changed action with a FollowerBody and no dependencies.
KvDbObjectId addFollowerAction(KvDbObjectId networkId);
// A plain dependency that the action owns, attached to the object.
KvDbObjectId addDependency(KvDbObjectId actionId, KvDbObjectId objectId, Access access);
// A changed action in the model space's network that reads one line and writes the other.
KvDbObjectId addFollower(Drawing& drawing, KvDbObjectId inputLineId, KvDbObjectId outputLineId);

KvDbObjectPtr<FollowerBody> followerBodyOf(KvDbObjectId actionId);
// Of an action or a dependency.
KvDbAssocStatus statusOf(KvDbObjectId id);

// L1 = (0,0,0)-(10,0,0), L2 follows it through action A, and L3 follows L2 through B. B is the older. All is evaluated.
struct FollowerChain : Drawing {
  FollowerChain();

  // Sets the end of L1 to (x,0,0).
  void stretchTo(double x);

  KvDbObjectId l1 = line({0, 0, 0}, {10, 0, 0});
  KvDbObjectId l2 = line({0, 0, 0}, {1, 0, 0});
  KvDbObjectId l3 = line({0, 0, 0}, {1, 0, 0});
  KvDbObjectId b = addFollower(*this, l2, l3);
  KvDbObjectId a = addFollower(*this, l1, l2);
  KvDbObjectId network = spaceNetwork();
  KvDbObjectId top = topLevelNetwork();
};
