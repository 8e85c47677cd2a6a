// Entities edited directly, where the group's next evaluation keeps what is fixed. The sketch lies on a tilted plane,
// and every coordinate is in its own.

#include "edited_sketch.h"

namespace {

class DirectEdit : public EditedSketch {};

// Each curve is fixed at its start or as a whole, and then changed in a way that this does not allow: the arc, a
// quarter of radius 2 about the origin, is given radius 3; the elliptical arc, a quarter of an ellipse of radii 4 and 2
// about (10, 0), a major radius of 6; the segment from (0, 10) to (10, 10) is lengthened along itself. Each is put back
// as it was.
TEST_F(DirectEdit, ACurveIsPutBackWhenTheEditMovesWhatIsFixed) {
  using Check = std::function<void(KvDbObjectId)>;
  const auto radiusIs = [](double radius) -> Check {
    return [=](KvDbObjectId id) { EXPECT_NEAR(read<KvDbArc>(id)->radius(), radius, 1e-6); };
  };
  const auto radiiAre = [this](double major, double minor) -> Check {
    return [=, this](KvDbObjectId id) {
      EXPECT_THAT(at(0, 0) + read<KvDbEllipse>(id)->majorAxis(), isAt(major, 0));
      EXPECT_NEAR(read<KvDbEllipse>(id)->minorAxis().length(), minor, 1e-6);
    };
  };
  const struct {
    const char* name;
    std::function<KvDbObjectId()> make;
    std::function<KvDbFullSubentPath(KvDbObjectId)> fixed;
    std::function<void(KvDbObjectId)> change;
    // From its start to its end, afterwards.
    std::array<double, 4> ends;
    Check size;
  } cases[] = {
      {"arc",
       [&] { return quarterArc(0, 0, 2); },
       startOf,
       [](KvDbObjectId id) { edit<KvDbArc>(id)->setRadius(3); },
       {2, 0, 0, 2},
       radiusIs(2)},
      {"elliptical arc",
       [&] {
         const KvDbObjectId id = add<KvDbEllipse>(at(10, 0), normal(), along(4, 0), 0.5, 0, KvGe::kHalfPi);
         bind(edgeOf(id));
         return id;
       },
       startOf,
       [&](KvDbObjectId id) {
         edit<KvDbEllipse>(id)->set(at(10, 0), normal(), along(6, 0), 1.0 / 3, 0, KvGe::kHalfPi);
       },
       {14, 0, 10, 2},
       radiiAre(4, 2)},
      {"segment",
       [&] { return segment(0, 10, 10, 10); },
       [](KvDbObjectId id) { return edgeOf(id); },
       [&](KvDbObjectId id) { edit<KvDbLine>(id)->setEndPoint(at(12, 10)); },
       {0, 10, 10, 10},
       [](KvDbObjectId) {}},
  };
  std::vector<KvDbObjectId> ids;
  for (const auto& c : cases) {
    ids.push_back(c.make());
    constrain(kFixed, {c.fixed(ids.back())});
  }
  settle();
  for (std::size_t index = 0; index < ids.size(); ++index) {
    const auto& c = cases[index];
    SCOPED_TRACE(c.name);
    c.change(ids[index]);
    evaluateGroup();
    const auto [x1, y1, x2, y2] = c.ends;
    EXPECT_TRUE(runs(ids[index], x1, y1, x2, y2));
    c.size(ids[index]);
  }
}

}  // namespace
