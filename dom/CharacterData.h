#pragma once

#include "Node.h"

// Text-holding leaves. Offsets and counts are bytes and are not checked:
// out-of-range values are clamped by the String operations.
class CharacterData : public Node {
public:
	String NodeValue() const override { return data; }
	Node* InsertBefore(Node* newChild, Node* refChild) override;
	Node* ReplaceChild(Node* newChild, Node* oldChild) override;
	Node* RemoveChild(Node* oldChild) override;
	Node* AppendChild(Node* newChild) override;

	String Data() const { return data; }
	unsigned long Length() const { return data.length(); }
	String SubstringData(unsigned long offset, unsigned long count) const;
	void SetData(String newData);
	void AppendData(String text);
	void InsertData(unsigned long offset, String text);
	void DeleteData(unsigned long offset, unsigned long count);
	void ReplaceData(unsigned long offset, unsigned long count, String text);

protected:
	explicit CharacterData(String data) : data(data) {}

private:
	String data;
};
