#pragma once

#include "Node.h"

// Text-holding leaves. Offsets and counts are bytes and are not checked:
// out-of-range values are clamped by the String operations.
class CharacterData : public Node {
public:
	~CharacterData() override;
	String NodeValue() const override { return Data(); }
	Node* InsertBefore(Node* newChild, Node* refChild) override;
	Node* ReplaceChild(Node* newChild, Node* oldChild) override;
	Node* RemoveChild(Node* oldChild) override;
	Node* AppendChild(Node* newChild) override;

	String Data() const { return owned ? *ownedData : String(string_slice(borrowed, length)); }
	// The bytes in place, valid until the data next changes.
	string_slice Bytes() const { return owned ? string_slice(*ownedData) : string_slice(borrowed, length); }
	unsigned long Length() const { return owned ? ownedData->length() : length; }
	String SubstringData(unsigned long offset, unsigned long count) const;
	void SetData(String newData);
	void AppendData(String text);
	void InsertData(unsigned long offset, String text);
	void DeleteData(unsigned long offset, unsigned long count);
	void ReplaceData(unsigned long offset, unsigned long count, String text);

protected:
	explicit CharacterData(const String& data)
	{
		if (data.hasStorage())
			Store(data);
		else {
			borrowed = data.begin();
			length = data.length();
		}
	}

private:
	void Store(const String& data);
	// The bytes as a String that may be changed in place.
	String& Changeable();

	// Most texts borrow their bytes (a pointer and a length, not a whole
	// String); one that owns storage, as an edited text does, keeps a
	// String of its own.
	union {
		const char* borrowed;
		String* ownedData;
	};
	unsigned int length = 0;
	bool owned = false;
};
