#include "platform/linux/WaylandDesktop.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#include <virtual-keyboard-unstable-v1-client-protocol.h>
#include <wayland-client.h>
#include <wlr-data-control-unstable-v1-client-protocol.h>
#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/linux/VirtualKeySyms.h"

namespace {

// How long a target may take to read what it asked for before we give up on
// it and close its pipe.
constexpr std::chrono::seconds kSendLimit{10};

// The types a text is offered as: what toolkits and X11 programs under
// XWayland ask for.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING",
                                      "TEXT", "STRING"};

// Writes without the process getting SIGPIPE when the reader has gone: the
// signal is blocked around the write and a pending one taken back.
ssize_t WriteQuietly(int fd, const char* data, size_t size) {
  sigset_t pipeOnly, previous;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
  const ssize_t written = write(fd, data, size);
  const int error = errno;
  if (written < 0 && error == EPIPE) {
    const timespec now{0, 0};
    sigtimedwait(&pipeOnly, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return written;
}

}  // namespace

struct TWaylandDesktop::TState {
  struct TToplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    TWindowHandle id = kNoWindow;
    // Texts and state as the last "done" committed them, and as they come in.
    std::string title, appId, pendingTitle, pendingAppId;
    bool activated = false, pendingActivated = false;
    TState* owner = nullptr;
  };
  struct TSource {
    zwlr_data_control_source_v1* source = nullptr;
    std::shared_ptr<const std::string> text;
    bool cancelled = false;
    TState* owner = nullptr;
  };
  struct TWrite {
    int fd = -1;
    std::shared_ptr<const std::string> text;
    size_t done = 0;
    std::chrono::steady_clock::time_point deadline;
  };

  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  zwlr_foreign_toplevel_manager_v1* toplevels = nullptr;
  zwlr_data_control_manager_v1* dataControl = nullptr;
  uint32_t dataControlVersion = 0;
  zwlr_data_control_device_v1* dataDevice = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
  zwp_virtual_keyboard_v1* keyboard = nullptr;

  xkb_context* xkb = nullptr;
  xkb_keymap* keymap = nullptr;
  // keysym → keycode and shift level on our keymap (the lowest level wins).
  std::unordered_map<uint32_t, std::pair<uint32_t, int>> keys;
  uint32_t shiftMask = 0, ctrlMask = 0, altMask = 0, logoMask = 0, depressed = 0;
  std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();

  TScheduler scheduler;
  TWindowHandle nextId = 1;
  std::map<TWindowHandle, std::unique_ptr<TToplevel>> windows;
  std::list<TSource> sources;
  uint64_t request = 0;  // number of the newest activation request
  std::function<void(bool)> pending;
  std::shared_ptr<int> alive = std::make_shared<int>(0);

  bool Broken() const { return display == nullptr || wl_display_get_error(display) != 0; }

  TToplevel* Find(TWindowHandle id) {
    const auto it = windows.find(id);
    return it == windows.end() ? nullptr : it->second.get();
  }

  uint32_t Now() const {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - epoch)
                                     .count());
  }

  void Flush() {
    if (!Broken()) wl_display_flush(display);
  }

  // --- toplevels ---------------------------------------------------------
  static void OnTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    static_cast<TToplevel*>(data)->pendingTitle = title ? title : "";
  }
  static void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    static_cast<TToplevel*>(data)->pendingAppId = appId ? appId : "";
  }
  static void OnOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
  static void OnState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* state) {
    auto* toplevel = static_cast<TToplevel*>(data);
    toplevel->pendingActivated = false;
    const auto* entries = static_cast<const uint32_t*>(state->data);
    for (size_t i = 0; i < state->size / sizeof(uint32_t); ++i)
      if (entries[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
        toplevel->pendingActivated = true;
  }
  static void OnDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto* toplevel = static_cast<TToplevel*>(data);
    toplevel->title = toplevel->pendingTitle;
    toplevel->appId = toplevel->pendingAppId;
    toplevel->activated = toplevel->pendingActivated;
  }
  static void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    auto* toplevel = static_cast<TToplevel*>(data);
    TState* owner = toplevel->owner;
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    owner->windows.erase(toplevel->id);
  }
  static void OnParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}
  static constexpr zwlr_foreign_toplevel_handle_v1_listener kToplevelListener{
      OnTitle, OnAppId, OnOutput, OnOutput, OnState, OnDone, OnClosed, OnParent};

  static void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                         zwlr_foreign_toplevel_handle_v1* handle) {
    auto* s = static_cast<TState*>(data);
    auto toplevel = std::make_unique<TToplevel>();
    toplevel->handle = handle;
    toplevel->id = s->nextId++;
    toplevel->owner = s;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, toplevel.get());
    s->windows.emplace(toplevel->id, std::move(toplevel));
  }
  static void OnFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
    auto* s = static_cast<TState*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    s->toplevels = nullptr;
  }
  static constexpr zwlr_foreign_toplevel_manager_v1_listener kManagerListener{OnToplevel,
                                                                              OnFinished};

  // --- clipboard ---------------------------------------------------------
  static void OnSend(void* data, zwlr_data_control_source_v1*, const char*, int32_t fd) {
    auto* source = static_cast<TSource*>(data);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    source->owner->Write(
        TWrite{fd, source->text, 0, std::chrono::steady_clock::now() + kSendLimit});
  }
  static void OnCancelled(void* data, zwlr_data_control_source_v1* handle) {
    auto* source = static_cast<TSource*>(data);
    zwlr_data_control_source_v1_destroy(handle);
    source->source = nullptr;
    source->cancelled = true;
  }
  static constexpr zwlr_data_control_source_v1_listener kSourceListener{OnSend, OnCancelled};

  // Offers announced to us: we never read them, so they go at once.
  static void OnDataOffer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}
  static void OnSelection(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    if (offer) zwlr_data_control_offer_v1_destroy(offer);
  }
  static void OnDeviceFinished(void* data, zwlr_data_control_device_v1* device) {
    auto* s = static_cast<TState*>(data);
    zwlr_data_control_device_v1_destroy(device);
    s->dataDevice = nullptr;
  }
  static constexpr zwlr_data_control_device_v1_listener kDeviceListener{
      OnDataOffer, OnSelection, OnDeviceFinished, OnSelection};

  // Writes what the pipe takes now; the rest follows from the event loop.
  void Write(TWrite write) {
    while (write.done < write.text->size()) {
      const ssize_t n =
          WriteQuietly(write.fd, write.text->data() + write.done, write.text->size() - write.done);
      if (n > 0) {
        write.done += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN && std::chrono::steady_clock::now() < write.deadline) {
        std::weak_ptr<int> living = alive;
        scheduler(1, [this, living, write] {
          if (living.expired()) {
            close(write.fd);
            return;
          }
          Write(write);
        });
        return;
      }
      break;  // the reader went away or took too long
    }
    close(write.fd);
  }

  TSource& Offer(const std::shared_ptr<const std::string>& text) {
    TSource& record = sources.emplace_back();
    record.source = zwlr_data_control_manager_v1_create_data_source(dataControl);
    record.text = text;
    record.owner = this;
    zwlr_data_control_source_v1_add_listener(record.source, &kSourceListener, &record);
    for (const char* type : kTextTypes) zwlr_data_control_source_v1_offer(record.source, type);
    return record;
  }

  void DropCancelledSources() {
    sources.remove_if([](const TSource& source) { return source.cancelled; });
  }

  // --- keyboard ----------------------------------------------------------
  bool MakeKeymap() {
    xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (xkb == nullptr) return false;
    // The user's layout as XKB_DEFAULT_LAYOUT and friends name it, else the
    // system default. The keys are looked up on this same keymap, so the
    // text typed does not depend on the compositor's own layout.
    keymap = xkb_keymap_new_from_names(xkb, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) return false;
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap);
         code <= xkb_keymap_max_keycode(keymap); ++code) {
      const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, code, 0);
      for (xkb_level_index_t level = 0; level < levels && level < 2; ++level) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms);
        for (int i = 0; i < count; ++i) {
          const auto found = keys.find(syms[i]);
          if (found == keys.end() || found->second.second > static_cast<int>(level))
            keys[syms[i]] = {code, static_cast<int>(level)};
        }
      }
    }
    const auto mask = [this](const char* name) {
      const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
      return index == XKB_MOD_INVALID ? 0u : 1u << index;
    };
    shiftMask = mask(XKB_MOD_NAME_SHIFT);
    ctrlMask = mask(XKB_MOD_NAME_CTRL);
    altMask = mask(XKB_MOD_NAME_ALT);
    logoMask = mask(XKB_MOD_NAME_LOGO);
    return true;
  }

  bool UploadKeymap() {
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (text == nullptr) return false;
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("vellumin-keymap", MFD_CLOEXEC);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < size;) {
      const ssize_t n = write(fd, text + done, size - done);
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
    free(text);
    // The request takes a copy of the descriptor.
    if (ok)
      zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                     static_cast<uint32_t>(size));
    if (fd >= 0) close(fd);
    return ok;
  }

  uint32_t ModifierOf(uint8_t vk) const {
    switch (vk) {
      case 0x10:
      case 0xA0:
      case 0xA1:
        return shiftMask;
      case 0x11:
      case 0xA2:
      case 0xA3:
        return ctrlMask;
      case 0x12:
      case 0xA4:
      case 0xA5:
        return altMask;
      case 0x5B:
      case 0x5C:
        return logoMask;
      default:
        return 0;
    }
  }

  // --- registry ----------------------------------------------------------
  static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version) {
    auto* s = static_cast<TState*>(data);
    const std::string_view which(interface);
    if (which == wl_seat_interface.name && s->seat == nullptr) {
      s->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (which == zwlr_foreign_toplevel_manager_v1_interface.name) {
      s->toplevels = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
          registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
      zwlr_foreign_toplevel_manager_v1_add_listener(s->toplevels, &kManagerListener, s);
    } else if (which == zwlr_data_control_manager_v1_interface.name) {
      s->dataControlVersion = std::min(version, 2u);
      s->dataControl = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
          registry, name, &zwlr_data_control_manager_v1_interface, s->dataControlVersion));
    } else if (which == zwp_virtual_keyboard_manager_v1_interface.name) {
      s->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
          wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
  }
  static void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
  static constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

  ~TState() {
    alive.reset();
    if (display == nullptr) return;
    for (auto& [id, toplevel] : windows) zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    for (TSource& source : sources)
      if (source.source) zwlr_data_control_source_v1_destroy(source.source);
    if (keyboard) zwp_virtual_keyboard_v1_destroy(keyboard);
    if (keyboards) zwp_virtual_keyboard_manager_v1_destroy(keyboards);
    if (dataDevice) zwlr_data_control_device_v1_destroy(dataDevice);
    if (dataControl) zwlr_data_control_manager_v1_destroy(dataControl);
    if (toplevels) zwlr_foreign_toplevel_manager_v1_destroy(toplevels);
    if (seat) wl_seat_destroy(seat);
    if (registry) wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (keymap) xkb_keymap_unref(keymap);
    if (xkb) xkb_context_unref(xkb);
  }
};

