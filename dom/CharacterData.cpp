/*
 * Holds a text's bytes, borrowed until an edit or a String with storage calls for a String of the
 * node's own. Each change is stored first and reported to the change client afterwards, so the
 * client finds the new data in place. The child methods throw, since these nodes are leaves.
 */
#include "CharacterData.h"

#include "DOMChangeClient.h"
#include "DOMException.h"

#include <climits>

[[maybe_unused]] static constexpr bool useAssertions = true;

// A plain cast would wrap where unsigned long has 64 bits: 4294967301 would become 5 instead of a
// value past the end.
static unsigned int Clamp(unsigned long value)
{
	return value > UINT_MAX ? UINT_MAX : (unsigned int) value;
}

Node* CharacterData::InsertBefore(Node*, Node*)
{
	throw DOMException(DOMException::HierarchyRequestErr);
}

Node* CharacterData::ReplaceChild(Node*, Node*)
{
	throw DOMException(DOMException::HierarchyRequestErr);
}

Node* CharacterData::RemoveChild(Node*)
{
	throw DOMException(DOMException::NotFoundErr);
}

Node* CharacterData::AppendChild(Node*)
{
	throw DOMException(DOMException::HierarchyRequestErr);
}

CharacterData::~CharacterData()
{
	if (owned)
		delete ownedData;
}

// Once the node owns a String it keeps it and assigns into it. Data without storage is only
// pointed to, so its bytes must outlive their use here.
void CharacterData::Store(const String& data)
{
	if (owned) {
		*ownedData = data;
		return;
	}
	if (data.hasStorage()) {
		ownedData = new String(data);
		owned = true;
		return;
	}
	borrowed = data.begin();
	length = data.length();
}

String& CharacterData::Changeable()
{
	if (!owned) {
		// Both pointers share one place in the union: the copy is made from the borrowed bytes
		// before the assignment overwrites their address.
		ownedData = new String(string_slice(borrowed, length));
		owned = true;
	}
	return *ownedData;
}

String CharacterData::SubstringData(unsigned long offset, unsigned long count) const
{
	return Data().substr(Clamp(offset), Clamp(count));
}

void CharacterData::SetData(String newData)
{
	Store(newData);
	if (DOMChangeClient* client = GetChangeClient())
		client->DataSet(Data());
}

void CharacterData::AppendData(String text)
{
	// Taken before the append, because the old end is where the client is told the text went in.
	unsigned long oldLength = Length();
	Changeable() += text;
	if (DOMChangeClient* client = GetChangeClient())
		client->DataInserted(oldLength, text);
}

void CharacterData::InsertData(unsigned long offset, String text)
{
	Changeable().insert(Clamp(offset), text);
	if (DOMChangeClient* client = GetChangeClient())
		client->DataInserted(offset, text);
}

void CharacterData::DeleteData(unsigned long offset, unsigned long count)
{
	Changeable().erase(Clamp(offset), Clamp(count));
	if (DOMChangeClient* client = GetChangeClient())
		client->DataDeleted(offset, count);
}

// The client hears of two changes, and at the first the new text is not there yet. The offset
// still fits after the deletion, which moves only later bytes.
void CharacterData::ReplaceData(unsigned long offset, unsigned long count, String text)
{
	DeleteData(offset, count);
	InsertData(offset, text);
}
