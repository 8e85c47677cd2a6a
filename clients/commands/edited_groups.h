#pragma once

#include <vector>

#include "drag/converters/data_converter.h"
#include "solver/constraint_header.h"

namespace commands {

// A constraint group that takes part in an edit.
struct EditedGroup {
  AssocConstraintHeader& header() const;
  // Gives the header a new converter of that type, which must be the command's.
  template <class Converter>
  Converter& newConverter(SdEditorType command) const {
    header().m_converter = SdEvaDataConverterFactory::createInstance(command);
    return converter<Converter>();
  }
  template <class Converter>
  Converter& converter() const {
    return static_cast<Converter&>(*header().m_converter);
  }

  KvDbObjectId groupId;
  // Those of the edited entities that it constrains.
  KvDbObjectIdArray entityIds;
};

// The groups of these entities, as far as they have a solver.
std::vector<EditedGroup> groupsOf(const KvDbObjectIdArray& entityIds);
// Has them evaluated, whether or not an entity has changed.
void evaluate(const std::vector<EditedGroup>& groups);

}  // namespace commands
