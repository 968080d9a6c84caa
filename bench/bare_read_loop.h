#pragma once
// The bare read loop: the same memory-read requests as a live view's downloads, frame after
// frame, and nothing else: what the line and the phone allow, for a live view to be compared
// with.

#include "bench_front_end.h"

class TCommPort;

struct BareFigures {
  double period = 0;        // median time of one frame; 0 when BFB mode was not reached
  double slowestBlock = 0;  // the longest single request and reply: the line's own gap
  int missedReplies = 0;    // reads that did not bring all 35 bytes (a loaded machine)
};

// Blocks of 31 bytes that a dump of `dumpSize` bytes is read in.
inline int Blocks(int dumpSize) { return dumpSize / 31 + 1; }

// Brings the phone into BFB mode at high speed, reads `frames` dumps of `dumpSize` bytes and
// sends it back (19200 baud, the port closed).
BareFigures BareFramePeriod(TCommPort& port, BenchFrontEnd& ui, int dumpSize, int frames);
