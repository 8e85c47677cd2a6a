#pragma once

#include <mutex>

// The thread that holds it may lock it again.
using KvMutex = std::recursive_mutex;
