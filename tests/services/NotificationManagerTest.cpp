/*
 * Runs NotificationManager on two separate times: the game clock that Frames and Seconds advance,
 * and the wall clock `now`, which decides when reminders are due. Consent goes from the stored
 * preference through a load into NotificationsConsent, and that flag decides whether a send, a
 * loss of focus or a quit schedules anything. Preferences and pending reminders live in a
 * temporary data folder, so a test can end one engine and look at what the next one finds there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "game/core/GameRegistration.h"
#include "game/i18n/I18N.h"
#include "game/services/NotificationManager.h"
#include "game/services/OnOffButtonManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;
using namespace std::chrono_literals;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// The scene text in the consent switch test spells this key out again, so the two have to change
// together.
constexpr const char* CONSENT = "NOTIFICATION_CONSENT";
const WallTime T0 = WallTime(std::chrono::seconds(1'700'000'000));

// A notification manager on a wall clock the test moves; preferences in a data folder of its own.
class Notification : public testing_support::EngineTest {
 protected:
  Notification() { Boot(); }
  // The game ends (and may send its reminder) while its data folder is still there.
  ~Notification() override { Runtime.reset(); }

  // Readies the current engine as the game's start-up would, before anything reads a preference.
  void Boot() {
    RegisterGameTypes();
    // The language is fixed because the reminder texts are compared with the English ones.
    I18N::SetLang("en");
    Application::SetDataFolder(data.Path());
    // The clock reads `now` at each call, so a test moves time by assigning to it. The service
    // belongs to the engine, which is why each new engine needs this again.
    Runtime->Service<PlatformServices>().NotificationClock = [this] { return now; };
  }
  // Ends this run of the game and starts the next on the same data folder.
  void Restart() {
    // The old engine has to end first, as its quit may still send a reminder into the data folder.
    // Assigning the new engine directly would build it while the old one was still running.
    // References to objects of the old run are dead from here on.
    Runtime.reset();
    Runtime = std::make_unique<engine::Engine>(EngineOptions{});
    Boot();
  }

  NotificationManager& Manager() {
    return GameObject::Create("NotificationManager").AddComponent<NotificationManager>();
  }
  static void Hud() { GameObject::Create("HUD").AddComponent<UIManager>(); }
  static LocalNotifications& Service() { return Platform::Notifications(); }

  // As a member of the derived class this folder is destroyed before the base's Runtime, hence the
  // explicit reset in the destructor.
  TempDir data;
  WallTime now = T0;
};

}  // namespace

TEST_F(Notification, InitChoosesALocalizedReminderRegistersTheChannelAndLoadsAStoredConsent) {
  const std::set<std::string> english = {"Your army is waiting! Come back and push the bomb.",
                                         "The enemy is getting stronger. Time to upgrade your units!",
                                         "A new battle is ready. Draw your troops and win!",
                                         "Ready for another round? Your fighters miss you!"};
  struct Case {
    std::optional<int> stored;
    bool consent;
  };
  std::set<std::string> seen;
  // Only a stored 1 is consent: the 2 loads as false, just like 0 and an absent key.
  for (const Case c : {Case{std::nullopt, false}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    // Six starts in each of the four cases make 24 draws, on which the count of distinct texts
    // after the loop relies.
    for (int run = 0; run < 6; ++run) {
      if (c.stored)
        PlayerPrefs::SetInt(CONSENT, *c.stored);
      else
        PlayerPrefs::DeleteKey(CONSENT);
      NotificationManager& m = Manager();
      EXPECT_FALSE(m.Initialized) << "nothing but the registration runs when it is created";
      Frames(1);
      EXPECT_TRUE(m.Initialized);
      EXPECT_EQ(m.NotificationsConsent, c.consent) << "stored " << c.stored.value_or(-1);
      EXPECT_EQ(m.NotificationTitle, "Quorvel");
      EXPECT_TRUE(english.count(m.NotificationText)) << m.NotificationText;
      seen.insert(m.NotificationText);
      Destroy(m.gameObject());
      Frames(1);
    }
  }
  EXPECT_EQ(seen.size(), 4u) << "each of the four texts is drawn";
  // The last manager is already destroyed here, so the registered channel outlives the object that
  // registered it.
  const NotificationChannel* channel = Service().FindChannel("quorvel_notification_channel");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->Name, "Quorvel notification");
  EXPECT_EQ(channel->Description, "Quorvel notifications");
  EXPECT_EQ(channel->Importance, 3);
}

TEST_F(Notification, StoredConsentOneIsLoadedWithoutStartingTheQuestion) {
  PlayerPrefs::SetInt(CONSENT, 1);
  NotificationManager& m = Manager();
  // No frame has run yet, so the consent seen below was loaded by this call and not by the
  // first-frame initialisation.
  m.RequestNotificationsConsent(5);
  EXPECT_TRUE(m.NotificationsConsent);
  EXPECT_EQ(m.RunningSequenceCount(), 0);
}

TEST_F(Notification, ADeclinedPlayerReachesTheQuestionOnceTheClockPassesTheDelay) {
  PlayerPrefs::SetInt(CONSENT, 0);
  NotificationManager& m = Manager();
  Hud();
  Seconds(2.0);
  // With a stored 0 the argument is a point on the game clock, not a wait from the call: called at
  // 2 s with 5, the question comes at about 5 s. With nothing stored, as in the next test, the
  // wait starts when the HUD appears.
  m.RequestNotificationsConsent(5);
  EXPECT_FALSE(m.NotificationsConsent);
  Seconds(2.95);
  EXPECT_FALSE(m.HasAlreadyAsked) << "at 4.95 s";
  Seconds(0.1);
  EXPECT_TRUE(m.HasAlreadyAsked) << "at 5.05 s: about 3 s after the call";
  Frames(2);
  EXPECT_EQ(m.RunningSequenceCount(), 0);
}

TEST_F(Notification, APlayerNeverAskedReachesTheQuestionTheDelayAfterTheHudAppears) {
  NotificationManager& m = Manager();
  Frames(1);
  m.RequestNotificationsConsent(5);
  Seconds(2.0);  // no HUD yet: the question waits
  EXPECT_EQ(m.RunningSequenceCount(), 1);
  Hud();
  // The HUD came about 2 s in, so the question is due at about 7 s. Had the delay run from the
  // call, it would already have been asked by now.
  Seconds(4.95);
  EXPECT_FALSE(m.HasAlreadyAsked);
  Seconds(0.1);
  EXPECT_TRUE(m.HasAlreadyAsked);
  EXPECT_FALSE(PlayerPrefs::HasKey(CONSENT)) << "reaching the question stores nothing";
}

TEST_F(Notification, TwoSendsAnHourApartLeaveOneReminderDueADayAfterTheSecond) {
  PlayerPrefs::SetInt(CONSENT, 1);
  NotificationManager& m = Manager();
  Frames(1);
  m.SendNotification();
  // Copied, because the next send overwrites NotificationId.
  const int first = m.NotificationId;
  now += 1h;
  m.SendNotification();
  // The second send replaces the first reminder rather than adding to it, and its time counts from
  // the moved clock: T0 + 1 h + 24 h = T0 + 25 h.
  ASSERT_EQ(Service().Pending().size(), 1u);
  const ScheduledNotification& reminder = Service().Pending()[0];
  EXPECT_EQ(reminder.Id, m.NotificationId);
  EXPECT_NE(reminder.Id, first);
  EXPECT_EQ(reminder.Channel, "quorvel_notification_channel");
  EXPECT_EQ(reminder.Notification, (LocalNotification{"Quorvel", m.NotificationText, "small_0", "large_0", T0 + 25h}));
}

TEST_F(Notification, RegisteringConsentStoresItAtOnceButTheNextLoadTurnsItOn) {
  NotificationManager& m = Manager();
  Frames(1);
  // A notification the manager did not send serves as a witness: it shows whether a send cancels
  // anything.
  const int other = Service().Schedule({"x", "y", "", "", T0 + 2h}, "quorvel_notification_channel");
  m.RegisterNotificationConsent(1);
  EXPECT_FALSE(Runtime->Service<PreferenceService>().Store().HasPendingWrites()) << "saved at once";
  m.SendNotification();
  ASSERT_EQ(Service().Pending().size(), 1u) << "no consent loaded: nothing scheduled, nothing cancelled";
  EXPECT_EQ(Service().Pending()[0].Id, other);
  // This loads the stored 1 into the flag that SendNotification checks; storing the answer alone
  // did not change it.
  m.RequestNotificationsConsent(0);
  m.SendNotification();
  ASSERT_EQ(Service().Pending().size(), 1u);
  // The foreign notification is gone too: a send with consent clears whatever is pending, not just
  // the manager's own reminder.
  EXPECT_EQ(Service().Pending()[0].Id, m.NotificationId);
}

TEST_F(Notification, GoingToTheBackgroundOrQuittingLeavesAReminderThatSurvivesTheRestart) {
  PlayerPrefs::SetInt(CONSENT, 1);
  NotificationManager& m = Manager();
  Frames(1);
  Application::SetFocused(false);
  ASSERT_EQ(Service().Pending().size(), 1u);
  EXPECT_EQ(Service().Pending()[0].Notification.FireTime, T0 + 24h);
  Application::SetFocused(true);
  now += 2h;
  // A copy, since the manager is destroyed with its engine in the restart.
  const std::string text = m.NotificationText;

  Restart();  // the game quits two hours later, which pushes the reminder on
  // The new engine has no manager yet, so this reminder can only have come from the data folder.
  ASSERT_EQ(Service().Pending().size(), 1u);
  EXPECT_EQ(Service().Pending()[0].Notification.FireTime, T0 + 26h);
  EXPECT_EQ(Service().Pending()[0].Notification.Text, text);

  // The run ending here has no manager either, so its quit sends nothing and the reminder stays
  // due at T0 + 26 h, an hour before the new time.
  now = T0 + 27h;
  Restart();  // the next start comes after its time: it is shown
  Frames(1);
  ASSERT_EQ(Service().Shown().size(), 1u);
  EXPECT_EQ(Service().Shown()[0].Scheduled.Notification.Text, text);
  EXPECT_TRUE(Service().Pending().empty());
}

TEST_F(Notification, WithoutConsentNeitherTheBackgroundNorQuittingSchedulesAnything) {
  Manager();
  Frames(1);
  Application::SetFocused(false);
  Restart();
  // One check covers both chances to send, because a reminder scheduled on losing focus would have
  // survived the restart.
  EXPECT_TRUE(Service().Pending().empty());
}

TEST_F(Notification, TheConsentSwitchStoresTheAnswerAndReloadsIt) {
  Runtime->Service<AssetDatabase>().SetRoot(data.Path());
  std::filesystem::create_directories(data / "templates");
  std::filesystem::copy(std::filesystem::path(QUORVEL_ASSETS_DIR) / "templates/NotificationManager.json",
                        data / "templates/NotificationManager.json");
  // The order of the two calls matters: the first stores the answer and the second loads it, so
  // swapped they would load the previous answer. The delay of 0 lets a declined answer reach the
  // question without a wait.
  const std::string consent = R"([{"target": "Notifications", "component": "NotificationManager",
                                    "method": "RegisterNotificationConsent", "argument": %d},
                                   {"target": "Notifications", "component": "NotificationManager",
                                    "method": "RequestNotificationsConsent", "argument": 0.0}])";
  auto calls = [&](int answer) {
    std::string s = consent;
    return s.replace(s.find("%d"), 2, std::to_string(answer));
  };
  WriteFile(data / "scenes/s.json", R"({"type": "Scene", "objects": [
    {"name": "HUD", "components": [{"type": "UIManager"}]},
    {"instance": "@templates/NotificationManager.json", "name": "Notifications"},
    {"name": "ConsentSwitch", "components": [{"type": "Image"},
      {"type": "OnOffButtonManager", "playerPrefKey": "NOTIFICATION_CONSENT", "defaultValue": 0,
       "eventActionOn": )" + calls(1) + R"(, "eventActionOff": )" +
                                        calls(0) + R"(}],
     "children": [{"name": "Knob", "position": [-40, 0, 0]}, {"name": "On"}, {"name": "Off"}]}]})");
  SceneManager::SetBuildList({"scenes/s.json"});
  SceneManager::LoadScene(0);
  // Long enough for the knob's start-up slide to end; a click during the slide would be ignored.
  Frames(40);
  NotificationManager& m = *NotificationManager::Instance;
  // Index 2 follows the order of the root objects in the scene text: HUD, Notifications,
  // ConsentSwitch.
  auto& consentSwitch = *SceneManager::GetActiveScene().GetRootGameObjects()[2]->GetComponent<OnOffButtonManager>();
  EXPECT_EQ(PlayerPrefs::GetInt(CONSENT, -1), 0) << "off by default";
  EXPECT_FALSE(m.NotificationsConsent);

  consentSwitch.OnButtonClick();
  EXPECT_EQ(PlayerPrefs::GetInt(CONSENT, -1), 1);
  EXPECT_TRUE(m.NotificationsConsent);
  Application::SetFocused(false);
  Application::SetFocused(true);
  EXPECT_EQ(Service().Pending().size(), 1u);

  Frames(40);
  consentSwitch.OnButtonClick();
  EXPECT_FALSE(m.NotificationsConsent);
  Frames(2);
  EXPECT_TRUE(m.HasAlreadyAsked) << "a declined answer reaches the question";
  // The hour makes a resend visible: it would move the due time from T0 + 24 h to T0 + 25 h.
  now += 1h;
  Application::SetFocused(false);
  ASSERT_EQ(Service().Pending().size(), 1u) << "the reminder sent with consent is left as it was";
  EXPECT_EQ(Service().Pending()[0].Notification.FireTime, T0 + 24h);
}
