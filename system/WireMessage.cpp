/*
 * Builds the text of an outgoing message from its fields and picks headers, message IDs and the
 * body out of saved text. Text() brings a field onto one line, encodes it where mail headers need
 * that, and passes it to Header(), which folds it and ends it with a line break. The headers come
 * first, then an empty line, then the body, as it is or quoted-printable. The reading side splits
 * at that same empty line. Apart from the counter behind new message IDs, nothing is remembered
 * between calls.
 */
#include "WireMessage.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

bool IsASCII(const std::string& text)
{
	// The bytes are read as unsigned: where char is signed, a byte from 0x80 up would be negative
	// and pass the test.
	for (unsigned char c : text) {
		if (c >= 0x80)
			return false;
	}
	return true;
}

// Three bytes form 24 bits, written as four digits of 6 bits each: "Man" is 0x4D616E, giving 19,
// 22, 5, 46 and so "TWFu".
std::string Base64(const std::string& bytes)
{
	static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string out;
	size_t i = 0;
	// Written as i + 2 < size() because size() - 2 would wrap around for texts shorter than two
	// bytes.
	for (; i + 2 < bytes.size(); i += 3) {
		unsigned n = (unsigned char) bytes[i] << 16 | (unsigned char) bytes[i + 1] << 8 | (unsigned char) bytes[i + 2];
		out += digits[n >> 18];
		out += digits[(n >> 12) & 63];
		out += digits[(n >> 6) & 63];
		out += digits[n & 63];
	}
	// One or two bytes left over are filled up with zero bits, and "=" completes the group of
	// four: "M" becomes "TQ==". With nothing left over, neither branch runs.
	if (i + 1 == bytes.size()) {
		unsigned n = (unsigned char) bytes[i] << 16;
		out += digits[n >> 18];
		out += digits[(n >> 12) & 63];
		out += "==";
	}
	else if (i + 2 == bytes.size()) {
		unsigned n = (unsigned char) bytes[i] << 16 | (unsigned char) bytes[i + 1] << 8;
		out += digits[n >> 18];
		out += digits[(n >> 12) & 63];
		out += digits[(n >> 6) & 63];
		out += '=';
	}
	return out;
}

// Line breaks and other control characters become blanks; runs of blanks one.
std::string OneLine(const std::string& value)
{
	std::string out;
	for (unsigned char c : value) {
		bool blank = c < 0x20 || c == 0x7F;
		if (blank || c == ' ') {
			// A blank is added only after a non-blank, which also drops leading ones: "\r\n a\t\tb
			// " becomes "a b " here and loses its last blank below. Bytes from 0x80 up pass
			// unchanged, so UTF-8 characters stay whole.
			if (!out.empty() && out.back() != ' ')
				out += ' ';
		}
		else {
			out += (char) c;
		}
	}
	while (!out.empty() && out.back() == ' ')
		out.pop_back();
	return out;
}

// Encoded words of at most 75 bytes, cut at character edges (RFC 2047).
std::string EncodedWords(const std::string& text)
{
	std::string out;
	size_t start = 0;
	// 52 base64 characters: with "=?UTF-8?B?", "?=" and a header's name, a
	// line stays within 78 bytes.
	constexpr size_t mostBytes = 39;
	while (start < text.size()) {
		size_t end = std::min(text.size(), start + mostBytes);
		// Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to the
		// character's first byte. With 38 letters and then a two-byte character, the cut at 39
		// moves to 38 and the character opens the next word.
		while (end < text.size() && end > start && ((unsigned char) text[end] & 0xC0) == 0x80)
			--end;
		if (!out.empty())
			out += ' ';
		// A full word takes 10 + 52 + 2 = 64 bytes. The blank between words gives Header() a place
		// to fold; readers ignore it when they join the decoded words.
		out += "=?UTF-8?B?" + Base64(text.substr(start, end - start)) + "?=";
		start = end;
	}
	return out;
}

// Lines of a header stay within 78 bytes where blanks allow (RFC 5322):
// each blank where a line would grow longer becomes a line break and a blank.
std::string Header(const std::string& name, const std::string& value)
{
	constexpr size_t foldAt = 78;
	std::string text = name + ":";
	size_t lineStart = 0;
	bool lineHasWord = false;
	size_t at = 0;
	while (at < value.size()) {
		size_t end = value.find(' ', at);
		if (end == std::string::npos)
			end = value.size();
		std::string word = value.substr(at, end - at);
		at = end + 1;
		if (word.empty())
			continue;
		// The first word stays beside the header's name however long it is. After that, a line of
		// 70 bytes still takes a word of 7 (70 + 1 + 7 = 78), while one of 8 starts a new line.
		// The blank added below marks that line as a continuation.
		if (lineHasWord && text.size() - lineStart + 1 + word.size() > foldAt) {
			text += "\n";
			lineStart = text.size();
		}
		lineHasWord = true;
		text += ' ';
		text += word;
	}
	return text + "\n";
}

