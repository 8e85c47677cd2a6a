/*
 * Registers a few sample classes and tests how the class registry finds, casts, extends, creates,
 * counts and overrules them. The fixture registers the rows before each test and unregisters them
 * afterwards, so a test may remove or replace a class in between. Replaced global allocation
 * functions keep a count, which one test reads around a group of casts. Two classes whose
 * allocation fails show what creation returns when memory runs out.
 */
#include <atomic>
#include <cstdlib>
#include <new>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/overrule.h"
#include "base/registry.h"
#include "base/smart_ptr.h"
#include "support/printers.h"

namespace {

// Every allocation of this program is counted, so that a test can show that something needs none.
std::atomic<long> allocationCount = 0;

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocationCount;
  // malloc(0) may return null, which would look like a failure, so an empty request takes one
  // byte.
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
  // Going through the nothrow form means that an allocation is counted in one place and only once.
  if (void* const memory = operator new(size, std::nothrow)) return memory;
  throw std::bad_alloc();
}
// The memory comes from malloc, so these forms of delete must be replaced together with new and
// hand it to free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

class KvShape : public KvRxObject {
 public:
  KV_RX_CLASS(KvShape, KvRxObject);
};
KV_DEFINE_RX_CLASS(KvShape, rx::abstract(L"AcShape"));

class KvDbSquare : public KvShape {
 public:
  KV_RX_CLASS(KvDbSquare, KvShape);
  // A square shares the token for as long as it lives, so the token's use count tells a test when
  // the square was destroyed.
  explicit KvDbSquare(std::shared_ptr<int> token = nullptr) : m_token(std::move(token)) {}

 private:
  std::shared_ptr<int> m_token;
};
KV_DEFINE_RX_CLASS(KvDbSquare, rx::filed(L"ZeRiSquare", L"SQUARE", {.dwg = 27, .maintenance = 6}));

class AreaPE : public KvRxObject {
 public:
  KV_RX_CLASS(AreaPE, KvRxObject);
};
// The registered name has nothing in common with the C++ name, yet the class must be found as
// AreaPE as well.
KV_DEFINE_RX_CLASS(AreaPE, rx::creatable(L"AcUnrelatedName"));

// Making one of these fails as it does when memory has run out.
class KvStarved : public KvRxObject {
 public:
  KV_RX_CLASS(KvStarved, KvRxObject);

  // Both forms of new fail, so creation gets no memory whichever one it uses.
  static void* operator new(std::size_t) { throw std::bad_alloc(); }
  static void* operator new(std::size_t, const std::nothrow_t&) noexcept { return nullptr; }
  static void operator delete(void* memory) noexcept { ::operator delete(memory); }
};
KV_DEFINE_RX_CLASS(KvStarved, rx::creatable(L"AcStarved"));

class KvDbStarved : public KvStarved {
 public:
  KV_RX_CLASS(KvDbStarved, KvStarved);
  static constexpr bool kIsDatabaseObject = true;
};
KV_DEFINE_RX_CLASS(KvDbStarved, rx::filed(L"ZeRiStarved", L"STARVED"));

class RxClass : public testing::Test {
 protected:
  // A parent stands before its child, as KvShape before KvDbSquare, because a class cannot be made
  // while its parent is unknown.
  static constexpr KvRxClassRow* kRows[] = {&KvShape::rxRow, &KvDbSquare::rxRow, &AreaPE::rxRow, &KvStarved::rxRow,
                                            &KvDbStarved::rxRow};

  void SetUp() override {
    for (KvRxClassRow* row : kRows) row->registerClass();
  }
  void TearDown() override {
    // Some tests have already unregistered a row by now, so doing it twice must do no harm.
    // Parents go before their children here.
    for (KvRxClassRow* row : kRows) row->unregisterClass();
  }
};

