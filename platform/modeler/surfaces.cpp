/*
 * Makes surface entities from curves, regions and other surfaces, and files what they were made
 * with. A creation method checks its input, gets a point grid from KvSheets or from an existing
 * face, and gives it to setFace; it stores its parameters only after that succeeds. The shape is
 * not computed again from those parameters here, so the extruded and revolved surfaces move their
 * own vectors along when the base class transforms the shape. Each fileFields serves both reading
 * and writing, so the order of its calls is the order of the fields in the record.
 */
#include "modeler/surfaces.h"

#include "database/block_table.h"
#include "database/geometry_service.h"
#include "filing/checked_fields.h"
#include "filing/derived_group.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"
#include "geometry/angle.h"
#include "geometry/matrix3d.h"
#include "modeler/sheets.h"

// The first string of each class is also the marker that its fileFields files; keep the two the
// same.
KV_DEFINE_HOST_CLASS(KvDbSurface, rx::filed(L"ZeRiSurface", L"SURFACE"));
KV_DEFINE_HOST_CLASS(KvDbExtrudedSurface, rx::filed(L"ZeRiExtrudedSurface", L"EXTRUDEDSURFACE"));
KV_DEFINE_HOST_CLASS(KvDbSweptSurface, rx::filed(L"ZeRiSweptSurface", L"SWEPTSURFACE"));
KV_DEFINE_HOST_CLASS(KvDbRevolvedSurface, rx::filed(L"ZeRiRevolvedSurface", L"REVOLVEDSURFACE"));
KV_DEFINE_HOST_CLASS(KvDbLoftedSurface, rx::filed(L"ZeRiLoftedSurface", L"LOFTEDSURFACE"));
// Outside readers know no record of a plane surface, and would delete one; to them it is a surface of any kind.
KV_DEFINE_HOST_CLASS(KvDbPlaneSurface, rx::filed(L"ZeRiPlaneSurface", L"SURFACE"));

namespace {

// The face of a surface or a region; null for any other entity and for one without a shape.
const KvPointGrid* faceOf(const KvDbEntity* entity) {
  // Geometry with several faces gives null too, so a region of two separate faces is refused by
  // the callers. The pointer leads into the geometry and outlives the local handle to it, so use
  // it only while the entity is held.
  const KvModelerGeometryPtr geometry = entity ? getModelerGeometry(*entity) : nullptr;
  return geometry && geometry->faces().size() == 1 ? &geometry->faces().front() : nullptr;
}

// DXF readers look in a surface's own part for the fields that the layouts of their modeler's surfaces have there, and
// require the transforms of those layouts. The points of this modeler are in world coordinates already, so each
// transform is the identity. Files of earlier versions have other groups, which the readers take for other fields.
constexpr int kSurfaceTransformCode = 40;
constexpr int kPathTransformCode = 41;
constexpr int kProfileTransformCode = 46;
constexpr int kPathEntityTransformCode = 47;
// A code has its meaning only within one class's part: 42 starts the transform here, but is the
// draft angle in fileSweepOptions.
constexpr int kRevolvedSurfaceTransformCode = 42;
constexpr int kTransformSize = 4;

// Files 16 groups with the same code, row by row; the first, sixth, eleventh and sixteenth are 1
// and the others 0. No member stands behind them.
template <class Io>
void fileIdentityTransform(Io& io, int code) {
  for (int row = 0; row < kTransformSize; ++row) {
    for (int column = 0; column < kTransformSize; ++column) {
      fileDerivedGroup(io, code, [&] { return row == column ? 1.0 : 0.0; });
    }
  }
}

// Whether the record has the layout of earlier files: a DWG record always, since DWG records kept theirs, and a DXF
// record that lacks the group that now comes next.
template <class Io>
bool isEarlierLayout(Io& io, int nextCode) {
  // The answer depends on the reader's position, so ask exactly where the new group would come. A
  // DXF writer gets false and so files the current layout.
  if constexpr (Io::kIsDxf && Io::kIsReading) {
    return !io.isAt(nextCode);
  } else {
    return !Io::kIsDxf;
  }
}

// The two layouts share codes with different meanings, so the test must come before any field. A
// group 45 with the value 1 is a scale factor in an earlier record, but a twist angle in a current
// one, where the scale factor has moved to 48 and the align angle from 43 to 49.
template <class Io, class Options>
void fileSweepOptions(Io& io, Options& options, bool hasPath) {
  if (isEarlierLayout(io, kSurfaceTransformCode)) {
    fileReal(io, 42, options.draftAngle);
    fileReal(io, 43, options.alignAngle);
    fileReal(io, 44, options.twistAngle);
    fileReal(io, 45, options.scaleFactor);
    return;
  }
  fileIdentityTransform(io, kSurfaceTransformCode);
  if (hasPath) fileIdentityTransform(io, kPathTransformCode);
  fileReal(io, 42, options.draftAngle);
  fileReal(io, 45, options.twistAngle);
  fileReal(io, 48, options.scaleFactor);
  fileReal(io, 49, options.alignAngle);
  // Unlike the path transform above, these two are filed for an extrusion as well, which has no
  // path.
  fileIdentityTransform(io, kProfileTransformCode);
  fileIdentityTransform(io, kPathEntityTransformCode);
}

}  // namespace

