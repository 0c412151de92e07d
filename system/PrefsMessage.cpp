/*
 * Stores fields in a map and turns them into one run of bytes and back. Flatten writes the mark
 * and then each field, its lengths through PutLength; Unflatten checks the mark, takes the pieces
 * off with TakePiece in the same order, and installs the result only when the text has been used
 * up without a mismatch.
 */
#include "PrefsMessage.h"

#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

constexpr char magic[] = "TWKPREFS\x01";
// Leaves out the terminating zero of the literal, which makes 9 bytes.
constexpr size_t magicLength = sizeof(magic) - 1;

void PutLength(std::string& out, size_t length)
{
	for (int shift = 0; shift < 32; shift += 8)
		out += (char) ((length >> shift) & 0xFF);
}

// Reads a length and that many bytes; false when the text runs out.
bool TakePiece(const char*& p, const char* end, std::string& piece)
{
	if (end - p < 4)
		return false;
	uint32_t length = 0;
	for (int i = 0; i < 4; ++i)
		length |= (uint32_t) (unsigned char) p[i] << (8 * i);
	p += 4;
	// Compared with what is left instead of being added to p, so a huge length can't carry the
	// pointer past the end.
	if ((uint64_t) (end - p) < length)
		return false;
	piece.assign(p, length);
	p += length;
	return true;
}

bool KnownType(char type)
{
	switch (type) {
		case PrefsMessage::Bool:
		case PrefsMessage::Int32:
		case PrefsMessage::Text:
		case PrefsMessage::Rect:
		case PrefsMessage::Ref:
			return true;
		default:
			return false;
	}
}

}  // namespace

size_t PrefsMessage::ValueSize(Type type)
{
	switch (type) {
		case Bool:
			return 1;
		case Int32:
			return 4;
		case Rect:
			return 16;
		default:
			return 0;
	}
}

const std::string* PrefsMessage::Find(const std::string& key, Type type) const
{
	auto it = fields.find(key);
	return it != fields.end() && it->second.type == type ? &it->second.value : nullptr;
}

void PrefsMessage::Set(const std::string& key, Type type, std::string value)
{
	fields[key] = Field{type, std::move(value)};
}

std::string PrefsMessage::Flatten() const
{
	std::string out(magic, magicLength);
	for (const auto& [key, field] : fields) {
		out += (char) field.type;
		PutLength(out, key.size());
		out += key;
		PutLength(out, field.value.size());
		out += field.value;
	}
	return out;
}

bool PrefsMessage::Unflatten(string_slice text)
{
	fields.clear();
	if (text.length() < magicLength || memcmp(text.begin(), magic, magicLength) != 0)
		return false;
	// Fields gather here first, so a failure halfway leaves the message empty instead of half
	// filled.
	std::map<std::string, Field> read;
	const char* p = text.begin() + magicLength;
	const char* end = text.end();
	while (p < end) {
		char type = *p++;
		std::string key, value;
		if (!KnownType(type) || !TakePiece(p, end, key) || !TakePiece(p, end, value))
			return false;
		size_t size = ValueSize((Type) type);
		// A second field with the same key also fails, since emplace refuses it.
		if ((size && value.size() != size) || !read.emplace(key, Field{(Type) type, value}).second)
			return false;
	}
	fields.swap(read);
	return true;
}
