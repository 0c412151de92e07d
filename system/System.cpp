/*
 * Connects the program to the computer it runs on: finds and makes the user's folders, reads and
 * writes extended attributes, hands links and files to the desktop, reaches the clipboard, and
 * sends mail and news. Mail waits in a queue kept in attributes of the message files:
 * SendMailMessage records sender, recipients and subject, marks the file Pending and calls
 * SendQueue, which runs the send command for it and for the other Pending files and marks those
 * that succeed as Sent. News is posted directly. WriteStringAttribute ends its values with a zero
 * byte, which the readers here take off.
 */
#include "System.h"

#include "LinkTarget.h"
#include "MailAccount.h"
#include "MailFailure.h"
#include "TransportCommand.h"
#include "UserDirectories.h"
#include "VCardContacts.h"
#include "WireMessage.h"
#include "dom/DOMUtils.h"
#include "dom/Element.h"
#include "app/Platform.h"
#include "foundation/Error.h"
#include "foundation/InternalException.h"
#include "foundation/OSException.h"
#include "platform/DesktopFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <vector>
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
	// The search starts at 1 to pass over the root's slash: "/a/b/c" makes "/a", then "/a/b", and
	// the whole path after the loop. For a folder that exists mkdir fails, which changes nothing.
	for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
	     slash = path.find('/', slash + 1))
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
	// Without HOME the account database is asked; the result can still be empty.
	if (home.empty()) {
		if (struct passwd* entry = getpwuid(getuid()))
			home = entry->pw_dir ? entry->pw_dir : "";
	}
	// Callers append "/..." to the result, so trailing slashes go; a lone "/" stays.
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

std::string DataHome()
{
	std::string data = Environment("XDG_DATA_HOME");
	if (data.empty() || data[0] != '/') {
		std::string home = Home();
		return home.empty() ? std::string() : home + "/.local/share";
	}
	return data;
}

// A private folder for the user's mail: made 0700, and made so again when
// it was made wider before.
String OutboxFolder(const char* kind, const char* failure)
{
	std::string data = DataHome();
	if (data.empty())
		throw OSException(failure, ENOENT);
	std::string outbox = data + "/tarnwick/outbox";
	std::string folder = outbox + "/" + kind;
	MakeFolders(data + "/tarnwick");
	// The outer folder comes first, as the inner one needs it. mkdir leaves an existing folder's
	// mode alone, hence the chmod after it.
	for (const std::string& path : {outbox, folder}) {
		mkdir(path.c_str(), 0700);
		chmod(path.c_str(), 0700);
	}
	// The results of mkdir are no guide, since it fails for a folder that is already there; what
	// counts is whether the folder exists now.
	if (!IsFolder(folder))
		throw OSException(failure, errno ? errno : ENOENT);
	return Owned(folder + "/");
}

