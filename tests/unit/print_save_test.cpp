// Printing and saving: the page format, the heading, the file-name checks and
// the printer's retry and abort.
#include "output/print_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "control/device_errors.h"
#include "control/run_state.h"
#include "platform/backend.h"
#include "test_backend.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Newlines become code 13, the line end within cell text. The unsigned char keeps codes from 0x80
// up from turning negative.
std::vector<TextCell> cells(const std::string& text) {
  std::vector<TextCell> v;
  for (unsigned char c : text) v.push_back(cell_of(c == '\n' ? 13 : c));
  return v;
}

class PrintSave : public ::testing::Test {
 protected:
  void SetUp() override {
    test::backend();
    // Each test gets an empty directory of its own and makes it current, because the file names
    // under test are relative to it.
    dir_ = ::testing::TempDir() + "zand-save-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(std::system(("rm -rf " + dir_ + " && mkdir -p " + dir_ + "/Sub").c_str()), 0);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    // The printer tests install handlers of their own, so the usual one is put back before each
    // test.
    install_device_error_handler();
    platform::set_free_space_override(0);
    DeviceAbort = 0;
  }
  void TearDown() override { platform::set_free_space_override(0); }

  int check(const std::string& name) {
    const auto c = cells(name);
    const int r = check_file_name(c.data(), static_cast<int>(c.size()));
    // A successful check_file_name leaves the new file open. Closing it here leaves an empty file
    // behind, so checking the same name again gives kSaveExists.
    if (r == 0) close_output_file();
    return r;
  }
  // The saved bytes of texts written one after another, as the save does.
  std::string saved(std::initializer_list<std::string> texts) {
    EXPECT_EQ(check("out.txt"), 0) << "could not create";
    const auto c = cells("out.txt");
    EXPECT_EQ(check_file_name(c.data(), static_cast<int>(c.size())), kSaveExists);
    // With the empty file gone, the next check creates it afresh and keeps it open for
    // write_cells.
    std::remove("OUT.TXT");
    EXPECT_EQ(check_file_name(c.data(), static_cast<int>(c.size())), 0);
    // LinesOnPage runs on from text to text, so it is cleared once here and not inside the loop.
    LinesOnPage = 0;
    for (const std::string& t : texts) {
      auto v = cells(t);
      EXPECT_EQ(write_cells(CellBuffer{v.data(), static_cast<int>(v.size())}, static_cast<int>(v.size()), 480, 0), 1);
    }
    EXPECT_TRUE(close_output_file());
    return slurp("OUT.TXT");
  }
  std::string dir_;
};

TEST_F(PrintSave, LinesAreCentredOnTheirPage) {
  const std::string sixty(60, 'x');
  const std::string out = saved({"a\n" + sixty + "\n\n"});
  // Indents round up on 80 columns: one character gives 79 / 2, so 40 spaces, and sixty give 10.
  // Empty lines get no spaces. The text's last line, here empty, is ended and followed by one more
  // empty line.
  EXPECT_EQ(out, std::string(40, ' ') + "a\r\n" + std::string(10, ' ') + sixty + "\r\n\r\n\r\n\r\n");
}

TEST_F(PrintSave, BoldIsWrittenPlain) {
  // Bit 0x80 marks bold and must not reach the file. Three characters are indented by 77 / 2,
  // rounded up to 39.
  std::vector<TextCell> v = {cell_of('A' | 0x80), cell_of('b' | 0x80), cell_of('c')};
  ASSERT_EQ(check("bold"), 0);
  ASSERT_EQ(std::remove("BOLD"), 0);
  const auto name = cells("bold");
  ASSERT_EQ(check_file_name(name.data(), 4), 0);
  LinesOnPage = 0;
  write_cells(CellBuffer{v.data(), 3}, 3, 480, 0);
  ASSERT_TRUE(close_output_file());
  EXPECT_EQ(slurp("BOLD"), std::string(39, ' ') + "Abc\r\n\r\n");
}

