#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "arrays/drawn_array.h"
#include "assoc/action.h"
#include "assoc/network.h"
#include "base/dynamic_linker.h"
#include "database/dictionary.h"
#include "entities/line.h"
#include "filing/drawing_file.h"
#include "support/follower.h"
#include "support/geometry_matchers.h"
#include "support/sketch.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// An application's object that keeps an eye on a line. The one of FollowerSample refuses every change of the line.
class LineWatcher : public KvDbObject {
 public:
  KV_RX_CLASS(LineWatcher, KvDbObject);
};

KV_DEFINE_RX_CLASS(LineWatcher, rx::filed(L"LineWatcher", L"LINEWATCHER", {.dwg = 27, .appName = L"Tests"}));

// Runs a copy of the host, so that a test may choose what lies in its library folder.
class KvHost : public testing::Test {
 protected:
  KvHost() {
    fs::create_directory(m_folder / "bin");
    fs::create_directory(m_folder / "lib");
    fs::create_hard_link(KVHOST_PROGRAM, m_folder / "bin/kvhost");
    for (const auto& library : fs::directory_iterator(kvrxLibraryFolder())) install(library);
  }

  void install(const fs::path& library) { fs::create_hard_link(library, m_folder / "lib" / library.filename()); }

  int run(const std::string& arguments) {
    const int result =
        std::system(("cd '" + m_folder.path().string() + "' && bin/kvhost " + arguments + " >out 2>err").c_str());
    m_output = m_folder.contentsOf("out");
    m_errors = m_folder.contentsOf("err");
    const int status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    EXPECT_EQ(std::ranges::count(m_errors, '\n'), status == 0 ? 0 : 1) << m_errors;
    return status;
  }

  TemporaryFolder m_folder{fs::path(FOLLOWER_MODULE).parent_path()};
  std::string m_output;
  std::string m_errors;
};

TEST_F(KvHost, EvaluatesWithTheModulesOfItsLibraryFolderAndConverts) {
  FollowerChain chain;
  chain.stretchTo(25);
  m_folder.write("in.dwg", chain.savedBytes(dwgFormat()));
  install(FOLLOWER_MODULE);

  ASSERT_EQ(run("in.dwg out.DXF --file-version 31 --audit"), 0) << m_errors;
  EXPECT_THAT(m_output, StartsWith("modules:  KvDbConstraints.kvm FollowerSample.kvm"));
  EXPECT_THAT(m_output, HasSubstr("audit:    0 found"));
  EXPECT_THAT(m_output, HasSubstr("(entities: 3, of unknown classes: 0)"));
  EXPECT_THAT(m_output, HasSubstr("actions:  2 (out of date when read: 1, failed: 0)"));
  const auto [database, format] = kvdbLoadFromFile(m_folder / "out.DXF", KvDb::kDxfFile);
  EXPECT_EQ(format, dxfFormat(31));
  EXPECT_EQ(read<KvDbLine>(database->idOfHandle(chain.l3.handle()))->endPoint().x, 25);
}

TEST_F(KvHost, SolvesTheConstraintsOfAnEditedDrawing) {
  Sketch sketch;
  const KvDbObjectId line = sketch.line({0, 0, 0}, {10, 0, 0});
  sketch.constrain(KvGeomConstraint::kHorizontal, {edgeOf(line)});
  edit<KvDbLine>(line)->setEndPoint({12, 3, 0});
  m_folder.write("in.dwg", sketch.savedBytes(dwgFormat()));

  ASSERT_EQ(run("in.dwg out.dwg"), 0) << m_errors;
  const Drawing solved = Drawing::loadedFrom(m_folder.contentsOf("out.dwg"), KvDb::kDwgFile);
  EXPECT_THAT(read<KvDbLine>(solved.counterpartOf(line))->startPoint(), IsAt(0, 3, 0));
  EXPECT_THAT(read<KvDbLine>(solved.counterpartOf(line))->endPoint(), IsAt(12, 3, 0));
}

