// The Wayland desktop seams against a real wlroots compositor (run-sway.sh
// starts headless sway): the activated toplevel and its texts, activation
// answered once the compositor reports it, keys and the clipboard arriving in
// foot terminals that write what they receive to files, the clipboard read
// back by wl-paste while the seam serves it, and closed toplevels.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestLoop.h"
#include "platform/linux/WaylandDesktop.h"

extern char** environ;

namespace {

constexpr uint8_t kShift = 0x10, kControl = 0x11, kInsert = 0x2D, kReturn = 0x0D;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Starts a program whose own output goes to clients.log.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "clients.log", O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = 0;
  const int status = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return status == 0 ? pid : -1;
}

// A foot terminal whose shell writes every byte it receives to a file.
struct TTerminal {
  std::string appId, title, file;
  pid_t pid = -1;
  TWindowHandle window = kNoWindow;
};

class WaylandDesktopTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    desktop = TWaylandDesktop::Open(loop.Scheduler()).release();
    if (desktop == nullptr) return;
    loop.everyTurn = [] { desktop->Pump(); };
    a = Start("vellumin.test.notes",
              "Notes \xE2\x80\x94 \xC3\x9C"
              "bersicht \xE2\x9C\x93",
              "a.txt");
    b = Start("vellumin.test.other", "Other", "b.txt");
  }
  static void TearDownTestSuite() {
    for (TTerminal* t : {&a, &b})
      if (t->pid > 0) {
        kill(t->pid, SIGTERM);
        waitpid(t->pid, nullptr, 0);
      }
    delete desktop;
    desktop = nullptr;
  }

  // Starts the terminal and waits until the compositor reports it activated
  // (sway focuses a new window).
  static TTerminal Start(const std::string& appId, const std::string& title,
                         const std::string& file) {
    TTerminal t{appId, title, file};
    std::ofstream(file).close();
    t.pid = Spawn({"foot", "--app-id=" + appId, "--title=" + title, "--", "sh", "-c",
                   "stty raw -echo; exec cat >" + file});
    loop.RunUntil(
        [&] {
          const TWindowHandle front = desktop->ForegroundWindow();
          if (desktop->ClassName(front) != appId) return false;
          t.window = front;
          return true;
        },
        10000);
    return t;
  }

  void SetUp() override {
    ASSERT_NE(desktop, nullptr) << "no compositor with the three extensions";
    ASSERT_NE(a.window, kNoWindow) << "foot did not come up";
    ASSERT_NE(b.window, kNoWindow) << "foot did not come up";
  }

  static std::optional<bool> Activate(TWindowHandle window, int ms = 3000) {
    std::optional<bool> answer;
    desktop->Activate(window, [&answer](bool ok) { answer = ok; });
    loop.RunUntil([&] { return answer.has_value(); }, ms);
    return answer;
  }

  static void Tap(uint8_t vk, std::initializer_list<uint8_t> held = {}) {
    for (uint8_t modifier : held) desktop->SendKey(modifier, true);
    desktop->SendKey(vk, true);
    desktop->SendKey(vk, false);
    for (uint8_t modifier : held) desktop->SendKey(modifier, false);
  }

  // Types the text key by key, as the engine's key sequences do.
  static void Type(const std::string& text) {
    for (char ch : text) {
      const int16_t scan = desktop->KeyScan(ch);
      ASSERT_GE(scan, 0) << "no key for '" << ch << "'";
      if (scan & 0x100)
        Tap(static_cast<uint8_t>(scan & 0xFF), {kShift});
      else
        Tap(static_cast<uint8_t>(scan & 0xFF));
    }
  }

  // Waits, serving the connection, until the file holds `expected`.
  static bool Receives(const TTerminal& t, const std::string& expected, int ms = 5000) {
    return loop.RunUntil([&] { return ReadFile(t.file) == expected; }, ms);
  }

  // wl-paste's output (of the primary selection with -p), while the seam
  // serves its read from the loop.
  static std::string Paste(bool primary) {
    std::vector<std::string> args{
        "sh", "-c",
        std::string("exec wl-paste -n -t text/plain") + (primary ? " -p" : "") + " >pasted.out"};
    const pid_t pid = Spawn(args);
    int status = -1;
    loop.RunUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000);
    return status == 0 ? ReadFile("pasted.out") : "(wl-paste failed)";
  }

  static inline TLoop loop;
  static inline TWaylandDesktop* desktop = nullptr;
  static inline TTerminal a, b;
};

