#include "System.h"

#include "UserDirectories.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// A String that owns its bytes, so that it outlives the std::string.
String Owned(const std::string& text)
{
	String result(string_slice(text.data(), (unsigned int) text.size()));
	result.detach();
	return result;
}

std::string WithSlash(std::string path)
{
	if (path.empty() || path.back() != '/')
		path += '/';
	return path;
}

bool IsFolder(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folder and any missing parents; the result is not reported.
void MakeFolders(const std::string& path)
{
	for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
		mkdir(path.substr(0, slash).c_str(), System::defaultDirPerms);
	mkdir(path.c_str(), System::defaultDirPerms);
}

std::string Environment(const char* name)
{
	const char* value = getenv(name);
	return value ? std::string(value) : std::string();
}

std::string Home()
{
	std::string home = Environment("HOME");
	if (home.empty()) {
		if (struct passwd* entry = getpwuid(getuid()))
			home = entry->pw_dir ? entry->pw_dir : "";
	}
	while (home.size() > 1 && home.back() == '/')
		home.pop_back();
	return home;
}

std::string ConfigHome()
{
	std::string config = Environment("XDG_CONFIG_HOME");
	// Relative values are invalid and ignored.
	if (config.empty() || config[0] != '/') {
		std::string home = Home();
		return home.empty() ? std::string() : home + "/.config";
	}
	return config;
}

std::string ExecutableFolder()
{
	char buffer[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	if (length <= 0)
		return std::string();
	std::string path(buffer, (std::string::size_type) length);
	return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

String System::AppDirectory()
{
	std::string forced = Environment("TARNWICK_APP_DIRECTORY");
	if (!forced.empty())
		return Owned(WithSlash(forced));
	std::string folder = ExecutableFolder();
	if (IsFolder(folder + "Stylesheets"))
		return Owned(folder);
	// Installed: <prefix>/bin/tarnwick reads <prefix>/share/tarnwick/.
	std::string installed = folder + "../share/tarnwick/";
	if (IsFolder(installed + "Stylesheets"))
		return Owned(installed);
#ifdef TARNWICK_INSTALL_DATADIR
	return Owned(WithSlash(TARNWICK_INSTALL_DATADIR));
#else
	return Owned(folder);
#endif
}

String System::HomeDirectory()
{
	std::string home = Home();
	return home.empty() ? String() : Owned(WithSlash(home));
}

String System::DocumentsDirectory()
{
	std::string home = Home();
	std::string documents = UserDirectories(ConfigHome(), home).Lookup("XDG_DOCUMENTS_DIR");
	if (documents.empty())
		documents = home + "/Documents";
	MakeFolders(documents);
	return Owned(WithSlash(documents));
}

String System::SettingsDirectory()
{
	std::string config = ConfigHome();
	if (config.empty())
		return String();
	std::string settings = config + "/tarnwick";
	MakeFolders(settings);
	return Owned(WithSlash(settings));
}

void System::SetFileMimeType(String path, String type)
{
	setxattr(path.c_str(), "user.mime_type", type.data(), type.length(), 0);
}

String System::AdjustFileName(String name)
{
	std::string adjusted(name.data(), name.length());
	for (char& c : adjusted) {
		if (c == '/')
			c = '\\';
	}
	return Owned(adjusted);
}
