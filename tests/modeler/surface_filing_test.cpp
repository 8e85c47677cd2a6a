// Surfaces in DXF files: the layouts that outside readers know, and those of files that this host wrote before.

#include <functional>

#include <gtest/gtest.h>

#include "entities/circle.h"
#include "entities/line.h"
#include "filing/dxf_filer.h"
#include "modeler/surfaces.h"
#include "support/drawing.h"
#include "support/file_format.h"

namespace {

constexpr KvGeVector3d kUp = KvGeVector3d::kZAxis;

const KvDbCircle kProfile(KvGePoint3d(0, 0, 0), kUp, 2);
const KvDbCircle kHigherProfile(KvGePoint3d(0, 0, 6), kUp, 1);
const KvDbLine kPath(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 6));
constexpr KvDbSweepOptions kSweepOptions{.draftAngle = 0.1, .alignAngle = 0.2, .twistAngle = 0.3, .scaleFactor = 0.5};

std::vector<KvDxfGroup> groupsOf(const KvDbObject& object) {
  KvDbDxfFiler filer(KvDb::kFileFiler);
  EXPECT_EQ(object.dxfOutFields(filer), Kvsys::eOk);
  return filer.groups();
}

// The groups before the class's own part, and then `ownPart`, which starts with its marker.
std::vector<KvDxfGroup> withOwnPart(std::vector<KvDxfGroup> groups, const KvString& marker,
                                    const std::vector<KvDxfGroup>& ownPart) {
  const auto start = std::ranges::find(groups, KvDxfGroup{KvDbDxfFiler::kSubclassMarkerCode, marker});
  EXPECT_NE(start, groups.end());
  groups.erase(start, groups.end());
  groups.insert(groups.end(), ownPart.begin(), ownPart.end());
  return groups;
}

// A new surface of the class of `made`, read from the groups.
KvDbObjectPtr<KvDbSurface> readFrom(const KvDbSurface& made, const std::vector<KvDxfGroup>& groups) {
  auto surface = createObject<KvDbSurface>(made.isA());
  KvDbDxfFiler filer(KvDb::kFileFiler);
  filer.setGroups(groups);
  EXPECT_EQ(surface->dxfInFields(filer), Kvsys::eOk);
  EXPECT_TRUE(filer.atEnd());
  return surface;
}

struct EarlierLayout {
  const char* name;
  std::function<KvDbObjectPtr<KvDbSurface>()> make;
  // The class's part as files of earlier versions have it.
  std::vector<KvDxfGroup> ownPart;
  // Whether what was read equals what was made.
  std::function<bool(const KvDbSurface& read, const KvDbSurface& made)> isSame;
};

template <class Surface>
const Surface& as(const KvDbSurface& surface) {
  return *Surface::cast(&surface);
}