std::string ExecutableFolder()
{
	char buffer[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	if (length <= 0)
		return std::string();
	// readlink doesn't terminate what it writes, so the length has to be passed along.
	std::string path(buffer, (std::string::size_type) length);
	return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

String System::AppDirectory()
{
	// The first that applies wins: the environment variable, taken as it stands, the program's own
	// folder if it holds Stylesheets, the share folder next to it, and last the folder set at
	// build time or else the program's own.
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
		// Without a home the result is empty, where the outbox folders throw instead.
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

String System::OutgoingMailDirectory()
{
	return OutboxFolder("mail", "Couldn't find the outgoing mail folder.");
}

String System::OutgoingNewsDirectory()
{
	return OutboxFolder("news", "Couldn't find the outgoing news folder.");
}

String System::SettingsDirectory()
{
	std::string config = ConfigHome();
	// An empty result makes Preferences work in memory only.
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
	// The result is ignored: where attributes aren't supported, GetFileMimeType finds none and
	// guesses from the file.
	setxattr(path.c_str(), "user.mime_type", linuxType.data(), linuxType.length(), 0);
}

String System::AdjustFileName(String name)
{
	std::string adjusted(name.data(), name.length());
	for (char& c : adjusted) {
		// A slash would split the name into folders: "in/out" becomes "in\out".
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
	// A type without an entry passes through unchanged, here and in LinuxMimeType; for the listed
	// types the two undo each other.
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
	// Linux keeps the attributes open to ordinary programs under "user.", so callers give the name
	// without it.
	std::string key = "user." + std::string(name.data(), name.length());
	const char* file = path.c_str();
	for (;;) {
		// Asked with no buffer, the call reports only the length. The second call may find fewer
		// bytes than that, hence the resize after it.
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
	// "Sent" is stored as five bytes; Attribute and the other readers drop the last one.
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
	// A link without a colon has no scheme and is refused, the empty one included.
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
	// Blanks around the link have to go first, since IsOpenableURL refuses a blank anywhere in the
	// text.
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
		"application/x-executable",
		"application/x-pie-executable",
		"application/x-sharedlib",
		"application/x-ms-dos-executable",
		"application/x-msdownload",
		"application/x-msi",
		"application/vnd.microsoft.portable-executable",
		"application/x-ms-shortcut",
		"application/x-bat",
		"application/x-java-archive",
		"application/x-java-jnlp-file",
		"application/x-desktop",
		"application/x-appimage",
		"application/x-shellscript",
		"application/x-sh",
		"application/x-csh",
		"application/x-perl",
		"application/x-ruby",
		"text/x-python",
		"text/x-python3",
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
	// Folders carry execute bits too, for searching them, so the bits count only on a regular
	// file. Any one of the three is enough.
	if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
		return true;
	std::string attribute;
	if (ReadFileAttribute(string_slice(path.c_str()), "mime_type", &attribute) == 0) {
		if (!attribute.empty() && attribute.back() == 0)
			attribute.pop_back();
		// The attribute can make the file a program but can't clear it: any other type goes on to
		// the guess below.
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
	// Without a platform there is no clipboard: the getters give an empty String and
	// CopyToClipboard does nothing.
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

// Mail and news

namespace {

std::string Text(const String& text)
{
	return std::string(text.data(), text.length());
}

std::string Attribute(const String& path, const char* name)
{
	std::string value;
	if (System::ReadFileAttribute(path, name, &value) != 0)
		return std::string();
	// Written with the terminating zero.
	if (!value.empty() && value.back() == 0)
		value.pop_back();
	return value;
}

bool ReadWholeFile(const std::string& path, std::string* text, int* error)
{
	std::ifstream in(path, std::ios::binary);
	if (!in) {
		*error = errno ? errno : ENOENT;
		return false;
	}
	std::stringstream bytes;
	bytes << in.rdbuf();
	*text = bytes.str();
	return true;
}

// The trimmed text of the first element of that name in the head.
String HeadText(Element* head, const char* name)
{
	Element* element = head ? head->GetElementByTagName(name) : nullptr;
	return element ? DOMUtils::NodeContents(element).trim() : String();
}

// Sends one queued message; false with the reason when the transport fails.
bool SendQueued(const std::string& path, const MailAccount& account, std::string* problem)
{
	String file = string_slice(path.c_str());
	std::string saved;
	int error = 0;
	if (!ReadWholeFile(path, &saved, &error)) {
		*problem = "Couldn't read " + path + ": " + strerror(error) + ".";
		return false;
	}
	WireMessage wire;
	// Sender, recipients and subject come from the attributes SendMailMessage wrote, the reply
	// headers and the body from the file itself. A later change of the account's name or address
	// therefore doesn't alter the sender of a queued message.
	wire.from = Attribute(file, "MAIL:from");
	wire.to = Attribute(file, "MAIL:recipients");
	wire.subject = Attribute(file, "MAIL:subject");
	wire.inReplyTo = WireMessage::HeaderOf(saved, "In-Reply-To");
	wire.references = WireMessage::HeaderOf(saved, "References");
	wire.body = WireMessage::BodyOf(saved);
	// Date and message ID are made anew at each attempt, not when the message was queued.
	wire.date = time(nullptr);
	wire.messageID = WireMessage::MakeMessageID(account.address);
	TransportCommand transport(account.sendCommand);
	if (!transport.Run(wire.Text())) {
		*problem = transport.ErrorText();
		return false;
	}
	// Reached only after a successful run; a failed message stays Pending and is tried again with
	// the next SendQueue.
	System::WriteStringAttribute(file, "MAIL:status", "Sent");
	int32_t flags = 4;  // saved, no longer pending
	System::WriteFileAttribute(file, "MAIL:flags", &flags, sizeof(flags));
	return true;
}

// Sends the first file (when given) and every other pending one; the
// failure of the first file, or else of any other, is raised.
void SendQueue(const std::string& first)
{
	// Read afresh on each call, so an edited account file counts at once. Both checks come before
	// any message is touched.
	MailAccount account = MailAccount::Read();
	if (account.address.empty())
		throw MailFailure(MailAccount::NotConfiguredText());
	if (account.sendCommand.empty())
		throw MailFailure("The command that sends mail, in " + MailAccount::FilePath() + ", can't be read.");
	std::vector<std::string> queue;
	if (!first.empty())
		queue.push_back(first);
	std::string folder = Text(System::OutgoingMailDirectory());
	if (DIR* dir = opendir(folder.c_str())) {
		std::vector<std::string> others;
		while (dirent* entry = readdir(dir)) {
			std::string path = folder + entry->d_name;
			// Names with a leading dot are skipped, "." and ".." among them. The first file is
			// left out because it is queued already; the comparison is by text, so its path has to
			// be spelled with this folder's.
			if (entry->d_name[0] != '.' && path != first &&
			    Attribute(string_slice(path.c_str()), "MAIL:status") == "Pending")
				others.push_back(path);
		}
		closedir(dir);
		// readdir gives no fixed order; sorting makes the queue run by name.
		std::sort(others.begin(), others.end());
		queue.insert(queue.end(), others.begin(), others.end());
	}
	std::string ownProblem, otherProblem;
	for (const std::string& path : queue) {
		std::string problem;
		if (SendQueued(path, account, &problem))
			continue;
		size_t slash = path.rfind('/');
		std::string text = "Couldn't send the email \u201c" + path.substr(slash + 1) + "\u201d.\n\n" + problem;
		if (path == first)
			ownProblem = text;
		else if (otherProblem.empty())
			otherProblem = text;
	}
	// The message asked for is what succeeds or fails; an older one still
	// stuck in the queue is only told about.
	if (!ownProblem.empty())
		throw MailFailure(ownProblem);
	if (!otherProblem.empty()) {
		// With no file asked for, the failure of a queued one is all there is to raise. Otherwise
		// it is shown here and the call still succeeds.
		if (first.empty())
			throw MailFailure(otherProblem);
		Error::ShowError(string_slice(otherProblem.c_str()));
	}
}

}  // namespace

void System::SendMailMessage(String path, Element* head)
{
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		throw OSException("Couldn't find the mail message", errno);
	MailAccount account = MailAccount::Read();
	if (account.address.empty())
		throw MailFailure(MailAccount::NotConfiguredText());

	std::string from;
	if (!account.fullName.empty())
		from = "\"" + account.fullName + "\" ";
	from += "<" + account.address + ">";
	if (int error = WriteStringAttribute(path, "MAIL:from", string_slice(from.c_str())))
		throw OSException("Couldn't set the \"From\" attribute of the email message.", error);

	String to = HeadText(head, "to");
	if (to.empty())
		throw InternalException("Email message has no recipient.");
	if (int error = WriteStringAttribute(path, "MAIL:to", to))
		throw OSException("Couldn't set the \"To\" attribute of the email message.", error);
	// MAIL:to keeps the text as typed, MAIL:recipients the plain addresses; SendQueued uses the
	// second. An invalid recipient throws here, before this call marks the message Pending.
	String recipients = BuildRecipients(to);
	if (int error = WriteStringAttribute(path, "MAIL:recipients", recipients))
		throw OSException("Couldn't set the \"Recipients\" attribute of the email message.", error);

	// A failure to record subject or time doesn't stop the message, unlike one with the attributes
	// before and after.
	WriteStringAttribute(path, "MAIL:subject", HeadText(head, "title"));
	int32_t when = (int32_t) time(nullptr);
	WriteFileAttribute(path, "MAIL:when", &when, sizeof(when));
	// SendQueue picks files by this mark, so it comes after sender, recipients and subject: a run
	// in another process could otherwise take up a message without them.
	if (int error = WriteStringAttribute(path, "MAIL:status", "Pending"))
		throw OSException("Couldn't mark mail message as Pending.", error);
	// 5 while the message waits; SendQueued writes 4 once it is sent.
	int32_t flags = 5;
	if (int error = WriteFileAttribute(path, "MAIL:flags", &flags, sizeof(flags)))
		throw OSException("Couldn't mark mail message to be sent.", error);

	SendQueue(Text(path));
}

void System::SendQueuedMail()
{
	// The empty name means no message of its own: only Pending files are sent, and the first
	// failure is thrown.
	SendQueue(std::string());
}

String System::BuildRecipients(String to)
{
	std::string list = Text(to);
	std::string result;
	size_t start = 0;
	for (;;) {
		size_t comma = list.find(',', start);
		std::string piece = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
		String trimmed = Owned(piece).trim();
		// Empty pieces between commas are passed over: "Ada <a@b>,, c@d" gives "a@b, c@d".
		if (!trimmed.empty()) {
			String address = MakeRecipient(trimmed);
			// One bad recipient stops the whole list, so the caller never gets a shortened one.
			if (address.empty())
				throw InternalException("One of the recipients was invalid.");
			if (!result.empty())
				result += ", ";
			result += Text(address);
		}
		if (comma == std::string::npos)
			break;
		start = comma + 1;
	}
	return Owned(result);
}

namespace {

// Nothing that could end a header line or read as an option may pass as an
// address.
bool IsSafeAddress(const std::string& address)
{
	if (address.empty() || address[0] == '-' || address[0] == '@' || address.back() == '@')
		return false;
	for (unsigned char c : address) {
		// A comma or semicolon could split one entry into two in a recipient list, and a quote
		// could open a quoted name. Bytes from 0x80 up pass.
		if (c < 0x20 || c == 0x7F || c == ',' || c == '"' || c == ';')
			return false;
	}
	return true;
}

}  // namespace

String System::MakeRecipient(String text)
{
	std::string words = Text(text);
	static const char separators[] = "\t\n\r ()<>";
	size_t start = 0;
	while (start < words.size()) {
		size_t end = words.find_first_of(separators, start);
		if (end == std::string::npos)
			end = words.size();
		std::string word = words.substr(start, end - start);
		// The first word with an "@" decides, even when it is refused: "Ada <a@b>" splits into
		// "Ada", an empty word and "a@b".
		if (word.find('@') != std::string::npos)
			return IsSafeAddress(word) ? Owned(word) : String();
		start = end + 1;
	}
	// No word had an "@", so the whole trimmed text, inner blanks included, is looked up as a
	// nickname. What the contacts give has to pass the same test.
	std::string email = VCardContacts(VCardContacts::DefaultFolder()).EmailForNickname(Text(text.trim()));
	String address = Owned(email).trim();
	return IsSafeAddress(Text(address)) ? address : String();
}

void System::MarkMailMessageRead(String path)
{
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		throw OSException("Couldn't find the mail message", errno);
	std::string status;
	int error = ReadFileAttribute(path, "MAIL:status", &status);
	if (error == 0) {
		if (!status.empty() && status.back() == 0)
			status.pop_back();
		// Only a message marked New, or one with no status at all (ENODATA), becomes Read; Pending
		// and Sent stay, and so does a file whose attribute can't be read.
		if (status != "New")
			return;
	}
	else if (error != ENODATA) {
		return;
	}
	WriteStringAttribute(path, "MAIL:status", "Read");
}

namespace {

// Groups as a news server expects them: separated by commas alone, the
// blanks a user types after each comma and empty names left out.
std::string GroupList(const std::string& typed)
{
	std::string list;
	size_t start = 0;
	// After the last piece start becomes size() + 1, which ends the loop. "a.b, ,c.d " gives
	// "a.b,c.d".
	while (start <= typed.size()) {
		size_t comma = typed.find(',', start);
		if (comma == std::string::npos)
			comma = typed.size();
		std::string group = typed.substr(start, comma - start);
		size_t first = group.find_first_not_of(" \t\r\n");
		if (first != std::string::npos) {
			group = group.substr(first, group.find_last_not_of(" \t\r\n") - first + 1);
			list += (list.empty() ? "" : ",") + group;
		}
		start = comma + 1;
	}
	return list;
}

}  // namespace

void System::PostNewsMessage(String path)
{
	std::string saved;
	int error = 0;
	if (!ReadWholeFile(Text(path), &saved, &error))
		throw OSException("Couldn't find file to post it.", error);
	MailAccount account = MailAccount::Read();
	if (account.postCommand.empty())
		throw MailFailure("The command that posts news, in " + MailAccount::FilePath() + ", can't be read.");
	WireMessage article;
	// An address isn't required here, as it is for mail; without one the sender is left unset.
	if (!account.address.empty())
		article.from =
			(account.fullName.empty() ? std::string() : "\"" + account.fullName + "\" ") + "<" + account.address + ">";
	// These fields come from the file's own headers, not from attributes as with mail.
	article.newsgroups = GroupList(WireMessage::HeaderOf(saved, "Newsgroups"));
	article.subject = WireMessage::HeaderOf(saved, "Subject");
	article.references = WireMessage::HeaderOf(saved, "References");
	article.body = WireMessage::BodyOf(saved);
	article.date = time(nullptr);
	article.messageID = WireMessage::MakeMessageID(account.address);
	TransportCommand poster(account.postCommand);
	// Success and failure alike leave no mark on the file, so calling this again posts the article
	// again.
	if (!poster.Run(article.Text()))
		throw MailFailure("Couldn't post the news article.\n\n" + poster.ErrorText());
}
