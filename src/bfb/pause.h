#pragma once
// The waits between BFB exchanges. The program has one thread, so a wait keeps the front end
// alive by handling its pending events on every turn; other handlers (the cancel button among
// them) run inside the wait. Between turns the thread sleeps for a millisecond so that the
// wait does not hold a CPU core. Times are on platform::TickCount, compared as unsigned
// 32-bit differences, so a wrapping counter does no harm.

#include <cstdint>

class EventPump;

// Returns once `ms` milliseconds have passed since `startTick`, handling the front end's
// events on every turn. Returns at once, without a turn, when they have already passed.
void PauseSince(EventPump& pump, std::uint32_t startTick, std::uint32_t ms);

// PauseSince from now.
void Pause(EventPump& pump, std::uint32_t ms);

// The capture's pause: on every turn first tests the front end's cancel request, then handles
// its events. Returns false as soon as a cancel request is seen, true once `ms` have passed.
bool PauseUnlessCancelled(EventPump& pump, std::uint32_t ms);
