/*
 * Runs start_up with different arguments, adapters, memory answers and resource files, and checks
 * the screen mode and the reason code it leaves in globals. The fixture gives each run a scratch
 * directory, reset globals and a scripted Enter key one second ahead. Time is virtual, so the
 * clock moving during start_up shows that a message waited for that key.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/run_state.h"
#include "graphics/display_model.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "test_backend.h"
#include "text/cells.h"

namespace {

// The backend's adapter answer and memory test come from its options.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from sharing a resource file or
    // settings.
    dir_ = ::testing::TempDir() + "zand-startup-" + std::to_string(::getpid());
    std::string cmd = "mkdir -p " + dir_;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    std::remove("ZANDART.RSC");
    ::setenv("ZANDORIUM_DATA", (dir_ + "/none").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    CurrentScreenMode = 0;
    // -1 marks the reason as untouched. The rows that end in a graphics mode expect to find it
    // still there, so start_up writes a reason only for the console.
    ConsoleReason = -1;
    KeyFlags = HotkeyBusy;
    install_keyboard();
    // The fall-back message waits for a key.
    test::script("wait 1s\ntap enter\n");
  }
  void TearDown() override {
    remove_keyboard();
    if (ResourceFile >= 0) platform::file_close(ResourceFile);
    ResourceFile = -1;
  }
  // An empty file is enough for the rows that need the resource file to be present.
  void with_resource() { std::fclose(std::fopen("ZANDART.RSC", "wb")); }
  void answer(int adapter, bool memory = true) {
    platform::Options o;
    o.adapter = adapter == platform::kAdapterEga ? "ega" : adapter == platform::kAdapterVga ? "vga" : "none";
    o.no_memory = !memory;
    configure(o);
  }
  void configure(const platform::Options& o);
  // argv[0] is the program name, so the first listed argument arrives as argv[1]. The strings are
  // literals behind a const_cast and must not be written to.
  void start(std::initializer_list<const char*> args) {
    std::vector<char*> argv{const_cast<char*>("zandorium")};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    start_up(static_cast<int>(argv.size()), argv.data());
  }
  std::string dir_;
};

// Re-reads the adapter and memory options into the shared test backend.
void StartUp::configure(const platform::Options& o) {
  const std::string script = dir_ + "/s.script";
  std::FILE* f = std::fopen(script.c_str(), "w");
  std::fputs("wait 1s\ntap enter\n", f);
  std::fclose(f);
  platform::Options copy = o;
  copy.headless = true;
  copy.script = script;
  copy.dump_dir = dir_;
  std::string error;
  // Drops the Enter that SetUp queued before the backend is loaded with the script file.
  platform::clear_queue();
  ASSERT_TRUE(test::backend().load(copy, error)) << error;
}

struct Decision {
  const char* name;
  std::initializer_list<const char*> args;
  int adapter;
  bool resource, memory;
  int mode, reason;
};

// Reason 0 is a console that was asked for, 1 a missing resource file, 2 too little memory and 3
// no adapter. The /T row lacks all three and still expects 0, so the argument is acted on before
// anything is tested.
TEST_F(StartUp, DecisionTable) {
  const Decision rows[] = {
      {"/T: console, nothing tested", {"/T"}, 0, false, false, kModeConsole, 0},
      {"/t with everything there", {"/t"}, platform::kAdapterVga, true, true, kModeConsole, 0},
      {"/v", {"/v"}, 0, true, true, kMode480, -1},
      {"/vga acts as /v", {"/vga"}, platform::kAdapterEga, true, true, kMode480, -1},
      {"/E", {"/E"}, platform::kAdapterVga, true, true, kMode350, -1},
      {"VGA detected", {}, platform::kAdapterVga, true, true, kMode480, -1},
      {"EGA detected", {}, platform::kAdapterEga, true, true, kMode350, -1},
      {"/x: detection decides", {"/x"}, platform::kAdapterEga, true, true, kMode350, -1},
      {"-v: detection decides", {"-v"}, platform::kAdapterVga, true, true, kMode480, -1},
      {"only the first argument counts", {"x", "/v"}, platform::kAdapterEga, true, true, kMode350, -1},
      {"neither adapter", {}, 0, true, true, kModeConsole, 3},
      {"/v without the resource file", {"/v"}, platform::kAdapterVga, false, true, kModeConsole, 1},
      {"no memory for the pictures", {}, platform::kAdapterVga, true, false, kModeConsole, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // GoogleTest sets the fixture up once per test, not per row. The reset closes the resource
    // file of the row before and deletes it, so with_resource and answer have to follow.
    TearDown();
    SetUp();
    if (r.resource) with_resource();
    answer(r.adapter, r.memory);
    const platform::Instant before = platform::now();
    start(r.args);
    EXPECT_EQ(CurrentScreenMode, r.mode);
    EXPECT_EQ(ConsoleReason, r.reason);
    if (r.mode == kModeConsole) {
      EXPECT_EQ(WidthTable['A'], 8) << "console widths";
      // The cell carries the width 8 in its high byte and the code 0x41 in its low byte.
      EXPECT_EQ(cell_of('A'), 0x0841);
    }
    if (r.reason > 0) {
      EXPECT_FALSE(KeyFlags & HotkeyBusy) << "cleared after the message";
    }
    // Every fall-back message waits for its key, and nothing else does.
    EXPECT_EQ(platform::now() > before, r.reason > 0);
  }
}

TEST_F(StartUp, SoundSettingLoaded) {
  answer(0);
  start({"/t"});
  EXPECT_EQ(SoundOn, 1) << "nothing stored: the sound is on";
  ASSERT_TRUE(platform::settings_store(0));
  start({"/t"});
  EXPECT_EQ(SoundOn, 0);
}

}  // namespace
