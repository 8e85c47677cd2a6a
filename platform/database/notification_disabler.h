#pragma once

#include "base/scope_guard.h"
#include "database/database.h"

// While it lives, dependencies take no notice of modifications. Reactors hear of one when the object is closed, so
// close it within that time.
class KvDbAssocDependencyNotificationDisabler {
 public:
  explicit KvDbAssocDependencyNotificationDisabler(KvDbDatabase& database)
      : m_disabled(database.state().areDependencyNotificationsDisabled, true) {}

 private:
  KvScopedValue<bool> m_disabled;
};
