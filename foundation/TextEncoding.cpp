/*
 * Converts text between UTF-8 and a few other encodings. Decode turns bytes into code points and
 * appends them as UTF-8; Encode reads code points back with NextCodePoint and writes UTF-16 units
 * or the single byte ByteFor finds. Both directions use the same two tables, so a change to a
 * table affects reading and writing alike.
 */
#include "TextEncoding.h"

#include "UTF8Utils.h"

#include <cctype>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

constexpr int replacementCharacter = 0xFFFD;

// windows-1252 from 0x80 to 0x9F; the five bytes it leaves undefined stand
// for the control characters of the same numbers, so every byte reads and
// writes back as itself.
constexpr int windows1252High[32] = {
	0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
	0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
	0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Where ISO-8859-15 differs from ISO-8859-1.
struct Latin9Change {
	unsigned char byte;
	int codePoint;
};
constexpr Latin9Change latin9Changes[] = {
	{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
	{0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178},
};

struct NamedEncoding {
	const char* name;
	TextEncoding::Kind kind;
};
// Names here must be lower case, since SameName folds only the name it is given.
constexpr NamedEncoding names[] = {
	{"utf-8", TextEncoding::UTF8},         {"utf8", TextEncoding::UTF8},
	{"us-ascii", TextEncoding::ASCII},     {"ascii", TextEncoding::ASCII},
	{"iso-8859-1", TextEncoding::Latin1},  {"iso8859-1", TextEncoding::Latin1},
	{"iso_8859-1", TextEncoding::Latin1},  {"latin1", TextEncoding::Latin1},
	{"latin-1", TextEncoding::Latin1},     {"l1", TextEncoding::Latin1},
	{"iso-8859-15", TextEncoding::Latin9}, {"iso8859-15", TextEncoding::Latin9},
	{"iso_8859-15", TextEncoding::Latin9}, {"latin9", TextEncoding::Latin9},
	{"latin-9", TextEncoding::Latin9},     {"windows-1252", TextEncoding::Windows1252},
	{"cp1252", TextEncoding::Windows1252}, {"x-cp1252", TextEncoding::Windows1252},
	{"utf-16", TextEncoding::UTF16BE},  // the byte order mark tells which
	{"utf-16le", TextEncoding::UTF16LE},   {"utf-16be", TextEncoding::UTF16BE},
};

bool SameName(string_slice name, const char* known)
{
	const char* k = known;
	for (char c : name) {
		if (!*k || std::tolower((unsigned char) c) != *k)
			return false;
		++k;
	}
	// A known name with characters left over is no match: "utf" is not "utf-8".
	return *k == 0;
}

void AppendUnit(qstring& out, int unit, bool littleEndian)
{
	// 0x20AC goes out as AC 20 in little-endian order and as 20 AC otherwise.
	char high = (char) (unit >> 8), low = (char) (unit & 0xFF);
	out += littleEndian ? low : high;
	out += littleEndian ? high : low;
}

}  // namespace

bool TextEncoding::FromName(string_slice name, TextEncoding* encoding)
{
	for (const NamedEncoding& known : names) {
		if (SameName(name, known.name)) {
			*encoding = TextEncoding(known.kind);
			return true;
		}
	}
	return false;
}

const char* TextEncoding::Name() const
{
	switch (kind) {
		case UTF8:
			return "UTF-8";
		case ASCII:
			return "US-ASCII";
		case Latin1:
			return "ISO-8859-1";
		case Latin9:
			return "ISO-8859-15";
		case Windows1252:
			return "windows-1252";
		case UTF16LE:
			return "UTF-16LE";
		case UTF16BE:
			return "UTF-16BE";
	}
	return "";
}

int TextEncoding::ByteFor(int codePoint) const
{
	if (codePoint < 0x80)
		return codePoint;
	switch (kind) {
		case ASCII:
			return -1;
		case Latin1:
			return codePoint < 0x100 ? codePoint : -1;
		case Latin9:
			// The euro sign U+20AC gives 0xA4, while U+00A4 gives -1 because its byte is taken.
			for (const Latin9Change& change : latin9Changes) {
				if (change.codePoint == codePoint)
					return change.byte;
				if (change.byte == codePoint)
					return -1;  // that byte means something else here
			}
			return codePoint < 0x100 ? codePoint : -1;
		case Windows1252:
			// The position in the table gives the byte: U+2122 is entry 25, so 0x99.
			for (int i = 0; i < 32; ++i) {
				if (windows1252High[i] == codePoint)
					return 0x80 + i;
			}
			// Code points from 0x80 to 0x9F that the table lacks have no byte, since theirs stands
			// for another character.
			return codePoint >= 0xA0 && codePoint < 0x100 ? codePoint : -1;
		default:
			return -1;
	}
}

bool TextEncoding::CanHold(int codePoint) const
{
	// Asked first because ByteFor answers -1 for the UTF encodings beyond ASCII.
	if (HoldsEverything())
		return true;
	return ByteFor(codePoint) >= 0;
}

bool TextEncoding::Decode(string_slice bytes, qstring& utf8, unsigned int* badOffset) const
{
	const unsigned char* begin = (const unsigned char*) bytes.begin();
	const unsigned char* end = (const unsigned char*) bytes.end();
	// Three bytes for each input byte is the worst case: 0x80 in windows-1252 becomes U+20AC,
	// which takes three in UTF-8. The long long factor keeps the product from overflowing before
	// the check.
	utf8.reserve(qstring::CheckedLength(utf8.length() + 3LL * bytes.length()) + 1, true);
	if (kind == UTF16LE || kind == UTF16BE) {
		bool little = kind == UTF16LE;
		auto unitAt = [little](const unsigned char* p) { return little ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1]; };
		for (const unsigned char* p = begin; p < end; p += 2) {
			if (end - p < 2) {
				*badOffset = (unsigned int) (p - begin);
				return false;
			}
			int unit = unitAt(p);
			// A low surrogate with no high one before it.
			if (unit >= 0xDC00 && unit < 0xE000) {
				*badOffset = (unsigned int) (p - begin);
				return false;
			}
			if (unit >= 0xD800 && unit < 0xDC00) {
				// A missing second unit reads as 0, which fails the range test below like a wrong
				// one.
				int low = end - p >= 4 ? unitAt(p + 2) : 0;
				if (low < 0xDC00 || low >= 0xE000) {
					*badOffset = (unsigned int) (p - begin);
					return false;
				}
				// D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
				unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
				p += 2;
			}
			UTF8Utils::AppendChar(utf8, unit);
		}
		return true;
	}
	for (const unsigned char* p = begin; p < end; ++p) {
		int c = *p;
		if (c >= 0x80) {
			if (kind == Windows1252 && c < 0xA0)
				c = windows1252High[c - 0x80];
			else if (kind == Latin9) {
				// Needs no break: a replaced c is above 0xFF and matches no later byte.
				for (const Latin9Change& change : latin9Changes) {
					if (change.byte == c)
						c = change.codePoint;
				}
			}
		}
		UTF8Utils::AppendChar(utf8, c);
	}
	return true;
}

