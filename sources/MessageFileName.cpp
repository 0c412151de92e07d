/*
 * Turns a subject into a file name in one pass over its bytes, then trims it, replaces a leading
 * dot, shortens it and adds the time.
 */
#include "MessageFileName.h"

#include "foundation/String.h"
#include "system/System.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

std::string MessageFileName::Make(string_slice subject, time_t when)
{
	String adjusted = System::AdjustFileName(String(subject).trim());
	std::string name;
	for (const char* p = adjusted.data(); p < adjusted.data() + adjusted.length(); ++p) {
		unsigned char c = (unsigned char) *p;
		bool blank = c < 0x20 || c == 0x7F || c == ' ';
		// Line breaks of a folded subject and runs of blanks become one blank.
		if (!blank)
			name += (char) c;
		else if (!name.empty() && name.back() != ' ')
			name += ' ';
	}
	size_t start = name.find_first_not_of(' ');
	size_t end = name.find_last_not_of(' ');
	name = start == std::string::npos ? std::string() : name.substr(start, end - start + 1);
	if (!name.empty() && name[0] == '.')
		name[0] = '_';
	if (name.size() > longestSubject) {
		size_t cut = longestSubject;
		// UTF-8 continuation bytes have the form 10xxxxxx. If a three-byte character starts at
		// byte 199, name[200] is one of them, so cut steps back to 199 and the character is
		// dropped whole.
		while (cut > 0 && ((unsigned char) name[cut] & 0xC0) == 0x80)
			--cut;
		name.resize(cut);
	}
	struct tm local;
	localtime_r(&when, &local);
	char stamp[64];
	strftime(stamp, sizeof(stamp), " %Y.%m.%d.%H.%M.%S", &local);
	return name + stamp;
}
