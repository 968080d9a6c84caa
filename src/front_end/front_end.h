#pragma once
// A front end by its roles, handed together to the operations that use more than one of them
// (the capture, the developer buttons). Each operation of the core takes only the roles it
// needs: the port its messages, a pause the event pump, a speed change the setup page. The
// window implements every role on one object; the command line, the tests and the benchmark
// hold their setup page as SetupValues and have no capture controls.

#include "front_end/capture_controls.h"
#include "front_end/capture_view.h"
#include "front_end/messages.h"
#include "front_end/setup_page.h"

struct FrontEnd {
  Messages& messages;
  const SetupPage& setup;
  CaptureView& view;
  CaptureControls* controls = nullptr;  // null: a front end without them
};
