#pragma once

// Marks what clients of KvDbConstraints.kvm may link. Everything else is hidden.
#define KV_EXPORT __attribute__((visibility("default")))
