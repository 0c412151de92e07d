/*
 * Decides from the header lines whether a message needs decoding, and if so hands the whole of it
 * to the platform's decoder. IsMime walks the lines up to the first empty one and stops at the
 * first sign it finds; without one, Decode gives false and the decoder is not called.
 */
#include "ReceivedMessage.h"

#include "platform/MimeDecoder.h"

#include <cstring>
#include <strings.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

bool StartsWithName(const char* line, const char* end, const char* name)
{
	size_t length = strlen(name);
	// The line must be longer than the name, not just as long, so that line[length] is still
	// inside it when the colon is looked for.
	return (size_t) (end - line) > length && strncasecmp(line, name, length) == 0 && line[length] == ':';
}

// "=?charset?B?" or "=?charset?Q?" starts an encoded word.
bool HasEncodedWord(const char* line, const char* end)
{
	for (const char* p = line; p + 1 < end; ++p) {
		if (p[0] != '=' || p[1] != '?')
			continue;
		const char* q = p + 2;
		while (q < end && *q != '?' && *q != ' ' && *q != '\t')
			++q;
		if (q > p + 2 && q + 2 < end && q[0] == '?' && strchr("BbQq", q[1]) && q[2] == '?')
			return true;
	}
	return false;
}

}  // namespace

bool ReceivedMessage::IsMime(string_slice raw)
{
	const char* p = raw.begin();
	const char* end = raw.end();
	while (p < end) {
		const char* lineEnd = p;
		while (lineEnd < end && *lineEnd != '\n')
			++lineEnd;
		const char* content = lineEnd;
		if (content > p && content[-1] == '\r')
			--content;
		if (content == p)
			return false;  // the empty line that ends the headers
		if (StartsWithName(p, content, "MIME-Version") || StartsWithName(p, content, "Content-Type") ||
		    StartsWithName(p, content, "Content-Transfer-Encoding"))
			return true;
		if (HasEncodedWord(p, content))
			return true;
		p = lineEnd < end ? lineEnd + 1 : end;
	}
	return false;
}

bool ReceivedMessage::Decode(string_slice raw, std::string* text)
{
	if (!IsMime(raw))
		return false;
	return MimeDecoder::Decode(std::string(raw.begin(), raw.length()), text);
}