// The result is assigned last, so after a failure the caller's pointer still holds what it held.
Kvsys::ErrorStatus KvDbSurface::createWithFace(KvPointGrid face, KvDbObjectPtr<KvDbSurface>& result) {
  auto surface = makeObject<KvDbSurface>();
  KV_RETURN_IF_FAILED(surface->setFace(std::move(face)));
  result = std::move(surface);
  return Kvsys::eOk;
}

// Takes over only the shape: the new surface starts with the default isoline densities, not those
// of the input. The distance is passed on unchecked, whatever its sign.
Kvsys::ErrorStatus KvDbSurface::createOffsetSurface(const KvDbEntity* input, double distance,
                                                    KvDbObjectPtr<KvDbSurface>& result) {
  const KvPointGrid* const face = faceOf(input);
  return face ? createWithFace(face->offsetBy(distance), result) : Kvsys::eInvalidInput;
}

Kvsys::ErrorStatus KvDbSurface::createFilletSurface(KvDbObjectId firstId, const KvGePoint3d& firstHint,
                                                    KvDbObjectId secondId, const KvGePoint3d& secondHint, double radius,
                                                    KvDb::FilletTrimMode trimMode, const KvGeVector3d& projection,
                                                    KvDbObjectPtr<KvDbSurface>& result) {
  // Unsupported requests are refused before anything is opened, rather than ignored.
  if (trimMode != KvDb::kTrimNone || !projection.isZeroLength()) return Kvsys::eNotImplemented;
  // Both entities must stay open until the strip is made, since the face pointers lead into them.
  const auto first = open<KvDbEntity>(firstId), second = open<KvDbEntity>(secondId);
  const KvPointGrid *const firstFace = faceOf(first.get()), *const secondFace = faceOf(second.get());
  // Written as a negation so that a radius that is not a number is refused along with zero and
  // negative ones.
  if (!firstFace || !secondFace || !(radius > 0)) return Kvsys::eInvalidInput;
  auto strip = KvSheets::fillet(*firstFace, firstHint, *secondFace, secondHint, radius);
  // Faces that are valid but have no fillet, such as parallel ones, get an error of their own,
  // apart from that for bad input.
  return strip ? createWithFace(std::move(*strip), result) : Kvsys::eNotApplicable;
}

Kvsys::ErrorStatus KvDbSurface::createExtendSurface(KvDbObjectId sourceId, const KvArray<KvDbSubentId>& edges,
                                                    double distance, EdgeExtensionType, bool,
                                                    KvDbObjectId& newSurfaceId) {
  if (!edges.isEmpty()) return Kvsys::eNotImplemented;
  const auto source = open<KvDbSurface>(sourceId);
  const KvPointGrid* const face = faceOf(source.get());
  // This also covers a source that did not open, since faceOf gives null for it; the next line
  // relies on that.
  if (!face || !(distance > 0)) return Kvsys::eInvalidInput;
  const auto block = open<KvDbBlockTableRecord>(source->blockId(), kForWrite);
  if (!block) return Kvsys::eNotInDatabase;

  KvDbObjectPtr<KvDbSurface> extended;
  // The new shape is made before the block is touched, so a failure here appends nothing and
  // leaves newSurfaceId as it was.
  KV_RETURN_IF_FAILED(createWithFace(face->extendedBy(distance), extended));
  newSurfaceId = block->appendKvDbEntity(*extended);
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbSurface::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiSurface");
  io.int16(71, self.m_uIsolineDensity);
  io.int16(72, self.m_vIsolineDensity);
}

