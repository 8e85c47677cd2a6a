/*
 * Feeds hand-built DXF groups to the bodies of attached annotations and compares them with what
 * the bodies write back. groupsOf and readGroups drive a body's own filing methods through a
 * filer, so that a test can alter one group and see the status of the read. Records that are cut
 * short, miscounted or of an unknown list version must fail with eUnsupportedVersion.
 */
#include <gtest/gtest.h>

#include "annotations/attached/annotation_body_impl.h"
#include "annotations/attached/dimension_bodies.h"
#include "annotations/attached/mleader_body.h"
#include "filing/dwg_filer.h"
#include "filing/dxf_filer.h"
#include "support/drawing.h"
#include "support/printers.h"

namespace {

using Groups = std::vector<KvDxfGroup>;

Groups groupsOf(const KvDbAssocAnnotationActionBody& body) {
  KvDbDxfFiler filer(KvDb::kFileFiler);
  EXPECT_EQ(body.imp().dxfOutFields(filer), Kvsys::eOk);
  return filer.groups();
}

Kvsys::ErrorStatus readGroups(KvDbAssocAnnotationActionBody& body, const Groups& groups) {
  KvDbDxfFiler filer(KvDb::kFileFiler);
  filer.setGroups(groups);
  return body.imp().dxfInFields(filer);
}

KvDxfGroup number(std::int64_t value) { return {90, value}; }
KvDxfGroup marker(const wchar_t* name) { return {100, KvString(name)}; }

TEST(AttachedAnnotationRecords, HaveTheirLayoutAndKeepEveryField) {
  Drawing drawing;
  // Each call adds another line, so the ids differ and two links read in the wrong order would
  // show.
  const auto link = [&] { return KvDxfGroup{330, drawing.line({}, {1, 0, 0})}; };
  // 65535 and -70000 do not fit a signed 16-bit field, so a narrowed value would come back
  // changed. The multileader's 2 is a count, followed by that many pairs of a number and a link.
  const std::pair<const KvRxClass*, Groups> kinds[] = {
      {KvDbAssocRotatedDimActionBody::desc(),
       {marker(L"ACDBASSOCROTATEDDIMACTIONBODY"), number(65535), link(), link()}},
      {KvDbAssocAlignedDimActionBody::desc(), {marker(L"ACDBASSOCALIGNEDDIMACTIONBODY"), number(7), link(), link()}},
      {KvDbAssoc3PointAngularDimActionBody::desc(),
       {marker(L"ACDBASSOC3POINTANGULARDIMACTIONBODY"), number(7), link(), link(), link()}},
      {KvDbAssocOrdinateDimActionBody::desc(),
       {marker(L"ACDBASSOC3POINTANGULARDIMACTIONBODY"), number(-70000), link(), link()}},
      {KvDbAssocMLeaderActionBody::desc(),
       {marker(L"ACDBASSOCMLEADERACTIONBODY"), number(7), number(2), number(8), link(), number(9), link()}}};

  for (const auto& [bodyClass, ownGroups] : kinds) {
    SCOPED_TRACE(bodyClass->name().toUtf8());
    Groups groups = {marker(L"ZeRiAssocActionBody"), number(2), number(40000), link()};
    groups.insert(groups.end(), ownGroups.begin(), ownGroups.end());
    const auto body = createObject<KvDbAssocAnnotationActionBody>(bodyClass);
    ASSERT_EQ(readGroups(*body, groups), Kvsys::eOk);
    EXPECT_EQ(groupsOf(*body), groups);
    // A clone goes through the DWG record.
    EXPECT_EQ(groupsOf(*cloneOf(*body)), groups);

    // Every kind ends in a link, so the record is now one field short.
    groups.pop_back();
    EXPECT_EQ(readGroups(*body, groups), Kvsys::eUnsupportedVersion);
  }
}

TEST(AttachedAnnotationRecords, AMultileaderTrustsNoCount) {
  const Drawing drawing;
  const auto body = makeObject<KvDbAssocMLeaderActionBody>();
  Groups groups = groupsOf(*body);
  // A new body has one entry, filed as the count, a number and a link, which puts the count third
  // from the end.
  KvDxfGroup& count = groups[groups.size() - 3];
  ASSERT_EQ(count, number(1));
  for (const int wrong : {-1, 2, 2'000'000'000}) {
    count = number(wrong);
    EXPECT_EQ(readGroups(*body, groups), Kvsys::eUnsupportedVersion);
  }
}

TEST(AttachedAnnotationRecords, ADamagedLegacyPartFailsTheRecord) {
  const Drawing drawing;
  KvDbDwgFiler filer(KvDb::kFileFiler, nullptr, KvDb::kVersion29);
  constexpr int kBodyVersion = 1, kUnknownListVersion = 5;
  // What follows would pass for the ordinate body's own part.
  for (const int value : {kBodyVersion, kUnknownListVersion, 0}) filer.write<std::int32_t>(value);
  // With the 0 above, these two links complete that part, so the failure has to come from the list
  // version.
  for (int i = 0; i < 2; ++i) filer.writeId(KvDb::kSoftPointerRef, kNullId);
  EXPECT_EQ(makeObject<KvDbAssocOrdinateDimActionBody>()->imp().dwgInFields(filer), Kvsys::eUnsupportedVersion);
}

}  // namespace