void TextEncoding::Encode(string_slice utf8, qstring& bytes) const
{
	if (kind == UTF8) {
		bytes += utf8;
		return;
	}
	// Enough for valid text: a one-byte character needs two bytes in UTF-16, and a four-byte one
	// needs four.
	bytes.makeRoom((kind == UTF16LE || kind == UTF16BE ? 2LL : 1LL) * utf8.length());
	const char* p = utf8.begin();
	while (p < utf8.end()) {
		// ASCII characters are the same byte in every one-byte encoding here, so they skip the
		// decoding.
		if ((unsigned char) *p < 0x80 && kind != UTF16LE && kind != UTF16BE) {
			bytes += *p++;
			continue;
		}
		int codePoint = NextCodePoint(p, utf8.end());
		if (kind == UTF16LE || kind == UTF16BE) {
			bool little = kind == UTF16LE;
			if (codePoint >= 0x10000) {
				// U+1F600 leaves 0xF600, whose upper bits give D83D and whose lower ten give DE00.
				int offset = codePoint - 0x10000;
				bytes.makeRoom(4);
				AppendUnit(bytes, 0xD800 + (offset >> 10), little);
				AppendUnit(bytes, 0xDC00 + (offset & 0x3FF), little);
			}
			else {
				bytes.makeRoom(2);
				AppendUnit(bytes, codePoint, little);
			}
			continue;
		}
		int byte = ByteFor(codePoint);
		bytes += byte >= 0 ? (char) byte : '?';
	}
}

// p must be before end, since the lead byte is read unchecked. Each failure moves p by just one
// byte, so a valid character right after a broken sequence is still found.
int TextEncoding::NextCodePoint(const char*& p, const char* end)
{
	const unsigned char* s = (const unsigned char*) p;
	int lead = s[0];
	// Continuation bytes, C0, C1 and anything from F5 up cannot start a character and get length
	// 0.
	int length = lead < 0x80                   ? 1
	             : lead >= 0xC2 && lead < 0xE0 ? 2
	             : lead >= 0xE0 && lead < 0xF0 ? 3
	             : lead >= 0xF0 && lead < 0xF5 ? 4
	                                           : 0;
	if (length == 1) {
		++p;
		return lead;
	}
	if (length == 0 || end - p < length) {
		++p;
		return replacementCharacter;
	}
	// The mask keeps the lead byte's payload bits: E2 82 AC starts with 2 and ends as 0x20AC.
	int codePoint = lead & (0x7F >> length);
	for (int i = 1; i < length; ++i) {
		if ((s[i] & 0xC0) != 0x80) {
			++p;
			return replacementCharacter;
		}
		codePoint = (codePoint << 6) | (s[i] & 0x3F);
	}
	// The lowest code point that needs each length. E0 80 80 would decode to 0, below 0x800, and
	// is refused as overlong.
	static constexpr int smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
	if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint < 0xE000)) {
		++p;
		return replacementCharacter;
	}
	p += length;
	return codePoint;
}
