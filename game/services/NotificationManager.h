#pragma once
#include <chrono>
#include <string>

#include "engine/core/Event.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Singleton.h"

namespace quorvel {

// Schedules one local reminder, a day ahead, on the game's own notification channel, and keeps the
// player's consent under "NOTIFICATION_CONSENT" (1 given, any other value declined, absent never
// asked). The game initialises it before its first frame and sends the reminder whenever the game
// goes to the background or ends; the consent switch of the settings panel stores the answer and
// reloads it, and turned off it cancels what is pending.
class NotificationManager : public Singleton<NotificationManager> {
 public:
  static constexpr const char* ChannelId = "quorvel_notification_channel";
  static constexpr int MessageCount = 4;  // "TextNotificationMessage1" to "...4"

  int NotificationId = 0;  // the id of the last scheduled reminder, in this run
  bool NotificationsConsent = false;
  std::string NotificationTitle;
  std::string NotificationText;
  std::string NotificationConsentPpref = "NOTIFICATION_CONSENT";
  bool HasAlreadyAsked = false;  // the consent question has been reached in this run
  bool Initialized = false;

  template <class V>
  void Fields(V&) {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Chooses this run's texts, loads a stored consent, registers the channel and cancels the last
  // reminder.
  void Init();
  // With consent, replaces every notification of the game by one reminder a day from now.
  void SendNotification();
  void CancelNotification();
  // Cancels every reminder of the game, pending or shown, whichever run scheduled it: the player
  // turned reminders off.
  void CancelAllNotifications();
  // Loads the stored consent and reaches the consent question `delay` seconds on: after the HUD
  // appears for a player never asked, at `delay` seconds of game time for one who declined.
  void RequestNotificationsConsent(float delay);
  // Stores the answer at once; the consent in use changes at the next Init or request.
  void RegisterNotificationConsent(int consent);

 private:
  std::chrono::hours GetNotificationTime() const { return std::chrono::hours(24); }
  engine::Sequence RequestNotificationConsentWithDelay(float delay);
  engine::Sequence RequestNotificationConsentAtStart(float delay);

  engine::Event<bool>::ListenerId FocusListener = 0;
  engine::Event<>::ListenerId QuitListener = 0;
};

}  // namespace quorvel