TEST_F(KvHost, KeepsWhatNoModuleKnowsOrRefusesToWrite) {
  const std::string bytes = FollowerChain().savedBytes(dxfFormat(29));
  m_folder.write("in.dxf", bytes);
  EXPECT_EQ(run("in.dxf out.dxf"), 0);
  EXPECT_THAT(m_output, HasSubstr("of unknown classes: 2"));
  EXPECT_EQ(m_folder.contentsOf("out.dxf"), bytes);

  EXPECT_EQ(run("in.dxf out.dwg"), 1);
  EXPECT_THAT(m_errors, StartsWith("kvhost: cannot write out.dwg: record FOLLOWERBODY"));
  EXPECT_FALSE(fs::exists(m_folder / "out.dwg"));
}

TEST_F(KvHost, ReportsActionsThatFailAndStillSaves) {
  FollowerChain chain;
  chain.stretchTo(25);
  m_folder.write("in.dwg", chain.savedBytes(dwgFormat()));

  // No module knows their bodies.
  EXPECT_EQ(run("in.dwg out.dwg"), 1);
  EXPECT_THAT(m_errors, StartsWith("kvhost: evaluation failed for ZeRiAssocAction("));
  const Drawing saved = Drawing::loadedFrom(m_folder.contentsOf("out.dwg"), KvDb::kDwgFile);
  EXPECT_EQ(statusOf(saved.counterpartOf(chain.a)), kFailedToEvaluateAssocStatus);
}

TEST_F(KvHost, ReportsAReactorThatFailedAndStillSaves) {
  LineWatcher::rxInit();
  FollowerChain chain;
  chain.stretchTo(25);
  edit(chain.l3)->addPersistentReactor(chain.addObject<LineWatcher>());
  m_folder.write("in.dwg", chain.savedBytes(dwgFormat()));
  install(FOLLOWER_MODULE);

  // Evaluation moves L3, whose watcher refuses.
  EXPECT_EQ(run("in.dwg out.dwg"), 1);
  EXPECT_THAT(m_output, HasSubstr("failed: 0)"));
  EXPECT_EQ(m_errors, "kvhost: a reactor failed with eOperationFailed\n");
  const Drawing saved = Drawing::loadedFrom(m_folder.contentsOf("out.dwg"), KvDb::kDwgFile);
  EXPECT_EQ(read<KvDbLine>(saved.counterpartOf(chain.l3))->endPoint().x, 25);
}

TEST_F(KvHost, AnAuditRemovesAnActionThatHasLostItsBody) {
  Drawing drawing;
  followerBodyOf(addFollowerAction(drawing.spaceNetwork()))->erase();
  m_folder.write("in.dwg", drawing.savedBytes(dwgFormat()));
  EXPECT_EQ(run("--audit in.dwg"), 0);
  EXPECT_THAT(m_output, HasSubstr("audit:    1 found, 1 repaired"));
  EXPECT_THAT(m_output, HasSubstr("actions:  0"));
}

TEST_F(KvHost, AnAuditReportsAnArrayThatAsksForAThousandMillionItemsAndTheHostGoesOn) {
  Drawing drawing;
  const DrawnArray grid = DrawnArray::grid(drawing);
  grid.as<Rectangular>().setColumnCount(32767);
  grid.as<Rectangular>().setRowCount(32767);
  m_folder.write("in.dxf", drawing.savedBytes(dxfFormat()));

  EXPECT_EQ(run("--audit in.dxf out.dxf"), 1);
  EXPECT_THAT(m_output, HasSubstr("audit:    1 found, 0 repaired"));
  EXPECT_THAT(m_output, HasSubstr("item count of an associative array"));
  EXPECT_THAT(m_errors, StartsWith("kvhost: evaluation failed for ZeRiAssocAction("));
  const Drawing saved = Drawing::loadedFrom(m_folder.contentsOf("out.dxf"), KvDb::kDxfFile);
  EXPECT_EQ(grid.in(saved).status(), kFailedToEvaluateAssocStatus);
  EXPECT_EQ(grid.in(saved).references().length(), 12);
}