TEST_F(PrintSave, FormFeedsBeforeLines59And118And177) {
  // 200 lines in two texts: the closing empty line of a text is not counted.
  std::string first, second;
  for (int i = 1; i <= 100; ++i) first += "L" + std::to_string(i) + "\n";
  first.pop_back();
  for (int i = 101; i <= 200; ++i) second += "L" + std::to_string(i) + "\n";
  second.pop_back();
  const std::string out = saved({first, second});
  std::vector<int> before;  // the numbers of the lines preceded by a form feed
  for (std::size_t at = out.find('\f'); at != std::string::npos; at = out.find('\f', at + 1)) {
    const std::size_t l = out.find('L', at);
    before.push_back(std::stoi(out.substr(l + 1)));
  }
  EXPECT_EQ(before, (std::vector<int>{59, 118, 177}));
}

TEST_F(PrintSave, HeadingWithTheLocalDate) {
  // The fields are year, month, day and weekday, with Sunday as 0.
  test::backend().set_date({1973, 9, 5, 3});
  TextCell buf[64];
  const int n = write_heading(CellBuffer{buf, 64});
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(cell_code(buf[i]));
  EXPECT_EQ(s, "ZANDORIUM\rWed, Sep 05, 1973\r\r\rQuestion:\r");
  test::backend().set_date({1973, 9, 16, 0});
  const int m = write_heading(CellBuffer{buf, 64});
  s.clear();
  for (int i = 0; i < m; ++i) s += static_cast<char>(cell_code(buf[i]));
  EXPECT_EQ(s.substr(10, 18), "Sun, Sep 16, 1973\r");
}

TEST_F(PrintSave, FileNameChecks) {
  std::fclose(std::fopen("TAKEN.TXT", "w"));
  struct Case {
    const char* name;
    int result;
  } cases[] = {
      {"", kSaveNoName},
      {"c:", kSaveNoName},
      {"sub\\", kSaveNoName},
      {"nosuch\\file.txt", kSaveNoDirectory},
      {"taken.txt", kSaveExists},
      {"TAKEN.TXT", kSaveExists},
      {"a:notes", kSaveDiskError},  // every drive but C: is not ready
      {"d:\\notes", kSaveDiskError},
      {"readme.txt", 0},
      {"sub\\one.txt", 0},
      {"SUB/two.txt", 0},
      {"averylongname.text", 0},
  };
  // The cases share one directory and each success leaves its file behind, so a name can succeed
  // only once in the table.
  for (const auto& c : cases) EXPECT_EQ(check(c.name), c.result) << c.name;
  struct stat st;
  EXPECT_EQ(::stat("README.TXT", &st), 0) << "completed and created in capitals";
  EXPECT_EQ(::stat("Sub/ONE.TXT", &st), 0) << "an existing directory matched in another case";
  EXPECT_EQ(::stat("Sub/TWO.TXT", &st), 0);
  EXPECT_EQ(::stat("AVERYLON.TEX", &st), 0) << "cut to 8.3";
  EXPECT_EQ(DeviceAbort, 0) << "cleared after the disk error";
  platform::set_free_space_override(346578);
  EXPECT_EQ(check("small.txt"), kSaveNoRoom);
  // This is the smallest free space accepted; one less was refused above.
  platform::set_free_space_override(346579);
  EXPECT_EQ(check("enough.txt"), 0);
}

