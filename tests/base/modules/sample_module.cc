/*
 * Builds as a different sample module depending on the SAMPLE_IS_ macro: one registers a class
 * with an extension and takes both back, another only reports an interface version one too low.
 */
#include "base/module.h"
#include "base/registry.h"

#if defined(SAMPLE_IS_Sound)

namespace {

class KvDbSamplePE : public KvRxObject {
 public:
  KV_RX_CLASS(KvDbSamplePE, KvRxObject);
};
KV_DEFINE_RX_CLASS(KvDbSamplePE, rx::creatable(L"ZeRiSamplePE"));

class SampleModule : public KvRxModule {
 public:
  void initialize() override {
    KvDbSamplePE::rxInit();
    KvRxDictionary::desc()->addX(KvDbSamplePE::desc(), &m_extension);
  }
  void uninitialize() override {
    // The extension goes first, because desc() is null once the class is unregistered.
    KvRxDictionary::desc()->delX(KvDbSamplePE::desc());
    KvDbSamplePE::rxRow.unregisterClass();
  }

 private:
  KvStaticRxObject<KvDbSamplePE> m_extension;
};

}  // namespace

KV_DEFINE_MODULE(SampleModule);

#elif defined(SAMPLE_IS_Outdated)

int kvrxGetApiVersion(int* major, int*, int*, int*) {
  *major = kKvApiMajorVersion - 1;
  return 0;
}

#endif
