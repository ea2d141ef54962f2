/*
 * Creates the platform services on demand and drives them once a frame. Haptics exist from
 * construction, while the publisher kit and the notifications are built by the first call that
 * asks for them, so settings they read when built must be in place before that. FrameStart
 * advances the kit before it shows due notifications. The static Platform functions look up the
 * service in the current world on every call and keep no state.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PublisherKit.h"
#include "engine/platform/headless/RecordingHapticBackend.h"
#include "engine/platform/sdl/DesktopNotificationBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"

namespace engine {

PlatformServices::PlatformServices() { SetHapticBackend(std::make_unique<RecordingHapticBackend>()); }

// Defined here because the unique_ptr members need the complete types that the header only
// declares.
PlatformServices::~PlatformServices() = default;

void PlatformServices::SetHapticBackend(std::unique_ptr<HapticBackend> backend) {
  // Taken before the move empties `backend`. Any other kind of backend gives null, so a recorder
  // from an earlier backend is not kept.
  HapticRecorder = dynamic_cast<RecordingHapticBackend*>(backend.get());
  Vibration = std::make_unique<Haptics>(std::move(backend));
}

PublisherKit& PlatformServices::Publisher() {
  if (!Publishing) {
    const auto& folder = Application::DataFolder();
    // The delay is read only here; changing it afterwards has no effect on the kit.
    Publishing = std::make_unique<PublisherKit>(
        folder.empty() ? std::nullopt : std::optional<std::filesystem::path>(folder), PublisherStartupDelay);
  }
  return *Publishing;
}

Haptics& PlatformServices::Haptic() { return *Vibration; }

LocalNotifications& PlatformServices::Notifications() {
  if (!Notifier) {
    World& e = World::Current();
    std::unique_ptr<NotificationBackend> desktop;
    if (e.Options().HasScreen) desktop = std::make_unique<DesktopNotificationBackend>();
    // The lambda keeps a reference to the world, which must outlive its use, and finds the
    // preference store when called. Without a screen `desktop` stays null.
    Notifier = std::make_unique<LocalNotifications>([&e] { return &e.Service<PreferenceService>().Store(); },
                                                    std::move(desktop), NotificationClock);
  }
  return *Notifier;
}

void PlatformServices::FrameStart(World& e) {
  // The kit starts up in real time, whatever the game's time scale.
  Publisher().Advance(e.GetClock().UnscaledDeltaTime);
  Notifications().ShowDue();
}

PublisherKit& Platform::Publisher() { return World::Current().Service<PlatformServices>().Publisher(); }
Haptics& Platform::Haptic() { return World::Current().Service<PlatformServices>().Haptic(); }
LocalNotifications& Platform::Notifications() { return World::Current().Service<PlatformServices>().Notifications(); }
SystemLanguage Platform::DeviceLanguage() { return World::Current().Service<PlatformServices>().Language; }

}  // namespace engine
