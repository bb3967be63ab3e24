// Dialogs and messages: framed dialogs over any screen, and the key wait with
// optional Y/N or R/A answers.
#pragma once

#include <cstdint>

#include "text/cells.h"

using DialogNumber = std::uint16_t;
constexpr DialogNumber kDialogHelp = 0;
constexpr DialogNumber kDialogExit = 1;
constexpr DialogNumber kDialogLookup = 4;
constexpr DialogNumber kDialogSave = 5;
constexpr DialogNumber kDialogPrint = 6;
constexpr DialogNumber kDialogNoAdapter = 11;
constexpr DialogNumber kDialogNoMemory = 14;
constexpr DialogNumber kDialogNoResource = 15;
constexpr DialogNumber kDialogSoundSetting = 17;

// Answer kinds of wait_answer.
constexpr int kAnswerAny = 0;
constexpr int kAnswerYesNo = 1;
constexpr int kAnswerRetryAbort = 2;

std::uint16_t show_dialog(CellBuffer work, int dialog);
std::uint16_t wait_answer(int kind);

// The frame every dialog opens over the screen and the operations on its text.
void open_dialog();
void close_dialog();
void clear_dialog_text();
void show_dialog_text();
