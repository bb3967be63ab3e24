// Screen transitions: the stage curtain that closes over one screen and opens on
// the next, or stops half-way to frame it.
#pragma once

#include <cstdint>

// 0 open (the picture over the whole screen), 1 closed, 2 framed (the curtain
// edges standing at the borders).
extern std::uint16_t ScreenState;
constexpr std::uint16_t kScreenOpen = 0, kScreenClosed = 1, kScreenFramed = 2;

// Moves the curtain from ScreenState to `target` and stores it; 1 when the
// target is reached or already held, 0 (nothing changed) for a state outside 0-2.
int transition(int target);
// The closing wipe, from the open state (0) or the framed state (1).
void close_curtain(int from_framed);
// The opening wipe from the closed state, fully (0) or to the frame (1).
void open_curtain(int to_framed);
