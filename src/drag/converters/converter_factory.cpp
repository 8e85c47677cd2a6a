/*
 * Chooses the converter class for an editor command and allocates it.
 */
#include "drag/converters/scale_converter.h"
#include "drag/converters/single_edit_converters.h"
#include "drag/converters/static_converter.h"
#include "drag/converters/stretch_converter.h"

SdEvaDataConverter* SdEvaDataConverterFactory::createInstance(SdEditorType type) {
  switch (type) {
    case kStretchEditor: return new SdEvaDataConverterStretch;
    case kScaleEditor: return new SdEvaDataConverterScale;
    case kAlignEditor: return new SdEvaDataConverterAlign;
    case kLengthenEditor: return new SdEvaDataConverterLengthenEdit;
    case kPropertiesEditor: return new SdEvaDataConverterPropertiesEdit;
    case kGripEditor: return new SdEvaDataConverterGripEdit;
    case kSolveAgainEditor:
    case kSolveRenumberedEditor:
    // One class serves these three, so it is given the type to tell them apart.
    case kAddConstraintEditor: return new SdEvaDataConverterStatic(type);
  }
  // Reached only by a value that no case names, such as an integer cast to the enum. Without a
  // default case, compilers can warn about an enumerator left out above.
  return nullptr;
}
