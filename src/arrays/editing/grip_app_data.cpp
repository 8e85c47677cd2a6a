/*
 * Registers the grip data class as abstract rather than creatable.
 */
#include "arrays/editing/grip_app_data.h"

KV_DEFINE_RX_CLASS(KvDbArrayGripAppData, rx::abstract(L"KvDbArrayGripAppData"));
