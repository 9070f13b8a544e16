#pragma once
// The saved settings as the game reaches them: static calls on the store the program
// installed at start-up, or on a store in memory when none is (tests and tools).
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_store.h"

namespace engine {

// The frame loop whose pause and quit write the settings out.
class World;

// Static access to the installed store.
class Prefs {
 public:
  // Makes `store` the one the static calls use (not owned); nullptr returns to the memory store.
  static void install(PrefsStore* store);
  // The store the static calls use now.
  static PrefsStore& store();

  // True when the key holds a value of any type.
  static bool hasKey(std::string_view key) { return store().hasKey(key); }
  // The int under `key`, `fallback` when absent or of another type (which warns once).
  static int getInt(std::string_view key, int fallback = 0) { return store().getInt(key, fallback); }
  // The int under `key` held at `least` or more (a smaller stored value warns once).
  static int getIntAtLeast(std::string_view key, int least, int fallback) {
    return store().getIntAtLeast(key, least, fallback);
  }
  // The float under `key` (an int as the nearest float), `fallback` when absent or a string.
  static float getFloat(std::string_view key, float fallback = 0.0f) { return store().getFloat(key, fallback); }
  // The string under `key`, empty when absent or of another type.
  static std::string getString(std::string_view key) { return store().getString(key); }
  // The string under `key`, `fallback` (null reads as empty) when absent or of another type.
  static std::string getString(std::string_view key, const char* fallback) { return store().getString(key, fallback); }
  // The string under `key`, `fallback` when absent or of another type.
  static std::string getString(std::string_view key, std::string_view fallback) {
    return store().getString(key, fallback);
  }
  // The value under `key` as stored, quietly; empty when absent.
  static std::optional<PrefsValue> value(std::string_view key) { return store().value(key); }
  // Stores an int, replacing a value of any type.
  static void setInt(std::string_view key, int value) { store().setInt(key, value); }
  // Stores a float, replacing a value of any type.
  static void setFloat(std::string_view key, float value) { store().setFloat(key, value); }
  // Stores a string, replacing a value of any type.
  static void setString(std::string_view key, std::string_view value) { store().setString(key, value); }
  // Writes every pending change to storage now; false (logged) when that failed.
  static bool flush() { return store().flush(); }

  // Makes `world` write the installed store out when the app is paused and when it quits,
  // and every few seconds of play while changes are pending.
  static void attachTo(World& world);
  // Seconds of play between two writes of pending changes.
  static constexpr double kAutoSaveSeconds = 5;
};

// Installs a fresh memory store for its lifetime and puts the previous one back after, so a
// test starts from a fresh installation.
class ScopedPrefs {
 public:
  ScopedPrefs();
  ~ScopedPrefs();
  ScopedPrefs(const ScopedPrefs&) = delete;
  ScopedPrefs& operator=(const ScopedPrefs&) = delete;
  // The store installed while this lives.
  PrefsStore& store() { return store_; }

 private:
  PrefsStore store_;
  PrefsStore* previous_;
};

}  // namespace engine
