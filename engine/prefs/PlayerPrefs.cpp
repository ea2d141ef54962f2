/*
 * Gives game code static preference calls that go through the current World's PreferenceService to
 * one PrefStore, opened when first asked for.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

// Defined here, where PrefStore is a complete type, as the unique_ptr needs in order to delete it.
PreferenceService::PreferenceService() = default;
PreferenceService::~PreferenceService() = default;

PrefStore& PreferenceService::Store() {
  if (!Database) {
    // The folder is read only while there is no store; a later change does not move an open one.
    const auto& folder = Application::DataFolder();
    Database = folder.empty() ? PrefStore::OpenInMemory() : PrefStore::Open(folder);
  }
  return *Database;
}

void PreferenceService::Use(std::unique_ptr<PrefStore> s) {
  // The outgoing store is saved before it is replaced.
  if (Database) Database->Save();
  Database = std::move(s);
}

void PreferenceService::FrameEnd(World&) {
  if (Database) Database->Save();
}

void PreferenceService::Shutdown(World&) {
  if (Database) Database->Save();
}

namespace {
PrefStore& S() { return World::Current().Service<PreferenceService>().Store(); }
}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) { return S().HasKey(key); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return S().GetInt(key, defaultValue); }
int PlayerPrefs::GetIntInRange(std::string_view key, int defaultValue, int minValue, int maxValue) {
  return S().GetIntInRange(key, defaultValue, minValue, maxValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { S().SetInt(key, value); }
void PlayerPrefs::DeleteKey(std::string_view key) { S().DeleteKey(key); }
void PlayerPrefs::Save() { S().Save(); }

}  // namespace engine
