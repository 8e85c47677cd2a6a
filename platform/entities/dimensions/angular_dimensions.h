/*
 * Two kinds of angular dimension that keep their points in the array of KvDbDimension and reach
 * them by the indices of a private enum. The base class files the point at index 0 and puts the
 * dimension's plane through it, so each enum decides which point has that part. The other points
 * are filed by the class itself. The measurement is computed from the points at each call and is
 * not stored.
 */
#pragma once

#include "entities/dimensions/dimension.h"

// Of the four angles between two lines, the one in which the arc point lies. Parallel lines measure 0.
class KvDb2LineAngularDimension : public KvDbDimension {
 public:
  KV_RX_CLASS(KvDb2LineAngularDimension, KvDbDimension);

  // Puts all five points at the origin. They must exist from the start, since point() and
  // setPoint() index the array and do not extend it.
  KvDb2LineAngularDimension() : KvDb2LineAngularDimension({}, {}, {}, {}, {}) {}
  // The arguments come line by line, but the list passed on follows the order of the enum, with
  // xLine2End first.
  KvDb2LineAngularDimension(const KvGePoint3d& xLine1Start, const KvGePoint3d& xLine1End,
                            const KvGePoint3d& xLine2Start, const KvGePoint3d& xLine2End, const KvGePoint3d& arcPoint)
      : KvDbDimension(Kind::kTwoLineAngular, {xLine2End, xLine1Start, xLine1End, xLine2Start, arcPoint}) {}

  KvGePoint3d xLine1Start() const { return point(kXLine1Start); }
  void setXLine1Start(const KvGePoint3d& position) { setPoint(kXLine1Start, position); }
  KvGePoint3d xLine1End() const { return point(kXLine1End); }
  void setXLine1End(const KvGePoint3d& position) { setPoint(kXLine1End, position); }
  KvGePoint3d xLine2Start() const { return point(kXLine2Start); }
  void setXLine2Start(const KvGePoint3d& position) { setPoint(kXLine2Start, position); }
  KvGePoint3d xLine2End() const { return point(kXLine2End); }
  void setXLine2End(const KvGePoint3d& position) { setPoint(kXLine2End, position); }
  KvGePoint3d arcPoint() const { return point(kArc); }
  void setArcPoint(const KvGePoint3d& position) { setPoint(kArc, position); }

  double measurement() const override;

  KV_FILED_FIELDS;

 protected:
  // The text sits on the arc point and follows it until a text position is set.
  KvGePoint3d defaultTextPosition() const override { return arcPoint(); }

 private:
  // The order is part of the file format: the base files index 0 in group 10, so here the end of
  // the second line goes there. A change must be made in the constructor's list as well.
  enum Point { kXLine2End, kXLine1Start, kXLine1End, kXLine2Start, kArc };
};

// Of the two angles at the centre between two points, the one in which the arc point lies. It may exceed a half turn.
class KvDb3PointAngularDimension : public KvDbDimension {
 public:
  KV_RX_CLASS(KvDb3PointAngularDimension, KvDbDimension);

  KvDb3PointAngularDimension() : KvDb3PointAngularDimension({}, {}, {}, {}) {}
  // The centre is the first argument but the last point stored.
  KvDb3PointAngularDimension(const KvGePoint3d& center, const KvGePoint3d& xLine1, const KvGePoint3d& xLine2,
                             const KvGePoint3d& arcPoint)
      : KvDbDimension(Kind::kThreePointAngular, {arcPoint, xLine1, xLine2, center}) {}

  KvGePoint3d centerPoint() const { return point(kCenter); }
  void setCenterPoint(const KvGePoint3d& position) { setPoint(kCenter, position); }
  KvGePoint3d xLine1Point() const { return point(kXLine1); }
  void setXLine1Point(const KvGePoint3d& position) { setPoint(kXLine1, position); }
  KvGePoint3d xLine2Point() const { return point(kXLine2); }
  void setXLine2Point(const KvGePoint3d& position) { setPoint(kXLine2, position); }
  KvGePoint3d arcPoint() const { return point(kArc); }
  void setArcPoint(const KvGePoint3d& position) { setPoint(kArc, position); }

  double measurement() const override;

  KV_FILED_FIELDS;

 protected:
  KvGePoint3d defaultTextPosition() const override { return arcPoint(); }

 private:
  // Here the arc point has index 0, so it is filed in group 10 and the plane passes through it. In
  // the two-line dimension the arc point is last and has a group of its own.
  enum Point { kArc, kXLine1, kXLine2, kCenter };
};
