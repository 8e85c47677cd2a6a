#pragma once

#include "annotations/center/center_body.h"
#include "database/appearance.h"
#include "database/subent_id.h"
#include "export.h"

class KvDbImpCenterMarkActionBody;
class KvGeCircArc3d;

// Keeps a cross-hair at the centre of a circle or an arc, with four extension lines that reach out beyond its rim.
class KvDbCenterMarkActionBody : public KvDbSmartCenterActionBody {
 public:
  KV_RX_CLASS(KvDbCenterMarkActionBody, KvDbSmartCenterActionBody);

  KvDbCenterMarkActionBody();

  // Makes a mark by the drawing's settings, in the space of the path's first object; the next evaluation places it.
  // `centerMarkId` is the block reference. eInvalidInput for an empty path and for an edge that is no circular arc;
  // otherwise a failure tells why the edge cannot be followed. What was made before a failure stays in the drawing.
  KV_EXPORT static Kvsys::ErrorStatus createInstance(const KvDbFullSubentPath& edgePath, KvDbObjectId& centerMarkId,
                                                     KvDbObjectId& actionBodyId);

  // From the centre to the outer end of a line, without its overshoot: the radius until it is set, -1 without an arc.
  double horizontalStartExtension() const;
  double horizontalEndExtension() const;
  double verticalStartExtension() const;
  double verticalEndExtension() const;
  Kvsys::ErrorStatus setHorizontalStartExtension(double length);
  Kvsys::ErrorStatus setHorizontalEndExtension(double length);
  Kvsys::ErrorStatus setVerticalStartExtension(double length);
  Kvsys::ErrorStatus setVerticalEndExtension(double length);

  // -1 when missing.
  double horizontalStartOvershoot() const;
  double horizontalEndOvershoot() const;
  double verticalStartOvershoot() const;
  double verticalEndOvershoot() const;
  Kvsys::ErrorStatus setHorizontalStartOvershoot(double length);
  Kvsys::ErrorStatus setHorizontalEndOvershoot(double length);
  Kvsys::ErrorStatus setVerticalStartOvershoot(double length);
  Kvsys::ErrorStatus setVerticalEndOvershoot(double length);
  // All four.
  Kvsys::ErrorStatus setOvershoot(double length);

  // A length such as "0.5", or a number of diameters such as "0.1x". "-1" when missing.
  KvString crossHairLengthExpression() const;
  KvString crossHairGapExpression() const;
  Kvsys::ErrorStatus setCrossHairLengthExpression(const KvString& expression);
  Kvsys::ErrorStatus setCrossHairGapExpression(const KvString& expression);

  Kvsys::ErrorStatus setExtensionLinesVisibility(KvDb::Visibility visibility);

  // Without a block reference these answer 0 and eNullObject.
  double rotation() const;
  Kvsys::ErrorStatus setRotation(double angle);
  // The mark no longer follows its edge, and keeps its last radius.
  Kvsys::ErrorStatus setCenter(const KvGePoint3d& point);

  // The edge; when the mark has lost it, the circle of the last radius about the block reference.
  Kvsys::ErrorStatus getArc(KvGeCircArc3d& arc) const;
  Kvsys::ErrorStatus getCenter(KvGePoint3d& center) const;
  // The outer ends of the lines, without and with their overshoots. The array forms append.
  Kvsys::ErrorStatus getExtensionEndPoints(KvGePoint3d& left, KvGePoint3d& right, KvGePoint3d& bottom,
                                           KvGePoint3d& top) const;
  Kvsys::ErrorStatus getExtensionEndPoints(KvGePoint3dArray& points) const;
  Kvsys::ErrorStatus getOvershootEndPoints(KvGePoint3d& left, KvGePoint3d& right, KvGePoint3d& bottom,
                                           KvGePoint3d& top) const;
  Kvsys::ErrorStatus getOvershootEndPoints(KvGePoint3dArray& points) const;

  // For the module's own use.
  KvDbImpCenterMarkActionBody& imp() const;
};
