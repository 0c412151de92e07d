// A parsed message is written back without a crash; no body line passes the
// line length unless it is a single word (with its quotation prefix), and the
// header block holds only header lines and their folded continuations. The
// text written reads back as a message too.
#include "dom/Document.h"
#include "sources/MessageFileWriter.h"
#include "sources/MessageParser.h"
#include "system/ReceivedMessage.h"
#include "sources/TextFileWriter.h"

#include <cstdint>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void Check(bool ok)
{
	if (!ok)
		__builtin_trap();
}

bool IsHeaderLine(std::string_view line)
{
	static const char* labels[] = {
		"From: ", "Subject: ", "Date: ", "Newsgroups: ", "To: ", "Message-ID: ", "References: "};
	if (!line.empty() && (line[0] == ' ' || line[0] == '\t'))
		return line.find_first_not_of(" \t") != std::string_view::npos;
	for (const char* label : labels) {
		if (line.substr(0, strlen(label)) == label)
			return true;
	}
	return false;
}

bool IsSingleWord(std::string_view line)
{
	if (line.substr(0, 2) == "> ")
		line.remove_prefix(2);
	return line.find_first_of(" \t") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	string_slice text(reinterpret_cast<const char*>(data), (unsigned int) size);
	// A MIME message is read as decoded, as the program reads it; any other
	// is read as it stands.
	std::string decoded;
	if (ReceivedMessage::Decode(text, &decoded))
		text = string_slice(decoded.data(), (unsigned int) decoded.size());
	Document document;
	MessageParser(text, &document).Parse();

	char* bytes = nullptr;
	size_t length = 0;
	FILE* stream = open_memstream(&bytes, &length);
	if (!stream)
		return 0;
	MessageFileWriter(stream, &document).Write();
	fclose(stream);

	std::string_view written(bytes, length);
	bool inBody = false;
	size_t start = 0;
	while (start < written.size()) {
		size_t end = written.find('\n', start);
		Check(end != std::string_view::npos);  // every line is ended
		std::string_view line = written.substr(start, end - start);
		if (inBody)
			Check(line.size() <= TextFileWriter::lineLength || IsSingleWord(line));
		else if (line.empty())
			inBody = true;
		else
			Check(IsHeaderLine(line));
		start = end + 1;
	}
	Check(inBody);

	Document reread;
	MessageParser(string_slice(bytes, (unsigned int) length), &reread).Parse();
	free(bytes);
	return 0;
}