KV_DEFINE_FILED_FIELDS(KvDbSurface);

Kvsys::ErrorStatus KvDbExtrudedSurface::createExtrudedSurface(const KvDbEntity* profile, const KvGeVector3d& direction,
                                                              const KvDbSweepOptions& options) {
  const auto curve = kvBoundedCurveOf(profile);
  // The draft angle must lie strictly within a quarter turn either way: 1.5 passes and 1.6 does
  // not, as the limit is about 1.571. The negated test refuses a value that is not a number as
  // well.
  if (!curve || direction.isZeroLength() || !(std::abs(options.draftAngle) < KvGe::kPi / 2))
    return Kvsys::eInvalidInput;
  KV_RETURN_IF_FAILED(setFace(KvSheets::extruded(*curve, direction, options)));
  m_sweepVec = direction;
  m_options = options;
  return Kvsys::eOk;
}

// The base class goes first because it can fail; the vector then still matches the shape that was
// left in place.
Kvsys::ErrorStatus KvDbExtrudedSurface::transformBy(const KvGeMatrix3d& matrix) {
  KV_RETURN_IF_FAILED(KvDbSurface::transformBy(matrix));
  m_sweepVec.transformBy(matrix);
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbExtrudedSurface::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiExtrudedSurface");
  fileVector(io, 10, self.m_sweepVec);
  // An extrusion has no path, so the transform with code 41 is left out.
  fileSweepOptions(io, self.m_options, false);
}

KV_DEFINE_FILED_FIELDS(KvDbExtrudedSurface);

Kvsys::ErrorStatus KvDbSweptSurface::createSweptSurface(const KvDbEntity* profile, const KvDbEntity* path,
                                                        const KvDbSweepOptions& options) {
  const auto profileCurve = kvBoundedCurveOf(profile), pathCurve = kvBoundedCurveOf(path);
  // A factor of zero would shrink the profile to a point at the end of the path, and a negative
  // one would turn it inside out.
  if (!profileCurve || !pathCurve || !(options.scaleFactor > 0)) return Kvsys::eInvalidInput;
  KV_RETURN_IF_FAILED(setFace(KvSheets::swept(*profileCurve, *pathCurve, options)));
  // Only the options are kept. The profile and the path are not, so later changes to those
  // entities do not reach this surface.
  m_options = options;
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbSweptSurface::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiSweptSurface");
  fileSweepOptions(io, self.m_options, true);
}

KV_DEFINE_FILED_FIELDS(KvDbSweptSurface);

Kvsys::ErrorStatus KvDbRevolvedSurface::createRevolvedSurface(const KvDbEntity* profile, const KvGePoint3d& axisPoint,
                                                              const KvGeVector3d& axis, double angle, double startAngle,
                                                              const KvDbRevolveOptions& options) {
  const auto curve = kvBoundedCurveOf(profile);
  // The angles are not checked here. A turn of 0 gets past this line and sweeps no area, which is
  // left to setFace to report.
  if (!curve || axis.isZeroLength()) return Kvsys::eInvalidInput;
  KV_RETURN_IF_FAILED(setFace(KvSheets::revolved(*curve, axisPoint, axis, angle, startAngle, options)));
  m_axisPoint = axisPoint;
  m_axis = axis;
  m_angle = angle;
  m_startAngle = startAngle;
  m_options = options;
  return Kvsys::eOk;
}

// The angles stay as they are, because the axis takes up the change of sense. Mirrored in the yz
// plane, an axis (0, 0, 1) keeps its direction but is then negated to (0, 0, -1), so the same
// positive angle turns the other way.
Kvsys::ErrorStatus KvDbRevolvedSurface::transformBy(const KvGeMatrix3d& matrix) {
  KV_RETURN_IF_FAILED(KvDbSurface::transformBy(matrix));
  m_axisPoint.transformBy(matrix);
  // A mirror reverses the sense of a turn.
  m_axis = matrix * m_axis * (matrix.det() < 0 ? -1 : 1);
  return Kvsys::eOk;
}