std::unique_ptr<TWaylandDesktop> TWaylandDesktop::Open(TScheduler scheduler,
                                                       const char* displayName, TProbe* probe) {
  TProbe found;
  auto state = std::make_unique<TState>();
  state->display = wl_display_connect(displayName);
  found.connected = state->display != nullptr;
  if (found.connected) {
    state->scheduler = std::move(scheduler);
    state->registry = wl_display_get_registry(state->display);
    wl_registry_add_listener(state->registry, &TState::kRegistryListener, state.get());
    // The globals, then the toplevels the manager announces for them.
    wl_display_roundtrip(state->display);
    wl_display_roundtrip(state->display);
    std::string missing;
    const auto need = [&missing](bool present, const char* name) {
      if (present) return;
      if (!missing.empty()) missing += ", ";
      missing += name;
    };
    need(state->seat != nullptr, wl_seat_interface.name);
    need(state->toplevels != nullptr, zwlr_foreign_toplevel_manager_v1_interface.name);
    need(state->dataControl != nullptr, zwlr_data_control_manager_v1_interface.name);
    need(state->keyboards != nullptr, zwp_virtual_keyboard_manager_v1_interface.name);
    found.missing = missing;
  }
  const bool complete = found.connected && found.missing.empty();
  if (probe) *probe = found;
  if (!complete) return nullptr;

  TState& s = *state;
  s.dataDevice = zwlr_data_control_manager_v1_get_data_device(s.dataControl, s.seat);
  zwlr_data_control_device_v1_add_listener(s.dataDevice, &TState::kDeviceListener, &s);
  s.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(s.keyboards, s.seat);
  if (!s.MakeKeymap() || !s.UploadKeymap()) {
    if (probe) probe->missing = "xkb keymap";
    return nullptr;
  }
  // A compositor that refuses virtual keyboards says so with an error.
  wl_display_roundtrip(s.display);
  if (s.Broken()) {
    if (probe) probe->missing = zwp_virtual_keyboard_manager_v1_interface.name;
    return nullptr;
  }
  return std::unique_ptr<TWaylandDesktop>(new TWaylandDesktop(std::move(state)));
}

