#pragma once

#include "foundation/string_slice.h"

#include <cstdint>
#include <map>
#include <string>

// Named settings, one typed value per name, and the flattened form they are
// kept in on disk:
//   "TWKPREFS" 0x01, then per field: type byte, key length (4 bytes, little
//   endian), key, value length (4 bytes), value.
// Unflatten accepts only a complete, consistent text, so a damaged file
// reads as no settings at all.
class PrefsMessage {
public:
	enum Type : uint8_t { Bool = 'B', Int32 = 'I', Text = 'S', Rect = 'R', Ref = 'F' };

	// The value's bytes when the key holds a field of that type.
	const std::string* Find(const std::string& key, Type type) const;
	// Replaces whatever the key held.
	void Set(const std::string& key, Type type, std::string value);
	bool Empty() const { return fields.empty(); }

	std::string Flatten() const;
	// False (leaving this message empty) when the text is not a whole
	// flattened message.
	bool Unflatten(string_slice text);

	// The fixed sizes of the value types that have one (0: any size).
	static size_t ValueSize(Type type);

private:
	struct Field {
		Type type;
		std::string value;
	};
	std::map<std::string, Field> fields;
};
