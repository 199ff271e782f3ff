#pragma once
// The desktop seams on wlroots-based Wayland compositors (Sway, Hyprland,
// river, labwc, Wayfire), through three of their protocol extensions:
// - foreign toplevel management: the toplevels, their app_id (class name)
//   and title (caption), which one is activated, and activation;
// - data control: the clipboard and the primary selection set without the
//   keyboard focus, each read of a target served without blocking;
// - virtual keyboard: keys typed through a keymap of our own.
// Uses its own connection to the compositor. The program serves that
// connection's file descriptor from its event loop (Pump when readable);
// requests are flushed as they are made. A window handle is a number of our
// own, given once per toplevel and never again.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Desktop.h"

class TWaylandDesktop : public IWindowSystem, public IKeyInjector, public IClipboardWriter {
 public:
  // Runs `task` once, `delayMs` milliseconds from now, from the event loop.
  using TScheduler = std::function<void(int delayMs, std::function<void()> task)>;

  // What Open found; Missing names the protocol extensions the compositor
  // lacks, empty when it has them all.
  struct TProbe {
    bool connected = false;
    std::string missing;
  };

  // Null when there is no compositor to connect to ($WAYLAND_DISPLAY when
  // displayName is null) or it lacks one of the extensions; `probe` then
  // says which.
  static std::unique_ptr<TWaylandDesktop> Open(TScheduler scheduler,
                                               const char* displayName = nullptr,
                                               TProbe* probe = nullptr);
  ~TWaylandDesktop() override;
  TWaylandDesktop(const TWaylandDesktop&) = delete;
  TWaylandDesktop& operator=(const TWaylandDesktop&) = delete;

  // The connection's file descriptor, and the call that reads and handles
  // what arrived on it without ever waiting.
  int FileDescriptor() const;
  void Pump();

  TWindowHandle ForegroundWindow() override;
  std::string ClassName(TWindowHandle window) override;
  std::string Caption(TWindowHandle window) override;
  bool IsWindow(TWindowHandle window) override;
  // Answers true once the compositor reports the toplevel activated, false
  // after ActivationTimeout or when the toplevel closes first.
  void Activate(TWindowHandle window, std::function<void(bool)> answer) override;

  // Modifier keys also update the modifier state the virtual keyboard
  // reports; a key without a keycode on our keymap is not sent.
  void SendKey(uint8_t vk, bool down) override;
  int16_t KeyScan(char ch) override;

  // Offers the text as the clipboard and the primary selection; true once
  // the compositor has taken both and no other client replaced them since.
  bool SetText(const std::string& text) override;

  std::chrono::milliseconds ActivationTimeout{500};
  int PollIntervalMs = 1;

 private:
  struct TState;
  explicit TWaylandDesktop(std::unique_ptr<TState> state);
  void Poll(uint64_t request, TWindowHandle window, std::chrono::steady_clock::time_point deadline);

  std::unique_ptr<TState> s_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
