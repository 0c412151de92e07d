#pragma once

#include "foundation/String.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <sys/types.h>

// What the editor asks of the desktop outside drawing and windows: where the
// program's data and the user's folders live, and file types. Directory paths
// returned here always end with "/".
class Element;
class StyleScriptable;

class System {
public:
	// Owner all, group read and search: every folder created here.
	static constexpr mode_t defaultDirPerms = 0750;

	// The folder holding "Stylesheets/", "Aux-Docs/" and "Prototype Documents/":
	// $TARNWICK_APP_DIRECTORY when set, else the executable's folder when it
	// holds them (the build tree), else the installed share folder.
	static String AppDirectory();
	// The user's documents folder (XDG), created when missing.
	static String DocumentsDirectory();
	// $XDG_CONFIG_HOME/tarnwick/ (default ~/.config/tarnwick/), created when
	// missing. Empty when no home folder is known.
	static String SettingsDirectory();
	static String HomeDirectory();
	// Where outgoing mail and news are saved: $XDG_DATA_HOME/tarnwick/
	// outbox/mail/ and .../outbox/news/, created private (0700), as they
	// hold the user's mail. Raise OSException when no home folder is known.
	static String OutgoingMailDirectory();
	static String OutgoingNewsDirectory();

	// Turns the saved message into queued mail (its user.MAIL:* attributes
	// from the account and the head) and sends the queue through the
	// account's transport at once. A message that was sent has the status
	// "Sent"; one that failed stays "Pending" and the failure is raised
	// (OSException, InternalException or MailFailure with the transport's
	// own words). The file itself is never changed. Another pending message
	// that fails again is shown in an alert, without failing this one.
	static void SendMailMessage(String path, Element* head);
	// Sends every pending message of the outgoing mail folder; raises the
	// first failure after trying them all.
	static void SendQueuedMail();
	// The addresses of a To text, joined by ", "; raises InternalException
	// "One of the recipients was invalid." for a piece without one.
	static String BuildRecipients(String to);
	// The address in the text ("Name <a@b>", "a@b (Name)"), else the e-mail
	// of the contact whose nickname it is; empty when neither.
	static String MakeRecipient(String text);
	// A received message's status "New" (or none) becomes "Read".
	static void MarkMailMessageRead(String path);
	// Hands the saved article to the account's posting command (by default
	// "inews -h"); raises MailFailure with its words when it fails.
	static void PostNewsMessage(String path);
	// $XDG_STATE_HOME/tarnwick/recovery/ (default ~/.local/state/...), created
	// when missing and readable by this user alone: the copies of unsaved
	// documents kept against a crash. Empty when no home folder is known.
	static String RecoveryDirectory();

	// Records the file's type (a program name, "text/xml") in its
	// user.mime_type attribute under the Linux name ("application/xml");
	// failures are not reported (a file system without user attributes
	// simply has none).
	static void SetFileMimeType(String path, String type);
	// A name that can serve as one file name: every "/" becomes a backslash.
	static String AdjustFileName(String name);

	// The file's type in the program's names: its user.mime_type attribute
	// when it has one, else what its name and contents suggest; empty when
	// unknown.
	static String GetFileMimeType(String path);
	// The Linux names that the program knows by others ("application/xml"
	// is "text/xml").
	static String ProgramMimeType(String linuxType);
	// And back: the Linux name of a program's type name.
	static String LinuxMimeType(String programType);
	// Moves the file into its volume's trash; raises OSException.
	static void TrashFile(String path);

	// File attributes, kept as user extended attributes ("MAIL:status" is
	// "user.MAIL:status"). Each returns 0 or the errno of the failure
	// (ENODATA: no such attribute).
	static int ReadFileAttribute(String path, String name, std::string* value);
	static int WriteFileAttribute(String path, String name, const void* bytes, size_t length);
	// A string value, written with its terminating zero byte.
	static int WriteStringAttribute(String path, String name, String value);

	// Hands a web, FTP, mail or news link to the desktop's handler for it.
	// A leading "URL:" is dropped. Any other kind of link, or a bare path,
	// is refused with an alert: a document's link must not start programs.
	static void OpenURL(String url);
	// True for the kinds of link OpenURL hands on.
	static bool IsOpenableURL(String url);
	// Hands a local file or folder, by its absolute path, to the desktop's
	// handler for its type, as a "file://" URI. The caller decides that the
	// file may be opened: never a program (IsProgramFile).
	static void OpenLocalFile(const std::string& path);
	// True for a file that the desktop's handler for it would run: one that
	// may be executed, or one whose type, by its user.mime_type attribute
	// or by what its name and contents suggest, is a program's (machine
	// code, scripts, Java archives, Windows programs, desktop launchers).
	static bool IsProgramFile(const std::string& path);

	// The clipboard: "text/xml" and "text/plain" (plain text also under the
	// usual text targets). Each flavour reads as empty when not offered.
	static void CopyToClipboard(String xml, String text);
	static String GetClipboardText();
	static String GetClipboardXML();

	// The application object that documents reach as "app"; null until the
	// application sets itself and after it goes.
	static StyleScriptable* GetApplication() { return application.load(); }
	static void SetApplication(StyleScriptable* app) { application.store(app); }

private:
	// Set on the main thread, read on every window's thread.
	static std::atomic<StyleScriptable*> application;
};
