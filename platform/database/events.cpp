#include "database/events.h"

#include "base/registry.h"

KV_DEFINE_HOST_CLASS(KvRxEventReactor, rx::abstract(L"KvRxEventReactor"));
KV_DEFINE_HOST_CLASS(KvEditorReactor, rx::abstract(L"KvEditorReactor"));
KV_DEFINE_HOST_CLASS(KvEditorReactorEx, rx::abstract(L"KvEditorReactorEx"));
KV_DEFINE_HOST_CLASS(KvRxEvent, rx::abstract(L"KvRxEvent"));

[[maybe_unused]] static const KvRxObject* const kInstalled = kvrxSysRegistry()->atPut(kEventKey, new KvRxEvent);

KvRxEvent* kvrxEvent() { return KvRxEvent::cast(kvrxSysRegistry()->at(kEventKey)); }

void kvrxNotifyEvent(const std::function<void(KvEditorReactor&)>& notification) {
  const KvRxEvent* const event = kvrxEvent();
  if (!event) return;
  event->reactors().notify([&](KvRxEventReactor& reactor) {
    if (auto* const editorReactor = KvEditorReactor::cast(&reactor)) notification(*editorReactor);
  });
}