TEST_F(RxClass, IsFoundByEveryNameUntilItIsDeleted) {
  KvRxClass* const square = KvDbSquare::desc();
  // SetUp has already registered the class, so this call must leave the same one in place.
  KvDbSquare::rxInit();
  const auto* const dictionary = KvRxDictionary::cast(kvrxSysRegistry()->at(L"ClassDictionary"));
  for (const wchar_t* name : {L"ZeRiSquare", L"KvDbSquare", L"SQUARE"}) EXPECT_EQ(dictionary->at(name), square);
  EXPECT_EQ(kvrxFindKvRxClass(L"AreaPE"), AreaPE::desc());
  EXPECT_EQ(square->recordWord(), 384);
  EXPECT_EQ(KvShape::desc()->recordWord(), 0);

  KvRxClass* const byHand = newKvRxClass(L"AcByHand", L"KvShape");
  // A class made as AcByHand also answers to KvByHand, just as the parent registered as AcShape
  // was given here as KvShape.
  EXPECT_EQ(kvrxFindKvRxClass(L"KvByHand"), byHand);
  EXPECT_EQ(byHand->myParent(), KvShape::desc());
  EXPECT_EQ(statusThrownBy([] { newKvRxClass(L"AcByHand", L"KvShape"); }), Kvsys::eDuplicateKey);
  EXPECT_EQ(statusThrownBy([] { newKvRxClass(L"Orphan", L"Nobody"); }), Kvsys::eUnknownClassName);
  deleteKvRxClass(byHand);

  KvDbSquare::rxRow.unregisterClass();
  EXPECT_EQ(KvDbSquare::desc(), nullptr);
  EXPECT_EQ(kvrxFindKvRxClass(L"SQUARE"), nullptr);
  // desc() was null a moment ago and must now find the class made by hand, so a row may not hold
  // on to its earlier answer.
  KvRxClass* const again = newKvRxClass(L"ZeRiSquare", L"AcShape");
  EXPECT_EQ(KvDbSquare::desc(), again);
}

TEST_F(RxClass, AnotherClassUnderTheNameIsAMismatch) {
  // The row is a copy, so the real one stays intact. Its name belongs to KvDbSquare while its
  // cached class is KvShape, and registering it must end the process. EXPECT_DEATH runs that in a
  // child process.
  KvRxClassRow stale = KvDbSquare::rxRow;
  stale.cached = KvShape::desc();
  EXPECT_DEATH(stale.registerClass(), "Class mismatch");
}

TEST_F(RxClass, KindTestsFollowTheLineageEvenWhenAParentGoesFirst) {
  const KvDbSquare square;
  EXPECT_EQ(KvShape::cast(&square), &square);
  EXPECT_EQ(AreaPE::cast(&square), nullptr);
  // Where cast answers null for an unrelated class, typedCast throws.
  EXPECT_THROW(typedCast<AreaPE>(&square), KvError_NotThatKindOfClass);
  EXPECT_FALSE(KvShape::desc()->isDerivedFrom(KvDbSquare::desc()));

  // The parent is unregistered while a square still exists. The square is no longer a KvShape, but
  // its lineage must still lead to KvRxObject.
  KvShape::rxRow.unregisterClass();
  EXPECT_EQ(KvShape::cast(&square), nullptr);
  EXPECT_TRUE(square.isKindOf(KvRxObject::desc()));
}

TEST_F(RxClass, KindTestsAndCastsNeedNoMemory) {
  const KvDbSquare square;
  KvStaticRxObject<AreaPE> area;
  KvShape::desc()->addX(AreaPE::desc(), &area);
  // Only the casts run between the two readings of the counter. The answers go into a plain array
  // and are checked later, since the test macros may allocate memory themselves.
  const long before = allocationCount;
  const bool answers[] = {
      square.isKindOf(KvShape::desc()),       KvShape::cast(&square) == &square,     !AreaPE::cast(&square),
      typedCast<KvShape>(&square) != nullptr, extensionOf<AreaPE>(&square) == &area,
  };
  const long allocations = allocationCount - before;
  KvShape::desc()->delX(AreaPE::desc());
  EXPECT_THAT(answers, testing::Each(true));
  EXPECT_EQ(allocations, 0);
}

