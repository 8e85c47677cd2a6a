/*
 * Builds the host's exceptions; one made from a status alone has its name, such as "eNullObject",
 * as text.
 */
#include "base/error.h"

KvError::KvError(Kvsys::ErrorStatus status) : KvError(status, Kvsys::statusName(status)) {}
KvError::KvError(Kvsys::ErrorStatus status, std::string message) : m_status(status), m_message(std::move(message)) {}
KvError::~KvError() = default;

void kvThrow(Kvsys::ErrorStatus status) { throw KvError(status); }