TEST_F(PrintSave, AWriteThatFailsIsNotSaved) {
  // Files may grow to 1000 bytes only: the disk is "full" part-way through.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ would end the process; ignored, it lets the write fail with an error. Only
  // the soft limit is lowered, so the old one can be set again.
  rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  ASSERT_EQ(check("big.txt") == 0 ? std::remove("BIG.TXT") : -1, 0);
  const auto name = cells("big.txt");
  ASSERT_EQ(check_file_name(name.data(), static_cast<int>(name.size())), 0);
  std::string text;
  // A line takes 30 spaces, 21 characters and CR LF, 53 bytes, so 200 lines need about 10600 bytes
  // against the 1000 allowed.
  for (int i = 0; i < 200; ++i) text += "a line of the reading\n";
  auto v = cells(text);
  LinesOnPage = 0;
  write_cells(CellBuffer{v.data(), static_cast<int>(v.size())}, static_cast<int>(v.size()), 480, 0);
  // The result of write_cells is not looked at: close_output_file has to report the failure, and
  // the partial file must be gone afterwards.
  EXPECT_FALSE(close_output_file()) << "reported as saved";
  ::setrlimit(RLIMIT_FSIZE, &old);
  struct stat st;
  EXPECT_NE(::stat("BIG.TXT", &st), 0) << "the partial file stays behind";
  EXPECT_EQ(DeviceAbort, 0);
  // The same name can be tried again.
  EXPECT_EQ(check("big.txt"), 0);
}

TEST_F(PrintSave, ParsedNames) {
  DosName n;
  const auto c = cells("c:dir/sub\\name.extension");
  parse_file_name(c.data(), static_cast<int>(c.size()), &n);
  // Drives count from 0 for A, so C is 2. Both kinds of slash become backslashes, and the
  // directory keeps its last one.
  EXPECT_EQ(n.drive, 2);
  EXPECT_STREQ(n.directory, "DIR\\SUB\\");
  EXPECT_STREQ(n.base, "NAME");
  EXPECT_STREQ(n.extension, "EXT");
}

// The printer fails until the handler has made its directory: a retry sends
// the failed character again and nothing is lost or doubled.
std::string g_printer_dir;
int g_errors = 0;
// Returning 1 asks for a retry, 0 does not. The handler has no context argument, so the directory
// and the count are globals.
int make_printer_ready(int, std::uint16_t flags) {
  EXPECT_TRUE(flags & 0x8000) << "a printer is not a disk";
  ++g_errors;
  return std::system(("mkdir -p " + g_printer_dir).c_str()) == 0 ? 1 : 0;
}
int abort_printer(int, std::uint16_t) {
  ++g_errors;
  DeviceAbort = 1;
  return 0;
}

TEST_F(PrintSave, PrinterRetryResendsTheFailedCharacter) {
  g_printer_dir = dir_ + "/later";
  platform::set_printer((g_printer_dir + "/lp").c_str());
  platform::set_critical_error_handler(make_printer_ready);
  g_errors = 0;
  auto v = cells("Hexagram\nline");
  LinesOnPage = 0;
  // The last argument, 1, sends the cells to the printer; the saving tests pass 0 for the open
  // file.
  EXPECT_EQ(write_cells(CellBuffer{v.data(), static_cast<int>(v.size())}, static_cast<int>(v.size()), 480, 1), 1);
  EXPECT_EQ(platform::printer_finish(), platform::PrintResult::Printed);
  EXPECT_EQ(g_errors, 1);
  EXPECT_EQ(slurp(g_printer_dir + "/lp"),
            std::string(36, ' ') + "Hexagram\r\n" + std::string(38, ' ') + "line\r\n\r\n");
}

TEST_F(PrintSave, PrinterAbortStopsAtOnce) {
  // Every write to /dev/full fails for lack of space, so the first character already calls the
  // handler.
  platform::set_printer("/dev/full");
  platform::set_critical_error_handler(abort_printer);
  g_errors = 0;
  auto v = cells("one\ntwo");
  LinesOnPage = 0;
  EXPECT_EQ(write_cells(CellBuffer{v.data(), static_cast<int>(v.size())}, static_cast<int>(v.size()), 480, 1), 0);
  EXPECT_EQ(g_errors, 1) << "stopped at the first failure";
  EXPECT_EQ(DeviceAbort, 0) << "cleared by print_char";
  platform::printer_cancel();
  platform::set_printer(nullptr);
}

}  // namespace
