#pragma once
// When an island's threat may start, anchored on the player standing on it. A person needs about
// 0.8 s to take in a new island and choose a first target (a choice reaction in a game), and a
// player landing from a swing must not be hit in its first second there.

namespace game {

// Seconds from the player's arrival on an island before its enemies start to run, its gunner
// aims or its boss begins a fetch: the first-sight reaction, rounded up to the landing's second.
inline constexpr float kThreatStartSeconds = 1.0f;

// A newcomer's first-sight reaction: a thing that appears in a fight (a boss minion) waits this
// long before it runs.
inline constexpr float kFirstSightSeconds = 0.8f;

// The shortest flight of a boss item thrown at the player: the first-sight reaction and the
// moment a finger needs to reach it.
inline constexpr float kShortestIncomingFlight = 1.6f;

}  // namespace game
