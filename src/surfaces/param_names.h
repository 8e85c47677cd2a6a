/*
 * Gathers the parameter names in one place, so that the code that creates a parameter and the code
 * that looks it up use the same string. Evaluation compares these strings with the names stored in
 * the action. Changing a text here would cut the link to parameters already stored under the old
 * one.
 */
#pragma once

// The names of the value and action parameters of surface actions. Drawings also hold those that no body reads.
namespace SurfaceParamNames {

inline constexpr const wchar_t* kOffsetDistance = L"OffsetDistance";
// Shared by loft, patch and blend. A blend keeps two elements under it, a loft one for each
// profile.
inline constexpr const wchar_t* kContinuity = L"Continuity";
inline constexpr const wchar_t* kBulge = L"Bulge";
inline constexpr const wchar_t* kRevolveAngle = L"RevolveAngle";
inline constexpr const wchar_t* kRotationAngle = L"RotationAngle";
inline constexpr const wchar_t* kScaleFactor = L"ScaleFactor";
inline constexpr const wchar_t* kTwistAngle = L"TwistAngle";
inline constexpr const wchar_t* kExtrusionHeight = L"ExtrusionHeight";
inline constexpr const wchar_t* kExtendDistance = L"ExtendDistance";
inline constexpr const wchar_t* kFilletRadius = L"FilletRadius";
inline constexpr const wchar_t* kChamferDistance = L"ChamferDistance";
inline constexpr const wchar_t* kExtrusionTaperAngle = L"ExtrusionTaperAngle";
inline constexpr const wchar_t* kInputFace1 = L"InputFace1";
inline constexpr const wchar_t* kInputFace2 = L"InputFace2";
inline constexpr const wchar_t* kBlendStartProfile = L"BlendStartProfile";
inline constexpr const wchar_t* kBlendEndProfile = L"BlendEndProfile";
inline constexpr const wchar_t* kExtendEdges = L"ExtendEdges";
inline constexpr const wchar_t* kExtrudeProfile = L"ExtrudeProfile";
// This name and the next two alone decide which role an entity plays in a loft, so they must stay
// distinct.
inline constexpr const wchar_t* kCrossSection = L"CrossSection";
inline constexpr const wchar_t* kGuideCurve = L"GuideCurve";
// A new loft has this parameter even when it has no path curve.
inline constexpr const wchar_t* kPathCurve = L"PathCurve";
inline constexpr const wchar_t* kRevolveProfile = L"RevolveProfile";
inline constexpr const wchar_t* kRevolvePath = L"RevolvePath";
inline constexpr const wchar_t* kSweepProfile = L"SweepProfile";
inline constexpr const wchar_t* kSweepPath = L"SweepPath";
inline constexpr const wchar_t* kOffsetBody = L"OffsetBody";
inline constexpr const wchar_t* kPatchProfile = L"PatchProfile";
inline constexpr const wchar_t* kPatchConstraint = L"PatchConstraint";
inline constexpr const wchar_t* kTrimmingFace = L"TrimmingFace";
inline constexpr const wchar_t* kTrimmingPath = L"TrimmingPath";
inline constexpr const wchar_t* kFilletChamferEdge = L"FilletChamferEdge";

}  // namespace SurfaceParamNames
