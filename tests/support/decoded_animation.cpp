/*
 * Turns a WebP, GIF or PNG file into pictures pixel by pixel, leaving the decompression to each
 * format's own library. The two animation decoders fill frames and durations side by side, one
 * duration for each frame. A file that does not open as its format gives no frames, while trouble
 * found later leaves the frames read so far next to the error text, so a caller looks at the error
 * first. The PNG decoder hands its error out through a pointer instead.
 */
#include "decoded_animation.h"

#include <gif_lib.h>
#include <png.h>
#include <webp/demux.h>

#include <fstream>
#include <iterator>

namespace recording_test {

// The library blends each frame onto the full canvas and reports when it ends, not how long it
// lasts, so durations are differences: ends at 100 and 250 ms give 100 and 150.
DecodedAnimation DecodeWebp(const std::string& path) {
  DecodedAnimation result;
  std::ifstream in(path, std::ios::binary);
  // The decoder reads from these bytes without copying them, so they must stay unchanged until it
  // is deleted.
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (decoder == nullptr) {
    result.error = "not an animated WebP: " + path;
    return result;
  }
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  int previousEnd = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    // The decoder owns this buffer and reuses it for the next frame, so the pixels are copied out
    // within the same turn.
    std::uint8_t* rgba = nullptr;
    int end = 0;  // the time the frame ends
    if (!WebPAnimDecoderGetNext(decoder, &rgba, &end)) {
      result.error = "a frame does not decode";
      break;
    }
    Picture frame(static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height));
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) {
        const std::uint8_t* p = rgba + 4 * (static_cast<std::size_t>(y) * frame.Width() + x);
        // A Picture gets no alpha, so a translucent pixel is reported here; decoding still goes
        // on.
        if (p[3] != 255) result.error = "a pixel is not opaque";
        frame.SetPixel(x, y, {p[0], p[1], p[2]});
      }
    result.frames.push_back(frame);
    result.durationsMs.push_back(end - previousEnd);
    previousEnd = end;
  }
  WebPAnimDecoderDelete(decoder);
  return result;
}

DecodedAnimation DecodeGif(const std::string& path) {
  DecodedAnimation result;
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (gif == nullptr) {
    result.error = "not a GIF: " + path;
    return result;
  }
  // Reads every frame into memory at once. The error text is taken before closing, which frees the
  // object that holds the code.
  if (DGifSlurp(gif) != GIF_OK) {
    result.error = std::string("DGifSlurp: ") + GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return result;
  }
  // Frames are drawn onto the canvas in turn, as a viewer does.
  Picture canvas(gif->SWidth, gif->SHeight);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // A frame's own colour table comes before the one shared by the file.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (map == nullptr) {
      result.error = "a frame has no colour table";
      break;
    }
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        if (index >= map->ColorCount) result.error = "an index past the colour table";
        // The remainder keeps the lookup inside the table: index 5 in a table of 4 reads entry 1,
        // with the error already noted.
        const GifColorType c = map->Colors[index % map->ColorCount];
        canvas.SetPixel(d.Left + x, d.Top + y, {c.Red, c.Green, c.Blue});
      }
    GraphicsControlBlock control;
    // Leaving before the two pushes keeps frames and durations equal in number.
    if (DGifSavedExtensionToGCB(gif, i, &control) != GIF_OK) {
      result.error = "a frame has no delay";
      break;
    }
    result.frames.push_back(canvas);
    // GIF delays count hundredths of a second: 7 becomes 70 ms.
    result.durationsMs.push_back(10 * control.DelayTime);
  }
  DGifCloseFile(gif, &code);
  return result;
}

Picture DecodePng(const std::string& path, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = path + ": " + image.message;
    return {};
  }
  // The format must be set before the size is computed, as it fixes three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    *error = path + ": " + image.message;
    return {};
  }
  Picture picture(static_cast<int>(image.width), static_cast<int>(image.height));
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * picture.Width() + x)];
      picture.SetPixel(x, y, {p[0], p[1], p[2]});
    }
  return picture;
}

}  // namespace recording_test
