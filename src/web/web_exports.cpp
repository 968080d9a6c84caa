// The functions the page calls (tarnvik.js, through Module.ccall; capture and live with
// {async: true}, as they wait inside). A session is made per page view and kept; the page must
// not start a run while another one of the same module runs.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "bfb/line_speeds.h"
#include "screenshot/color_depth.h"
#include "web/web_session.h"

namespace {

std::string JsonText(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + "\"";
}

std::string ColorDepthsJson() {
  std::string json = "[";
  for (const ColorDepth& depth : ColorDepths()) {
    if (json.size() > 1) json += ",";
    json += "{\"entry\":" + std::to_string(depth.entry) + ",\"word\":" + JsonText(depth.word) +
            ",\"name\":" + JsonText(depth.name) + ",\"phones\":" + JsonText(depth.phones) + "}";
  }
  return json + "]";
}

// The speeds a request may ask BFB mode for, as JSON: [115200, ...].
std::string HighSpeedsJson() {
  std::string json = "[";
  for (const LineSpeed* speed : OfferedHighSpeeds())
    json += (json.size() > 1 ? "," : "") + std::to_string(speed->baud);
  return json + "]";
}

WebRequest RequestFrom(const char* port, int baudRate, int autoBaud, int colorDepth,
                       int clearDisplay, int highSpeed = 115200) {
  WebRequest request;
  request.highSpeed = highSpeed;
  request.port = port;
  request.baudRate = baudRate;
  request.autoBaud = autoBaud != 0;
  request.colorDepth = colorDepth;
  request.clearDisplay = clearDisplay != 0;
  return request;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE WebSession* tarnvik_session_new(int viewId) { return new WebSession(viewId); }

EMSCRIPTEN_KEEPALIVE void tarnvik_session_delete(WebSession* session) { delete session; }

// Returns a WebOutcome.
// `highSpeed`: the speed BFB mode asks for (one of tarnvik_high_speeds).
EMSCRIPTEN_KEEPALIVE int tarnvik_capture(WebSession* session, const char* port, int baudRate,
                                         int autoBaud, int colorDepth, int clearDisplay,
                                         int highSpeed) {
  return static_cast<int>(
      session->Capture(RequestFrom(port, baudRate, autoBaud, colorDepth, clearDisplay, highSpeed)));
}

// Returns a WebOutcome; `frames` whole frames end it (0: only the page does).
EMSCRIPTEN_KEEPALIVE int tarnvik_live(WebSession* session, const char* port, int baudRate,
                                      int autoBaud, int colorDepth, int clearDisplay, int highSpeed,
                                      int frames) {
  return static_cast<int>(session->Live(
      RequestFrom(port, baudRate, autoBaud, colorDepth, clearDisplay, highSpeed), frames));
}

// Returns a WebOutcome: kComplete once the phone has pressed `keys`.
EMSCRIPTEN_KEEPALIVE int tarnvik_keys(WebSession* session, const char* port, int baudRate,
                                      int autoBaud, const char* keys, int holdTenths,
                                      int pauseTenths) {
  return static_cast<int>(session->Keys(RequestFrom(port, baudRate, autoBaud, -1, 0), keys,
                                        {.holdTenths = holdTenths, .pauseTenths = pauseTenths}));
}

// Returns a WebOutcome: kComplete when a capture should work. The steps go to the view.
EMSCRIPTEN_KEEPALIVE int tarnvik_diagnose(WebSession* session, const char* port, int baudRate,
                                          int autoBaud) {
  return static_cast<int>(session->Diagnose(RequestFrom(port, baudRate, autoBaud, -1, 0)));
}

// Returns a WebOutcome: kComplete once every move was tried. Each screen found goes to the
// view; the atlas is then there as a ZIP archive and as its page.
EMSCRIPTEN_KEEPALIVE int tarnvik_map_menus(WebSession* session, const char* port, int baudRate,
                                           int autoBaud, int colorDepth, int clearDisplay) {
  return static_cast<int>(
      session->MapMenus(RequestFrom(port, baudRate, autoBaud, colorDepth, clearDisplay)));
}

// The last map's ZIP archive: its bytes and their number (no NUL at the end to go by).
EMSCRIPTEN_KEEPALIVE const char* tarnvik_atlas_zip(WebSession* session) {
  return session->AtlasZip().data();
}
EMSCRIPTEN_KEEPALIVE int tarnvik_atlas_zip_size(WebSession* session) {
  return static_cast<int>(session->AtlasZip().size());
}
// The last map's index.html.
EMSCRIPTEN_KEEPALIVE const char* tarnvik_atlas_page(WebSession* session) {
  return session->AtlasPage().c_str();
}

// The colour depths as JSON: [{entry, word, name, phones}, ...] in the order of their entries;
// a request names a depth by its entry (-1: the display type's).
EMSCRIPTEN_KEEPALIVE const char* tarnvik_color_depths() {
  static const std::string json = ColorDepthsJson();
  return json.c_str();
}

// The line speeds BFB mode may ask for, as JSON: [115200, 230400, 460800].
EMSCRIPTEN_KEEPALIVE const char* tarnvik_high_speeds() {
  static const std::string json = HighSpeedsJson();
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tarnvik_session_reason(WebSession* session) {
  return session->Reason().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tarnvik_session_report(WebSession* session) {
  return session->Report().c_str();
}

}  // extern "C"
