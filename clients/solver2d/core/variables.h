#pragma once

#include <span>
#include <vector>

#include "solver2d/core/disjoint_sets.h"
#include "solver2d/core/frame.h"
#include "solver2d/core/problem.h"
#include "solver2d/core/sketch.h"

namespace solver2d {

// The numbers of one geometry, relative to the frame.
struct GeometryVariables {
  PointVariable position;  // for a line, the first point that lies on it, if there is one
  Variable angle;
  Variable radius;
  Variable minorRadius;
};

// The first two points on a line.
struct Segment {
  GeometryId from = kNoGeometry;
  GeometryId to = kNoGeometry;
  double length = 0;  // negative if it runs against the line; 0 if there is no segment

  // Whether they lie on it as the ends of a drawn segment do: exactly, and one of them at the line's own point. Other
  // points count as a segment only if they are well apart.
  bool isCertain = false;

  explicit operator bool() const { return length != 0; }
};

// Gives the geometry of a part its unknowns. Constraints that make two numbers equal need no equation: coincident
// points and centres share a position, parallel and perpendicular lines an angle, and equal circles a radius. A shared
// number starts where its leader is: a fixed geometry if there is one, else the one with the strongest wish.
class Variables {
 public:
  Variables(const Sketch& part, const Frame& frame, std::span<const Wish> wishes, Problem& problem);

  const GeometryVariables& operator[](GeometryId geometry) const { return m_variables[geometry]; }

  // The same for points and centres that are always together.
  GeometryId siteOf(GeometryId geometry) const { return m_places.find(geometry); }

  // The same for colinear lines, and for concentric circles of equal radius.
  GeometryId carrierOf(GeometryId curve) const { return m_carriers[curve]; }

  // The points that are constrained to the carrier of a curve.
  std::span<const GeometryId> pointsOn(GeometryId curve) const { return m_pointsOn[carrierOf(curve)]; }

  const Segment& segmentOf(GeometryId line) const { return m_segments[line]; }

  // The longest way that a number went to join its leader. An angle counts with the size of the frame as its lever.
  double misfit() const { return m_misfit; }

  // The same for numbers that cannot go at all.
  double conflict() const { return m_conflict; }

 private:
  void tie(const Constraint& constraint);
  void tieDirections(GeometryId a, GeometryId b, bool areCrossed);
  void findCarriers();
  void findPointsOnCurves();
  void measureSegments();
  bool areTiedDirectly(GeometryId a, GeometryId b) const;

  void addPosition(GeometryId id);
  void addRadii(GeometryId id);
  void addLineAngles();
  void addLinePosition(GeometryId id);
  Vec2 preferredDirection(GeometryId line) const;
  double leverOf(GeometryId line) const;
  void noteMisfit(GeometryId id, double misfit);

  const Geometry& geometry(GeometryId id) const { return m_part.geometries[id]; }

  const Sketch& m_part;
  const Frame& m_frame;
  Problem& m_problem;

  DisjointSets m_places;  // points and centres; and, apart from them, colinear lines
  DisjointSets m_radii;
  DisjointSets m_directions;  // two members for each line: its direction and its normal

  std::vector<GeometryId> m_leadersFirst;
  std::vector<GeometryId> m_placeLeaders;
  std::vector<GeometryId> m_radiusLeaders;

  std::vector<GeometryVariables> m_variables;
  std::vector<GeometryId> m_carriers;
  std::vector<std::vector<GeometryId>> m_pointsOn;
  std::vector<Segment> m_segments;
  double m_misfit = 0;
  double m_conflict = 0;
};

// The angle of a direction, as near as can be to a given angle. Half a turn is always taken to the left.
double angleNear(double angle, Vec2 direction);

}  // namespace solver2d