// The showcase at version 29 with one group added by hand: the body of the array lists its own action, 1C, among the
// parameters that it keeps for it. The network's record, whose fields start at line 7741, composes the action.
TEST_F(KvHost, RefusesADrawingWhoseActionWouldOwnItself) {
  fs::copy_file(fs::path(KV_DRAWINGS_FOLDER) / "an-action-that-lists-itself-29.dxf", m_folder / "in.dxf");
  EXPECT_EQ(run("--audit in.dxf out.dxf"), 1);
  EXPECT_EQ(m_errors,
            "kvhost: cannot read in.dxf: line 7741, record ACDBASSOCNETWORK 11: action 1C: its parameters include the "
            "action itself or an object above it\n");
  EXPECT_FALSE(fs::exists(m_folder / "out.dxf"));
}

// The showcase with its multileader A2 cut out, as read and as this host saved it before: its action A0 goes, and the
// edge parameter A6, which it had been given by a point of the multileader, stayed. And a line whose distance
// constraint was deleted, as this host saved it before: the dimension body 1A stayed without its dependency 19.
TEST_F(KvHost, AnAuditLeavesNoRecordWithoutItsOwner) {
  const struct {
    std::string input, audit;
    KvDbHandle gone;
  } cases[] = {
      {"showcase-without-its-multileader.dxf", "audit:    0 found, 0 repaired", 0xA6},
      {"showcase-without-its-multileader-saved-before.dxf",
       "audit:    1 found, 1 repaired\n          ZeRiAssocEdgeActionParam(A6): owner: missing (remedy: erased)\n",
       0xA6},
      {"a-deleted-distance-constraint-saved-before.dxf",
       "audit:    1 found, 1 repaired\n          ZeRiAssocDimDependencyBody(1A): owner: missing (remedy: erased)\n",
       0x1A},
  };
  for (const auto& [input, audit, gone] : cases) {
    SCOPED_TRACE(input);
    fs::copy_file(fs::path(KV_DRAWINGS_FOLDER) / input, m_folder / "in.dxf", fs::copy_options::overwrite_existing);
    EXPECT_EQ(run("--audit in.dxf out.dxf"), 0);
    EXPECT_THAT(m_output, HasSubstr(audit));
    const Drawing saved = Drawing::loadedFrom(m_folder.contentsOf("out.dxf"), KvDb::kDxfFile);
    EXPECT_THAT(saved.objectsWithoutOwner(), testing::IsEmpty());
    EXPECT_FALSE(saved.database().idOfHandle(gone).isValid());
  }
}

// The showcase with one flag changed by hand: the dependency of the array on its array block, 2D, reads it as well,
// which makes that block, 1A, stand where the array's entity belongs.
TEST_F(KvHost, AnAuditErasesAnArrayWhoseEntityIsAnotherKindOfObject) {
  fs::copy_file(fs::path(KV_DRAWINGS_FOLDER) / "showcase-with-a-dependency-that-also-reads.dxf", m_folder / "in.dxf");
  ASSERT_EQ(run("--audit in.dxf out.dxf"), 0) << m_errors;
  EXPECT_THAT(m_output, HasSubstr("audit:    1 found, 1 repaired\n          ZeRiAssocArrayActionBody(1D): array entity "
                                  "of an associative array: invalid (remedy: erased with its action)\n"));
  EXPECT_THAT(m_output, HasSubstr("actions:  11 (out of date when read: 2, failed: 0)"));
  ASSERT_EQ(run("--audit out.dxf again.dxf"), 0) << m_errors;
  EXPECT_THAT(m_output, HasSubstr("audit:    0 found"));
  EXPECT_EQ(m_folder.contentsOf("again.dxf"), m_folder.contentsOf("out.dxf"));
}

TEST_F(KvHost, AnErrorThatStopsTheEvaluationNamesTheDrawingAndTheRecord) {
  Drawing drawing;
  const KvDbObjectId network = drawing.topLevelNetwork();
  // The network itself where the dictionary that holds it belongs; that dictionary goes.
  edit<KvDbDictionary>(read(network)->ownerId())->remove(KvDbAssocNetwork::kDefaultDictionaryKey);
  edit<KvDbDictionary>(drawing.database().namedObjectsDictionaryId())
      ->setAt(KvDbAssocNetwork::kDefaultDictionaryKey, *edit(network));
  m_folder.write("in.dxf", drawing.savedBytes(dxfFormat()));

  EXPECT_EQ(run("in.dxf out.dxf"), 1);
  std::ostringstream handle;
  handle << std::hex << std::uppercase << network.handle();
  EXPECT_EQ(m_errors, "kvhost: cannot evaluate in.dxf: record ACDBASSOCNETWORK " + handle.str() +
                          " is a ZeRiAssocNetwork where a ZeRiDictionary belongs\n");
}

