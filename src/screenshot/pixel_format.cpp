#include "screenshot/pixel_format.h"

#include "screenshot/decoders.h"

std::optional<PixelFormat> PixelFormatForDumpSize(std::size_t dumpSize) {
  switch (dumpSize) {
    case 1040:
      return PixelFormat::kMono;
    case 8080:
      return PixelFormat::kColor256;
    case 16160:
      return PixelFormat::kColor4096;
    default:
      return std::nullopt;
  }
}

void PaintDumpText(PixelFormat format, std::string_view dumpText, Picture& picture,
                   bool useClearDisplay) {
  constexpr int w = Picture::kScreenWidth;
  constexpr int h = Picture::kScreenHeight;
  switch (format) {
    case PixelFormat::kMono:
      DecodeMono(picture, w, h, dumpText, kWhite, kBlack);
      break;
    case PixelFormat::kColor256:
      Decode256(dumpText, picture, w, h, useClearDisplay);
      break;
    case PixelFormat::kColor4096:
      Decode4096(dumpText, picture, w, h);
      break;
  }
}
