/*
 * Keeps typed settings in memory as byte strings and copies them to one file. The constructor
 * loads the file, the typed setters encode a value and pass it to Set, the getters look the bytes
 * up through Find and decode them, and Save writes the whole set out. One mutex in the store
 * guards settings, client list and status; change clients are called after it is released. A
 * separate mutex guards the pointer to the shared store.
 */
#include "Preferences.h"

#include "PrefsChangeClient.h"
#include "System.h"
#include "foundation/OSException.h"
#include "sources/FileText.h"
#include "sources/ReplacingFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

std::mutex storeMutex;
Preferences* preferences = nullptr;

// Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00. Int32From is the
// inverse and needs four bytes.
std::string Int32Bytes(int32_t value)
{
	std::string bytes(4, '\0');
	for (int i = 0; i < 4; ++i)
		bytes[i] = (char) (((uint32_t) value >> (8 * i)) & 0xFF);
	return bytes;
}

int32_t Int32From(const std::string& bytes)
{
	uint32_t value = 0;
	for (int i = 0; i < 4; ++i)
		value |= (uint32_t) (unsigned char) bytes[i] << (8 * i);
	return (int32_t) value;
}

}  // namespace

Preferences* Prefs()
{
	return Preferences::GetPreferences("Tarnwick II Prefs");
}

// The name counts only in the call that makes the store; later calls get the same store whatever
// they pass, until DeletePreferences.
Preferences* Preferences::GetPreferences(const char* name)
{
	std::lock_guard<std::mutex> lock(storeMutex);
	if (!preferences)
		preferences = new Preferences(name);
	return preferences;
}

void Preferences::DeletePreferences()
{
	std::lock_guard<std::mutex> lock(storeMutex);
	// The destructor saves, so the file is written while storeMutex is held. Pointers got earlier
	// from GetPreferences are dead afterwards.
	delete preferences;
	preferences = nullptr;
}

Preferences::Preferences(const char* name)
{
	clients.reserve(20);
	String folder = System::SettingsDirectory();
	if (folder.empty()) {
		status = ENOENT;
		return;
	}
	std::string file = std::string(folder.data(), folder.length()) + name;
	// Made on the first run; settings are the user's own business.
	int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
	if (fd < 0) {
		status = errno;
		return;
	}
	// Something other than a regular file in its place (a pipe, a device)
	// is neither read nor replaced: the settings start empty this run.
	struct stat info;
	bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
	close(fd);
	if (!regular) {
		status = EINVAL;
		return;
	}
	// The returns above leave path empty, which Save takes as having no file to write.
	path = file;
	try {
		FileText text(path.c_str());
		// A damaged or empty file is simply no settings.
		settings.Unflatten(text.Text());
	}
	catch (const OSException& e) {
		status = e.GetError();
	}
}

Preferences::~Preferences()
{
	Save();
}

int Preferences::InitCheck() const
{
	std::lock_guard<std::mutex> lock(mutex);
	return status;
}

void Preferences::Save()
{
	std::lock_guard<std::mutex> lock(mutex);
	if (path.empty())
		return;
	std::string flattened = settings.Flatten();
	try {
		ReplacingFile file(path);
		fwrite(flattened.data(), 1, flattened.size(), file.Stream());
		file.Commit();
	}
	catch (const OSException& e) {
		// Settings are not worth an alert; the old file stays as it was.
		status = e.GetError();
	}
}

// Takes no lock: the caller must hold the mutex and finish with the pointer before releasing it,
// since a later Set can replace the bytes.
const std::string* Preferences::Find(const char* key, PrefsMessage::Type type) const
{
	return settings.Find(key, type);
}

void Preferences::Set(const char* key, PrefsMessage::Type type, std::string value)
{
	{
		std::lock_guard<std::mutex> lock(mutex);
		settings.Set(key, type, std::move(value));
	}
	// Called after the block has released the mutex, because PrefChanged takes it again and it is
	// not recursive.
	PrefChanged(key);
}

bool Preferences::GetBoolPref(const char* key, bool defaultValue) const
{
	std::lock_guard<std::mutex> lock(mutex);
	const std::string* value = Find(key, PrefsMessage::Bool);
	// There is a first byte to read: SetBoolPref stores one, and Unflatten refuses a Bool of
	// another length.
	return value ? (*value)[0] != 0 : defaultValue;
}

void Preferences::SetBoolPref(const char* key, bool value)
{
	Set(key, PrefsMessage::Bool, std::string(1, value ? '\1' : '\0'));
}

