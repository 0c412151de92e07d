#pragma once

#include "PrefsMessage.h"
#include "app/Rectangle.h"
#include "app/rgb_color.h"
#include "foundation/String.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PrefsChangeClient;

// The user's few settings (default window frame and margins), kept in one
// file in the settings folder. Setters change them in memory; Save writes
// them, safely, and the store saves once more as it is destroyed. When the
// folder or the file cannot be opened the store works in memory only.
// Windows of several threads share the one store, so it is locked.
class Preferences {
public:
	static Preferences* GetPreferences(const char* name);
	static void DeletePreferences();

	explicit Preferences(const char* name);
	~Preferences();
	Preferences(const Preferences&) = delete;
	Preferences& operator=(const Preferences&) = delete;

	// 0, or the error that kept the settings file from being opened or written.
	int InitCheck() const;
	void Save();

	bool GetBoolPref(const char* key, bool defaultValue = false) const;
	void SetBoolPref(const char* key, bool value);
	int32_t GetInt32Pref(const char* key, int32_t defaultValue = 0) const;
	void SetInt32Pref(const char* key, int32_t value);
	String GetStringPref(const char* key, String defaultValue = String()) const;
	void SetStringPref(const char* key, String value);
	// An invalid rectangle when not set.
	Rectangle GetRectPref(const char* key) const;
	void SetRectPref(const char* key, Rectangle value);
	// A file, as its path; the caller owns the result, null when not set.
	std::unique_ptr<String> GetRefPref(const char* key) const;
	void SetRefPref(const char* key, String path);
	rgb_color GetColorPref(const char* key, rgb_color defaultValue) const;
	void SetColorPref(const char* key, rgb_color value);

	void AddChangeClient(PrefsChangeClient* client);
	void RemoveChangeClient(PrefsChangeClient* client);
	void PrefChanged(const char* key);

private:
	const std::string* Find(const char* key, PrefsMessage::Type type) const;
	void Set(const char* key, PrefsMessage::Type type, std::string value);

	mutable std::mutex mutex;
	PrefsMessage settings;
	std::string path;  // empty: in memory only
	std::vector<PrefsChangeClient*> clients;
	int status = 0;
};

// The program's store, "Tarnwick II Prefs".
Preferences* Prefs();