const EarlierLayout kEarlierLayouts[] = {
    {"extruded",
     [] {
       auto surface = makeObject<KvDbExtrudedSurface>();
       EXPECT_EQ(surface->createExtrudedSurface(&kProfile, {0, 0, 5}, {.draftAngle = 0.1}), Kvsys::eOk);
       return surface;
     },
     {{100, KvString(L"ZeRiExtrudedSurface")}, {10, KvGePoint3d(0, 0, 5)}, {42, 0.1}, {43, 0.0}, {44, 0.0}, {45, 1.0}},
     [](const KvDbSurface& read, const KvDbSurface& made) {
       return as<KvDbExtrudedSurface>(read).getSweepOptions() == as<KvDbExtrudedSurface>(made).getSweepOptions() &&
              as<KvDbExtrudedSurface>(read).getSweepVec() == as<KvDbExtrudedSurface>(made).getSweepVec();
     }},
    {"swept",
     [] {
       auto surface = makeObject<KvDbSweptSurface>();
       EXPECT_EQ(surface->createSweptSurface(&kProfile, &kPath, kSweepOptions), Kvsys::eOk);
       return surface;
     },
     {{100, KvString(L"ZeRiSweptSurface")}, {42, 0.1}, {43, 0.2}, {44, 0.3}, {45, 0.5}},
     [](const KvDbSurface& read, const KvDbSurface& made) {
       return as<KvDbSweptSurface>(read).getSweepOptions() == as<KvDbSweptSurface>(made).getSweepOptions();
     }},
    {"revolved",
     [] {
       auto surface = makeObject<KvDbRevolvedSurface>();
       EXPECT_EQ(surface->createRevolvedSurface(&kPath, {5, 0, 0}, kUp, 3, 0.5, {.closeToAxis = true}), Kvsys::eOk);
       return surface;
     },
     {{100, KvString(L"ZeRiRevolvedSurface")},
      {10, KvGePoint3d(5, 0, 0)},
      {11, KvGePoint3d(0, 0, 1)},
      {40, 3.0},
      {41, 0.5},
      {290, std::int64_t{1}}},
     [](const KvDbSurface& read, const KvDbSurface& made) {
       const auto &before = as<KvDbRevolvedSurface>(made), &after = as<KvDbRevolvedSurface>(read);
       return after.getRevolveOptions() == before.getRevolveOptions() && after.getAxisPnt() == before.getAxisPnt() &&
              after.getAxisVec() == before.getAxisVec() && after.getRevolveAngle() == before.getRevolveAngle() &&
              after.getStartAngle() == before.getStartAngle();
     }},
    {"lofted",
     [] {
       auto surface = makeObject<KvDbLoftedSurface>();
       EXPECT_EQ(surface->createLoftedSurface({&kProfile, &kHigherProfile}, {}, nullptr, {.ruled = true}), Kvsys::eOk);
       return surface;
     },
     {{100, KvString(L"ZeRiLoftedSurface")}, {290, std::int64_t{1}}, {291, std::int64_t{0}}},
     [](const KvDbSurface& read, const KvDbSurface& made) {
       return as<KvDbLoftedSurface>(read).getLoftOptions() == as<KvDbLoftedSurface>(made).getLoftOptions();
     }},
};

// Today's layout has other groups in the surface's own part, and the records of earlier files still read.
TEST(SurfaceFiling, TodaysRecordsAndThoseOfEarlierFilesReadWhatTheSurfaceWasMadeWith) {
  for (const EarlierLayout& layout : kEarlierLayouts) {
    SCOPED_TRACE(layout.name);
    const KvDbObjectPtr<KvDbSurface> made = layout.make();
    const std::vector<KvDxfGroup> today = groupsOf(*made);
    const KvString marker = layout.ownPart.front().asString();
    const auto fromToday = readFrom(*made, today);
    EXPECT_TRUE(layout.isSame(*fromToday, *made));
    EXPECT_EQ(groupsOf(*fromToday), today);

    const auto fromEarlier = readFrom(*made, withOwnPart(today, marker, layout.ownPart));
    EXPECT_TRUE(layout.isSame(*fromEarlier, *made));
    EXPECT_EQ(groupsOf(*fromEarlier), today);
  }
}

// Files of earlier versions have a record type of its own for a plane surface, which readers do not know.
TEST(SurfaceFiling, APlaneSurfaceOfAnEarlierFileLoads) {
  Drawing drawing;
  auto plane = makeObject<KvDbPlaneSurface>();
  std::vector<KvDbObjectPtr<KvDbRegion>> regions;
  ASSERT_EQ(KvDbRegion::createFromCurves({&kProfile}, regions), Kvsys::eOk);
  ASSERT_EQ(plane->createFromRegion(*regions.front()), Kvsys::eOk);
  const KvDbObjectId id = drawing.append(drawing.modelSpace(), *plane);
  std::string text = drawing.savedBytes(dxfFormat());

  const auto replace = [&](const std::string& what, const std::string& by) {
    const std::size_t place = text.find(what);
    ASSERT_NE(place, std::string::npos) << what;
    text.replace(place, what.size(), by);
  };
  replace("\n  0\nSURFACE\n", "\n  0\nPLANESURFACE\n");
  replace("100\nZeRiPlaneSurface\n", "");
  const Drawing loaded = Drawing::loadedFrom(text, KvDb::kDxfFile);
  const auto surface = read<KvDbEntity>(loaded.counterpartOf(id));
  EXPECT_EQ(surface->isA(), KvDbPlaneSurface::desc());
  EXPECT_EQ(surface->getGeomExtents(), plane->getGeomExtents());
}

}  // namespace
