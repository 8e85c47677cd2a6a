#pragma once

class KvDbEntity;

// Where a command shows what is not part of the drawing, such as a highlight.
class IKvsysDrawingSurface {
 public:
  // The entity need not be in a database, and may be gone after the call. What the other arguments mean is up to the
  // surface.
  virtual void drawEntity(const KvDbEntity* entity, unsigned long style, bool isHighlight, int flags) = 0;

 protected:
  ~IKvsysDrawingSurface() = default;
};
