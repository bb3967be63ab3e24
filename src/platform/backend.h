// The seam between the emulated PC (ports, timer, pump) and the host backends
// (headless, SDL window, terminal). Only src/platform/ includes this.
#pragma once

#include <cstdint>
#include <string>

#include "platform.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  // The present instant.
  virtual Instant clock() = 0;
  // The main line is about to deliver an event at this instant (virtual clocks
  // follow it; real clocks ignore it).
  virtual void reached(Instant) {}
  // Gather host events into the queue (post_key) without blocking.
  virtual void poll() {}
  virtual void wait_event() = 0;
  virtual void pace(Pace kind) = 0;
  virtual void delay_ms(int ms) = 0;
  virtual void present() {}
  virtual void dump(const std::string&) {}
  virtual void mode_changed(int /*bios_mode*/) {}
  virtual int detect_adapter() = 0;
  virtual bool picture_memory_available() { return true; }
  virtual Date local_date() = 0;
  // Called once on the way out, before the process ends.
  virtual void shutdown() {}
  // Audio: PCM at kAudioRate produced by the speaker model.
  virtual void audio(const std::int16_t* samples, int count) {
    (void)samples;
    (void)count;
  }
};

void set_backend(Backend* backend);
Backend& backend();

// Event queue, filled by backends in arrival order.
void post_key(Instant at, std::uint8_t scan);
void post_dump(Instant at, const std::string& name);
bool queue_empty();
void clear_queue();
Instant queue_front_instant();

// A host stamps key events in steps of `quantum` (a millisecond, or the pump's
// period): the event lies somewhere in [coarse, coarse + quantum). Steps that
// coarse alias with the sample clock (16.57 of its ticks to a millisecond, so
// nearly 28 ms make a whole number of its 16-tick cycles) and would bend the
// odds of the cast; an instant drawn uniformly from the step keeps them.
Instant refine_instant(Instant coarse, Instant quantum);

// Deliver every queued event due at or before `limit`, then run the timer to it.
void deliver_until(Instant limit);

// For tests: the free space the disk services report (0: the disk's own).
void set_free_space_override(std::uint64_t bytes);

// Host local date, used by the real backends.
Date host_date();

}  // namespace platform