TEST_F(WaylandDesktopTest, TheActivatedToplevelIsTheForegroundWindowWithItsTexts) {
  ASSERT_EQ(Activate(b.window), true);
  EXPECT_EQ(desktop->ForegroundWindow(), b.window);
  EXPECT_NE(a.window, b.window);
  EXPECT_EQ(desktop->ClassName(a.window), a.appId);
  EXPECT_EQ(desktop->Caption(a.window), a.title);
  EXPECT_TRUE(desktop->IsWindow(a.window));
  EXPECT_EQ(desktop->ClassName(kNoWindow), "");
  EXPECT_FALSE(desktop->IsWindow(kNoWindow));
}

TEST_F(WaylandDesktopTest, ActivationIsAnsweredOnceTheCompositorReportsIt) {
  ASSERT_EQ(Activate(b.window), true);
  std::optional<bool> answer;
  desktop->Activate(a.window, [&answer](bool ok) { answer = ok; });
  // The compositor has not answered yet: no answer before the loop runs.
  EXPECT_FALSE(answer.has_value());
  loop.RunUntil([&] { return answer.has_value(); }, 3000);
  EXPECT_EQ(answer, true);
  EXPECT_EQ(desktop->ForegroundWindow(), a.window);
  EXPECT_EQ(Activate(a.window), true) << "an active window is answered at once";
}

TEST_F(WaylandDesktopTest, KeysArriveInTheActivatedWindowOnly) {
  const std::string before = ReadFile(b.file);
  ASSERT_EQ(Activate(a.window), true);
  const std::string start = ReadFile(a.file);
  Type("Hi, Vellumin! #42_~");
  Tap(kReturn);
  EXPECT_TRUE(Receives(a, start + "Hi, Vellumin! #42_~\r")) << ReadFile(a.file);
  EXPECT_EQ(ReadFile(b.file), before);
}

TEST_F(WaylandDesktopTest, ClipboardAndPrimarySelectionAreServedFromTheLoop) {
  const std::string text =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xD0\x9F\xD1\x80\xD0\xB8 \xE4\xBD\xA0\xE5\xA5\xBD "
      "\xF0\x9F\x8E\x89\nline two";
  ASSERT_TRUE(desktop->SetText(text));
  EXPECT_EQ(Paste(false), text);
  EXPECT_EQ(Paste(true), text);
  // More than a pipe holds at once: the rest goes out as the reader reads.
  std::string big;
  for (int i = 0; big.size() < 1'500'000; ++i) big += "row " + std::to_string(i) + "\n";
  ASSERT_TRUE(desktop->SetText(big));
  EXPECT_TRUE(Paste(false) == big) << "the large text did not arrive whole";
}

TEST_F(WaylandDesktopTest, ATerminalPastesBothSelectionsByTheirKeys) {
  ASSERT_EQ(Activate(a.window), true);
  const std::string start = ReadFile(a.file);
  ASSERT_TRUE(desktop->SetText("primary \xC3\xA4\xC3\xB6\xC3\xBC"));
  Tap(kInsert, {kShift});  // foot pastes the primary selection
  ASSERT_TRUE(Receives(a, start + "primary \xC3\xA4\xC3\xB6\xC3\xBC")) << ReadFile(a.file);
  ASSERT_TRUE(desktop->SetText(" clipboard \xE2\x82\xAC"));
  Tap('V', {kControl, kShift});  // and the clipboard
  EXPECT_TRUE(Receives(a, start + "primary \xC3\xA4\xC3\xB6\xC3\xBC clipboard \xE2\x82\xAC"))
      << ReadFile(a.file);
}

TEST_F(WaylandDesktopTest, AClosedToplevelIsNoWindowAndCannotBeActivated) {
  TTerminal gone = Start("vellumin.test.gone", "Gone", "gone.txt");
  ASSERT_NE(gone.window, kNoWindow);
  kill(gone.pid, SIGTERM);
  waitpid(gone.pid, nullptr, 0);
  EXPECT_TRUE(loop.RunUntil([&] { return !desktop->IsWindow(gone.window); }, 5000));
  EXPECT_EQ(desktop->ClassName(gone.window), "");
  EXPECT_EQ(Activate(gone.window), false);
  EXPECT_NE(desktop->ForegroundWindow(), gone.window);
}

TEST(WaylandDesktopOpen, WithoutACompositorThereIsNoDesktop) {
  TLoop loop;
  TWaylandDesktop::TProbe probe;
  EXPECT_EQ(TWaylandDesktop::Open(loop.Scheduler(), "vellumin-no-such-display", &probe), nullptr);
  EXPECT_FALSE(probe.connected);
}

}  // namespace
