/*
 * Tests a registry that keeps each hive in a SQLite file, one for the current user and one for the
 * local machine. The shared contract table runs on file-backed hives, on in-memory hives and on
 * the reference model. The other tests cover batches (begin, commit, rollback, no nesting),
 * skipped writes of unchanged data, random changes checked against the model, saves killed
 * mid-way, two registries on one file, lazy opening, release of idle memory, file modes, unusable
 * hive paths, default paths and the process-wide registry. DumpFile reopens a hive file in a fresh
 * registry, so comparing it with the live registry's DumpKey shows what actually reached the disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "ModelRegistry.h"
#include "RegistryContract.h"
#include "TestSupport.h"
#include "platform/linux/SqliteHive.h"

namespace {

// Every helper below works on the current-user hive only; the local-machine hive is touched
// directly by just a few tests.
constexpr RegHive kCU = RegHive::CurrentUser;
using Names = std::vector<std::string>;

// --- The contract, on a hive file and on a private in-memory hive ----------

enum class Backend { File, Memory, Model };

// One contract case paired with the backend it runs on; AllContractParams builds every pairing.
struct ContractParam {
  RegistryContractCase contract;
  Backend backend;
};

// Used both for printing and in the generated test names, so each result has to be a plain
// identifier.
const char* BackendName(Backend b) {
  return b == Backend::File ? "File" : b == Backend::Memory ? "Memory" : "Model";
}

// gtest finds this overload by argument-dependent lookup and prints it in failure messages instead
// of raw bytes.
void PrintTo(const ContractParam& p, std::ostream* os) {
  *os << p.contract.name << " on " << BackendName(p.backend);
}

class SqliteContract : public ::testing::TestWithParam<ContractParam> {};

// The reference model runs the same table, so the table itself is checked
// against a second, plain implementation.
TEST_P(SqliteContract, Holds) {
  TempDir dir;
  std::unique_ptr<IRegistry> registry;
  switch (GetParam().backend) {
    case Backend::File:
      registry = std::make_unique<SqliteRegistry>(dir.File("HKCU.hive"), dir.File("HKLM.hive"));
      break;
    case Backend::Memory:
      // ":memory:" is SQLite's name for a private in-memory database, so this backend never
      // touches the disk.
      registry = std::make_unique<SqliteRegistry>(":memory:", ":memory:");
      break;
    case Backend::Model:
      // The model has no files; the temporary folder goes unused in this case.
      registry = std::make_unique<ModelRegistry>();
  }
  // Every case gets the same nested base path, so keys are created several levels below the root.
  GetParam().contract.run(*registry, "Software\\Contract\\Case");
}

// Three backends times each contract case: with N cases there are 3N parameters, all File runs
// first, then Memory, then Model.
std::vector<ContractParam> AllContractParams() {
  std::vector<ContractParam> params;
  for (Backend b : {Backend::File, Backend::Memory, Backend::Model})
    for (const auto& c : RegistryContractCases()) params.push_back({c, b});
  return params;
}

INSTANTIATE_TEST_SUITE_P(Hive, SqliteContract, ::testing::ValuesIn(AllContractParams()),
                         [](const auto& info) {
                           // A case named X on the memory backend becomes "X_Memory"; contract
                           // names must be unique and valid identifiers.
                           return std::string(info.param.contract.name) + "_" +
                                  BackendName(info.param.backend);
                         });

// --- Helpers ---------------------------------------------------------------

std::unique_ptr<IRegKey> Create(IRegistry& r, const std::string& path) {
  // The last argument asks for the key to be created where it is missing; Get passes false and
  // treats null as absent.
  return r.OpenKey(kCU, path, true);
}

void Set(IRegistry& r, const std::string& path, const std::string& name, const std::string& data) {
  auto key = Create(r, path);
  // ASSERT inside a void helper only returns from the helper, so a failed write is reported but
  // the calling test goes on.
  ASSERT_NE(key, nullptr) << path;
  ASSERT_TRUE(key->SetValue(name, RegValue::FromString(data)));
}

std::string Get(IRegistry& r, const std::string& path, const std::string& name) {
  auto key = r.OpenKey(kCU, path, false);
  // Distinct markers for a missing key and a missing value, so a failed comparison shows which
  // level was absent.
  if (!key) return "<no key>";
  auto v = key->QueryValue(name);
  return v ? v->data : "<no value>";
}

std::string DumpFile(const std::string& cu) {
  // A new registry on the same file reads only what was written to disk, not state held by the
  // registry under test.
  SqliteRegistry fresh(cu, ":memory:");
  return DumpKey(fresh, kCU, "");
}

// The library's save pattern: clear the key, then write every item again.
void SaveLibrary(IRegistry& r, const std::string& root, int items, const std::string& tag) {
  // The first save finds no key and skips the clearing; later saves remove all values and then
  // every subkey tree.
  if (auto key = r.OpenKey(kCU, root, false)) {
    for (const auto& v : key->ValueNames()) key->DeleteValue(v);
    for (const auto& k : key->SubKeyNames()) key->DeleteSubKeyTree(k);
  }
  Set(r, root, "Name", "Root");
  for (int i = 0; i < items; ++i) {
    // Item i lands in folder f_(i/10) as i_(i%10): item 37 goes to Lib\f_3\i_7. Each folder's Name
    // is written again for every item in it.
    std::string path = root + "\\f_" + std::to_string(i / 10) + "\\i_" + std::to_string(i % 10);
    Set(r, root + "\\f_" + std::to_string(i / 10), "Name", "Folder");
    Set(r, path, "Name", "Item " + std::to_string(i));
    // The tag comes before the CR LF, so later tests compare only the part before '\r' to tell
    // which save an item came from.
    Set(r, path, "Value", tag + "\r\nline two of " + std::to_string(i));
  }
}

// --- Batches ---------------------------------------------------------------

TEST(SqliteHiveBatch, CommitWritesAndRollbackRestores) {
  TempDir dir;
  SqliteRegistry r(dir.File("HKCU.hive"), dir.File("HKLM.hive"));
  SaveLibrary(r, "Lib", 30, "first");
  // A snapshot of the hive taken before any batch, for checking the rollback.
  const std::string before = DumpKey(r, kCU, "");

  ASSERT_TRUE(r.BeginBatch(kCU));
  EXPECT_FALSE(r.BeginBatch(kCU));  // batches do not nest
  SaveLibrary(r, "Lib", 25, "second");
  Set(r, "Other\\New", "v", "x");
  // Changes made inside a batch are visible at once to reads through the same registry.
  EXPECT_EQ(Get(r, "Lib\\f_0\\i_1", "Value"), "second\r\nline two of 1");  // seen at once
  r.RollbackBatch(kCU);
  EXPECT_EQ(DumpKey(r, kCU, ""), before);
  // The rollback has to undo both what the registry shows and what is on disk.
  EXPECT_EQ(DumpFile(dir.File("HKCU.hive")), before);

  ASSERT_TRUE(r.BeginBatch(kCU));
  SaveLibrary(r, "Lib", 25, "second");
  ASSERT_TRUE(r.CommitBatch(kCU));
  const std::string after = DumpKey(r, kCU, "");
  EXPECT_NE(after, before);
  // The first save had items 0–29; the second has 0–24, so f_2 keeps only i_0 to i_4 and the
  // clearing removed i_5.
  EXPECT_EQ(r.OpenKey(kCU, "Lib\\f_2\\i_5", false), nullptr);  // item 25 went
  EXPECT_EQ(DumpFile(dir.File("HKCU.hive")), after);
  EXPECT_FALSE(r.CommitBatch(kCU));  // no batch open
}

TEST(SqliteHiveBatch, RegistryBatchRollsBackWhenNotCommitted) {
  ScopedTestRegistry scoped;
  Set(scoped.Get(), "K", "v", "old");
  {
    // The batch works on the registry the scoped object provides, as the reads through
    // scoped.Get() show; leaving the scope without Commit rolls it back.
    RegistryBatch batch(kCU);
    Set(scoped.Get(), "K", "v", "new");
  }
  EXPECT_EQ(Get(scoped.Get(), "K", "v"), "old");
  {
    RegistryBatch batch(kCU);
    Set(scoped.Get(), "K", "v", "new");
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(Get(scoped.Get(), "K", "v"), "new");
}

// A rewrite that stores what is already there must leave the file as it is;
// a real change must reach it.
TEST(SqliteHiveBatch, IdenticalRewriteWritesNothing) {
  TempDir dir;
  const std::string cu = dir.File("HKCU.hive");
  SqliteRegistry r(cu, ":memory:");
  SaveLibrary(r, "Lib", 100, "same");
  // Writes land in SQLite's write-ahead log next to the hive, so an unchanged log size means no
  // page was written.
  auto walSize = [&] { return std::filesystem::file_size(cu + "-wal"); };
  // Baseline taken after the first full save of 100 items.
  const auto size = walSize();
  // Three identical saves, each a full clear-and-rewrite inside a batch.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(r.BeginBatch(kCU));
    SaveLibrary(r, "Lib", 100, "same");
    ASSERT_TRUE(r.CommitBatch(kCU));
  }
  EXPECT_EQ(walSize(), size);
  ASSERT_TRUE(r.BeginBatch(kCU));
  SaveLibrary(r, "Lib", 100, "changed");
  ASSERT_TRUE(r.CommitBatch(kCU));
  // A changed tag has to grow the log, which shows that the size check can fail.
  EXPECT_GT(walSize(), size);
  EXPECT_EQ(DumpFile(cu), DumpKey(r, kCU, ""));

  // A single write outside a batch (the location and version written at
  // every start): again only a real change reaches the file.
  Set(r, "Lib", "Version", "1.0");
  // The first Version write may grow the log; the baseline is taken after it.
  const auto written = walSize();
  Set(r, "Lib", "Version", "1.0");
  EXPECT_EQ(walSize(), written);
  Set(r, "Lib", "Version", "1.1");
  EXPECT_GT(walSize(), written);
  EXPECT_EQ(Get(r, "Lib", "Version"), "1.1");
  EXPECT_EQ(DumpFile(cu), DumpKey(r, kCU, ""));
}

// A key deleted and created again is empty, however often that happens and
// whatever it held when written back before.
TEST(SqliteHiveBatch, KeyCreatedAgainStartsEmpty) {
  TempDir dir;
  const std::string cu = dir.File("HKCU.hive");
  SqliteRegistry r(cu, ":memory:");
  Set(r, "P\\K", "one", "1");
  Set(r, "P\\K", "two", "2");
  Set(r, "P\\K\\Sub", "v", "x");
  // Deletes K with everything below it and writes identical content back, which a write-skipping
  // store could mistake for no change.
  auto rewriteSame = [&] {
    auto parent = r.OpenKey(kCU, "P", false);
    ASSERT_TRUE(parent && parent->DeleteSubKeyTree("K"));
    Set(r, "P\\K", "one", "1");
    Set(r, "P\\K", "two", "2");
    Set(r, "P\\K\\Sub", "v", "x");
  };
  // Deletes K and creates it again with no writes: none of the values or subkeys it held may come
  // back.
  auto expectEmptyAfterRecreate = [&] {
    auto parent = r.OpenKey(kCU, "P", false);
    ASSERT_TRUE(parent && parent->DeleteSubKeyTree("K"));
    auto key = r.OpenKey(kCU, "P\\K", true);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ValueNames(), Names{});
    EXPECT_EQ(key->SubKeyNames(), Names{});
  };
  // Turn 0 rewrites and recreates within one batch; turn 1 commits the rewrite first and recreates
  // K in a fresh batch.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(r.BeginBatch(kCU));
    rewriteSame();  // written back as it was in this batch ...
    if (i == 1) {   // ... or in the batch before
      ASSERT_TRUE(r.CommitBatch(kCU));
      ASSERT_TRUE(r.BeginBatch(kCU));
    }
    expectEmptyAfterRecreate();
    Set(r, "P\\K", "two", "2");
    ASSERT_TRUE(r.CommitBatch(kCU));
    // Only value two, written after the recreation, remains, and there is no Sub key.
    EXPECT_EQ(DumpKey(r, kCU, "P"), "[P]\n[P\\K]\n  two (1) = 2\n");
    EXPECT_EQ(DumpFile(cu), DumpKey(r, kCU, ""));
    // Puts K back as it started, with Sub and values one and two.
    Set(r, "P\\K", "one", "1");  // back to the start for the next turn
    ASSERT_NE(r.OpenKey(kCU, "P\\K\\Sub", true), nullptr);
    auto key = r.OpenKey(kCU, "P\\K", false);
    // Deleting both values and setting them again restores the order one, two in which the first
    // turn found them.
    ASSERT_TRUE(key->DeleteValue("two") && key->DeleteValue("one"));
    key->SetValue("one", RegValue::FromString("1"));
    key->SetValue("two", RegValue::FromString("2"));
    Set(r, "P\\K\\Sub", "v", "x");
  }
}

// A key with everything below it, as read through the interface.
struct Tree {
  std::string name;
  std::vector<std::pair<std::string, RegValue>> values;
  std::vector<Tree> kids;
};

// Reads recursively; a missing key yields a tree holding only its name. Each listed value is taken
// to exist when queried.
Tree ReadTree(IRegistry& r, const std::string& path, const std::string& name) {
  Tree t{name, {}, {}};
  auto key = r.OpenKey(kCU, path, false);
  if (!key) return t;
  for (const auto& v : key->ValueNames()) t.values.emplace_back(v, *key->QueryValue(v));
  for (const auto& k : key->SubKeyNames()) t.kids.push_back(ReadTree(r, path + "\\" + k, k));
  return t;
}

// Creates the key, writes values in stored order and then the subkeys; t.name may differ from the
// name it was read under.
void WriteTree(IRegistry& r, const std::string& parent, const Tree& t) {
  const std::string path = parent + "\\" + t.name;
  auto key = r.OpenKey(kCU, path, true);
  ASSERT_NE(key, nullptr);
  for (const auto& [name, value] : t.values) key->SetValue(name, value);
  for (const auto& kid : t.kids) WriteTree(r, path, kid);
}

// Random changes in random batches, applied to the hive and to the reference
// model alike; they must always show the same, and the file must hold what
// the hive shows after every commit. Many changes delete a key and write it
// back as it was, or nearly so, as the library's save does.
TEST(SqliteHiveBatch, RandomBatchesMatchTheModel) {
  TempDir dir;
  const std::string cu = dir.File("HKCU.hive");
  SqliteRegistry hive(cu, ":memory:");
  ModelRegistry model;
  IRegistry* both[] = {&hive, &model};
  // A fixed seed gives the same sequence on every run, so a failure can be repeated by its round
  // number.
  std::mt19937 rng(20240611);
  // Returns a number in [0, n).
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  const std::vector<std::string> names = {"a", "B", "A", "b", "f_1", "F_1", "f_10", "x\r\ny"};
  // "T" followed by zero to two random components.
  auto randomPath = [&] {
    std::string p = "T";
    for (size_t d = pick(3); d > 0; --d) p += "\\" + names[pick(names.size())];
    return p;
  };
  // Two in three values are the strings "0"–"2", the rest are DWORD 0 or 1; the small range makes
  // rewrites often equal to what is stored.
  auto randomValue = [&] {
    return pick(3) ? RegValue::FromString(std::to_string(pick(3)))
                   : RegValue::FromDWord(static_cast<uint32_t>(pick(2)));
  };
  // A small change, or none: the save of an unchanged library is the usual case.
  std::function<void(Tree&)> mutate = [&](Tree& t) {
    // Cases 0–6 each have a 1-in-12 chance; the remaining 5 in 12 leave the node unchanged, like
    // an unchanged save.
    switch (pick(12)) {
      case 0:
        if (!t.values.empty()) t.values[pick(t.values.size())].second = randomValue();
        break;
      case 1:
        if (!t.values.empty()) t.values.erase(t.values.begin() + pick(t.values.size()));
        break;
      case 2:
        t.values.emplace_back(names[pick(names.size())], randomValue());
        break;
      case 3:
        if (t.values.size() > 1) std::swap(t.values[0], t.values[1]);
        break;
      case 4:
        if (!t.kids.empty()) t.kids.erase(t.kids.begin() + pick(t.kids.size()));
        break;
      case 5:
        // May pick another case of the same name, so the tree is written back under a variant
        // spelling.
        t.name = names[pick(names.size())];  // maybe another case of the same name
        break;
      case 6:
        std::shuffle(t.kids.begin(), t.kids.end(), rng);
        break;
      default:
        break;
    }
    for (auto& kid : t.kids)
      if (pick(3) == 0) mutate(kid);
  };

  for (int round = 0; round < 300; ++round) {
    const std::string before = DumpKey(hive, kCU, "");
    // Four rounds in five run inside a batch; the rest write directly.
    const bool batch = pick(5) != 0;
    if (batch) {
      for (IRegistry* r : both) ASSERT_TRUE(r->BeginBatch(kCU));
    }
    // Zero to 24 operations per round.
    for (size_t op = pick(25); op > 0; --op) {
      const std::string path = randomPath();
      const std::string name = names[pick(names.size())];
      // Kinds 5 to 7 all take the default branch, so three in eight operations delete a key and
      // rewrite it.
      const size_t kind = pick(8);
      const RegValue value = randomValue();
      Tree tree;
      if (kind >= 5) {
        tree = ReadTree(hive, path + "\\" + name, name);
        mutate(tree);
      }
      for (IRegistry* r : both) {
        switch (kind) {
          case 0:
            if (auto key = r->OpenKey(kCU, path, true)) key->SetValue(name, value);
            break;
          case 1:
            if (auto key = r->OpenKey(kCU, path, false)) key->DeleteValue(name);
            break;
          case 2:
            if (auto key = r->OpenKey(kCU, path, false)) key->DeleteSubKeyTree(name);
            break;
          case 3:
            r->OpenKey(kCU, path, true);
            break;
          case 4:  // all values go, then some come back
            if (auto key = r->OpenKey(kCU, path, false)) {
              for (const auto& v : key->ValueNames()) key->DeleteValue(v);
              key->SetValue(name, value);
            }
            break;
          default:  // the key goes and is written again
            if (auto key = r->OpenKey(kCU, path, false)) {
              key->DeleteSubKeyTree(name);
              WriteTree(*r, path, tree);
            }
        }
      }
      // Hive and model must match after every single operation, not just at commit.
      ASSERT_EQ(DumpKey(hive, kCU, ""), DumpKey(model, kCU, "")) << "round " << round;
    }
    // One batch in four is rolled back and must restore the round's starting state exactly.
    if (batch && pick(4) == 0) {
      for (IRegistry* r : both) r->RollbackBatch(kCU);
      ASSERT_EQ(DumpKey(hive, kCU, ""), before) << "round " << round;
    } else if (batch) {
      for (IRegistry* r : both) ASSERT_TRUE(r->CommitBatch(kCU));
    }
    ASSERT_EQ(DumpKey(hive, kCU, ""), DumpKey(model, kCU, "")) << "round " << round;
    // After every round the file must hold what the hive shows, whether a batch committed, rolled
    // back or was never opened.
    ASSERT_EQ(DumpFile(cu), DumpKey(hive, kCU, "")) << "round " << round;
  }
}

// A process killed at any moment of a save leaves one whole library: every
// item carries the same generation number.
TEST(SqliteHiveBatch, KilledSaveLeavesOldOrNewLibrary) {
  TempDir dir;
  const std::string cu = dir.File("HKCU.hive");
  std::mt19937 rng(7);
  for (int attempt = 0; attempt < 8; ++attempt) {
    // The child saves in an endless loop until the parent kills it; it never returns into the
    // test.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SqliteRegistry r(cu, ":memory:");
      for (int gen = 0;; ++gen) {
        r.BeginBatch(kCU);
        // gen % 7 makes saves hold 200 to 206 items, so a torn save would also mix item counts.
        SaveLibrary(r, "Lib", 200 + gen % 7, "gen " + std::to_string(gen));
        r.CommitBatch(kCU);
      }
    }
    // Kills after 20 to 219 ms, at a different point of a save each attempt.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 200));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    // Reopening after the kill must find a consistent file.
    SqliteRegistry r(cu, ":memory:");
    auto folders = r.OpenKey(kCU, "Lib", false);
    if (!folders) continue;  // killed before the first commit
    auto count = folders->SubKeyNames().size();
    const std::string tag = Get(r, "Lib\\f_0\\i_0", "Value");
    // With 203 items there are folders f_0..f_20 (21 folders) and the last holds 3: 20 * 10 + 3 =
    // 203. Lib has no subkeys besides the folders.
    const int items = static_cast<int>(
        (count - 1) * 10 +
        r.OpenKey(kCU, "Lib\\f_" + std::to_string(count - 1), false)->SubKeyNames().size());
    // Every save writes at least 200 items.
    EXPECT_GE(items, 200);
    for (int i = 0; i < items; ++i) {
      std::string path = "Lib\\f_" + std::to_string(i / 10) + "\\i_" + std::to_string(i % 10);
      std::string value = Get(r, path, "Value");
      // Each item's generation, the text before '\r', must match item 0's.
      ASSERT_EQ(value.substr(0, value.find('\r')), tag.substr(0, tag.find('\r'))) << path;
    }
  }
}

// --- Two registries on one file -------------------------------------------

TEST(SqliteHiveSharing, SecondRegistrySeesChanges) {
  TempDir dir;
  const std::string cu = dir.File("HKCU.hive");
  SqliteRegistry a(cu, ":memory:");
  SqliteRegistry b(cu, ":memory:");
  Set(a, "K", "v", "from a");
  EXPECT_EQ(Get(b, "K", "v"), "from a");
  Set(b, "K", "v", "from b");
  // a already looked K up, yet it must read b's later write rather than a stale copy.
  EXPECT_EQ(Get(a, "K", "v"), "from b");  // a had this key looked up already

  auto handle = a.OpenKey(kCU, "K", false);
  ASSERT_NE(handle, nullptr);
  Set(b, "K\\Sub", "w", "1");
  // A handle opened before b's change still lists the subkey b added.
  EXPECT_EQ(handle->SubKeyNames(), Names{"Sub"});

  // A batch of b, then a changes on top of it.
  ASSERT_TRUE(b.BeginBatch(kCU));
  SaveLibrary(b, "Lib", 20, "b");
  ASSERT_TRUE(b.CommitBatch(kCU));
  ASSERT_TRUE(a.BeginBatch(kCU));
  // a's batch starts after b's commit and reads b's data.
  EXPECT_EQ(Get(a, "Lib\\f_1\\i_9", "Value"), "b\r\nline two of 19");
  Set(a, "Lib\\f_1\\i_9", "Value", "a");
  ASSERT_TRUE(a.CommitBatch(kCU));
  EXPECT_EQ(Get(b, "Lib\\f_1\\i_9", "Value"), "a");
  EXPECT_EQ(DumpKey(a, kCU, ""), DumpKey(b, kCU, ""));
}

TEST(SqliteHiveSharing, ChangesPersistAcrossReopening) {
  TempDir dir;
  const std::string cu = dir.File("HKCU.hive");
  const std::string lm = dir.File("HKLM.hive");
  std::string dump;
  {
    SqliteRegistry r(cu, lm);
    SaveLibrary(r, "Lib", 15, "kept");
    // A value name containing CR LF, with empty data, must survive reopening.
    Set(r, "Options\\Tracking", "Class\r\n1", "");
    ASSERT_NE(r.OpenKey(RegHive::LocalMachine, "Soft\\Ware", true), nullptr);
    dump = DumpKey(r, kCU, "");
  }
  SqliteRegistry r(cu, lm);
  EXPECT_EQ(DumpKey(r, kCU, ""), dump);
  // The lowercase path finds a key created as "Soft\Ware": lookups ignore case.
  EXPECT_NE(r.OpenKey(RegHive::LocalMachine, "soft\\ware", false), nullptr);
}

// --- Files ----------------------------------------------------------------

// Whether this process has the file mapped (SQLite maps a hive to read it).
bool Mapped(const std::string& path) {
  // Linux only: each line of /proc/self/maps ends with the mapped file's path, if it has one.
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.size() >= path.size() &&
        line.compare(line.size() - path.size(), path.size(), path) == 0)
      return true;
  return false;
}

// A hive is opened on its first use only: start-up writes machine-wide values
// long before it reads the user's library. Once loaded, the mirror answers
// every read, so the file's mapping is given back.
TEST(SqliteHiveFiles, OpenedOnFirstUseAndNotKeptMapped) {
  TempDir dir;
  const std::string cu = dir.File("HKCU.hive");
  const std::string lm = dir.File("HKLM.hive");
  {
    SqliteRegistry r(cu, lm);
    SaveLibrary(r, "Lib", 200, "value");
  }
  SqliteRegistry r(cu, lm);
  // The local-machine hive is used first and its file appears.
  ASSERT_NE(r.OpenKey(RegHive::LocalMachine, "Soft", true), nullptr);
  EXPECT_TRUE(std::filesystem::exists(lm));
  {
    // Using only the local-machine hive must not create the user hive's folder.
    SqliteRegistry unused(dir.File("unused/HKCU.hive"), lm);
    ASSERT_NE(unused.OpenKey(RegHive::LocalMachine, "Soft", false), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.File("unused"))) << "the user's hive was opened";
  }
  auto key = r.OpenKey(kCU, "Lib\\f_0\\i_7", false);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->QueryValue("Value").value_or(RegValue{}).data, "value\r\nline two of 7");
  // After the read has loaded the hive, the process holds no mapping of the file.
  EXPECT_FALSE(Mapped(cu)) << "the hive file stays mapped after its load";
}

// Bytes the allocator has handed out and not had back (0 where the
// allocator cannot tell, as under the address sanitizer).
size_t Allocated() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  // glibc's count of bytes currently allocated with malloc.
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}

TEST(SqliteHiveFiles, AnIdleMirrorIsLetGoAndLoadedAgainOnNextUse) {
  TempDir dir;
  const std::string cu = dir.File("HKCU.hive"), lm = dir.File("HKLM.hive");
  SqliteRegistry r(cu, lm);
  ASSERT_TRUE(r.BeginBatch(kCU));
  SaveLibrary(r, "Lib", 2000, "value");
  ASSERT_TRUE(r.CommitBatch(kCU));
  const std::string stored = DumpKey(r, kCU, "");

  // The argument is an idle threshold: with a large one a mirror used a moment ago stays; with 0
  // it goes.
  r.ReleaseIdleMemory(60000);  // used a moment ago: kept
  const size_t before = Allocated();
  r.ReleaseIdleMemory(0);
  // Releasing 2000 items must free more than 300000 bytes; the check is skipped when Allocated()
  // cannot tell.
  if (before > 0) EXPECT_GT(before - Allocated(), 300000u) << "the mirror was kept";
  // The next read loads the hive again from the file.
  EXPECT_EQ(Get(r, "Lib\\f_3\\i_7", "Value"), "value\r\nline two of 37");
  EXPECT_EQ(DumpKey(r, kCU, ""), stored);

  // A change right after the release is made on the whole hive and written.
  r.ReleaseIdleMemory(0);
  // A write right after a release must not replace the hive with only the changed key: the other
  // registry still finds item 1999.
  Set(r, "Lib\\f_1\\i_3", "Value", "changed");
  SqliteRegistry other(cu, lm);
  EXPECT_EQ(Get(other, "Lib\\f_1\\i_3", "Value"), "changed");
  EXPECT_EQ(Get(other, "Lib\\f_199\\i_9", "Name"), "Item 1999");

  // Never in the middle of a batch: its changes are in the mirror alone.
  ASSERT_TRUE(r.BeginBatch(kCU));
  Set(r, "Lib\\f_2\\i_1", "Value", "in the batch");
  // Ignored while a batch is open, since the batch's changes exist only in memory.
  r.ReleaseIdleMemory(0);
  EXPECT_EQ(Get(r, "Lib\\f_2\\i_1", "Value"), "in the batch");
  ASSERT_TRUE(r.CommitBatch(kCU));
  EXPECT_EQ(Get(other, "Lib\\f_2\\i_1", "Value"), "in the batch");
}

// Permission bits including the setuid, setgid and sticky bits; 0 when stat fails, which matches
// no expected mode.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(SqliteHiveFiles, UserHiveIsPrivate) {
  TempDir dir;
  const std::string folder = dir.File("config/kvlmn");
  const std::string cu = folder + "/HKCU.hive";
  SqliteRegistry r(cu, ":memory:");
  Set(r, "K", "v", "x");
  // Folders created for the user hive get mode 0700, the hive and its -wal and -shm files 0600.
  EXPECT_EQ(ModeOf(dir.File("config")), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);
  for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(ModeOf(cu + suffix), 0600u) << suffix;
}

// A name for the case and a function that builds an unusable hive path inside the temporary
// folder.
struct BadHive {
  const char* what;
  std::string (*make)(const TempDir& dir);  // returns the hive path
};

void PrintTo(const BadHive& b, std::ostream* os) {
  *os << b.what;
}

class SqliteHiveUnusable : public ::testing::TestWithParam<BadHive> {};

TEST_P(SqliteHiveUnusable, ReadsEmptyAndWritesFail) {
  TempDir dir;
  const std::string path = GetParam().make(dir);
  // The bytes found at the path before the test, compared with those at the end.
  const std::string before = ReadFileBytes(path);
  SqliteRegistry r(path, ":memory:");
  EXPECT_EQ(r.OpenKey(kCU, "K", true), nullptr);
  EXPECT_EQ(r.OpenKey(kCU, "K", false), nullptr);
  // Even the root cannot be created; opening it without creating may succeed, but it then reads
  // empty and refuses writes.
  EXPECT_EQ(r.OpenKey(kCU, "", true), nullptr);
  auto root = r.OpenKey(kCU, "", false);
  if (root) {
    EXPECT_EQ(root->SubKeyNames(), Names{});
    EXPECT_FALSE(root->SetValue("v", RegValue::FromString("x")));
    EXPECT_EQ(root->QueryValue("v"), std::nullopt);
  }
  EXPECT_FALSE(r.BeginBatch(kCU));
  EXPECT_FALSE(r.CommitBatch(kCU));
  r.RollbackBatch(kCU);
  EXPECT_EQ(ReadFileBytes(path), before);  // a foreign file is left alone
  // The other hive still works.
  EXPECT_NE(r.OpenKey(RegHive::LocalMachine, "K", true), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Hive, SqliteHiveUnusable,
                         ::testing::Values(BadHive{"ParentIsAFile",
                                                   [](const TempDir& d) {
                                                     // A file stands where a folder is needed, so the
                                                     // hive's folders cannot be created.
                                                     WriteFileBytes(d.File("file"), "x");
                                                     return d.File("file/sub/HKCU.hive");
                                                   }},
                                           BadHive{"PathIsAFolder",
                                                   [](const TempDir& d) {
                                                     std::filesystem::create_directory(
                                                         d.File("dir"));
                                                     return d.File("dir");
                                                   }},
                                           BadHive{"NotADatabase",
                                                   [](const TempDir& d) {
                                                     // Content without SQLite's file header, so it cannot
                                                     // be opened as a database.
                                                     WriteFileBytes(
                                                         d.File("HKCU.hive"),
                                                         std::string(4096, 'z') + "not a hive");
                                                     return d.File("HKCU.hive");
                                                   }}),
                         [](const auto& info) { return std::string(info.param.what); });

// Sets the variable, or unsets it when value is null, and restores the previous value or absence
// on destruction. name_ is not copied, so the name has to outlive the object.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SqliteHiveFiles, DefaultPaths) {
  {
    EnvVar dir("VELLUMIN_REGISTRY_DIR", "/tmp/regs");
    // A directory set in the environment names both hive files directly.
    EXPECT_EQ(SqliteRegistry::DefaultCurrentUserPath(), "/tmp/regs/HKCU.hive");
    EXPECT_EQ(SqliteRegistry::DefaultLocalMachinePath(), "/tmp/regs/HKLM.hive");
  }
  // Stays unset for the rest of the test; destructors then restore the variables in reverse order.
  EnvVar noDir("VELLUMIN_REGISTRY_DIR", nullptr);
  {
    EnvVar xdg("XDG_CONFIG_HOME", "/x/conf");
    // Without that directory, the user hive goes in a fixed subfolder of XDG_CONFIG_HOME.
    EXPECT_EQ(SqliteRegistry::DefaultCurrentUserPath(), "/x/conf/kvlmn/HKCU.hive");
  }
  EnvVar noXdg("XDG_CONFIG_HOME", nullptr);
  EnvVar home("HOME", "/home/u");
  // Without XDG_CONFIG_HOME it falls back to HOME/.config, and the local-machine hive goes to a
  // fixed system path.
  EXPECT_EQ(SqliteRegistry::DefaultCurrentUserPath(), "/home/u/.config/kvlmn/HKCU.hive");
  EXPECT_EQ(SqliteRegistry::DefaultLocalMachinePath(), "/var/lib/kvlmn/HKLM.hive");
}

// The process-wide registry: an installed one wins; without one the default
// opens the hives named by $VELLUMIN_REGISTRY_DIR.
TEST(SqliteHiveFiles, ProcessRegistry) {
  TempDir dir;
  EnvVar env("VELLUMIN_REGISTRY_DIR", dir.Path().c_str());
  SqliteRegistry mine(":memory:", ":memory:");
  SetRegistry(&mine);
  EXPECT_EQ(&Registry(), &mine);
  // Passing null removes the installed registry, so Registry() falls back to the default.
  SetRegistry(nullptr);
  IRegistry& standard = Registry();
  EXPECT_NE(&standard, &mine);
  ASSERT_NE(standard.OpenKey(kCU, "Probe", true), nullptr);
  ASSERT_NE(standard.OpenKey(RegHive::LocalMachine, "Probe", true), nullptr);
  // The default opens hive files in the directory named by the environment, and Registry() keeps
  // returning that same object.
  EXPECT_TRUE(std::filesystem::exists(dir.File("HKCU.hive")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("HKLM.hive")));
  EXPECT_EQ(&Registry(), &standard);
}

}  // namespace