// Its top-level network, 18, waits for a nested one whose actions meet, in every evaluation, a chain of dependencies
// that leads on from 3F to the named-object dictionary. A failed evaluation saves the network as its audit wants it,
// and the audit lays the chain anew, after which the drawing is evaluated without failure.
TEST_F(KvHost, AChainOfDependenciesThatLeadsToAnotherKindOfObjectIsLaidAnewByTheAudit) {
  fs::copy_file(fs::path(KV_DRAWINGS_FOLDER) / "an-ordering-that-fails-after-an-action-waits.dwg", m_folder / "in.dwg");
  EXPECT_EQ(run("in.dwg failed.dxf"), 1);
  EXPECT_THAT(m_output, HasSubstr(", failed: 1)\n"));
  EXPECT_EQ(m_errors, "kvhost: evaluation failed for ZeRiAssocNetwork(18)\n");

  for (const char* const arguments : {"--audit failed.dxf repaired.dwg", "--audit in.dwg once.dxf"}) {
    ASSERT_EQ(run(arguments), 0) << m_errors;
    EXPECT_THAT(m_output, HasSubstr("audit:    1 found, 1 repaired\n          ZeRiAssocGeomDependency(3F): chain of "
                                    "dependencies on an object: invalid (remedy: repaired)\nobjects:"))
        << arguments;
    EXPECT_THAT(m_output, HasSubstr(", failed: 0)\n")) << arguments;
  }
  for (const char* const arguments : {"--audit once.dxf twice.dwg", "--audit twice.dwg thrice.dxf"}) {
    ASSERT_EQ(run(arguments), 0) << m_errors;
    EXPECT_THAT(m_output, HasSubstr("audit:    0 found, 0 repaired\n")) << arguments;
    EXPECT_THAT(m_output, HasSubstr(", failed: 0)\n")) << arguments;
  }
  EXPECT_EQ(m_folder.contentsOf("thrice.dxf"), m_folder.contentsOf("once.dxf"));
}

// An action with a body that keeps no parameters, one action parameter, 16, and a value parameter "width".
TEST_F(KvHost, RefusesToSaveTheParametersOfAnActionWhereTheyWouldBeLost) {
  fs::copy_file(fs::path(KV_DRAWINGS_FOLDER) / "a-restoring-action-with-parameters.dxf", m_folder / "in.dxf");
  for (const char* const output : {"out.dxf --file-version 27", "out.dwg --file-version 27",
                                   "out.dxf --file-version 29", "out.dwg --file-version 29"}) {
    const std::string file = std::string(output).substr(0, 7);
    const std::string version = std::string(output).substr(std::string(output).size() - 2);
    EXPECT_EQ(run(std::string("in.dxf ") + output), 1) << output;
    EXPECT_EQ(m_errors, "kvhost: cannot write " + file +
                            ": record ACDBASSOCACTION 14: its body cannot keep its parameters in a file of version " +
                            version + ", so it can be saved only in version 30 or later\n");
    EXPECT_FALSE(fs::exists(m_folder / file));
  }
  ASSERT_EQ(run("in.dxf out.dwg --file-version 30"), 0) << m_errors;
  const Drawing saved = Drawing::loadedFrom(m_folder.contentsOf("out.dwg"), KvDb::kDwgFile);
  const auto action = read<KvDbAssocAction>(saved.database().idOfHandle(0x14));
  EXPECT_EQ(action->paramAtName(L"p"), saved.database().idOfHandle(0x16));
  KvArray<KvString> names;
  action->ownedValueParamNames(names);
  EXPECT_THAT(names, ElementsAre(KvString(L"width")));
}