// Longer than a line may be (998 bytes without its line break, RFC 5322).
bool HasLongLine(const std::string& text)
{
	size_t start = 0;
	while (start < text.size()) {
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		if (end - start > 998)
			return true;
		start = end + 1;
	}
	return false;
}

// A word too long for any line of a header, which only encoding can cut.
bool HasLongWord(const std::string& line)
{
	size_t start = 0;
	while (start < line.size()) {
		size_t end = line.find(' ', start);
		if (end == std::string::npos)
			end = line.size();
		// Lower than the 998 bytes of a line, since the first word shares its line with the
		// header's name.
		if (end - start > 900)
			return true;
		start = end + 1;
	}
	return false;
}

// Quoted-printable (RFC 2045): lines of at most 76 bytes, soft breaks
// where a line of the text is longer, blanks at a line's end encoded.
std::string QuotedPrintable(const std::string& text)
{
	static const char hex[] = "0123456789ABCDEF";
	std::string out;
	size_t lineLength = 0;
	for (size_t i = 0; i < text.size(); ++i) {
		unsigned char c = (unsigned char) text[i];
		if (c == '\n') {
			out += '\n';
			lineLength = 0;
			continue;
		}
		bool atLineEnd = i + 1 == text.size() || text[i + 1] == '\n';
		std::string piece;
		// "=" is encoded because it introduces an escape. A blank or tab stays readable except at
		// the end of a line, where transports may strip it; there a blank becomes "=20".
		if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atLineEnd))
			piece = std::string(1, (char) c);
		else
			piece = std::string("=") + hex[c >> 4] + hex[c & 15];
		// Within a line one column is kept for the "=" of a soft break; the last piece needs none
		// and may fill column 76. After 73 bytes, "=C3" thus moves to a new line unless it ends
		// the line. Pieces are added whole, so no escape is split.
		if (lineLength + piece.size() > (atLineEnd ? 76 : 75)) {
			out += "=\n";
			lineLength = 0;
		}
		out += piece;
		lineLength += piece.size();
	}
	return out;
}

}  // namespace

std::string WireMessage::HeaderText(const std::string& value)
{
	// One non-ASCII byte or one overlong word has the whole value encoded, blanks included, not
	// just the word concerned.
	std::string line = OneLine(value);
	if (IsASCII(line) && !HasLongWord(line))
		return line;
	return EncodedWords(line);
}

std::string WireMessage::DateText(time_t when)
{
	// Fixed English names, because those of strftime() follow the locale.
	static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
	static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
	                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
	struct tm local;
	localtime_r(&when, &local);
	// Seconds east of UTC become minutes. The sign is taken off first so that division and
	// remainder work on a positive number: -12600 seconds are -210 minutes, written "-0330".
	long offset = local.tm_gmtoff / 60;
	char sign = offset < 0 ? '-' : '+';
	if (offset < 0)
		offset = -offset;
	char text[64];
	snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[local.tm_wday], local.tm_mday,
	         months[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, sign, offset / 60,
	         offset % 60);
	return text;
}

std::string WireMessage::MakeMessageID(const std::string& address)
{
	// Keeps IDs apart that are made within the same microsecond, also from several threads.
	static std::atomic<unsigned> counter{0};
	std::string domain;
	size_t at = address.rfind('@');
	if (at != std::string::npos)
		domain = address.substr(at + 1);
	std::string clean;
	for (char c : domain) {
		if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-')
			clean += c;
	}
	if (clean.empty())
		clean = "localhost";
	auto now = std::chrono::system_clock::now().time_since_epoch();
	long long micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
	char id[96];
	snprintf(id, sizeof(id), "%llx.%x.%x.tarnwick", micros, (unsigned) getpid(), counter++);
	return "<" + std::string(id) + "@" + clean + ">";
}