TEST_F(RxClass, WithoutMemoryThereIsNoNewObject) {
  for (const wchar_t* name : {L"AcStarved", L"STARVED"}) {
    const KvRxClass* const rxClass = kvrxFindKvRxClass(name);
    // The class must be creatable, or the null below could come from an abstract class instead of
    // the failed allocation.
    ASSERT_TRUE(rxClass && rxClass->isCreatable());
    EXPECT_EQ(rxClass->create(), nullptr);
  }
  EXPECT_EQ(createCounted<KvStarved>(KvStarved::desc()), nullptr);
}

TEST_F(RxClass, TheNearestExtensionServes) {
  const KvDbSquare square;
  KvStaticRxObject<AreaPE> general, special;
  EXPECT_EQ(extensionOf<AreaPE>(&square), nullptr);
  KvShape::desc()->addX(AreaPE::desc(), &general);
  KvDbSquare::desc()->addX(AreaPE::desc(), &special);
  EXPECT_EQ(extensionOf<AreaPE>(&square), &special);
  // Removing the extension of the class itself uncovers the one on its parent, which was there all
  // along.
  KvDbSquare::desc()->delX(AreaPE::desc());
  EXPECT_EQ(extensionOf<AreaPE>(&square), &general);
}

TEST_F(RxClass, CountedObjectsGoWithTheLastReferenceAndOthersIgnoreCounting) {
  const auto token = std::make_shared<int>();
  KvSmartPtr<KvShape> kept;
  {
    const auto made = makeCounted<KvDbSquare>(token);
    kept = made;
    // The two references are made and kept.
    EXPECT_EQ(kvrxNumRefs(made.get()), 2);
  }
  // One use is the token here and the other is inside the square, which has outlived the block
  // through kept.
  EXPECT_EQ(token.use_count(), 2);
  kept = nullptr;
  EXPECT_EQ(token.use_count(), 1);

  KvDbSquare plain;
  // A smart pointer to an object on the stack must neither count it nor delete it, so the count
  // stays 0.
  EXPECT_EQ(kvrxNumRefs(KvSmartPtr(&plain).get()), 0);
  EXPECT_EQ(kvrxNumRefs(createCounted<KvShape>(kvrxFindKvRxClass(L"SQUARE")).get()), 1);
  EXPECT_EQ(kvrxCreateObject(L"AcShape"), nullptr);
  EXPECT_THROW(createCounted<AreaPE>(KvDbSquare::desc()), KvError_NotThatKindOfClass);
}

TEST_F(RxClass, OverrulesFormAChainWhileSwitchedOn) {
  struct Overrule : KvRxOverrule {
    bool isApplicable(const KvRxObject*) const override { return applies; }
    bool applies = true;
  } first, second;
  const KvDbSquare square;
  const auto after = [&](const KvRxOverrule* previous) {
    return KvRxOverrule::nextOverrule(square, KvRxOverrule::desc(), previous);
  };
  KvRxOverrule::addOverrule(KvShape::desc(), &second);
  // The overrule on the class itself comes before the one on its parent, although it was added
  // later.
  KvRxOverrule::addOverrule(KvDbSquare::desc(), &first);
  // Both overrules are in place, but none is found until overruling is switched on.
  EXPECT_EQ(after(nullptr), nullptr);

  KvRxOverrule::setIsOverruling(true);
  EXPECT_EQ(after(nullptr), &first);
  EXPECT_EQ(after(&first), &second);
  // An overrule that does not apply is passed over and the search goes on to the next.
  first.applies = false;
  EXPECT_EQ(after(nullptr), &second);

  // The switch affects the whole process and the overrules are local objects, so both must be
  // undone before the test ends. Removal needs the class an overrule was added to; first was never
  // added to KvShape.
  KvRxOverrule::setIsOverruling(false);
  EXPECT_EQ(KvRxOverrule::removeOverrule(KvShape::desc(), &first), Kvsys::eKeyNotFound);
  EXPECT_EQ(KvRxOverrule::removeOverrule(KvDbSquare::desc(), &first), Kvsys::eOk);
  EXPECT_EQ(KvRxOverrule::removeOverrule(KvShape::desc(), &second), Kvsys::eOk);
}

}  // namespace