TEST_F(KvHost, SaysInOneLineWhatIsWrong) {
  m_folder.write("good.dxf", Drawing().savedBytes(dxfFormat()));
  m_folder.write("bad.dxf", "  0\nSECTION\n");
  m_folder.write("other.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  std::string damaged = Drawing().savedBytes(dwgFormat());
  // The version, which the 16 bytes of the signature and the tag of its item come before.
  damaged[17] ^= 1;
  m_folder.write("damaged.dwg", damaged);
  const std::tuple<const char*, int, const char*> cases[] = {
      {"missing.dwg", 1, "cannot read missing.dwg: No such file"},
      {"bad.dxf", 1, "cannot read bad.dxf: line 3: the file ends too early"},
      {"other.dxf", 1, "cannot read other.dxf: line 3: another program wrote this DXF file"},
      {"damaged.dwg", 1, "cannot read damaged.dwg: byte 16: the preamble is damaged: its checksum does not match"},
      {"good.dxf nowhere/out.dxf", 1, "cannot write nowhere/out.dxf: No such file"},
      {"", 2, "name one drawing"},
      {"good.dxf a.dxf b.dxf", 2, "name one drawing"},
      {"good.dxf out.txt", 2, "out.txt ends neither in .dwg nor in .dxf"},
      {"good.dxf --quick", 2, "there is no option --quick"},
      {"good.dxf out.dxf --file-version 34", 2, "from 27 to 33"},
      {"good.dxf out.dxf --file-version 30x", 2, "from 27 to 33"},
      {"good.dxf out.dxf --file-version", 2, "from 27 to 33"},
      {"good.dxf --file-version 30", 2, "needs a drawing to write"},
  };
  for (const auto& [arguments, status, message] : cases) {
    EXPECT_EQ(run(arguments), status) << arguments;
    EXPECT_THAT(m_errors, HasSubstr(message));
  }
  EXPECT_EQ(run("--help"), 0);
  EXPECT_THAT(m_output, StartsWith("Usage: kvhost"));

  m_folder.write("lib/Broken.kvm", "no library");
  EXPECT_EQ(run("good.dxf"), 1);
  EXPECT_THAT(m_errors, HasSubstr("Broken.kvm"));
}

}  // namespace

// The showcase with the start of one line made "nan" by hand: LINE 66 is held by the constraint group, and LINE 52 is
// the one that the rotated dimension follows.
TEST_F(KvHost, RefusesALineThatStartsAtNoNumber) {
  for (const char* const handle : {"66", "52"}) {
    SCOPED_TRACE(handle);
    fs::copy_file(fs::path(KV_DRAWINGS_FOLDER) / ("showcase-line-" + std::string(handle) + "-starts-at-nan.dxf"),
                  m_folder / "in.dxf", fs::copy_options::overwrite_existing);
    EXPECT_EQ(run("--audit in.dxf out.dxf"), 1);
    EXPECT_THAT(m_errors, StartsWith("kvhost: cannot read in.dxf: line "));
    EXPECT_THAT(m_errors, HasSubstr(", record LINE " + std::string(handle) + ": its fields are refused"));
    EXPECT_FALSE(fs::exists(m_folder / "out.dxf"));
  }
}

// The showcase with the start of LINE 8B, which the multileader follows through the centre mark, at 1e300 by hand.
TEST_F(KvHost, SavesADrawingOfHugeCoordinatesThatSavesAgainToTheSameBytes) {
  fs::copy_file(fs::path(KV_DRAWINGS_FOLDER) / "showcase-line-8B-starts-at-1e300.dxf", m_folder / "in.dxf");
  ASSERT_EQ(run("in.dxf once.dxf"), 0) << m_errors;
  ASSERT_EQ(run("once.dxf twice.dxf"), 0) << m_errors;
  ASSERT_EQ(run("twice.dxf thrice.dxf"), 0) << m_errors;
  const std::string saved = m_folder.contentsOf("twice.dxf");
  EXPECT_EQ(m_folder.contentsOf("thrice.dxf"), saved);
  for (const char* const noNumber : {"\nnan\n", "\n-nan\n", "\ninf\n", "\n-inf\n"}) {
    EXPECT_THAT(saved, testing::Not(HasSubstr(noNumber)));
  }
}
