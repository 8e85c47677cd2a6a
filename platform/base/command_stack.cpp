/*
 * Puts the one command stack into the system registry while static objects are initialised, and
 * runs command bodies between notifications to its reactors. The start and the end of a command
 * are separate rounds over the reactor list, so a reactor that the body attaches hears the end of
 * a command whose start it missed.
 */
#include "base/command_stack.h"

#include "base/registry.h"

KV_DEFINE_HOST_CLASS(KvEdCommandStack, rx::abstract(L"KvEdCommandStack"));

[[maybe_unused]] static const KvRxObject* const kInstalled =
    kvrxSysRegistry()->atPut(kCommandStackKey, new KvEdCommandStack);

KvEdCommandStack* kvedCommandStack() { return KvEdCommandStack::cast(kvrxSysRegistry()->at(kCommandStackKey)); }

KvEdCommandStack::Outcome KvEdCommandStack::execute(const KvString& command, KvEdCommandContext* context,
                                                    const std::function<Outcome()>& body) {
  m_reactors.notify([&](auto& reactor) { reactor.commandWillStart(command, context); });
  Outcome outcome;
  try {
    outcome = body();
  } catch (const KvError&) {
    outcome = kFailed;
  }
  m_reactors.notify([&](auto& reactor) {
    switch (outcome) {
      case kEnded: return reactor.commandEnded(command, context);
      case kCancelled: return reactor.commandCancelled(command, context);
      case kFailed: return reactor.commandFailed(command, context);
    }
  });
  return outcome;
}
