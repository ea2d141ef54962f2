#pragma once
#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

class Haptics;
class HapticBackend;
class LocalNotifications;
class NotificationBackend;
class PublisherKit;
class RecordingHapticBackend;

// The platform services of the running engine: the publisher's start-up and analytics kit, haptic
// feedback, local notifications and the device language. Headless runs record haptic pulses and
// shown notifications; a platform with a screen also hands notifications to the desktop. The kit
// writes its reports to the data folder (nowhere when none is set); pending notifications live in
// the preference database.
class PlatformServices : public EngineSystem {
 public:
  PlatformServices();
  ~PlatformServices() override;
  int Order() const override { return -200; }
  void FrameStart(World&) override;

  PublisherKit& Publisher();
  Haptics& Haptic();
  // The recorded pulses, when the haptic backend records (headless); null otherwise.
  RecordingHapticBackend* Recorder() { return HapticRecorder; }
  void SetHapticBackend(std::unique_ptr<HapticBackend> backend);
  // Made on first use, at the latest in the first frame, which shows the notifications that fell
  // due while the game was not running.
  LocalNotifications& Notifications();

  SystemLanguage Language = SystemLanguage::English;
  // The wall clock of the local notifications, read from their first use on; none: the system's.
  std::function<std::chrono::system_clock::time_point()> NotificationClock;
  float PublisherStartupDelay = 0.5f;

 private:
  std::unique_ptr<PublisherKit> Publishing;
  std::unique_ptr<Haptics> Vibration;
  std::unique_ptr<LocalNotifications> Notifier;
  RecordingHapticBackend* HapticRecorder = nullptr;
};

// Game-facing access to the current engine's platform services.
struct Platform {
  static PublisherKit& Publisher();
  static Haptics& Haptic();
  static LocalNotifications& Notifications();
  static SystemLanguage DeviceLanguage();
};

}  // namespace engine