int32_t Preferences::GetInt32Pref(const char* key, int32_t defaultValue) const
{
	std::lock_guard<std::mutex> lock(mutex);
	const std::string* value = Find(key, PrefsMessage::Int32);
	return value ? Int32From(*value) : defaultValue;
}

void Preferences::SetInt32Pref(const char* key, int32_t value)
{
	Set(key, PrefsMessage::Int32, Int32Bytes(value));
}

String Preferences::GetStringPref(const char* key, String defaultValue) const
{
	std::lock_guard<std::mutex> lock(mutex);
	const std::string* value = Find(key, PrefsMessage::Text);
	if (!value)
		return defaultValue;
	String result(string_slice(value->data(), (unsigned int) value->size()));
	// Gives the result bytes of its own while the lock is still held; the stored string may change
	// once it is released.
	result.detach();
	return result;
}

void Preferences::SetStringPref(const char* key, String value)
{
	Set(key, PrefsMessage::Text, std::string(value.data(), value.length()));
}

Rectangle Preferences::GetRectPref(const char* key) const
{
	std::lock_guard<std::mutex> lock(mutex);
	const std::string* value = Find(key, PrefsMessage::Rect);
	if (!value)
		return Rectangle();
	float edges[4];
	for (int i = 0; i < 4; ++i) {
		// Each edge is the bit pattern of a float in four bytes, in the order left, top, right,
		// bottom: 1.0 is 0x3F800000, kept as 00 00 80 3F.
		uint32_t bits = (uint32_t) Int32From(value->substr((size_t) i * 4, 4));
		memcpy(&edges[i], &bits, sizeof(bits));
	}
	return Rectangle(edges[0], edges[1], edges[2], edges[3]);
}

void Preferences::SetRectPref(const char* key, Rectangle value)
{
	std::string bytes;
	for (float edge : {value.left, value.top, value.right, value.bottom}) {
		uint32_t bits;
		memcpy(&bits, &edge, sizeof(bits));
		bytes += Int32Bytes((int32_t) bits);
	}
	Set(key, PrefsMessage::Rect, bytes);
}

std::unique_ptr<String> Preferences::GetRefPref(const char* key) const
{
	std::lock_guard<std::mutex> lock(mutex);
	const std::string* value = Find(key, PrefsMessage::Ref);
	if (!value)
		return nullptr;
	auto result = std::make_unique<String>(string_slice(value->data(), (unsigned int) value->size()));
	result->detach();
	return result;
}

void Preferences::SetRefPref(const char* key, String path)
{
	Set(key, PrefsMessage::Ref, std::string(path.data(), path.length()));
}

rgb_color Preferences::GetColorPref(const char* key, rgb_color defaultValue) const
{
	std::lock_guard<std::mutex> lock(mutex);
	const std::string* value = Find(key, PrefsMessage::Int32);
	if (!value)
		return defaultValue;
	// Red sits in the top byte and alpha in the lowest: red 255, green 128, blue 0, alpha 255 is
	// 0xFF8000FF. The field is a plain Int32, so a colour and a number under the same key replace
	// each other.
	uint32_t packed = (uint32_t) Int32From(*value);
	return {(uint8_t) (packed >> 24), (uint8_t) (packed >> 16), (uint8_t) (packed >> 8), (uint8_t) packed};
}

void Preferences::SetColorPref(const char* key, rgb_color value)
{
	uint32_t packed =
		(uint32_t) value.red << 24 | (uint32_t) value.green << 16 | (uint32_t) value.blue << 8 | value.alpha;
	SetInt32Pref(key, (int32_t) packed);
}

void Preferences::AddChangeClient(PrefsChangeClient* client)
{
	std::lock_guard<std::mutex> lock(mutex);
	clients.push_back(client);
}

void Preferences::RemoveChangeClient(PrefsChangeClient* client)
{
	std::lock_guard<std::mutex> lock(mutex);
	for (auto it = clients.begin(); it != clients.end(); ++it) {
		if (*it == client) {
			clients.erase(it);
			return;
		}
	}
}

void Preferences::PrefChanged(const char* key)
{
	std::vector<PrefsChangeClient*> told;
	{
		std::lock_guard<std::mutex> lock(mutex);
		// The copy lets a client add or remove clients while it is being told; such a change
		// counts from the next notice.
		told = clients;
	}
	// Outside the lock: a client may read the setting at once.
	for (PrefsChangeClient* client : told)
		client->PrefChanged(key);
}
