#pragma once
// The memory-read request of the download: one frame per block of 31 bytes.

#include <cstdint>
#include <string>

// Bytes of phone memory one request reads, and the reply's length: four header bytes (the
// frame's type, length and check byte, and the echoed command byte), then the bytes read.
inline constexpr std::uint32_t kBlockSize = 31;
inline constexpr std::uint32_t kReplyHeaderSize = 4;
inline constexpr std::uint32_t kReplySize = kReplyHeaderSize + kBlockSize;

// The hex frame text that reads kBlockSize bytes at `address`: the memory-read prefix, the
// address as four bytes least significant first, then the count least significant first.
// Address 0x0A1B2C gives "020705022C1B0A001F00". The fourth address byte is the address's own
// high byte, so a block at 0x1000000 or above reads where it says rather than 16 MiB lower
// (it is 00 for every address the buffer-address query can report).
std::string MemoryReadFrame(std::uint32_t address);