template <class Self, class Io>
void KvDbRevolvedSurface::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiRevolvedSurface");
  filePoint(io, 10, self.m_axisPoint);
  fileVector(io, 11, self.m_axis);
  fileReal(io, 40, self.m_angle);
  fileReal(io, 41, self.m_startAngle);
  // Both layouts agree up to the start angle, so the test can wait until here. The flag has code
  // 290 in the earlier layout and 291 in the current one.
  if (isEarlierLayout(io, kRevolvedSurfaceTransformCode)) {
    io.boolean(290, self.m_options.closeToAxis);
  } else {
    fileIdentityTransform(io, kRevolvedSurfaceTransformCode);
    io.boolean(291, self.m_options.closeToAxis);
  }
}

KV_DEFINE_FILED_FIELDS(KvDbRevolvedSurface);

Kvsys::ErrorStatus KvDbLoftedSurface::createLoftedSurface(const std::vector<const KvDbEntity*>& sections,
                                                          const std::vector<const KvDbEntity*>& guides,
                                                          const KvDbEntity* path, const KvDbLoftOptions& options) {
  // Owns the curves until the sheet is made. Growing this vector moves the pointers but not the
  // curves, so the raw pointers handed out stay valid.
  std::vector<std::unique_ptr<KvGeCurve3d>> held;
  const auto curvesOf = [&](const std::vector<const KvDbEntity*>& entities) {
    KvSheets::Curves curves;
    for (const KvDbEntity* const entity : entities) curves.push_back(held.emplace_back(kvBoundedCurveOf(entity)).get());
    return curves;
  };
  // The path becomes the last guide; from here on nothing tells it from the others.
  std::vector<const KvDbEntity*> guidesAndPath = guides;
  if (path) guidesAndPath.push_back(path);
  const KvSheets::Curves sectionCurves = curvesOf(sections), guideCurves = curvesOf(guidesAndPath);
  // An entity without a bounded curve has left a null in the lists. Sections, guides and path all
  // went through held, so one count covers them, and it must come before lofted uses the pointers.
  if (sections.size() < 2 || std::count(held.begin(), held.end(), nullptr) > 0) return Kvsys::eInvalidInput;

  KV_RETURN_IF_FAILED(setFace(KvSheets::lofted(sectionCurves, guideCurves, options)));
  m_options = options;
  return Kvsys::eOk;
}

// Only forwards, so the checks and errors are those of createLoftedSurface.
Kvsys::ErrorStatus KvDbGeometryService::loft(KvDbLoftedSurface& surface, const std::vector<const KvDbEntity*>& sections,
                                             const std::vector<const KvDbEntity*>& guides, const KvDbEntity* path,
                                             const KvDbLoftOptions& options) {
  return surface.createLoftedSurface(sections, guides, path, options);
}

template <class Self, class Io>
void KvDbLoftedSurface::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiLoftedSurface");
  if (isEarlierLayout(io, kSurfaceTransformCode)) {
    io.boolean(290, self.m_options.ruled);
    io.boolean(291, self.m_options.closed);
  } else {
    fileIdentityTransform(io, kSurfaceTransformCode);
    // The two flags change places as well as codes: the earlier layout has ruled first, this one
    // closed.
    io.boolean(294, self.m_options.closed);
    io.boolean(296, self.m_options.ruled);
  }
}

KV_DEFINE_FILED_FIELDS(KvDbLoftedSurface);

// The region is only read, and must have exactly one face.
Kvsys::ErrorStatus KvDbPlaneSurface::createFromRegion(const KvDbRegion& region) {
  const KvPointGrid* const face = faceOf(&region);
  return face ? setFace(*face) : Kvsys::eInvalidInput;
}

template <class Self, class Io>
void KvDbPlaneSurface::fileFields(Self&, Io& io) {
  // Files of earlier versions have the record type of its own, and no marker.
  if constexpr (Io::kIsDxf && Io::kIsReading) {
    // The result is dropped, so a record without the marker is read all the same. There are no
    // fields to read after it.
    io.filer().atSubclassMarker(L"ZeRiPlaneSurface");
  } else {
    io.marker(L"ZeRiPlaneSurface");
  }
}

KV_DEFINE_FILED_FIELDS(KvDbPlaneSurface);
