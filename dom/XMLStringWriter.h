#pragma once

#include "XMLWriter.h"
#include "foundation/String.h"
#include "foundation/qstring.h"

// Gathers the XML of a node (or of pieces put together) as a String.
class XMLStringWriter : public XMLWriter {
public:
	explicit XMLStringWriter(Node* root) : XMLWriter(root) {}

	// Empties the output, then writes the root.
	void Write() override;
	void Write(string_slice bytes) override { Append(bytes); }

	String GetString() const;
	void AppendNode(Node* node) { WriteNode(node); }
	void AppendString(string_slice bytes) { Append(bytes); }

private:
	void Append(string_slice bytes);

	// Gathered in a growable buffer; the String is made once, when asked for.
	qstring output;
};