TWaylandDesktop::TWaylandDesktop(std::unique_ptr<TState> state) : s_(std::move(state)) {}

TWaylandDesktop::~TWaylandDesktop() {
  alive_.reset();
}

int TWaylandDesktop::FileDescriptor() const {
  return wl_display_get_fd(s_->display);
}

void TWaylandDesktop::Pump() {
  if (s_->Broken()) return;
  wl_display* display = s_->display;
  while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
  wl_display_flush(display);
  pollfd readable{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&readable, 1, 0) > 0 && (readable.revents & POLLIN))
    wl_display_read_events(display);
  else
    wl_display_cancel_read(display);
  wl_display_dispatch_pending(display);
  // What the handlers asked for (offers let go, pipes served) goes out now.
  wl_display_flush(display);
}

TWindowHandle TWaylandDesktop::ForegroundWindow() {
  Pump();
  for (const auto& [id, toplevel] : s_->windows)
    if (toplevel->activated) return id;
  return kNoWindow;
}

std::string TWaylandDesktop::ClassName(TWindowHandle window) {
  const auto* toplevel = s_->Find(window);
  return toplevel ? toplevel->appId : std::string();
}

std::string TWaylandDesktop::Caption(TWindowHandle window) {
  const auto* toplevel = s_->Find(window);
  return toplevel ? toplevel->title : std::string();
}

