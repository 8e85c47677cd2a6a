#pragma once

class KvDbEllipse;
class KvGeVector3d;

// The parameters of the constrained ellipse at which the ends of one of its axis lines are tied to it.
struct AxisEndParameters {
  double start;
  double end;
};

// The axis line runs as the entity's axis does. The constrained ellipse turns about the plane's normal, so the minor
// axis of an entity whose normal opposes it, as a mirrored copy's does, runs the other way round.
AxisEndParameters axisEndParameters(const KvDbEllipse& entity, const KvGeVector3d& planeNormal, int axisIndex);
