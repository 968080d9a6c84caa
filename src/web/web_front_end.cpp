/*
 * Turns the core's front-end calls into JavaScript calls on the page's view object, looked up by
 * viewId_ at each call. Strings cross as pointers that the JavaScript side decodes before it
 * returns. The page answers through flags on the same object, which are polled: the cancel flag
 * when the core asks for it, the stop flag in ProcessMessages during a live run.
 */
#include "web/web_front_end.h"

#include <emscripten.h>

#include <algorithm>

#include "screenshot/capture_session.h"
#include "screenshot/picture.h"

namespace {

// The browser gets a turn at least this often (ms) while the core runs without waiting. A read
// that waited for the line has given it one: the pump adds none then, since a turn of its own
// between two blocks would keep the line idle for it.
constexpr double kTurnIntervalMs = 8;

// clang-format off
EM_JS(void, ViewMessage, (int view, const char* kind, const char* text, const char* advice), {
  Module.views.get(view).message(UTF8ToString(kind), UTF8ToString(text), UTF8ToString(advice));
});
EM_JS(void, ViewLog, (int view, const char* line), {
  Module.views.get(view).log(UTF8ToString(line));
});
EM_JS(void, ViewClearLog, (int view), { Module.views.get(view).clearLog(); });
EM_JS(void, ViewState, (int view, const char* what, int value), {
  Module.views.get(view).state(UTF8ToString(what), value);
});
EM_JS(void, ViewPicture, (int view, const void* rgba, int width, int height), {
  Module.views.get(view).painted(rgba, width, height);
});
EM_JS(int, ViewFlag, (int view, const char* name), {
  return Module.views.get(view)[UTF8ToString(name)] ? 1 : 0;
});
EM_JS(void, ViewSetFlag, (int view, const char* name, int value), {
  Module.views.get(view)[UTF8ToString(name)] = value !== 0;
});
// Suspends the C++ call until the promise settles, so the page's own code runs in the middle of
// ProcessMessages.
EM_ASYNC_JS(void, GiveTheBrowserATurn, (), { await Module.nextTask(); });
EM_JS(double, LastLineWaitEnd, (), { return Module.serialLines.lastWaitEnd(); });
// clang-format on

}  // namespace

void WebFrontEnd::ShowMessage(const std::string& text) {
  ViewMessage(viewId_, "message", text.c_str(), "");
}
void WebFrontEnd::ShowError(const std::string& text) {
  ViewMessage(viewId_, "error", text.c_str(), "");
}
void WebFrontEnd::ShowPortError(const std::string& text, const std::string& advice) {
  ViewMessage(viewId_, "port", text.c_str(), advice.c_str());
}

void WebFrontEnd::ShowLinkActive() { ViewState(viewId_, "link", 1); }

void WebFrontEnd::LinkClosed() { ViewState(viewId_, "link", 0); }

void WebFrontEnd::ProcessMessages() {
  const double now = emscripten_get_now();
  // The later of the two times counts: at 100 ms, a turn at 85 and a line wait that ended at 95
  // leave 5 ms, below 8, so no turn is added. Both must be on the clock of emscripten_get_now.
  if (now - std::max(lastTurn_, LastLineWaitEnd()) >= kTurnIntervalMs) {
    GiveTheBrowserATurn();
    // Read again because the turn takes time itself; the interval runs from its end.
    lastTurn_ = emscripten_get_now();
  }
  // Comes after the turn, so a stop set during it is passed on in this same call.
  if (live_ != nullptr && ViewFlag(viewId_, "stopRequested")) live_->RequestStop();
}

bool WebFrontEnd::CancelRequested() { return ViewFlag(viewId_, "cancelRequested") != 0; }

void WebFrontEnd::SetCancelRequested(bool requested) {
  ViewSetFlag(viewId_, "cancelRequested", requested ? 1 : 0);
}

void WebFrontEnd::ClearLog() { ViewClearLog(viewId_); }
void WebFrontEnd::Log(const std::string& line) { ViewLog(viewId_, line.c_str()); }
void WebFrontEnd::SetCancelVisible(bool visible) { ViewState(viewId_, "cancel", visible ? 1 : 0); }
void WebFrontEnd::SetProgressVisible(bool visible) {
  ViewState(viewId_, "progressVisible", visible ? 1 : 0);
}
void WebFrontEnd::SetProgressMaximum(int maximum) {
  ViewState(viewId_, "progressMaximum", maximum);
}
void WebFrontEnd::SetProgressPosition(int position) {
  ViewState(viewId_, "progressPosition", position);
}

void WebFrontEnd::PicturePainted(const Picture& picture) {
  const auto& pixels = picture.Pixels();
  // Four bytes a pixel: a 2 x 3 picture fills 24.
  rgba_.resize(pixels.size() * 4);
  std::size_t i = 0;
  for (const Rgb& pixel : pixels) {
    rgba_[i++] = pixel.r;
    rgba_[i++] = pixel.g;
    rgba_[i++] = pixel.b;
    rgba_[i++] = 0xFF;
  }
  // The page gets a pointer into rgba_, good only until the next picture refills or moves the
  // buffer.
  ViewPicture(viewId_, rgba_.data(), picture.Width(), picture.Height());
}
