// The window keyboard: USB usages (SDL's scancodes) to set 1, the US layout
// the terminal needs, and the typematic repeat.
#include <gtest/gtest.h>

#include <string>

#include "input/keyboard.h"
#include "platform/host_keys.h"
#include "platform/script.h"

namespace {

using platform::PcKey;

// Looks a key up by its harness name. An unknown name records a failure without stopping, since
// ASSERT macros cannot be used in a function that returns a value; the caller then compares
// against scan code 0.
PcKey named(const std::string& name) {
  std::uint8_t scan = 0;
  bool extended = false;
  if (!platform::key_scan(name, scan, extended)) ADD_FAILURE() << "no key named " << name;
  return {scan, extended};
}

TEST(BackendKeys, UsbUsagesGiveTheHarnessScanCodes) {
  // The harness's key names are the reference for what each key sends.
  struct Row {
    int usage;
    const char* name;
  };
  const Row rows[] = {
      {40, "enter"},   {41, "esc"},        {42, "backspace"}, {43, "tab"},       {44, "space"},     {45, "minus"},
      {46, "equals"},  {47, "lbracket"},   {48, "rbracket"},  {49, "backslash"}, {51, "semicolon"}, {52, "apostrophe"},
      {53, "grave"},   {54, "comma"},      {55, "period"},    {56, "slash"},     {57, "capslock"},  {68, "f11"},
      {69, "f12"},     {71, "scrolllock"}, {73, "ins"},       {74, "home"},      {75, "pgup"},      {76, "del"},
      {77, "end"},     {78, "pgdn"},       {79, "right"},     {80, "left"},      {81, "down"},      {82, "up"},
      {83, "numlock"}, {84, "kpslash"},    {85, "kpstar"},    {86, "kpminus"},   {87, "kpplus"},    {88, "kpenter"},
      {89, "kp1"},     {90, "kp2"},        {91, "kp3"},       {92, "kp4"},       {93, "kp5"},       {94, "kp6"},
      {95, "kp7"},     {96, "kp8"},        {97, "kp9"},       {98, "kp0"},       {99, "kpdot"},     {224, "lctrl"},
      {225, "lshift"}, {226, "lalt"},      {228, "rctrl"},    {229, "rshift"},   {230, "ralt"},
  };
  for (const Row& r : rows) EXPECT_EQ(platform::pc_key_for_usb(r.usage), named(r.name)) << r.name;
  const std::string letters = "abcdefghijklmnopqrstuvwxyz", digits = "1234567890";
  // Letters, digits and F1 to F10 sit in unbroken runs of usages, so they are computed instead of
  // listed. Usage 4 is a and 29 is z. The digit run starts at 1 and ends with 0, so usage 39 is
  // the 0 key; usage 67 is F10.
  for (int i = 0; i < 26; ++i) EXPECT_EQ(platform::pc_key_for_usb(4 + i), named(letters.substr(i, 1))) << letters[i];
  for (int i = 0; i < 10; ++i) EXPECT_EQ(platform::pc_key_for_usb(30 + i), named(digits.substr(i, 1))) << digits[i];
  for (int i = 0; i < 10; ++i) EXPECT_EQ(platform::pc_key_for_usb(58 + i), named("f" + std::to_string(i + 1)));
}

TEST(BackendKeys, OnlyTheGreyKeysComeWithE0) {
  int extended = 0;
  for (int usage = 0; usage < 256; ++usage)
    if (platform::pc_key_for_usb(usage).e0) ++extended;
  // The fourteen grey keys, plus Print Screen, Menu and the two Windows keys.
  EXPECT_EQ(extended, 14 + 4);
  // Unassigned usages and numbers outside 0 to 255 must give an invalid key, so a caller can pass
  // on any number the host reports.
  for (int usage : {0, 1, 72, 104, 255, -1, 300}) EXPECT_FALSE(platform::pc_key_for_usb(usage).valid()) << usage;

  // Usage 82 is the grey Up and 96 is keypad 8. Both have code 0x48, and a release sets the top
  // bit, giving 0xC8. Only the grey key adds 0xE0, with the same instant as the byte it precedes.
  std::vector<platform::TimedScan> out;
  platform::append_scan(out, platform::pc_key_for_usb(82), true, 7);
  platform::append_scan(out, platform::pc_key_for_usb(82), false, 9);
  platform::append_scan(out, platform::pc_key_for_usb(96), false, 9);
  EXPECT_EQ(out, (std::vector<platform::TimedScan>{{7, 0xE0}, {7, 0x48}, {9, 0xE0}, {9, 0xC8}, {9, 0xC8}}));
}

// Makes the round trip for each printable character: find the key and its Shift state, then look
// that key up in the program's own table. A wrong Shift flag picks the other table and fails just
// like a wrong code.
TEST(BackendKeys, EveryAsciiCharacterTypesItselfThroughTheProgramsTables) {
  for (int c = 32; c < 127; ++c) {
    platform::TypedKey t;
    ASSERT_TRUE(platform::pc_key_for_ascii(static_cast<char>(c), t)) << c;
    // The tables are indexed by the bare code, so a prefix would be lost. The slash, for instance,
    // must come from the main block and not from the keypad.
    ASSERT_FALSE(t.key.e0);
    const auto& table = t.shift ? ShiftedKeyTable : PlainKeyTable;
    EXPECT_EQ(table[t.key.code], c) << "character " << static_cast<char>(c);
  }
  platform::TypedKey t;
  EXPECT_FALSE(platform::pc_key_for_ascii('\t', t));
  EXPECT_FALSE(platform::pc_key_for_ascii(static_cast<char>(0xE9), t));
}

TEST(BackendKeys, TypematicRepeatsTheLastKeyAfterHalfASecondThirtyTimesASecond) {
  using platform::kUnitsPerMs;
  using platform::kUnitsPerSecond;
  platform::Typematic tm;
  const PcKey a{0x1E}, b{0x30};
  const platform::Instant t0 = 1000 * kUnitsPerMs;
  PcKey key;
  platform::Instant at;
  tm.press(a, t0);
  // The first repeat is due exactly 500 ms after the press: nothing at 499, one at 500.
  EXPECT_FALSE(tm.take(t0 + 499 * kUnitsPerMs, key, at));
  ASSERT_TRUE(tm.take(t0 + 500 * kUnitsPerMs, key, at));
  EXPECT_EQ(key, a);
  EXPECT_EQ(at, t0 + 500 * kUnitsPerMs);
  // Thirty more take exactly one second, with no drift from rounding.
  int n = 0;
  while (tm.take(t0 + 1500 * kUnitsPerMs, key, at)) ++n;
  // The limit is inclusive, so the thirtieth repeat at 1500 ms counts. Checking `at` as well
  // catches rounding: thirty steps of a whole 33 ms would also give thirty repeats, but end 10 ms
  // early.
  EXPECT_EQ(n, 30);
  EXPECT_EQ(at, t0 + 500 * kUnitsPerMs + kUnitsPerSecond);

  // A second key takes over; releasing the first then changes nothing.
  tm.press(b, t0 + 2000 * kUnitsPerMs);
  // Fingers overlap in fast typing, so a release may stop the repeat only if it belongs to the key
  // now repeating.
  tm.release(a);
  // next() tells when the coming repeat is due without consuming it; the take() at that instant
  // still returns b.
  ASSERT_TRUE(tm.next(at));
  EXPECT_EQ(at, t0 + 2500 * kUnitsPerMs);
  ASSERT_TRUE(tm.take(at, key, at));
  EXPECT_EQ(key, b);
  tm.release(b);
  EXPECT_FALSE(tm.next(at));

  // Lock keys toggle; they never repeat.
  tm.press(platform::kKeyCapsLock, t0);
  EXPECT_FALSE(tm.next(at));
}

}  // namespace
