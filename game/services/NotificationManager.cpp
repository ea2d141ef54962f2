/*
 * Schedules a reminder when the application loses focus or quits, provided consent was given.
 * Awake hooks the two events, Start prepares the text, consent and channel, and each send replaces
 * whatever was scheduled before. The consent sequences wait for Init to finish and for the UI to
 * exist before they go on to set HasAlreadyAsked.
 */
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

bool HudExists() { return static_cast<bool>(UIManager::Instance); }

}  // namespace

void NotificationManager::Awake() {
  SingletonRegister(this);
  // A second manager must not subscribe, or each event would run SendNotification twice.
  if (Instance.Get() != this) return;
  FocusListener = Application::FocusChanged().AddListener([this](bool focused) {
    if (!focused) SendNotification();
  });
  QuitListener = Application::Quitting().AddListener([this] { SendNotification(); });
}

void NotificationManager::Start() { Init(); }

void NotificationManager::OnDestroy() {
  // The listeners capture this object, so they must not outlive it; an instance that never
  // subscribed has none to remove.
  if (FocusListener) Application::FocusChanged().RemoveListener(FocusListener);
  if (QuitListener) Application::Quitting().RemoveListener(QuitListener);
}

void NotificationManager::Init() {
  NotificationTitle = "Quorvel";
  const int n = engine::Random::Range(1, MessageCount + 1);
  // The message is picked here and not on sending, so every reminder carries the same text until
  // Init runs again.
  NotificationText = GameTexts::Get("TextNotificationMessage" + std::to_string(n));
  if (PlayerPrefs::HasKey(NotificationConsentPpref))
    NotificationsConsent = PlayerPrefs::GetInt(NotificationConsentPpref, 0) == 1;
  Platform::Notifications().RegisterChannel({ChannelId, GameTexts::Get("TextNotificationChannelName"),
                                             GameTexts::Get("TextNotificationChannelDescription"),
                                             engine::NotificationChannel::DefaultImportance});
  CancelNotification();
  // Set last, because both consent sequences wait on this flag.
  Initialized = true;
}

void NotificationManager::SendNotification() {
  if (!NotificationsConsent) return;
  engine::LocalNotifications& service = Platform::Notifications();
  const engine::LocalNotification reminder{NotificationTitle, NotificationText, "small_0", "large_0",
                                           service.Now() + GetNotificationTime()};
  // Losing focus and then quitting sends twice; cancelling first leaves only the later reminder.
  service.CancelAll();
  NotificationId = service.Schedule(reminder, ChannelId);
}

void NotificationManager::CancelNotification() { Platform::Notifications().Cancel(NotificationId); }

void NotificationManager::CancelAllNotifications() { Platform::Notifications().CancelAll(); }

void NotificationManager::RequestNotificationsConsent(float delay) {
  // With no stored answer the delayed sequence runs; a stored 1 grants consent at once; any other
  // answer starts the second sequence.
  if (!PlayerPrefs::HasKey(NotificationConsentPpref)) {
    StartSequence(RequestNotificationConsentWithDelay(delay));
    return;
  }
  const int stored = PlayerPrefs::GetInt(NotificationConsentPpref, 0);
  NotificationsConsent = stored == 1;
  if (stored != 1) StartSequence(RequestNotificationConsentAtStart(delay));
}

engine::Sequence NotificationManager::RequestNotificationConsentWithDelay(float delay) {
  co_await engine::WaitUntil([this] { return Initialized; });
  co_await engine::WaitUntil(HudExists);
  co_await engine::WaitSeconds(delay);
  if (!HasAlreadyAsked) HasAlreadyAsked = true;
}

engine::Sequence NotificationManager::RequestNotificationConsentAtStart(float delay) {
  co_await engine::WaitUntil([this] { return Initialized; });
  co_await engine::WaitUntil(HudExists);
  if (HasAlreadyAsked) {
    co_await engine::NextFrame();
    co_return;
  }
  // This compares the game clock itself, not time since the call: with a delay of 5, a call at
  // second 20 has nothing left to wait for.
  co_await engine::WaitUntil([delay] { return engine::Time::Now() > delay; });
  HasAlreadyAsked = true;
  co_await engine::NextFrame();
}

// Only stores the answer; NotificationsConsent follows when Init or RequestNotificationsConsent
// next reads the preference.
void NotificationManager::RegisterNotificationConsent(int consent) {
  PlayerPrefs::SetInt(NotificationConsentPpref, consent);
  PlayerPrefs::Save();
}

}  // namespace quorvel
