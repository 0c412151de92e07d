#include "System.h"

#include "LinkTarget.h"
#include "UserDirectories.h"
#include "app/Platform.h"
#include "foundation/Error.h"
#include "foundation/OSException.h"
#include "platform/DesktopFiles.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

std::atomic<StyleScriptable*> System::application{nullptr};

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

String System::RecoveryDirectory()
{
	std::string state = Environment("XDG_STATE_HOME");
	if (state.empty() || state[0] != '/') {
		std::string home = Home();
		if (home.empty())
			return String();
		state = home + "/.local/state";
	}
	std::string folder = state + "/tarnwick/recovery";
	MakeFolders(folder);
	// What the user typed is nobody else's to read.
	chmod(folder.c_str(), 0700);
	return Owned(WithSlash(folder));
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
	// Other programs read the attribute: it holds the Linux name.
	String linuxType = LinuxMimeType(type);
	setxattr(path.c_str(), "user.mime_type", linuxType.data(), linuxType.length(), 0);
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

namespace {

// The types the program knows by other names than Linux does.
const struct {
	const char* linuxName;
	const char* programName;
} mimeNames[] = {
	{"application/xml", "text/xml"},
	{"application/xhtml+xml", "text/xhtml"},
	{"message/rfc822", "text/x-email"},
};

}  // namespace

String System::ProgramMimeType(String linuxType)
{
	for (const auto& name : mimeNames) {
		if (linuxType == name.linuxName)
			return String(name.programName);
	}
	return linuxType;
}

String System::LinuxMimeType(String programType)
{
	for (const auto& name : mimeNames) {
		if (programType == name.programName)
			return String(name.linuxName);
	}
	return programType;
}

String System::GetFileMimeType(String path)
{
	std::string type;
	if (ReadFileAttribute(path, "mime_type", &type) == 0 && !type.empty()) {
		// Written by others perhaps with a terminating zero.
		if (type.back() == 0)
			type.pop_back();
	}
	else {
		type = DesktopFiles::GuessMimeType(path.c_str());
	}
	return ProgramMimeType(Owned(type));
}

void System::TrashFile(String path)
{
	int error = 0;
	switch (DesktopFiles::Trash(path.c_str(), &error)) {
		case DesktopFiles::Trashed:
			return;
		case DesktopFiles::NoTrash:
			throw OSException("Couldn't find the trash to trash the file.", error);
		case DesktopFiles::Failed:
			throw OSException("Couldn't trash the file.", error);
	}
}

int System::ReadFileAttribute(String path, String name, std::string* value)
{
	std::string key = "user." + std::string(name.data(), name.length());
	const char* file = path.c_str();
	for (;;) {
		ssize_t size = getxattr(file, key.c_str(), nullptr, 0);
		if (size < 0)
			return errno;
		value->resize((size_t) size);
		ssize_t read = getxattr(file, key.c_str(), value->data(), value->size());
		if (read >= 0) {
			value->resize((size_t) read);
			return 0;
		}
		// Grown since it was measured: measure again.
		if (errno != ERANGE)
			return errno;
	}
}

int System::WriteFileAttribute(String path, String name, const void* bytes, size_t length)
{
	std::string key = "user." + std::string(name.data(), name.length());
	return setxattr(path.c_str(), key.c_str(), bytes, length, 0) == 0 ? 0 : errno;
}

int System::WriteStringAttribute(String path, String name, String value)
{
	std::string bytes(value.data(), value.length());
	bytes.push_back(0);
	return WriteFileAttribute(path, name, bytes.data(), bytes.size());
}

bool System::IsOpenableURL(String url)
{
	static const char* const schemes[] = {"http", "https", "ftp", "mailto", "news"};
	string_slice text = url;
	const char* colon = text.begin();
	while (colon < text.end() && *colon != ':')
		++colon;
	if (colon == text.end())
		return false;
	std::string scheme(text.begin(), colon);
	for (char& c : scheme)
		c = (char) tolower((unsigned char) c);
	// No control characters or blanks: they could end the link early.
	for (const char* p = text.begin(); p < text.end(); ++p) {
		if ((unsigned char) *p <= ' ' || *p == 0x7F)
			return false;
	}
	for (const char* allowed : schemes) {
		if (scheme == allowed)
			return true;
	}
	return false;
}

void System::OpenURL(String url)
{
	String link = url;
	if (link.startsWith("URL:"))
		link = link.substr(4, link.length() - 4);
	link = link.trim();
	if (!IsOpenableURL(link)) {
		std::string message = "This link can't be opened: only web, FTP, mail and news links are.\n\n" +
		                      std::string(link.data(), link.length());
		Error::ShowError(message.c_str());
		return;
	}
	if (!Platform::IsInstalled())
		return;
	std::string reason;
	// A failed launch is not reported: the link simply does not open.
	Platform::Current().ShowURI(std::string(link.data(), link.length()), &reason);
}

namespace {

// Types whose usual handlers run the file instead of showing it.
bool IsProgramType(const std::string& type)
{
	static const char* const programs[] = {
		"application/x-executable", "application/x-pie-executable", "application/x-sharedlib",
		"application/x-ms-dos-executable", "application/x-msdownload", "application/x-msi",
		"application/vnd.microsoft.portable-executable", "application/x-ms-shortcut", "application/x-bat",
		"application/x-java-archive", "application/x-java-jnlp-file", "application/x-desktop",
		"application/x-appimage", "application/x-shellscript", "application/x-sh", "application/x-csh",
		"application/x-perl", "application/x-ruby", "text/x-python", "text/x-python3",
		"application/x-python-code",
	};
	for (const char* program : programs) {
		if (type == program)
			return true;
	}
	return false;
}

}  // namespace

bool System::IsProgramFile(const std::string& path)
{
	struct stat info;
	if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
		return true;
	std::string attribute;
	if (ReadFileAttribute(string_slice(path.c_str()), "mime_type", &attribute) == 0) {
		if (!attribute.empty() && attribute.back() == 0)
			attribute.pop_back();
		if (IsProgramType(attribute))
			return true;
	}
	// The desktop chooses the handler by its own guess, whatever the
	// attribute says.
	return IsProgramType(DesktopFiles::GuessMimeType(path));
}

void System::OpenLocalFile(const std::string& path)
{
	if (!Platform::IsInstalled())
		return;
	std::string reason;
	// As with web links, a failed launch is not reported.
	Platform::Current().ShowURI(LinkTarget::FileURI(path), &reason);
}

void System::CopyToClipboard(String xml, String text)
{
	if (Platform::IsInstalled())
		Platform::Current().CopyToClipboard(std::string(xml.data(), xml.length()),
		                                    std::string(text.data(), text.length()));
}

String System::GetClipboardText()
{
	if (!Platform::IsInstalled())
		return String();
	return Owned(Platform::Current().GetClipboardText());
}

String System::GetClipboardXML()
{
	if (!Platform::IsInstalled())
		return String();
	return Owned(Platform::Current().GetClipboardXML());
}
