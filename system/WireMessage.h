#pragma once

#include <ctime>
#include <string>

// The message as it goes to the transport (RFC 5322): From, To, Subject,
// Date, Message-ID and, for text that is not ASCII, the MIME headers of
// UTF-8 plain text; then the body as saved. No field can add a header: line
// breaks in them become blanks, and non-ASCII words are encoded.
class WireMessage {
public:
	std::string from;  // "\"Full Name\" <address>" or "<address>"
	std::string to;    // the addresses, joined by ", "
	std::string subject;
	std::string newsgroups;  // news only
	std::string references;  // the message IDs of the thread, oldest first
	std::string inReplyTo;   // the message ID of the message answered
	std::string body;        // lines ending with "\n"
	time_t date = 0;
	std::string messageID;  // made from the sender's domain when empty

	std::string Text() const;

	// "Tue, 05 Jan 2000 13:45:12 +0100": the date in the C locale, in local time.
	static std::string DateText(time_t when);
	// "<unique@domain>".
	static std::string MakeMessageID(const std::string& address);
	// The header value on one line, words that are not ASCII encoded as
	// "=?UTF-8?B?...?=".
	static std::string HeaderText(const std::string& value);
	// The message IDs ("<...>") in the text, joined by blanks; anything else
	// (comments, stray words) is left out.
	static std::string MessageIDs(const std::string& value);
	// The saved message's body: what follows its first empty line.
	static std::string BodyOf(const std::string& savedText);
	// The value of a header line of the saved message (unfolded), or empty.
	static std::string HeaderOf(const std::string& savedText, const std::string& name);
};
