// Run-level state shared by the screens, the reading menu and the dialogs.
#pragma once

#include <cstdint>

extern std::uint16_t AskAgain;        // 1: another question; 0: leave
extern std::uint16_t InputContext;    // 0 none, 1 question entry, 2 cast instructions
extern std::uint16_t HelpContinues;   // help on the cast instructions ends that screen's wait
extern std::uint16_t QuestionLength;  // cells of the question, kept for the next consultation
extern std::uint16_t DeviceAbort;
extern int ResourceFile;  // the open picture resource, or -1

[[noreturn]] void run_program(int argc, char** argv);
void start_up(int argc, char** argv);
[[noreturn]] void shut_down();

// Why start-up fell back to the text console (0: asked for with /t).
extern int ConsoleReason;
