// The pager: a text in a fixed window with a bold heading, scrolled by line or
// page, with scroll indicators and a bar of function-key labels.
#pragma once

#include <cstdint>

#include "text/cells.h"

// A mask of offered function keys; the pager returns the chosen key's bit.
using KeySet = std::uint16_t;
constexpr KeySet kKeyNext = 1, kKeySave = 2, kKeyFuture = 4, kKeyChanges = 8, kKeyPresent = 16, kKeyPrint = 32,
                 kKeyExit = 64, kKeyInfo = 256, kKeyReadings = 512, kKeyAskAgain = 1024;

KeySet page_text(TextCell* cells, int n, int width, int x, int y, int step, int visible, KeySet keys, KeySet initial);
void draw_key_bar(KeySet keys, KeySet highlighted);
void draw_key_label(CellBuffer cells, int n);
