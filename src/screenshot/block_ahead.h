#pragma once
// BlockAhead: the first block of a live view's next frame, asked for right after a frame's
// last block instead of waiting on a quiet line. Its reply is what checks that frame's end:
// the phone answers in order, so a reply of the frame that was read out of step arrives
// before it and leaves it waiting behind. When the line was clean, the reply is held here and
// the next frame's download starts with it, so that the check costs the line no time.
//
// Whatever else is said on the line between two frames (keys pressed in AT mode) makes a held
// reply stale: Drop() it.

#include <cstdint>
#include <string>

class BlockAhead {
 public:
  void Hold(std::uint32_t address, std::string dataHex) {
    address_ = address;
    dataHex_ = std::move(dataHex);
    held_ = true;
  }

  // The held reply's data when it is the block at `address`; either way nothing is held after.
  bool Take(std::uint32_t address, std::string& dataHex) {
    const bool fits = held_ && address_ == address;
    held_ = false;
    if (fits) dataHex = std::move(dataHex_);
    return fits;
  }

  void Drop() { held_ = false; }

 private:
  std::uint32_t address_ = 0;
  std::string dataHex_;
  bool held_ = false;
};
