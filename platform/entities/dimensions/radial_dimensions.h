#pragma once

#include "entities/dimensions/dimension.h"

// The radius from a centre to a point of the circle.
class KvDbRadialDimension : public KvDbDimension {
 public:
  KV_RX_CLASS(KvDbRadialDimension, KvDbDimension);

  KvDbRadialDimension() : KvDbRadialDimension({}, {}) {}
  KvDbRadialDimension(const KvGePoint3d& center, const KvGePoint3d& chordPoint)
      : KvDbDimension(Kind::kRadial, {center, chordPoint}) {}

  KvGePoint3d center() const { return point(kCenter); }
  void setCenter(const KvGePoint3d& position) { setPoint(kCenter, position); }
  KvGePoint3d chordPoint() const { return point(kChord); }
  void setChordPoint(const KvGePoint3d& position) { setPoint(kChord, position); }

  double measurement() const override { return inPlane(center(), chordPoint()).length(); }

  KV_FILED_FIELDS;

 protected:
  KvGePoint3d defaultTextPosition() const override { return center().midPointTo(chordPoint()); }

 private:
  enum Point { kCenter, kChord };
};

// The diameter between two opposite points of a circle.
class KvDbDiametricDimension : public KvDbDimension {
 public:
  KV_RX_CLASS(KvDbDiametricDimension, KvDbDimension);

  KvDbDiametricDimension() : KvDbDiametricDimension({}, {}) {}
  KvDbDiametricDimension(const KvGePoint3d& chordPoint, const KvGePoint3d& farChordPoint)
      : KvDbDimension(Kind::kDiametric, {farChordPoint, chordPoint}) {}

  KvGePoint3d chordPoint() const { return point(kChord); }
  void setChordPoint(const KvGePoint3d& position) { setPoint(kChord, position); }
  KvGePoint3d farChordPoint() const { return point(kFarChord); }
  void setFarChordPoint(const KvGePoint3d& position) { setPoint(kFarChord, position); }

  // The ends of the measured arc, from which an extension arc leads to the chord point; from `normal().perpVector()`.
  double extArcStartAngle() const { return readable(m_extArcStartAngle); }
  void setExtArcStartAngle(double angle) { writable(m_extArcStartAngle) = angle; }
  double extArcEndAngle() const { return readable(m_extArcEndAngle); }
  void setExtArcEndAngle(double angle) { writable(m_extArcEndAngle) = angle; }

  double measurement() const override { return inPlane(farChordPoint(), chordPoint()).length(); }

  KV_FILED_FIELDS;

 protected:
  KvGePoint3d defaultTextPosition() const override { return farChordPoint().midPointTo(chordPoint()); }
  void transformAngles(const KvDbPlaneImage& image) override;

 private:
  enum Point { kFarChord, kChord };

  double m_extArcStartAngle = 0;
  double m_extArcEndAngle = 0;
};
