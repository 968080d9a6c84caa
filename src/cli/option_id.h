#pragma once
// The options of tarnvik-cli by what they are; their rows (names, help, groups) are the table
// of cli_options.h.

enum class OptionId {
  kPort,
  kBaud,
  kColors,
  kClearDisplay,
  kNoAutoBaud,
  kOutput,
  kFormat,
  kScale,
  kRepeat,
  kInterval,
  kFrames,
  kDuration,
  kTrace,
  kQuiet,
  kJson,
  kHelp,
  kKeys,
  kHold,
  kPause,
  kSettle,
  kForce,
  kAvoid,
  kDepth,
  kMaxScreens,
  kMinutes,
  kLearn,
  kResume,
};