bool TWaylandDesktop::IsWindow(TWindowHandle window) {
  return !s_->Broken() && s_->Find(window) != nullptr;
}

void TWaylandDesktop::Activate(TWindowHandle window, std::function<void(bool)> answer) {
  if (s_->pending) {  // superseded
    auto older = std::move(s_->pending);
    s_->pending = nullptr;
    older(false);
  }
  const uint64_t request = ++s_->request;
  Pump();
  auto* toplevel = s_->Find(window);
  if (toplevel == nullptr || s_->Broken()) {
    answer(false);
    return;
  }
  if (toplevel->activated) {
    answer(true);
    return;
  }
  zwlr_foreign_toplevel_handle_v1_activate(toplevel->handle, s_->seat);
  s_->Flush();
  s_->pending = std::move(answer);
  Poll(request, window, std::chrono::steady_clock::now() + ActivationTimeout);
}

void TWaylandDesktop::Poll(uint64_t request, TWindowHandle window,
                           std::chrono::steady_clock::time_point deadline) {
  std::weak_ptr<int> alive = alive_;
  s_->scheduler(PollIntervalMs, [this, alive, request, window, deadline] {
    if (alive.expired() || request != s_->request || !s_->pending) return;
    Pump();
    const auto* toplevel = s_->Find(window);
    const bool active = toplevel != nullptr && toplevel->activated;
    if (!active && toplevel != nullptr && std::chrono::steady_clock::now() < deadline) {
      Poll(request, window, deadline);
      return;
    }
    auto answer = std::move(s_->pending);
    s_->pending = nullptr;
    answer(active);
  });
}

void TWaylandDesktop::SendKey(uint8_t vk, bool down) {
  if (s_->Broken()) return;
  const auto key = s_->keys.find(static_cast<uint32_t>(KeysymOfVirtualKey(vk)));
  if (key == s_->keys.end()) return;
  // Evdev numbers: the XKB keycode less 8.
  zwp_virtual_keyboard_v1_key(
      s_->keyboard, s_->Now(), key->second.first - 8,
      down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
  // The compositor takes the modifier state from us, not from the key events.
  if (const uint32_t modifier = s_->ModifierOf(vk)) {
    s_->depressed = down ? (s_->depressed | modifier) : (s_->depressed & ~modifier);
    zwp_virtual_keyboard_v1_modifiers(s_->keyboard, s_->depressed, 0, 0, 0);
  }
  s_->Flush();
}

int16_t TWaylandDesktop::KeyScan(char ch) {
  const unsigned long sym = KeysymOfChar(ch);
  if (sym == 0) return -1;
  const auto key = s_->keys.find(static_cast<uint32_t>(sym));
  if (key == s_->keys.end()) return -1;
  for (int vk = 1; vk < 256; ++vk) {
    const auto candidate =
        s_->keys.find(static_cast<uint32_t>(KeysymOfVirtualKey(static_cast<uint8_t>(vk))));
    if (candidate != s_->keys.end() && candidate->second.first == key->second.first) {
      const int shiftState = key->second.second == 0 ? 0 : 1;
      return static_cast<int16_t>((shiftState << 8) | vk);
    }
  }
  return -1;
}

bool TWaylandDesktop::SetText(const std::string& text) {
  if (s_->Broken() || s_->dataDevice == nullptr) return false;
  s_->DropCancelledSources();
  const auto shared = std::make_shared<const std::string>(text);
  TState::TSource& clipboard = s_->Offer(shared);
  zwlr_data_control_device_v1_set_selection(s_->dataDevice, clipboard.source);
  TState::TSource* primary = nullptr;
  if (s_->dataControlVersion >= 2) {
    primary = &s_->Offer(shared);
    zwlr_data_control_device_v1_set_primary_selection(s_->dataDevice, primary->source);
  }
  // The compositor has handled both requests once it answers the round
  // trip; a source replaced by then was cancelled on the way.
  wl_display_roundtrip(s_->display);
  return !s_->Broken() && !clipboard.cancelled && (primary == nullptr || !primary->cancelled);
}