std::string WireMessage::MessageIDs(const std::string& value)
{
	std::string ids;
	size_t at = 0;
	while ((at = value.find('<', at)) != std::string::npos) {
		size_t end = value.find('>', at + 1);
		if (end == std::string::npos)
			break;
		std::string id = value.substr(at, end + 1 - at);
		bool clean = id.size() > 2;
		for (size_t i = 1; i + 1 < id.size(); ++i) {
			unsigned char c = (unsigned char) id[i];
			if (c <= 0x20 || c >= 0x7F || c == '<')
				clean = false;
		}
		if (clean)
			ids += (ids.empty() ? "" : " ") + id;
		// After a refused piece the search goes on just behind its "<", not behind its ">", so an
		// ID inside it is still found: "<a <b@c>" yields "<b@c>".
		at = clean ? end + 1 : at + 1;
	}
	return ids;
}

std::string WireMessage::BodyOf(const std::string& savedText)
{
	size_t end = savedText.find("\n\n");
	// A text that starts with a line break has no headers. This goes before the use of end, which
	// may point to a later empty line within the body.
	if (savedText.compare(0, 1, "\n") == 0)
		return savedText.substr(1);
	return end == std::string::npos ? std::string() : savedText.substr(end + 2);
}

std::string WireMessage::HeaderOf(const std::string& savedText, const std::string& name)
{
	std::string headers = savedText.substr(0, savedText.find("\n\n"));
	std::string label = name + ":";
	size_t at = 0;
	while (at < headers.size()) {
		size_t end = headers.find('\n', at);
		if (end == std::string::npos)
			end = headers.size();
		// The first match wins, and case counts. The colon in the label keeps "To" from matching a
		// longer name such as "Topic".
		if (headers.compare(at, label.size(), label) == 0) {
			std::string value = headers.substr(at + label.size(), end - at - label.size());
			// Folded continuation lines belong to it.
			while (end + 1 < headers.size() && (headers[end + 1] == ' ' || headers[end + 1] == '\t')) {
				size_t next = headers.find('\n', end + 1);
				if (next == std::string::npos)
					next = headers.size();
				// The line break is left out but the blank after it is kept, so the words stay
				// apart: "Subject: a\n b" gives " a b", and OneLine() trims it to "a b".
				value += headers.substr(end + 1, next - end - 1);
				end = next;
			}
			return OneLine(value);
		}
		at = end + 1;
	}
	return std::string();
}

namespace {

// The name before "<address>" is encoded on its own: the address must stay
// as it is.
std::string FromText(const std::string& from)
{
	std::string line = OneLine(from);
	size_t angle = line.rfind('<');
	if (IsASCII(line) || angle == std::string::npos)
		return WireMessage::HeaderText(line);
	std::string name = line.substr(0, angle);
	while (!name.empty() && name.back() == ' ')
		name.pop_back();
	if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
		name = name.substr(1, name.size() - 2);
	return WireMessage::HeaderText(name) + " " + line.substr(angle);
}

}  // namespace

std::string WireMessage::Text() const
{
	std::string text;
	if (!from.empty())
		text += Header("From", FromText(from));
	if (!to.empty())
		text += Header("To", OneLine(to));
	if (!newsgroups.empty())
		text += Header("Newsgroups", OneLine(newsgroups));
	text += Header("Subject", HeaderText(subject));
	text += Header("Date", DateText(date));
	// A new ID is not stored in the message: with messageID empty, each call of Text() gives a
	// different one.
	text += Header("Message-ID", messageID.empty() ? MakeMessageID(from) : OneLine(messageID));
	// Tested after filtering, so a field without a usable ID adds no header.
	if (std::string ids = MessageIDs(inReplyTo); !ids.empty())
		text += Header("In-Reply-To", ids);
	if (std::string ids = MessageIDs(references); !ids.empty())
		text += Header("References", ids);
	// 8bit text goes as it is; a line too long for any transport, or a byte
	// no text holds, only quoted-printable.
	bool needsQuoting =
		HasLongLine(body) || body.find('\0') != std::string::npos || body.find('\r') != std::string::npos;
	// An ASCII body with short lines gets no MIME headers at all.
	if (!IsASCII(body) || needsQuoting) {
		text += Header("MIME-Version", "1.0");
		text += Header("Content-Type", "text/plain; charset=UTF-8");
		text += Header("Content-Transfer-Encoding", needsQuoting ? "quoted-printable" : "8bit");
	}
	text += "\n";
	text += needsQuoting ? QuotedPrintable(body) : body;
	// Ends a last line that the body left open; an empty body already ends with the separator's
	// line break.
	if (!text.empty() && text.back() != '\n')
		text += "\n";
	return text;
}
