/*
 * Takes sample modules through loading and unloading, checks why unsuitable files are refused, and
 * records what a reactor hears from the command stack. Loaded modules, registered classes and the
 * command stack are shared by the whole process. The module test therefore ends with its module
 * unloaded, and the reactor test takes its local reactor off again.
 */
#include "base/dynamic_linker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/command_stack.h"
#include "base/registry.h"
#include "support/printers.h"

namespace {

// File names are appended directly, so the folder must end with a path separator.
const KvString kFolder = SAMPLE_FOLDER;

TEST(DynamicLinker, ModuleLoadsUnloadsAndLoadsAgain) {
  const KvString path = kFolder + L"SoundSample.kvm";
  // The second round would fail if the first unload left the module or its class behind.
  for (int round = 0; round < 2; ++round) {
    {
      // The inner braces limit this reference. While it is held, unloading answers eNotApplicable;
      // once it is gone, the same call succeeds.
      const auto module = kvrxLoadModule(path);
      EXPECT_EQ(kvrxLoadModule(path).get(), module.get());
      EXPECT_TRUE(module->moduleFileName().view().ends_with(L"/SoundSample.kvm"));
      const KvRxClass* const added = kvrxFindKvRxClass(L"KvDbSamplePE");
      ASSERT_NE(added, nullptr);
      EXPECT_EQ(kvrxSysRegistry()->queryX(added)->isA(), added);
      EXPECT_EQ(kvrxUnloadModule(path), Kvsys::eNotApplicable);
    }
    EXPECT_EQ(kvrxUnloadModule(path), Kvsys::eOk);
    EXPECT_EQ(kvrxFindKvRxClass(L"KvDbSamplePE"), nullptr);
  }
  EXPECT_EQ(kvrxUnloadModule(path), Kvsys::eKeyNotFound);
}

TEST(DynamicLinker, WrongFilesAreRefusedWithTheReason) {
  // The outdated sample reports kKvApiMajorVersion - 1, here 25 - 1 = 24, so this row must change
  // along with that constant.
  const std::pair<const wchar_t*, const char*> cases[] = {
      {L"Missing.kvm", "No such file"},
      {L"OutdatedSample.kvm", "interface version 24, not 25"},
      {L"BareSample.kvm", "not a module"},
  };
  for (const auto& [name, reason] : cases) {
    const KvString path = kFolder + name;
    EXPECT_THAT([&] { kvrxLoadModule(path); }, testing::ThrowsMessage<KvError>(testing::AllOf(
                                                   testing::HasSubstr(path.toUtf8()), testing::HasSubstr(reason))));
    // The same files make this call return false, where kvrxLoadModule throws.
    EXPECT_FALSE(kvrxDynamicLinkerLoadAppEx(path, false, KvsysApp::kOnLoadRequest, false));
  }
}

TEST(DynamicLinker, AnswersTheDatabaseLibrary) {
  // The library is asked for under a .dll name and answered by the shared object libkvdb.so.
  const auto library = kvrxLoadModule(L"kvdb.dll");
  EXPECT_THAT(library->moduleFileName().toUtf8(), testing::HasSubstr("/libkvdb.so"));
  EXPECT_NE(kvrxFindKvRxClass(L"KvDbObject"), nullptr);
}

TEST(CommandStack, ReactorsHearHowACommandEnds) {
  struct Log : KvEdCommandStackReactorEx {
    void commandWillStart(const KvString& command, KvEdCommandContext*) override { text += command; }
    void commandEnded(const KvString&, KvEdCommandContext*) override { text += L" ended;"; }
    void commandCancelled(const KvString&, KvEdCommandContext*) override { text += L" cancelled;"; }
    void commandFailed(const KvString&, KvEdCommandContext*) override { text += L" failed;"; }
    KvString text;
  } log;
  KvEdCommandStack& stack = *kvedCommandStack();
  stack.addReactor(&log);
  stack.execute(L"A", nullptr, [] { return KvEdCommandStack::kEnded; });
  stack.execute(L"B", nullptr, [] { return KvEdCommandStack::kCancelled; });
  // This command throws instead of returning an outcome; the stack has to catch that and report a
  // failure.
  stack.execute(L"C", nullptr, []() -> KvEdCommandStack::Outcome { kvThrow(Kvsys::eInvalidInput); });
  // The log is a local object, so it must leave the stack before it is destroyed. D runs
  // afterwards and must add nothing to the text.
  stack.removeReactor(&log);
  stack.execute(L"D", nullptr, [] { return KvEdCommandStack::kEnded; });
  EXPECT_EQ(log.text, L"A ended;B cancelled;C failed;");
}

}  // namespace
