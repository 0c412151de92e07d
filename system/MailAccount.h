#pragma once

#include <string>
#include <vector>

// The user's mail and news account: "$XDG_CONFIG_HOME/tarnwick/mail.conf",
// a key file such as
//
//   [Account]
//   Name=Ada Lovelace
//   Address=ada@example.org
//   SendCommand=sendmail -t -oi
//   PostCommand=inews -h
//
// The commands are split into words as a shell would split them (blanks,
// quotes and backslashes), but no shell ever runs them.
class MailAccount {
public:
	static constexpr const char* fileName = "mail.conf";
	static constexpr const char* defaultSendCommand = "sendmail -t -oi";
	static constexpr const char* defaultPostCommand = "inews -h";

	// Reads the file; a missing or unreadable one leaves everything empty.
	static MailAccount Read();
	// Reads the given text, as the file's contents.
	static MailAccount Parse(const std::string& text);
	// The full path of the file, for the message that asks for it.
	static std::string FilePath();
	// "You need to configure your email." with what to write where.
	static std::string NotConfiguredText();

	std::string fullName;
	std::string address;
	std::vector<std::string> sendCommand;
	std::vector<std::string> postCommand;

	// Words of a command line; false when a quote is left open.
	static bool SplitCommand(const std::string& line, std::vector<std::string>* words);
};
