#include "game/services/NotificationManager.h"

#include "engine/core/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "game/i18n/GameTexts.h"
#include "game/ui/UIManager.h"

namespace quorvel {

using engine::Application;
using engine::Platform;
using engine::PlayerPrefs;

namespace {

bool HudExists() { return static_cast<bool>(UIManager::instance); }

}  // namespace

void NotificationManager::Awake() {
  SingletonRegister(this);
  if (instance.Get() != this) return;
  focusListener = Application::FocusChanged().AddListener([this](bool focused) {
    if (!focused) SendNotification();
  });
  quitListener = Application::Quitting().AddListener([this] { SendNotification(); });
}

void NotificationManager::Start() { Init(); }

void NotificationManager::OnDestroy() {
  if (focusListener) Application::FocusChanged().RemoveListener(focusListener);
  if (quitListener) Application::Quitting().RemoveListener(quitListener);
}

void NotificationManager::Init() {
  notificationTitle = "Quorvel";
  const int n = engine::Random::Range(1, MESSAGE_COUNT + 1);
  notificationText = GameTexts::Get("TextNotificationMessage" + std::to_string(n));
  if (PlayerPrefs::HasKey(NOTIFICATION_CONSENT_PPREF))
    notificationsConsent = PlayerPrefs::GetInt(NOTIFICATION_CONSENT_PPREF, 0) == 1;
  Platform::Notifications().RegisterChannel({channel_id, GameTexts::Get("TextNotificationChannelName"),
                                             GameTexts::Get("TextNotificationChannelDescription"),
                                             engine::NotificationChannel::DEFAULT_IMPORTANCE});
  CancelNotification();
  initialized = true;
}

void NotificationManager::SendNotification() {
  if (!notificationsConsent) return;
  engine::LocalNotifications& service = Platform::Notifications();
  const engine::LocalNotification reminder{notificationTitle, notificationText, "small_0", "large_0",
                                           service.Now() + GetNotificationTime()};
  service.CancelAll();
  notificationId = service.Schedule(reminder, channel_id);
}

void NotificationManager::CancelNotification() { Platform::Notifications().Cancel(notificationId); }

void NotificationManager::CancelAllNotifications() { Platform::Notifications().CancelAll(); }

void NotificationManager::RequestNotificationsConsent(float delay) {
  if (!PlayerPrefs::HasKey(NOTIFICATION_CONSENT_PPREF)) {
    StartSequence(RequestNotificationConsentWithDelay(delay));
    return;
  }
  const int stored = PlayerPrefs::GetInt(NOTIFICATION_CONSENT_PPREF, 0);
  notificationsConsent = stored == 1;
  if (stored != 1) StartSequence(RequestNotificationConsentAtStart(delay));
}

engine::Sequence NotificationManager::RequestNotificationConsentWithDelay(float delay) {
  co_await engine::WaitUntil([this] { return initialized; });
  co_await engine::WaitUntil(HudExists);
  co_await engine::WaitSeconds(delay);
  if (!hasAlreadyAsked) hasAlreadyAsked = true;
}

engine::Sequence NotificationManager::RequestNotificationConsentAtStart(float delay) {
  co_await engine::WaitUntil([this] { return initialized; });
  co_await engine::WaitUntil(HudExists);
  if (hasAlreadyAsked) {
    co_await engine::NextFrame();
    co_return;
  }
  co_await engine::WaitUntil([delay] { return engine::Time::Now() > delay; });
  hasAlreadyAsked = true;
  co_await engine::NextFrame();
}

void NotificationManager::RegisterNotificationConsent(int consent) {
  PlayerPrefs::SetInt(NOTIFICATION_CONSENT_PPREF, consent);
  PlayerPrefs::Save();
}

}  // namespace quorvel
