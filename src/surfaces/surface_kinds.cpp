/*
 * Registers the runtime class of each concrete surface body and defines its constructor. The
 * registration ties the class to the names that its records are filed under; the constructor then
 * decides which implementation does the filing and the evaluation. A new kind needs an entry in
 * both lists, besides its declaration in the header.
 */
#include "surfaces/surface_kinds.h"

#include "surfaces/inert_bodies_impl.h"
#include "surfaces/lofted_body_impl.h"
#include "surfaces/profile_bodies_impl.h"
#include "surfaces/sheet_bodies_impl.h"

namespace {

constexpr KvRxFiling kSince29{.dwg = 29, .maintenance = 25};
// Taken by the extend, patch, offset and surface fillet kinds; the other kinds take kSince29.
constexpr KvRxFiling kSince31{.dwg = 31, .maintenance = 125};

}  // namespace

// The names in these entries are data that drawings hold. A change of spelling would part a class
// from the records already filed under its name.
KV_DEFINE_RX_CLASS(KvDbAssocTrimSurfaceActionBody,
                   rx::filed(L"ZeRiAssocTrimSurfaceActionBody", L"ACDBASSOCTRIMSURFACEACTIONBODY", kSince29));
KV_DEFINE_RX_CLASS(KvDbAssocExtrudedSurfaceActionBody,
                   rx::filed(L"ZeRiAssocExtrudedSurfaceActionBody", L"ACDBASSOCEXTRUDEDSURFACEACTIONBODY", kSince29));
KV_DEFINE_RX_CLASS(KvDbAssocExtendSurfaceActionBody,
                   rx::filed(L"ZeRiAssocExtendSurfaceActionBody", L"ACDBASSOCEXTENDSURFACEACTIONBODY", kSince31));
KV_DEFINE_RX_CLASS(KvDbAssocLoftedSurfaceActionBody,
                   rx::filed(L"ZeRiAssocLoftedSurfaceActionBody", L"ACDBASSOCLOFTEDSURFACEACTIONBODY", kSince29));
KV_DEFINE_RX_CLASS(KvDbAssocRevolvedSurfaceActionBody,
                   rx::filed(L"ZeRiAssocRevolvedSurfaceActionBody", L"ACDBASSOCREVOLVEDSURFACEACTIONBODY", kSince29));
KV_DEFINE_RX_CLASS(KvDbAssocSweptSurfaceActionBody,
                   rx::filed(L"ZeRiAssocSweptSurfaceActionBody", L"ACDBASSOCSWEPTSURFACEACTIONBODY", kSince29));
KV_DEFINE_RX_CLASS(KvDbAssocPlaneSurfaceActionBody,
                   rx::filed(L"ZeRiAssocPlaneSurfaceActionBody", L"ACDBASSOCPLANESURFACEACTIONBODY", kSince29));
KV_DEFINE_RX_CLASS(KvDbAssocNetworkSurfaceActionBody,
                   rx::filed(L"ZeRiAssocNetworkSurfaceActionBody", L"ACDBASSOCNETWORKSURFACEACTIONBODY", kSince29));
KV_DEFINE_RX_CLASS(KvDbAssocPatchSurfaceActionBody,
                   rx::filed(L"ZeRiAssocPatchSurfaceActionBody", L"ACDBASSOCPATCHSURFACEACTIONBODY", kSince31));
KV_DEFINE_RX_CLASS(KvDbAssocBlendSurfaceActionBody,
                   rx::filed(L"ZeRiAssocBlendSurfaceActionBody", L"ZERiASSOCBLENDSURFACEACTIONBODY", kSince29));
KV_DEFINE_RX_CLASS(KvDbAssocOffsetSurfaceActionBody,
                   rx::filed(L"ZeRiAssocOffsetSurfaceActionBody", L"ZERiASSOCOFFSETSURFACEACTIONBODY", kSince31));
KV_DEFINE_RX_CLASS(KvDbAssocFilletSurfaceActionBody,
                   rx::filed(L"ZeRiAssocFilletSurfaceActionBody", L"ZERiASSOCFILLETSURFACEACTIONBODY", kSince31));
KV_DEFINE_RX_CLASS(KvDbAssocEdgeChamferActionBody,
                   rx::filed(L"ZeRiAssocEdgeChamferActionBody", L"ZERiAssocEDGECHAMFERACTIONBODY", kSince29));
KV_DEFINE_RX_CLASS(KvDbAssocEdgeFilletActionBody,
                   rx::filed(L"ZeRiAssocEdgeFilletActionBody", L"ZERiASSOCEDGEFILLETACTIONBODY", kSince29));

// The parent is told to make no implementation, so that the kind can install its own. A path based
// parent makes an offset one all the same, which setImpObject then replaces; if the caller asks
// for none, that offset one stays. The closing static_assert only takes up the semicolon after
// each use.
#define KV_DEFINE_SURFACE_BODY(Class, Imp)                                                        \
  Class::Class(KvDbAssocCreateImpObject createImpObject) : RxParent(kAssocDoNotCreateImpObject) { \
    if (createImpObject == kAssocCreateImpObject) setImpObject(std::make_unique<Imp>());          \
  }                                                                                               \
  static_assert(true)

KV_DEFINE_SURFACE_BODY(KvDbAssocTrimSurfaceActionBody, KvDbImpAssocTrimSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocExtrudedSurfaceActionBody, KvDbImpAssocExtrudedSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocExtendSurfaceActionBody, KvDbImpAssocExtendSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocLoftedSurfaceActionBody, KvDbImpAssocLoftedSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocRevolvedSurfaceActionBody, KvDbImpAssocRevolvedSurfaceActionBody);
// The swept and plane implementations derive from the extruded one, but their public classes
// derive from the path based class directly. The two hierarchies do not run in parallel, so a cast
// that works in one may not in the other.
KV_DEFINE_SURFACE_BODY(KvDbAssocSweptSurfaceActionBody, KvDbImpAssocSweptSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocPlaneSurfaceActionBody, KvDbImpAssocPlaneSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocNetworkSurfaceActionBody, KvDbImpAssocNetworkSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocPatchSurfaceActionBody, KvDbImpAssocPatchSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocBlendSurfaceActionBody, KvDbImpAssocBlendSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocOffsetSurfaceActionBody, KvDbImpAssocOffsetSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocFilletSurfaceActionBody, KvDbImpAssocFilletSurfaceActionBody);
// The two edge kinds borrow the offset implementation for filing alone: their own evaluateOverride
// is empty, so evaluating them does not reach it.
KV_DEFINE_SURFACE_BODY(KvDbAssocEdgeChamferActionBody, KvDbImpAssocOffsetSurfaceActionBody);
KV_DEFINE_SURFACE_BODY(KvDbAssocEdgeFilletActionBody, KvDbImpAssocOffsetSurfaceActionBody);
